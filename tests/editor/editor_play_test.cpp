// The editor in the built game, run headless from a script: levels built with keys alone or with the mouse,
// undo and redo, the question before unsaved changes are lost, and a test play that returns to the editor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/png_reader.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using trevox::test::GameRun;
using trevox::test::ReadFile;

// Presses one after the other, a few frames apart: "VK_SPACE", "ctrl S", "mouse 0.3 0.5", "click", "pad a",
// "wait 10", "quit".
std::string Script(const std::vector<std::string>& presses, int start = 5) {
  std::ostringstream s;
  int frame = start;
  for (const std::string& p : presses) {
    if (p == "quit") {
      s << frame << " quit\n";
    } else if (p.rfind("wait ", 0) == 0) {
      frame += std::stoi(p.substr(5));
    } else if (p.rfind("mouse ", 0) == 0) {
      s << frame << " mouse move " << p.substr(6) << "\n";
    } else if (p == "click" || p == "rclick") {
      const char* button = p == "click" ? "left" : "right";
      s << frame << " mouse down " << button << "\n" << frame + 1 << " mouse up " << button << "\n";
    } else if (p.rfind("ctrl ", 0) == 0) {
      std::string k = p.substr(5);
      s << frame << " key down VK_CONTROL\n"
        << frame + 1 << " key down " << k << "\n"
        << frame + 2 << " key up " << k << "\n"
        << frame + 3 << " key up VK_CONTROL\n";
      frame += 2;
    } else if (p.rfind("pad ", 0) == 0) {
      s << frame << " pad button down " << p.substr(4) << "\n" << frame + 1 << " pad button up " << p.substr(4) << "\n";
    } else if (p.rfind("shot ", 0) == 0) {
      s << frame << " screenshot " << p.substr(5) << "\n";
    } else {
      s << frame << " key down " << p << "\n" << frame + 1 << " key up " << p << "\n";
    }
    frame += 3;
  }
  return s.str();
}

struct EditRun {
  fs::path folder;
  GameRun run;
};

EditRun Edit(const std::string& name, const std::vector<std::string>& presses, const std::string& extra = "") {
  EditRun r;
  r.folder = trevox::test::FreshGameFolder("edit-", name);
  std::ofstream(r.folder / "keys.txt") << Script(presses);
  r.run = trevox::test::RunGame(r.folder, "--headless --fixed-step 0.02 --script keys.txt --trace trace.jsonl " +
                                              extra + " --edit new.txt");
  return r;
}

std::vector<std::string> Lines(const std::string& text, const std::string& containing) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(containing) != std::string::npos) out.push_back(line);
  return out;
}

std::string DumpLevel(const fs::path& folder, int level = 1) {
  GameRun dump = trevox::test::RunGame(folder, "--dump-level new.txt " + std::to_string(level));
  EXPECT_EQ(dump.exitCode, 0) << dump.output;
  return dump.output;
}

// The brightness (0 ... 765) of a screenshot's pixel at a point given as fractions of the picture.
int Brightness(const fs::path& png, float fx, float fy) {
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &width, &height, &channels, 3);
  if (!data) return -1;
  int x = static_cast<int>(fx * static_cast<float>(width)), y = static_cast<int>(fy * static_cast<float>(height));
  const unsigned char* p = data + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  int sum = p[0] + p[1] + p[2];
  stbi_image_free(data);
  return sum;
}

TEST(EditorPlay, KeysAloneBuildTwoBricksSideBySide) {
  EditRun r = Edit("two-bricks", {"shot before.png", "VK_SPACE", "VK_RIGHT", "VK_SPACE", "ctrl S", "shot after.png",
                                  "quit"});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  std::string dump = DumpLevel(r.folder);
  std::vector<std::string> bricks = Lines(dump, "\"type\":\"brick\"");
  ASSERT_EQ(bricks.size(), 2u) << dump;
  // The level points (7, 14) and (8, 14): one level unit, 5.61 playfield units, apart on one row.
  EXPECT_NE(bricks[0].find("\"x\":43.78,\"y\":58.68"), std::string::npos) << bricks[0];
  EXPECT_NE(bricks[1].find("\"x\":49.39,\"y\":58.68"), std::string::npos) << bricks[1];
  for (const std::string& b : bricks) {
    EXPECT_NE(b.find("\"model\":\"brick.x\",\"hits\":1"), std::string::npos) << b;
    EXPECT_NE(b.find("\"moving\":false"), std::string::npos) << b;
  }
  std::string trace = ReadFile(r.folder / "trace.jsonl");
  EXPECT_NE(trace.find("\"screen\":\"Editor\""), std::string::npos) << trace;
  // Drawn with its model where play would show it: the first brick's place, beside the grid point at its centre,
  // is lit once it stands there.
  const float fx = 43.78f / 110.0f + 0.012f, fy = 1.0f - 58.68f / 90.0f;
  int before = Brightness(r.folder / "before.png", fx, fy), after = Brightness(r.folder / "after.png", fx, fy);
  ASSERT_GE(before, 0);
  EXPECT_GT(after, before + 150) << before << " -> " << after;
}

// The palette wraps: from the usual brick, Page Up goes to the last robot kinds, and one more back from the
// first robot is the last surprise brick, the bottom wall.
TEST(EditorPlay, ARobotWithTwoPathPointsASurpriseBrickTimeAndInstruction) {
  std::vector<std::string> keys;
  for (int i = 0; i < 9; ++i) keys.push_back("VK_PRIOR");  // WallSurprise
  keys.insert(keys.end(), {"VK_SPACE", "VK_NEXT", "VK_LEFT", "VK_LEFT", "VK_LEFT", "VK_LEFT", "VK_DOWN", "VK_DOWN",
                           "3",  // hits
                           "VK_SPACE", "VK_RIGHT", "VK_RIGHT", "VK_RIGHT", "VK_RIGHT", "VK_SPACE", "VK_UP", "VK_UP",
                           "VK_SPACE", "VK_RETURN",
                           // The level's time ten seconds up, and its instruction typed.
                           "VK_F8", "I", "G", "O", "VK_SPACE", "U", "P", "VK_RETURN", "ctrl S", "quit"});
  EditRun r = Edit("robot", keys);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  std::string saved = ReadFile(r.folder / "new.txt");
  EXPECT_NE(saved.find("Brick (7, 14) - (7, 14) WallSurprise\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Robots s 0.3 3 (3,12)-(7,12)-(7,14)\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("DefaultTime (130)\nInstruction \"go up\"\n"), std::string::npos) << saved;
  std::string dump = DumpLevel(r.folder);
  std::vector<std::string> robots = Lines(dump, "\"type\":\"robot\"");
  ASSERT_EQ(robots.size(), 1u) << dump;
  EXPECT_NE(robots[0].find("\"class\":\"CRobot\""), std::string::npos) << robots[0];
  EXPECT_NE(robots[0].find("\"hits\":3"), std::string::npos) << robots[0];
  EXPECT_NE(robots[0].find("\"path\":[[43.78,51.84],[43.78,58.68]]"), std::string::npos) << robots[0];
  std::vector<std::string> bricks = Lines(dump, "\"type\":\"brick\"");
  ASSERT_EQ(bricks.size(), 1u) << dump;
  EXPECT_NE(bricks[0].find("\"class\":\"SurpriseBrick\""), std::string::npos) << bricks[0];
}

TEST(EditorPlay, UndoAndRedo) {
  EditRun r = Edit("undo", {"VK_SPACE", "VK_RIGHT", "VK_SPACE", "VK_RIGHT", "VK_SPACE", "ctrl Z", "ctrl Z", "ctrl Y",
                            "ctrl S", "quit"});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  EXPECT_EQ(Lines(DumpLevel(r.folder), "\"type\":\"brick\"").size(), 2u);
  EXPECT_NE(ReadFile(r.folder / "new.txt").find("Brick (7, 14) - (8, 14) Usual\n"), std::string::npos);
}

TEST(EditorPlay, ClosingWithUnsavedChangesAsksFirst) {
  // Asked when the window is closed, and answered with Escape to go on; asked again at the editor's own Escape,
  // and answered to quit without saving.
  EditRun no = Edit("ask-no", {"VK_SPACE", "quit", "wait 5", "VK_ESCAPE", "VK_RIGHT", "VK_SPACE", "VK_ESCAPE",
                               "wait 5", "N", "wait 10"});
  EXPECT_EQ(no.run.exitCode, 0) << no.run.output;
  EXPECT_FALSE(fs::exists(no.folder / "new.txt"));
  EXPECT_FALSE(fs::exists(no.folder / "new.txt.unsaved"));  // discarded on purpose
  // Saved on the way out.
  EditRun yes = Edit("ask-yes", {"VK_SPACE", "quit", "wait 5", "Y", "wait 10"});
  EXPECT_EQ(yes.run.exitCode, 0) << yes.run.output;
  EXPECT_EQ(Lines(DumpLevel(yes.folder), "\"type\":\"brick\"").size(), 1u);
}

// The system ending the session (here a termination signal after some seconds) leaves nobody to ask: the
// unsaved level is kept beside the file, which stays as it was.
TEST(EditorPlay, UnsavedChangesOutliveTheSessionsEnd) {
  fs::path folder = trevox::test::FreshGameFolder("edit-", "session-end");
  std::ofstream(folder / "keys.txt") << Script({"VK_SPACE"});
  GameRun run = trevox::test::RunGame(folder, "--headless --fixed-step 0.02 --script keys.txt --edit new.txt", 8);
  EXPECT_EQ(run.exitCode, 124) << run.output;  // ended by the signal, not by itself
  EXPECT_FALSE(fs::exists(folder / "new.txt"));
  EXPECT_NE(ReadFile(folder / "new.txt.unsaved").find("Brick (7, 14) - (7, 14) Usual\n"), std::string::npos);
  EXPECT_NE(ReadFile(folder / "app.log").find("unsaved changes are kept in"), std::string::npos);
}

TEST(EditorPlay, F5PlaysTheLevelAndEscapeComesBack) {
  EditRun r = Edit("play", {"VK_SPACE", "VK_F5", "wait 200", "VK_ESCAPE", "wait 10", "VK_RIGHT", "VK_SPACE",
                            "ctrl S", "quit"});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  std::string trace = ReadFile(r.folder / "trace.jsonl");
  std::vector<std::string> screens = Lines(trace, "\"type\":\"screen\"");
  std::string order;
  for (const std::string& s : screens) order += s.substr(s.find("\"screen\":")) + " ";
  size_t game = order.find("\"Game\"");
  ASSERT_NE(game, std::string::npos) << order;
  EXPECT_NE(order.find("\"Editor\"", game), std::string::npos) << order;
  EXPECT_NE(trace.find("\"type\":\"mode\""), std::string::npos);
  // Back where it was: the cursor one step on from the first brick, both saved.
  EXPECT_NE(ReadFile(r.folder / "new.txt").find("Brick (7, 14) - (8, 14) Usual\n"), std::string::npos)
      << ReadFile(r.folder / "new.txt");
  EXPECT_EQ(Lines(ReadFile(r.folder / "app.log"), "Level editor: playing level 1").size(), 1u);
}

// The pad: the shoulders go through the palette, A places, the d-pad moves the cursor, X takes away.
TEST(EditorPlay, ThePadWorksThePaletteAndTheCursor) {
  std::vector<std::string> keys;
  for (int i = 0; i < 10; ++i) keys.push_back("pad rightshoulder");  // the two-hit brick after the usual looks
  keys.insert(keys.end(), {"pad a", "pad dpright", "pad a", "pad dpright", "pad a", "pad x", "ctrl S", "quit"});
  EditRun r = Edit("pad", keys);
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  EXPECT_NE(ReadFile(r.folder / "new.txt").find("Brick (7, 14) - (8, 14) Hard\n"), std::string::npos)
      << ReadFile(r.folder / "new.txt");
}

// Pointing: a click on the field places the chosen brick there, the mirror button mirrors the level and the
// mirrored drawing places each brick twice.
TEST(EditorPlay, TheMouseBuildsAndMirrors) {
  EditRun r = Edit("mouse", {"mouse 0.296 0.5", "click",                  // level point (5, 10)
                             "mouse 0.85 0.817", "click",                 // the Mirror button: now at (9, 10)
                             "D", "mouse 0.185 0.3", "click",             // mirrored drawing at (3, 15) and (11, 15)
                             "ctrl S", "quit"});
  ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
  std::string saved = ReadFile(r.folder / "new.txt");
  EXPECT_NE(saved.find("Brick (9, 10) - (9, 10) Usual\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Brick (3, 15) - (3, 15) Usual\nBrick (11, 15) - (11, 15) Usual\n"), std::string::npos)
      << saved;
  EXPECT_EQ(saved.find("(5, 10)"), std::string::npos) << saved;
}

}  // namespace
