// End to end: a game played on the real clock is recorded, and its replay gives the same game at any watcher's
// frame rate; broken replays are refused; the main menu left alone shows the demo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text, const std::vector<std::string>& types) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    for (const std::string& type : types)
      if (line.find("\"type\":\"" + type + "\"") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// The trace line without its time (a replay's frames keep their frame numbers; the time is checked by those).
std::string Untimed(std::string line) {
  size_t at = line.find(",\"time\":");
  if (at != std::string::npos) line.erase(at, line.find(',', at + 1) - at);
  return line;
}

double LastTime(const std::string& trace) {
  size_t at = trace.rfind("\"time\":");
  return at == std::string::npos ? 0 : std::stod(trace.substr(at + 7));
}

std::vector<fs::path> Replays(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::exists(folder / "replays"))
    for (const auto& e : fs::directory_iterator(folder / "replays")) files.push_back(e.path());
  return files;
}

class ReplayPlayTest : public ::testing::Test {
 protected:
  // A folder whose one level is all surprise bricks, with a quick start and a brisk ball: in a few seconds of
  // play a ball is lost and bonuses are caught.
  static fs::path GameFolder(const std::string& name) {
    fs::path folder = fs::path(TREVOX_TEST_TMP) / ("replay_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "Levels");
    for (const char* entry : {"Graphics", "Sound", "Resources", "language.ini"}) {
      fs::path target = fs::path(TREVOX_GAME_DIR) / entry;
      if (fs::exists(target)) fs::create_symlink(target, folder / entry);
    }
    fs::copy_file(fs::path(TREVOX_SOURCE_DIR) / "tests/play/fixtures/bonus_kinds.txt", folder / "Levels/mission1.txt");
    std::ofstream(folder / "config.ini") << "[GAMEPLAY]\nDeviceFlyAway=0.5\nPrepareLevel=0.002\n"
                                            "EasyStartBallSpeed=1.1\nMaxBallSpeed=1.2\nBonusSpeed=1.0\n";
    return folder;
  }
};

// The whole promise at once (it is the long run of this suite): one new file, and the same bricks, bonuses,
// score and lives at the same frames when watched on the real clock, at 200 and at 33 frames a second.
TEST_F(ReplayPlayTest, AGameOnTheRealClockReplaysFrameForFrame) {
  fs::path folder = GameFolder("real_clock");
  // How fast this machine runs frames, so that the game is paused after about six seconds of play: a ball is
  // lost by then, and the game is not yet over.
  // The pause at frame 300 is traced with the time it came at.
  std::ofstream(folder / "probe.txt") << "300 key down VK_ESCAPE\n305 quit\n";
  test::GameRun probe = test::RunGame(folder, "--headless --play 1 1 0 --script probe.txt --trace probe.jsonl", 120);
  ASSERT_EQ(probe.exitCode, 0) << probe.output;
  double seconds = LastTime(test::ReadFile(folder / "probe.jsonl"));
  ASSERT_GT(seconds, 0);
  // The clock is real, and a loaded machine runs slower or faster than the probe saw: a game that paused before
  // its first lost ball or bonus, or that was over before its pause, is played again a little longer or shorter.
  std::vector<fs::path> files;
  std::string trace;
  double playSeconds = 6.0;
  for (int attempt = 0; attempt < 4; ++attempt) {
    fs::remove_all(folder / "replays");
    const int pauseAt = std::max(300, static_cast<int>(300 / seconds * playSeconds));
    std::ofstream(folder / "game.txt") << "5 key down VK_SPACE\n"  // held: every ball is served at once
                                       << pauseAt << " key down VK_ESCAPE\n" << pauseAt + 2 << " key up VK_ESCAPE\n"
                                       << pauseAt + 10 << " key down VK_UP\n" << pauseAt + 12 << " key up VK_UP\n"
                                       << pauseAt + 20 << " key down VK_RETURN\n" << pauseAt + 22
                                       << " key up VK_RETURN\n" << pauseAt + 60 << " quit\n";
    test::GameRun played = test::RunGame(folder, "--headless --play 1 1 0 --script game.txt --trace played.jsonl", 300);
    ASSERT_EQ(played.exitCode, 0) << played.output;
    files = Replays(folder);
    trace = test::ReadFile(folder / "played.jsonl");
    std::vector<std::string> screens = Lines(trace, {"screen"});
    bool paused = screens.size() >= 2 && screens[screens.size() - 2].find("PauseMenu") != std::string::npos;
    bool events = !Lines(trace, {"ballLost"}).empty() && !Lines(trace, {"bonusCaught"}).empty();
    if (paused && events) break;
    playSeconds *= paused ? 1.5 : 0.7;
  }
  ASSERT_EQ(files.size(), 1u);
  ASSERT_FALSE(Lines(trace, {"ballLost"}).empty()) << "a life is lost";
  ASSERT_FALSE(Lines(trace, {"bonusCaught"}).empty()) << "a bonus is caught";
  std::vector<std::string> screens = Lines(trace, {"screen"});
  ASSERT_GE(screens.size(), 2u);
  EXPECT_NE(screens[screens.size() - 2].find("PauseMenu"), std::string::npos) << "ended from the pause menu";

  const std::vector<std::string> kinds = {"brickDestroyed", "bonusCaught", "score", "lives", "ballLost"};
  std::vector<std::string> expected;
  for (const std::string& line : Lines(trace, kinds)) expected.push_back(Untimed(line));
  for (const char* watcher : {"", "--fixed-step 0.005", "--fixed-step 0.03"}) {
    test::GameRun watched = test::RunGame(folder,
                                          std::string("--headless ") + watcher + " --replay '" + files[0].string() +
                                              "' --trace watched.jsonl",
                                          300);
    ASSERT_EQ(watched.exitCode, 0) << watcher << watched.output;
    std::vector<std::string> got;
    for (const std::string& line : Lines(test::ReadFile(folder / "watched.jsonl"), kinds)) got.push_back(Untimed(line));
    EXPECT_EQ(got, expected) << "watched with " << watcher;
    EXPECT_EQ(test::ReadFile(folder / "app.log").find("went its own way"), std::string::npos) << watcher;
  }
  EXPECT_EQ(Replays(folder).size(), 1u) << "watching records nothing";

  // The same file cut short, with one byte changed, or made by another version, is refused in one line.
  std::string bytes = test::ReadFile(files[0]);
  Replay replay;
  std::string error;
  ASSERT_TRUE(DecodeReplay(bytes, &replay, &error)) << error;
  replay.gameVersion = "trevox 0.0.1";
  std::string changed = bytes;
  changed[changed.size() / 2] ^= 0x01;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  for (const Case& c : {Case{"cut.replay", bytes.substr(0, bytes.size() - 7), "cut short"},
                        Case{"changed.replay", changed, "damaged"},
                        Case{"other.replay", EncodeReplay(replay), "another version"}}) {
    std::ofstream(folder / c.name, std::ios::binary) << c.bytes;
    test::GameRun refused = test::RunGame(folder, std::string("--headless --replay ") + c.name, 60);
    EXPECT_EQ(refused.exitCode, 2) << c.name;
    EXPECT_NE(refused.output.find(c.says), std::string::npos) << refused.output;
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
    EXPECT_NE(test::ReadFile(folder / "app.log").find("Replay refused"), std::string::npos) << c.name;
  }
}

int Frame(const std::string& line) {
  size_t at = line.find("\"frame\":");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + 8));
}

// The game's events from its first frame on (the level's preparation starts in it), their frames counted from
// there, so a game played at once and one watched later in a session compare.
std::vector<std::string> GameEvents(const std::string& trace) {
  std::vector<std::string> events;
  int first = -1;
  for (const std::string& line : Lines(trace, {"mode", "brickDestroyed", "bonusCaught", "score", "lives", "ballLost"})) {
    if (first < 0 && line.find("ModePrepare") != std::string::npos) first = Frame(line);
    if (first < 0 || line.find("\"mode\"") != std::string::npos) continue;
    std::string shifted = Untimed(line);
    size_t at = shifted.find("\"frame\":") + 8;
    shifted.replace(at, shifted.find(',', at) - at, std::to_string(Frame(line) - first));
    events.push_back(shifted);
  }
  return events;
}

// A high score's game is chosen on the high-score screen, plays the same game, and gives the screen back.
TEST_F(ReplayPlayTest, AHighScoresGameIsWatchedFromItsTable) {
  fs::path folder = GameFolder("high_score");
  std::ofstream(folder / "game.txt") << "5 key down VK_SPACE\n300 key down VK_ESCAPE\n310 key down VK_UP\n"
                                        "320 key down VK_RETURN\n330 quit\n";
  test::GameRun game =
      test::RunGame(folder, "--headless --fixed-step 0.02 --play 1 1 0 --script game.txt --trace game.jsonl", 120);
  ASSERT_EQ(game.exitCode, 0) << game.output;
  std::vector<std::string> played = GameEvents(test::ReadFile(folder / "game.jsonl"));
  ASSERT_FALSE(played.empty());
  ASSERT_FALSE(Lines(test::ReadFile(folder / "game.jsonl"), {"score"}).empty()) << "the game scores, so it is entered";
  // Statistics from the main menu, the easy table (Left), Return on its marked row.
  std::ofstream(folder / "watch.txt") << "100 key down VK_DOWN\n110 key down VK_DOWN\n120 key down VK_RETURN\n"
                                         "130 key down VK_LEFT\n140 key down VK_RETURN\n"
                                         // and once more: the game before leaves nothing behind in the world
                                         "520 key down VK_RETURN\n900 quit\n";
  test::GameRun watch =
      test::RunGame(folder, "--headless --fixed-step 0.03 --script watch.txt --trace watch.jsonl", 120);
  ASSERT_EQ(watch.exitCode, 0) << watch.output;
  std::string trace = test::ReadFile(folder / "watch.jsonl");
  std::vector<std::string> watched = GameEvents(trace);
  ASSERT_GE(watched.size(), played.size());
  watched.resize(played.size());
  EXPECT_EQ(watched, played);
  std::string log = test::ReadFile(folder / "app.log");
  size_t first = log.find("Replay: Guest's game");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_NE(log.find("Replay: Guest's game", first + 1), std::string::npos) << "watched twice: " << log;
  EXPECT_EQ(log.find("went its own way"), std::string::npos) << log;
  std::vector<std::string> screens = Lines(trace, {"screen"});
  EXPECT_NE(screens.back().find("HighScores"), std::string::npos) << "back to the table";
  EXPECT_EQ(Replays(folder).size(), 1u);
}

// A start with no input: the main menu, then within 32 seconds the demo, which a key ends within the frame. First
// with no replay on the machine (the autopilot plays), then with one finished game kept (its replay plays).
TEST_F(ReplayPlayTest, TheMainMenuLeftAloneShowsTheDemoUntilAKey) {
  fs::path folder = GameFolder("demo");
  int key = 900;  // at 20 frames a second: the logo, 30 s of the menu, and some of the demo

  for (bool withReplay : {false, true}) {
    if (withReplay) {
      std::ofstream(folder / "short.txt") << "5 key down VK_SPACE\n200 key down VK_ESCAPE\n210 key down VK_UP\n"
                                             "220 key down VK_RETURN\n230 quit\n";
      test::GameRun game = test::RunGame(folder, "--headless --fixed-step 0.02 --play 1 1 0 --script short.txt", 120);
      ASSERT_EQ(game.exitCode, 0) << game.output;
      ASSERT_EQ(Replays(folder).size(), 1u);
    }
    std::ofstream(folder / "idle.txt") << key << " key down VK_SPACE\n" << key + 30 << " quit\n";
    test::GameRun run = test::RunGame(folder, "--headless --fixed-step 0.05 --script idle.txt --trace idle.jsonl", 300);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> screens = Lines(test::ReadFile(folder / "idle.jsonl"), {"screen"});
    int menu = -1, demo = -1, back = -1;
    for (const std::string& line : screens) {
      if (line.find("\"MainMenu\"") != std::string::npos && menu < 0) menu = Frame(line);
      if (line.find("\"Demo\"") != std::string::npos && demo < 0) demo = Frame(line);
      if (line.find("\"MainMenu\"") != std::string::npos && demo >= 0) back = Frame(line);
    }
    ASSERT_GE(menu, 0) << withReplay;
    ASSERT_GT(demo, menu) << withReplay;
    EXPECT_LE((demo - menu) * 0.05, 32.0) << withReplay;
    EXPECT_GE((demo - menu) * 0.05, 29.9) << withReplay;
    ASSERT_LT(demo, key) << withReplay;
    EXPECT_GE(back, key) << withReplay;
    EXPECT_LE(back, key + 1) << "back within one frame of the key";
    std::string log = test::ReadFile(folder / "app.log");
    EXPECT_NE(log.find(withReplay ? "Replay: Guest's game" : "Demo: the autopilot plays"), std::string::npos) << log;
    EXPECT_EQ(Replays(folder).size(), withReplay ? 1u : 0u) << "the demo is not recorded";
    // The runs are alike up to the demo: the next key comes while the short game's replay plays.
    key = demo + 40;
  }
}

}  // namespace
}  // namespace trevox
