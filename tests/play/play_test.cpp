// Whole games played headless by the built executable, read back from their trace, log and screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"

#include "support/run_game.h"
#include "support/trace_lines.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// Each test starts the game executable as a separate process in a folder of its own and judges it
// from outside, by exit status, captured output, trace, log, saved files or a screenshot. Most go
// through the fixture's Play, whose fixed step and seed let scripts name exact frames and checks
// count exact events; a script has to be written with Script before the Play that names it. Tests
// that need other options or a special environment start the executable directly. Status 0 stands
// for a good run, 1 for a run that failed, and 2 for a command line or input that was refused.
bool Has(const std::string& line, const std::string& text) { return line.find(text) != std::string::npos; }

class PlayTest : public ::testing::Test {
 protected:
  // The running test's name is part of the folder request, so that no test reads another's trace,
  // log or saves. Several runs inside one test do share the folder.
  void SetUp() override {
    folder_ = test::FreshGameFolder("play_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // The arguments are appended last, so a second --trace given by a test comes after the default
  // one. At 0.02 s a step, 50 frames make one second of play.
  test::GameRun Play(const std::string& args) {
    return test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl " + args, 600);
  }
  std::string Trace() const { return test::ReadFile(folder_ / "trace.jsonl"); }
  // The temporary stream closes at the end of the statement, so the whole script is on disk before
  // the game is started. A second call replaces the first text.
  void Script(const std::string& text) { std::ofstream(folder_ / "script.txt") << text; }

  fs::path folder_;
};

TEST_F(PlayTest, AutopilotClearsTheFirstLevelAndTheNextOneStarts) {
  // 7000 frames are 140 s of play: enough to finish level 1 and enter the next, while exactly one
  // levelComplete is expected in that time.
  test::GameRun run = Play("--play 1 1 1 --autopilot --frames 7000");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();
  ASSERT_EQ(test::TraceEvents(trace, "levelComplete").size(), 1u) << "the autopilot did not clear level 1";
  size_t complete = trace.find("\"type\":\"levelComplete\"");
  // The search starts at the completion, since a level start earlier in the trace would otherwise
  // satisfy it. The next check starts from this position in turn, which proves the order:
  // completed, started, preparing.
  size_t next = trace.find("\"mode\":\"ModeStartLevel\"", complete);
  ASSERT_NE(next, std::string::npos) << "no level started after the first";
  EXPECT_NE(trace.find("\"mode\":\"ModePrepare\"", next), std::string::npos);
  EXPECT_GE(test::TraceEvents(trace, "brickDestroyed").size(), 40u);
  EXPECT_TRUE(test::TraceEvents(trace, "ballLost").empty()) << "the autopilot let a ball through";
  bool bonus100 = false;
  for (const std::string& score : test::TraceEvents(trace, "score")) bonus100 |= Has(score, "\"points\":100");
  EXPECT_TRUE(bonus100) << "no level-complete points";
}

TEST_F(PlayTest, LaunchingEveryBallWithoutSteeringLosesEveryLife) {
  // The key is never released, so Space counts as held for the whole run. The script has no quit
  // either; --frames 700 ends the run after 14 s of play.
  Script("0 key down VK_SPACE\n");
  test::GameRun run = Play("--play 1 1 2 --script script.txt --frames 700");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string trace = Trace();
  std::vector<std::string> lives = test::TraceEvents(trace, "lives");
  // Four events for three lost balls: the first gives the starting count, then one follows each
  // loss, so the values read 3, 2, 1, 0. The count is asserted because the loop below indexes the
  // list.
  ASSERT_EQ(lives.size(), 4u) << trace;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Has(lives[i], "\"lives\":" + std::to_string(3 - i))) << lives[i];
  EXPECT_EQ(test::TraceEvents(trace, "ballLost").size(), 3u);
  size_t over = trace.find("\"mode\":\"ModeGameOver\"");
  ASSERT_NE(over, std::string::npos);
  // The points scored enter the empty tables of a fresh folder, so the game ends on the high-score screen.
  ASSERT_FALSE(test::TraceEvents(trace, "score").empty());
  EXPECT_NE(trace.find("\"screen\":\"HighScores\"", over), std::string::npos) << "the game did not end after game over";
  // The record is stored as hexadecimal text, so the name is looked for as its character codes,
  // from 47 for G to 74 for t.
  EXPECT_NE(test::ReadFile(folder_ / "scores.ini").find("4775657374"), std::string::npos) << "no entry for \"Guest\"";
  EXPECT_NE(trace.find("\"file\":\"gameover.wav\""), std::string::npos);
}

TEST_F(PlayTest, EscapePausesAndEscapeInThePauseMenuResumes) {
  // Each press lasts two frames. The pause begins 1.2 s into the run, and the second press comes
  // 60 frames later.
  Script("60 key down VK_ESCAPE\n62 key up VK_ESCAPE\n120 key down VK_ESCAPE\n122 key up VK_ESCAPE\n200 quit\n");
  test::GameRun run = Play("--play 1 1 1 --script script.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string log = test::ReadFile(folder_ / "app.log");
  size_t on = log.find("Pause mode: ON");
  ASSERT_NE(on, std::string::npos) << log;
  EXPECT_NE(log.find("Pause mode: OFF", on), std::string::npos) << log;
  std::vector<std::string> screens = test::TraceEvents(Trace(), "screen");
  // Only the first four screen events are compared; later ones are allowed. The frame checks below
  // tie the two changes to frames 60 and 120, where the key goes down, not to its release two
  // frames later.
  std::vector<std::string> expected = {"Game", "Game", "PauseMenu", "Game"};
  ASSERT_GE(screens.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Has(screens[i], "\"" + expected[i] + "\"")) << screens[i];
  EXPECT_TRUE(Has(screens[2], "\"frame\":60"));
  EXPECT_TRUE(Has(screens[3], "\"frame\":120"));
}

TEST_F(PlayTest, EveryStageLoadsItsThemeWithoutAFailure) {
  // The first level of each stage of each mission: every texture, model and sound its theme asks for loads.
  for (const char* start : {"1 1", "1 11", "1 21", "2 1", "2 11", "2 21", "3 1", "3 11", "3 21"}) {
    // The pair fills the first two values of --play, so "1 11" becomes "--play 1 11 1". All nine
    // runs use the same folder, so the log has to be read before the next run starts.
    test::GameRun run = Play(std::string("--play ") + start + " 1 --frames 40");
    ASSERT_EQ(run.exitCode, 0) << start << "\n" << run.output;
    std::string log = test::ReadFile(folder_ / "app.log");
    EXPECT_NE(log.find("Set new theme..."), std::string::npos) << start;
    EXPECT_NE(log.find("X-model loading: "), std::string::npos) << start;
    for (const char* bad : {"FAILED", "doesn't exist"}) {
      size_t at = log.find(bad);
      // The message is built only when the check fails, so the position is valid there. It steps
      // back to the newline before the word and quotes up to 120 characters from that line's
      // start; on the first line npos + 1 wraps to 0.
      EXPECT_EQ(at, std::string::npos) << start << ": " << log.substr(log.rfind('\n', at) + 1, 120);
    }
  }
}

TEST_F(PlayTest, DumpLevelPrintsTheLoadersObjectsAndRefusesAMissingLevel) {
  // The brick line spans columns 1 to 2 of a single row, which gives the two bricks of the
  // summary, both to be destroyed. The robot is counted apart from them.
  std::ofstream(folder_ / "m.txt") << "LEVEL (2)\n{\nBrick (1, 20) - (2, 20) Hard 3\nRobotOkrs s 0.2 1 (5,15)-(8,15)\n}\n";
  test::GameRun run = test::RunGame(folder_, "--dump-level m.txt 2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("{\"type\":\"brick\",\"class\":\"HardBrick\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"model\":\"hardbrick3.x\",\"hits\":2"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\"list\":\"robots\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("{\"type\":\"summary\",\"bricks\":2,\"robots\":1,\"bricksToDestroy\":2}"),
            std::string::npos)
      << run.output;
  // Leaving out the level number is refused with status 2, although the file itself is good.
  EXPECT_EQ(test::RunGame(folder_, "--dump-level m.txt").exitCode, 2);
}

TEST_F(PlayTest, DumpLevelRefusesWhatIsNoLevelWithOneLineAndStatusTwo) {
  // This file is valid, so asking it for level 3 tests the missing level and nothing else.
  std::ofstream(folder_ / "m.txt") << "LEVEL (2)\n{\nBrick (1, 20) - (2, 20) Hard 3\n}\n";
  std::ofstream(folder_ / "empty.txt");
  // The explicit length of 16 carries the text past its NUL byte up to the closing brace. Without
  // it the string would end after 11 characters and no binary byte would reach the file.
  std::ofstream(folder_ / "binary.txt", std::ios::binary) << std::string("LEVEL (1)\n{\0\x01\x02\n}\n", 16);
  fs::create_directory(folder_ / "folder.txt");
  struct Case {
    const char* args;
    const char* says;
  };
  // The folder has a file's name on purpose, and /dev/zero never ends, so that refusal cannot wait
  // for the end of the input.
  const Case cases[] = {
      {"--dump-level nothere.txt 1", "cannot open mission file "},
      {"--dump-level m.txt 3", "m.txt holds no level 3"},
      {"--dump-level empty.txt 1", "empty.txt holds no level 1"},
      {"--dump-level folder.txt 1", "folder.txt is not a mission file"},
      {"--dump-level binary.txt 1", "binary.txt is not a text mission file"},
      {"--dump-level /dev/zero 1", "/dev/zero is not a mission file"},
  };
  for (const Case& c : cases) {
    test::GameRun run = test::RunGame(folder_, c.args, 20);
    EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check. Together with the newline count below it demands exactly one line with the
    // program's prefix.
    EXPECT_EQ(run.output.rfind("trevox: ", 0), 0u) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.args << "\n" << run.output;
  }
}

TEST_F(PlayTest, StrayWordsAndStepsTooSmallToCountAreRefused) {
  for (const char* args : {"extra", "-x", "/setup --headless", "--headless --frames 5 6", "--fixed-step 1e-19"}) {
    // The added --frames 3 keeps a run short if the bad words were wrongly accepted. In the fourth
    // case the 6 is the stray word, since --frames has already taken the 5.
    test::GameRun run = test::RunGame(folder_, std::string(args) + " --headless --frames 3", 20);
    EXPECT_EQ(run.exitCode, 2) << args << "\n" << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << args << "\n" << run.output;
    EXPECT_EQ(run.output.rfind("trevox: ", 0), 0u) << run.output;
  }
}

TEST_F(PlayTest, TemporaryFilesOfAKilledSaveAreRemovedAtStart) {
  // The child ends at once and is reaped below, leaving a process id that was real and now belongs
  // to no running process. A made-up number might be that of a live one.
  pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output that the child copied from the test program.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  std::ofstream(folder_ / "config.ini") << "[VIDEO]\nBrightness=0.700000\n";
  // The names carry the dead process's id. One file is left for each of the two saves, hence the
  // count of 1 in both log lines.
  for (const std::string& name : {"config.ini.tmp." + dead + ".0", "scores.ini.tmp." + dead + ".1"})
    std::ofstream(folder_ / name) << "half a save";
  test::GameRun run = test::RunGame(folder_, "--headless --fixed-step 0.02 --frames 3", 120);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(fs::exists(folder_ / ("config.ini.tmp." + dead + ".0")));
  EXPECT_FALSE(fs::exists(folder_ / ("scores.ini.tmp." + dead + ".1")));
  // Only the beginning is compared, so the game may add settings after these; the stored
  // brightness has to survive the clean-up.
  EXPECT_EQ(test::ReadFile(folder_ / "config.ini").rfind("[VIDEO]\nBrightness=0.700000\n", 0), 0u);
  std::string log = test::ReadFile(folder_ / "app.log");
  EXPECT_NE(log.find("config.ini: 1 temporary file of an interrupted save removed"), std::string::npos) << log;
  EXPECT_NE(log.find("scores.ini: 1 temporary file of an interrupted save removed"), std::string::npos) << log;
}

TEST_F(PlayTest, ATraceThatCannotBeWrittenInFullFailsTheRun) {
  // A device is not written to at all: refused before the game starts, in one line.
  test::GameRun device = Play("--play 1 1 1 --frames 30 --trace /dev/full");
  EXPECT_EQ(device.exitCode, 2) << device.output;
  EXPECT_EQ(device.output, "trevox: --trace /dev/full is a device, not a regular file: it is not written over\n");
  // A full disk: not one line goes in.
  std::filesystem::create_directories(folder_ / "full");
  // The variable names the one folder that acts as a full disk, and only the trace is put there.
  // The game does start in this case, so the status is 1, not the 2 of a refusal.
  test::GameRun full = test::RunExecutable(folder_, std::string(TREVOX_GAME_DIR) + "/trevox",
                                           "--data . --headless --fixed-step 0.02 --play 1 1 1 --frames 30 "
                                           "--trace full/trace.jsonl",
                                           120, "TREVOX_FULL_DISK_FOLDER=full");
  EXPECT_EQ(full.exitCode, 1) << full.output;
  EXPECT_NE(full.output.find("could not be written in full (No space left on device)"), std::string::npos)
      << full.output;
  EXPECT_EQ(test::ReadFile(folder_ / "full/trace.jsonl"), "");
  // A disk that fills up part way (a file size limit stands in for it): the trace keeps whole lines only.
  // The limit and the ignored signal apply inside the subshell only; its output leaves through a pipe.
  std::string command = "cd '" + folder_.string() + "' && (trap '' XFSZ; ulimit -f 2; SDL_VIDEODRIVER=offscreen "
                        "SDL_AUDIODRIVER=dummy '" + std::string(TREVOX_GAME_DIR) + "/trevox' --data . --headless "
                        "--fixed-step 0.02 --play 1 1 1 --frames 400 --trace cut.jsonl 2>&1; echo $? > status.txt) "
                        "| tail -c 2000 > out.txt";
  // A pipeline returns the status of its last command, here tail, so the game's own status goes
  // through status.txt. With the signal ignored, a write past the limit returns an error instead
  // of killing the game, which can then report it.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(test::ReadFile(folder_ / "status.txt"), "1\n") << test::ReadFile(folder_ / "out.txt");
  std::string trace = test::ReadFile(folder_ / "cut.jsonl");
  ASSERT_FALSE(trace.empty());
  // Shells count the limit in blocks of 512 or 1024 bytes, so 2 blocks are at most 2048 bytes.
  EXPECT_LE(trace.size(), 2048u);
  // Bytes after the last newline would be seen by neither loop below, so a cut last line has to be
  // caught here.
  EXPECT_EQ(trace.back(), '\n');
  for (size_t start = 0, end; (end = trace.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_EQ(trace.substr(start, 9), "{\"type\":\"") << trace.substr(start, end - start);
  for (size_t end = trace.find('\n'); end != std::string::npos; end = trace.find('\n', end + 1))
    EXPECT_EQ(trace[end - 1], '}');
  EXPECT_NE(test::ReadFile(folder_ / "out.txt").find("could not be written in full (File too large)"),
            std::string::npos);
}

// Pixels are stored row by row from the top, three bytes each. A box passed to BrightIn has to lie
// wholly inside the picture, because the index is not clamped.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // How many pixels of the box (fractions of the screen) have a channel above 150.
  int BrightIn(float cx, float cy, int halfW, int halfH) const {
    // Both edges of the box are included: half sizes of 5 and 5 look at 11 x 11 = 121 pixels.
    int x0 = static_cast<int>(cx * width), y0 = static_cast<int>(cy * height), n = 0;
    for (int y = y0 - halfH; y <= y0 + halfH; ++y)
      for (int x = x0 - halfW; x <= x0 + halfW; ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        if (p[0] > 150 || p[1] > 150 || p[2] > 150) ++n;
      }
    return n;
  }
};

// A driver that offers no OpenGL 3.3 context: the game says so and ends with a failure, never with 0.
TEST_F(PlayTest, AGraphicsDeviceThatCannotBeMadeFailsTheRun) {
  // The variable makes Mesa report OpenGL 2.1, below the version the game asks for.
  test::GameRun run = test::RunExecutable(folder_, std::string(TREVOX_GAME_DIR) + "/trevox",
                                          "--data '" + folder_.string() + "' --headless --fixed-step 0.02 --frames 5",
                                          120, "MESA_GL_VERSION_OVERRIDE=2.1");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("Trevox (error)"), std::string::npos) << run.output;
}

TEST_F(PlayTest, StatsReportTheCpuTimePerFrameTheGlDrawsAndThePeakMemory) {
  test::GameRun run = Play("--play 1 1 1 --frames 30 --stats");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  double cpu = -1, wall = -1, peak = -1, calls = -1, draws = -1;
  unsigned long long frames = 0;
  size_t at = run.output.find("draw calls per frame");
  ASSERT_NE(at, std::string::npos) << run.output;
  // sscanf returns how many values it stored, so 2 means the wording matched up to the second
  // number. Each line is searched for from the start of the output, so their order does not
  // matter.
  ASSERT_EQ(std::sscanf(run.output.c_str() + at, "draw calls per frame %lf (GL draws %lf)", &calls, &draws), 2);
  at = run.output.find("cpu time per frame");
  ASSERT_NE(at, std::string::npos) << run.output;
  ASSERT_EQ(std::sscanf(run.output.c_str() + at,
                        "cpu time per frame %lf ms, wall time per frame %lf ms over %llu frames, peak memory %lf MB",
                        &cpu, &wall, &frames, &peak),
            4)
      << run.output;
  EXPECT_EQ(frames, 29u) << "every frame but the first is measured";
  EXPECT_GT(cpu, 0.0);
  EXPECT_GT(wall, 0.0);
  EXPECT_GT(peak, 10.0);
  EXPECT_GT(draws, 0.0);
  EXPECT_LE(draws, calls) << "merged draws are never more than the draws asked for";
}

TEST_F(PlayTest, AScreenshotOfPlayShowsPaddleBallBricksAndTheHud) {
  // After the preparation the ball waits on the paddle, which stayed where it flew in (x 44).
  Script("400 screenshot shot.png\n401 quit\n");
  test::GameRun run = Play("--play 1 1 1 --script script.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  Picture p;
  int channels = 0;
  // The final 3 asks for three channels whatever the file holds, which is the layout BrightIn
  // relies on; `channels` receives the file's own count and is not used.
  unsigned char* data = stbi_load((folder_ / "shot.png").c_str(), &p.width, &p.height, &channels, 3);
  ASSERT_NE(data, nullptr);
  p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(data);
  // Half sizes and thresholds below are in pixels, so they hold only for this picture width.
  ASSERT_EQ(p.width, 1152);
  // Positions are divided by a view 110 units wide and 90 high, and y is turned over because
  // picture rows count downward. The paddle's 44 / 110 = 0.4 falls on column 460 of 1152.
  EXPECT_GT(p.BrightIn(44.0f / 110, 1 - 10.3f / 90, 40, 6), 100) << "paddle";
  EXPECT_GT(p.BrightIn(46.0f / 110, 1 - 13.0f / 90, 5, 5), 20) << "ball, resting on the paddle";
  EXPECT_GT(p.BrightIn(21.34f / 110, 1 - 75.78f / 90, 20, 8), 100) << "first brick of level 1";
  EXPECT_GT(p.BrightIn(0.865f, 0.67f, 25, 8), 15) << "the LIVES label";
  EXPECT_GT(p.BrightIn(0.955f, 0.687f, 6, 8), 10) << "the lives value";
  // The opposite check: of the 81 x 13 = 1053 pixels here fewer than 40 may be bright, so a
  // picture that is bright all over cannot pass.
  EXPECT_LT(p.BrightIn(0.3f, 0.45f, 40, 6), 40) << "empty playfield";
}

}  // namespace
}  // namespace trevox
