// Every texture, model, sound and file the game asks for is in the generated game folder where the theme loading
// looks for it, and the folder's layout suits the registries.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "content_paths.h"
#include "game_folder.h"
#include "level_words.h"
#include "required_list.h"

namespace contentcheck {
namespace {

// Compares what the game and its levels ask for with what the generated folder holds. The fixture
// lists the folder and loads the required names, and the mission files supply a second set of
// needs, turned into model names by BrickModels and RobotModels. Lookups go through GameFolder,
// where theme 0 is the common folder and a stage number picks a theme folder. Tests collect their
// findings first and report them together, so one run shows the whole extent of a gap. Nothing is
// carried from one test to the next.
std::string StagesText(const std::vector<int>& stages) {
  std::string text;
  // The separator goes in before each name but the first, so stages 1 and 3 give "Mission1,
  // Mission3".
  for (int s : stages) text += (text.empty() ? "" : ", ") + std::string("Mission") + std::to_string(s);
  return text;
}

// Any kind other than Sound comes out as "Graphics", so callers have to sort out Key and File
// needs beforehand.
std::string AreaOf(NeedKind kind) { return kind == NeedKind::Sound ? "Sound" : "Graphics"; }

// GoogleTest builds a new fixture object for each test, so the folder is scanned and the list read
// again every time.
class GameFolderTest : public ::testing::Test {
 protected:
  GameFolderTest() : folder(GameDir()), list(LoadNeedList(RequiredListPath())) {}
  GameFolder folder;
  NeedList list;
};

TEST_F(GameFolderTest, RequiredListReadsCleanly) {
  std::string errors;
  for (const std::string& e : list.errors) errors += "\n  " + e;
  EXPECT_TRUE(list.errors.empty()) << "unreadable lines in " << RequiredListPath() << ":" << errors;
  // A list that parses without errors but is almost empty would let the tests driven by it pass
  // without checking much; this lower bound catches that.
  EXPECT_GT(list.needs.size(), 100u);
}

TEST_F(GameFolderTest, EveryNamedFileIsWhereTheGameLooks) {
  std::vector<std::string> missing;
  for (const Need& need : list.needs) {
    // Keys are texts looked up in language.ini, not files; the language tests cover them.
    if (need.kind == NeedKind::Key) continue;
    // File needs carry a path relative to the game folder and have no theme variants, so one
    // existence check settles them.
    if (need.kind == NeedKind::File) {
      if (!folder.hasFile(need.name)) missing.push_back(need.name);
      continue;
    }
    std::string area = AreaOf(need.kind);
    std::vector<int> stages = folder.stagesMissing(area, need.name);
    // A name missing for all three stages is in no folder at all. A shorter result such as {2}
    // means that some themes have their own copy, the common folder has none, and Mission2 lacks
    // it.
    if (stages.size() == static_cast<size_t>(kThemeCount))
      missing.push_back(area + "/" + need.name + "  (neither common nor in any theme folder)");
    else if (!stages.empty())
      missing.push_back(area + "/" + need.name + "  (not common, and missing from the theme folder " +
                        StagesText(stages) + ")");
  }
  std::string report;
  for (const std::string& m : missing) report += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " required files missing under " << GameDir() << ":" << report;
}

TEST_F(GameFolderTest, EveryModelTheLevelsUseIsInTheirTheme) {
  // model name -> the places that ask for it, for the stages in which it cannot be found
  std::map<std::string, std::set<std::string>> missing;
  // Counts the levels really examined, so that unreadable or empty missions cannot make the test
  // pass with nothing checked.
  int levelsRead = 0;
  for (int mission = 1; mission <= kMissionCount; ++mission) {
    bool ok = false;
    MissionText text = ReadMission(ReadBytes(MissionPath(mission), ok));
    if (!ok) continue;  // the missing file itself is reported by the required list
    for (const LevelBlock& level : text.levels) {
      // The stage computed below is used as an index into GameFolder's per-theme sets, which end
      // at 3. Level 31 would give stage 4, so numbers outside 1..30 have to be dropped first.
      if (level.number < 1 || level.number > kLevelsPerMission) continue;
      ++levelsRead;
      // Ten levels share a stage: level 10 gives 9 / 10 + 1 = 1, level 11 gives 2 and level 30
      // gives 3.
      int stage = (level.number - 1) / 10 + 1;
      std::string where = "mission" + std::to_string(mission) + " level " + std::to_string(level.number);
      // Records a model under a key that names both places searched. The value is a set, so a
      // level using the same model in twenty bricks is listed once. The lookup is exact against
      // lower-cased file names, so a model name with capitals would count as missing.
      auto need = [&](const std::string& model) {
        if (!folder.foundForStage("Graphics", model, stage))
          missing[model + "  (Graphics/ or Graphics/Mission" + std::to_string(stage) + "/)"].insert(where);
      };
      for (const LevelBrick& brick : level.bricks)
        for (const std::string& model : BrickModels(brick.kind, brick.variant)) need(model);
      for (const LevelRobot& robot : level.robots)
        for (const std::string& model : RobotModels(robot.kind, robot.name)) need(model);
    }
  }
  EXPECT_GT(levelsRead, 0) << "no level could be read from " << GameDir() << "/Levels";
  std::string report;
  for (const auto& [model, places] : missing) {
    report += "\n  " + model + ", used by";
    for (const std::string& p : places) report += " [" + p + "]";
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " models of bricks and robots missing:" << report;
}

// Both sets hold lower-cased names, so twins that differ only in letter case are found as well.
TEST_F(GameFolderTest, NoThemeFileIsHiddenByACommonFile) {
  // The common folder is loaded first and the first name wins, so a theme file with a common twin is never used.
  std::vector<std::string> hidden;
  for (const std::string area : {"Graphics", "Sound"})
    for (int stage = 1; stage <= kThemeCount; ++stage)
      for (const std::string& name : folder.names(area, stage))
        if (folder.names(area, 0).count(name) > 0) hidden.push_back(area + "/Mission" + std::to_string(stage) + "/" + name);
  std::string report;
  for (const std::string& h : hidden) report += "\n  " + h;
  EXPECT_TRUE(hidden.empty()) << "theme files hidden by a common file of the same name:" << report;
}

// The name sets are lower-cased while scanning, which makes a wrongly spelled file look present to
// the other lookups. This test relies on the separate list of original spellings instead.
TEST_F(GameFolderTest, ContentFileNamesAreLowerCase) {
  std::string report;
  for (const std::string& f : folder.mixedCaseFiles()) report += "\n  " + f;
  EXPECT_TRUE(folder.mixedCaseFiles().empty()) << "the registries look names up in lower case:" << report;
}

// Every model name the game or a level of the stage asks for.
std::set<std::string> ModelsAskedFor(const NeedList& list, int stage) {
  // Joins two sources: the models on the required list, which count for every stage, and those
  // used by bricks and robots in this stage's levels across all missions.
  std::set<std::string> asked;
  for (const Need& need : list.needs)
    if (need.kind == NeedKind::Model) asked.insert(need.name);
  for (int mission = 1; mission <= kMissionCount; ++mission) {
    bool ok = false;
    MissionText text = ReadMission(ReadBytes(MissionPath(mission), ok));
    for (const LevelBlock& level : text.levels) {
      // The same ten-level grouping as in the model test: for stage 2, levels 11 to 20 remain.
      if ((level.number - 1) / 10 + 1 != stage) continue;
      for (const LevelBrick& brick : level.bricks)
        for (const std::string& model : BrickModels(brick.kind, brick.variant)) asked.insert(model);
      for (const LevelRobot& robot : level.robots)
        for (const std::string& model : RobotModels(robot.kind, robot.name)) asked.insert(model);
    }
  }
  return asked;
}

TEST_F(GameFolderTest, EveryThemeLoadFitsTheRegistries) {
  // The registries hold at most 200 textures, 100 models and 100 sounds; a theme load beyond that loses files.
  struct Limit {
    const char* area;
    std::vector<std::string> extensions;
    int most;
  };
  // Extensions in one entry share a limit, so .bmp and .tga files are added together against the
  // 200 textures.
  const Limit limits[] = {{"Graphics", {".bmp", ".tga"}, 200}, {"Graphics", {".x"}, 100}, {"Sound", {".wav"}, 100}};
  for (const Limit& limit : limits)
    for (int stage = 1; stage <= kThemeCount; ++stage) {
      // The load is the common folder plus one theme: 70 common models and 35 in Mission1 make
      // 105, which is over the limit of 100 although each folder alone would fit.
      int count = folder.loadedCount(limit.area, stage, limit.extensions);
      if (count <= limit.most) continue;
      std::string unused;
      int unusedCount = 0;
      // For models the report also names candidates for removal, since the levels tell which ones
      // are asked for. Textures and sounds get the bare count.
      if (limit.extensions[0] == ".x") {
        std::set<std::string> asked = ModelsAskedFor(list, stage);
        // The counter stands last in the condition, so it rises only for .x files nobody asks for.
        // It goes on counting past 12 while the text stops there, so the message gives the full
        // number with at most 12 examples.
        for (int theme : {0, stage})
          for (const std::string& name : folder.names("Graphics", theme))
            if (Extension(name) == ".x" && asked.count(name) == 0 && ++unusedCount <= 12) unused += " " + name;
      }
      ADD_FAILURE() << limit.area << "/ with " << limit.area << "/Mission" << stage << "/: " << count << " "
                    << limit.extensions[0] << " files for one theme load, at most " << limit.most << " fit"
                    << (unusedCount > 0 ? "; " + std::to_string(unusedCount) + " models no level asks for, e.g." + unused
                                        : std::string());
    }
}

// File names ending in .bmp or .tga inside a model file, text or binary encoding alike.
std::vector<std::string> TextureNamesIn(const std::string& bytes) {
  // The characters accepted as part of a texture name. Anything else, such as a quote, a path
  // separator, a blank or a control byte, ends the name, which is how names are cut out of binary
  // files too.
  auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  };
  std::vector<std::string> names;
  // Finds each suffix and then walks backwards to the start of its name. The result lists the .bmp
  // names before the .tga names, not in file order, and may hold repeats.
  for (const char* suffix : {".bmp", ".tga"})
    for (size_t at = bytes.find(suffix); at != std::string::npos; at = bytes.find(suffix, at + 1)) {
      size_t start = at;
      while (start > 0 && isNameChar(bytes[start - 1])) --start;
      // Both suffixes are four characters long, so the length is the stem plus four: "wall1.bmp"
      // has at - start = 5 and yields 9 characters. A suffix with no name character before it
      // leaves start equal to at and is skipped.
      if (start < at) names.push_back(bytes.substr(start, at + 4 - start));
    }
  return names;
}

TEST_F(GameFolderTest, ModelTexturesSitBesideTheirModels) {
  // A model's texture files are looked for in the model's own folder, by the name the model gives.
  std::set<std::string> missing;
  // Starts at 0 so that common models are checked too; ThemeFolder(0) is empty and leaves dir at
  // Graphics itself.
  for (int theme = 0; theme <= kThemeCount; ++theme) {
    std::filesystem::path dir = folder.root() / "Graphics" / GameFolder::ThemeFolder(theme);
    for (const std::string& name : folder.names("Graphics", theme)) {
      if (Extension(name) != ".x") continue;
      bool ok = false;
      // An unreadable model comes back as empty bytes and so contributes no texture names here.
      for (const std::string& texture : TextureNamesIn(ReadBytes((dir / name).string(), ok)))
        if (!std::filesystem::is_regular_file(dir / texture))
          missing.insert((dir / name).lexically_relative(folder.root()).generic_string() + " names " + texture);
    }
  }
  std::string report;
  for (const std::string& m : missing) report += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << "textures named by models but not next to them:" << report;
}

}  // namespace
}  // namespace contentcheck
