// The editor's document: what it saves makes, level by level, what the file it read made; edits, the level
// list, groups and mirroring, unlimited undo and redo, and saving with a backup.
#include "editor/editor_document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/run_game.h"
#include "world/level_dump.h"

namespace trevox::editor {
namespace {

namespace fs = std::filesystem;

// The tests load a mission file into an EditorDocument, edit it, and compare its text, its saved
// file or a dump of the levels that file makes. Every test takes its own file name from this
// helper, which deletes the file and its .bak left by an earlier run, so that a test expecting a
// missing file or no backup really starts without one. Levels are selected by an index from 0 but
// numbered from 1 in the file, and undo covers edits to the level list as well as to the bricks.
fs::path Scratch(const std::string& name) {
  fs::path folder = fs::path(TREVOX_TEST_TMP) / "editor-document";
  fs::create_directories(folder);
  fs::path path = folder / name;
  fs::remove(path);
  fs::remove(path.string() + ".bak");
  return path;
}

// Catches in memory what DumpLevel prints, so that two levels can be compared as strings.
std::string Dump(const fs::path& path, int level) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  DumpLevel(path.string(), level, out);
  // The buffer and its size are only sure to be up to date once the stream is closed, and the
  // buffer is then the caller's to free.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// Binary mode writes the bytes as given, zero bytes included, which the test with a file that is
// no text relies on.
void Write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

TEST(EditorDocument, SavingAShippedMissionUnchangedMakesEveryLevelAlike) {
  for (int mission = 1; mission <= 3; ++mission) {
    fs::path original = fs::path(TREVOX_SOURCE_DIR) / "data/Levels" / ("mission" + std::to_string(mission) + ".txt");
    fs::path copy = Scratch("copy" + std::to_string(mission) + ".txt");
    // Work is done on a copy, as Save writes to the path that was loaded and the original is
    // needed for comparison.
    fs::copy_file(original, copy);
    EditorDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Load(copy.string(), &error)) << error;
    ASSERT_EQ(doc.LevelCount(), 30);
    EXPECT_FALSE(doc.Dirty());
    ASSERT_TRUE(doc.Save(&error)) << error;
    for (int level = 1; level <= 30; ++level) {
      std::string before = Dump(original, level);
      // Without this, two dumps that both came out empty would pass as alike.
      EXPECT_NE(before.find("\"bricks\":"), std::string::npos);
      EXPECT_EQ(Dump(copy, level), before) << "mission " << mission << " level " << level;
    }
    // The comments stand where they stood.
    std::string saved = test::ReadFile(copy);
    // A search that may only match at position 0 amounts to asking whether the saved text starts
    // with this comment.
    EXPECT_EQ(saved.rfind("// Mission " + std::to_string(mission), 0), 0u) << saved.substr(0, 80);
  }
}

LevelBrick Usual(float x, float y) {
  LevelBrick b;
  b.kind = "Usual";
  b.x = x;
  b.y = y;
  return b;
}

TEST(EditorDocument, AMissingFileStartsAnEmptyLevelOneAndIsMadeOnSaving) {
  fs::path path = Scratch("new.txt");
  EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Load(path.string(), &error)) << error;
  ASSERT_EQ(doc.LevelCount(), 1);
  EXPECT_EQ(doc.Level().number, 1);
  doc.PlaceBrick(Usual(7, 14));
  doc.PlaceBrick(Usual(8, 14));
  doc.PlaceBrick(Usual(8, 14));  // on the same place: replaces
  EXPECT_TRUE(doc.Dirty());
  ASSERT_TRUE(doc.Save(&error)) << error;
  EXPECT_FALSE(doc.Dirty());
  EXPECT_FALSE(fs::exists(path.string() + ".bak"));  // nothing was there to keep
  // Neighbouring bricks of one kind on a row are written as a single range. The brick placed twice
  // appears once, so the range ends at 8.
  EXPECT_NE(test::ReadFile(path).find("Brick (7, 14) - (8, 14) Usual\n"), std::string::npos) << test::ReadFile(path);
}

TEST(EditorDocument, SavingKeepsThePreviousVersionBeside) {
  fs::path path = Scratch("kept.txt");
  Write(path, "LEVEL (1)\n{\nBrick (2, 19) - (2, 19) Hard\n}\n");
  EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Load(path.string(), &error));
  doc.PlaceBrick(Usual(3, 19));
  ASSERT_TRUE(doc.Save(&error)) << error;
  // The backup holds the file's former bytes exactly, not a rewritten form of them.
  EXPECT_EQ(test::ReadFile(path.string() + ".bak"), "LEVEL (1)\n{\nBrick (2, 19) - (2, 19) Hard\n}\n");
  EXPECT_NE(test::ReadFile(path).find("Brick (3, 19) - (3, 19) Usual"), std::string::npos);
}

TEST(EditorDocument, AFileThatIsNoTextIsRefused) {
  fs::path path = Scratch("binary.txt");
  // The length of 13 counts the 10 bytes of the level line and the three zero bytes. A plain
  // string would end before the zeros and look like ordinary text.
  Write(path, std::string("LEVEL (1)\n\0\0\0", 13));
  EditorDocument doc;
  std::string error;
  EXPECT_FALSE(doc.Load(path.string(), &error));
  EXPECT_NE(error.find("no text"), std::string::npos);
}

// Each edit is undone to the text before it and redone to the text after it, all the way back and forth.
TEST(EditorDocument, UndoAndRedoWalkEveryEditBackAndForth) {
  EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Load(Scratch("undo.txt").string(), &error));
  // texts[i] is the document after i edits, so texts[0] is the empty start and the checks at the
  // end can name an edit by its place in the list: 4 is the path point, 6 the instruction, 7 the
  // mirroring.
  std::vector<std::string> texts{doc.Text()};
  LevelRobot robot;
  robot.kind = "RobotFires";
  robot.name = "s";
  robot.speed = 0.3f;
  robot.hits = 2;
  robot.x = 3;
  robot.y = 12;
  // The order matters: the path point needs the robot added before it, and the removal at (1, 1)
  // needs the brick placed on the new level, which stays selected when that level is moved.
  std::vector<std::function<void()>> edits = {
      [&] { doc.PlaceBrick(Usual(7, 14)); },
      [&] { doc.PlaceBrick(Usual(8, 14)); },
      [&] { doc.AddRobot(robot); },
      [&] { doc.AddPathPoint(0, {7, 12}); },
      [&] { doc.SetTime(90.0f); },
      [&] { doc.SetInstruction("Say \"hello\""); },
      [&] { doc.MirrorArea({0, 0, 14, 22}); },
      [&] { doc.NewLevel(); },
      [&] { doc.PlaceBrick(Usual(1, 1)); },
      [&] { doc.MoveLevel(-1); },
      [&] { doc.RemoveAt(1, 1); },
  };
  for (auto& edit : edits) {
    edit();
    texts.push_back(doc.Text());
    // An edit that changed nothing would make the walk back prove nothing, since the texts on both
    // sides of it would be equal.
    EXPECT_NE(texts.back(), texts[texts.size() - 2]);
  }
  for (size_t i = texts.size() - 1; i > 0; --i) {
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.Text(), texts[i - 1]) << "undoing edit " << i;
  }
  // Exactly as many steps back as there were edits: loading the file is not a step that can be
  // undone.
  EXPECT_FALSE(doc.Undo());
  for (size_t i = 1; i < texts.size(); ++i) {
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(doc.Text(), texts[i]) << "redoing edit " << i;
  }
  EXPECT_FALSE(doc.Redo());
  // The quotation marks inside the instruction are dropped, as the file uses them to mark where
  // the instruction starts and ends.
  EXPECT_NE(texts[6].find("Instruction \"Say hello\""), std::string::npos) << texts[6];
  EXPECT_NE(texts[4].find("RobotFires s 0.3 2 (3,12)-(7,12)"), std::string::npos) << texts[4];
  // Mirrored about the field's centre column: 7 stays, 8 goes to 6 (the row still runs from left to right), the
  // robot's 3 and 7 to 11 and 7.
  EXPECT_NE(texts[7].find("Brick (6, 14) - (7, 14) Usual\n"), std::string::npos) << texts[7];
  EXPECT_NE(texts[7].find("RobotFires s 0.3 2 (11,12)-(7,12)"), std::string::npos) << texts[7];
}

TEST(EditorDocument, TheLevelListKeepsCommentsWithTheirLevelAndNumbersInOrder) {
  fs::path path = Scratch("list.txt");
  Write(path,
        "// about one\nLEVEL (1)\n{\nBrick (1, 19) - (1, 19) Usual\n}\n"
        "// about two\nLEVEL (2)\n{\nBrick (2, 19) - (2, 19) Hard\n}\n");
  EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Load(path.string(), &error));
  // Index 1 is the second level. Moving it up by one swaps it with the first, and the selection
  // goes along to index 0.
  doc.SelectLevel(1);
  ASSERT_TRUE(doc.MoveLevel(-1));
  EXPECT_EQ(doc.LevelIndex(), 0);
  // The numbers follow the new order, while each comment stays above the level it was written for.
  EXPECT_EQ(doc.Text(),
            "// about two\nLEVEL (1)\n{\nBrick (2, 19) - (2, 19) Hard\n}\n"
            "// about one\nLEVEL (2)\n{\nBrick (1, 19) - (1, 19) Usual\n}\n");
  // The copy stands right behind its original and becomes the current level, and the level after
  // it moves up from 2 to 3.
  doc.DuplicateLevel();
  EXPECT_EQ(doc.LevelIndex(), 1);
  EXPECT_EQ(doc.LevelCount(), 3);
  EXPECT_EQ(doc.Mission().levels[1].number, 2);
  EXPECT_EQ(doc.Mission().levels[2].number, 3);
  EXPECT_NE(doc.Text().find("LEVEL (2)\n{\nBrick (2, 19) - (2, 19) Hard\n}\n// about one\nLEVEL (3)"),
            std::string::npos)
      << doc.Text();
  doc.NewLevel();
  EXPECT_EQ(doc.LevelCount(), 4);
  EXPECT_TRUE(doc.Level().items.empty());
  // Three deletions take the list from four levels to one. That one can be neither deleted nor
  // moved.
  ASSERT_TRUE(doc.DeleteLevel());
  ASSERT_TRUE(doc.DeleteLevel());
  ASSERT_TRUE(doc.DeleteLevel());
  EXPECT_FALSE(doc.DeleteLevel());  // the last level stays
  EXPECT_EQ(doc.LevelCount(), 1);
  EXPECT_FALSE(doc.MoveLevel(1));
}

TEST(EditorDocument, GroupsAreCopiedMovedAndRemovedTogether) {
  EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Load(Scratch("group.txt").string(), &error));
  for (float x = 2; x <= 4; ++x) doc.PlaceBrick(Usual(x, 10));
  doc.PlaceBrick(Usual(10, 10));
  LevelRect row{2, 10, 4, 10};
  // The second argument is the point of the copy that Paste puts at its target: taken at (2, 10)
  // and pasted at (2, 12), the brick at (4, 10) lands on (4, 12).
  Clip clip = doc.Copy(row, {2, 10});
  ASSERT_EQ(clip.bricks.size(), 3u);
  doc.Paste(clip, {2, 12});
  EXPECT_NE(doc.BrickAt(4, 12), nullptr);
  // One step right and one up takes the row from x 2 to 4 at y 12 to x 3 to 5 at y 13, so most of
  // its columns overlap the old ones.
  ASSERT_TRUE(doc.MoveArea({2, 12, 4, 12}, 1, 1));
  EXPECT_EQ(doc.BrickAt(2, 12), nullptr);
  EXPECT_NE(doc.BrickAt(5, 13), nullptr);
  // The result is the number of bricks removed. The brick at (10, 10) is on the same row but
  // outside the area, so it stays.
  EXPECT_EQ(doc.RemoveArea(row), 3);
  EXPECT_EQ(doc.BrickAt(3, 10), nullptr);
  EXPECT_NE(doc.BrickAt(10, 10), nullptr);
  // One undo takes a whole group move back.
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  // The first undo gives back the removed row and the second reverses the move, so the pasted
  // bricks stand at y 12 again.
  EXPECT_NE(doc.BrickAt(4, 12), nullptr);
  EXPECT_EQ(doc.BrickAt(5, 13), nullptr);
}

TEST(EditorDocument, ProblemsAreTheCurrentLevelsOnly) {
  fs::path path = Scratch("problems.txt");
  Write(path, "LEVEL (1)\n{\nBrick (1, 19) - (1, 19) Usual\n}\nLEVEL (2)\n{\nBrick (0, 19) - (0, 19) Usual\n}\n");
  EditorDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Load(path.string(), &error));
  // Level 1 is current after loading and has no fault, so the brick at x 0 on level 2 must not be
  // reported until that level is selected.
  EXPECT_TRUE(doc.Problems(nullptr).empty());
  doc.SelectLevel(1);
  std::vector<levels::Problem> problems = doc.Problems(nullptr);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("outside the walls"), std::string::npos);
}

}  // namespace
}  // namespace trevox::editor
