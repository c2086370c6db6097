// The built trevox executable run headless in fresh folders: session log, settings, screenshots, bad input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "support/run_game.h"

#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;

using Result = trevox::test::GameRun;
using trevox::test::ReadFile;

// Starts the real game executable in a folder of its own for each test and judges the run from
// outside, by exit status, terminal output and the files it leaves. SetUp builds the folder, Write
// puts scripts or settings into it, Run or RunExecutable plays the game to its end, and
// ExpectCompleteSession then checks the log. Input files therefore have to be in place before the
// run starts. Screenshots are decoded and compared pixel by pixel, and the refusal tests also
// check which files must not have appeared.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture can run side by side without
    // touching each other's files.
    folder_ = fs::path(TREVOX_TEST_TMP) /
              (std::string("e2e_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Nothing is deleted after a test, so a failed run can still be looked at. Leftovers are
    // cleared here instead, because an old app.log or screenshot would upset the checks that a
    // file is absent.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    trevox::test::MakeBareGameFolder(folder_);
  }

  // Runs the game in the test's folder; arguments are passed through the shell, quoted by the caller.
  Result Run(const std::string& args) { return trevox::test::RunGame(folder_, args); }

  // An existing file of that name is replaced. The stream closes when the function returns, so the
  // game started next finds the whole contents.
  void Write(const std::string& name, const std::string& contents) {
    std::ofstream out(folder_ / name, std::ios::binary);
    out << contents;
  }

  std::string Junk(size_t size, unsigned seed) {
    // The standard fixes the sequence mt19937 gives for a seed, so a failing seed yields the same
    // bytes again on any machine.
    std::mt19937 rng(seed);
    std::string junk(size, '\0');
    // The cast keeps the low byte of each number, so zero bytes and line breaks can turn up
    // anywhere in the junk.
    for (char& c : junk) c = static_cast<char>(rng());
    return junk;
  }

  // Checks the first and last log lines only; what lies between is left to the tests. The ASSERT
  // inside leaves just this helper, so the calling test carries on after a failure.
  void ExpectCompleteSession() {
    std::string log = ReadFile(folder_ / "app.log");
    // Searching backwards from position 0 can match nowhere but at the start, which makes this a
    // "starts with" test.
    EXPECT_EQ(log.rfind("*** Session started ***\n", 0), 0u) << log;
    const std::string end = "*** Session finished ***\n";
    // With a log shorter than the end line, the unsigned subtraction below would wrap round and
    // substr would throw.
    ASSERT_GE(log.size(), end.size()) << log;
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << log;
  }

  fs::path folder_;
};

TEST_F(EndToEndTest, HeadlessRunLogsTheWholeSessionAndWritesTheLanguage) {
  Result r = Run("--headless --fixed-step 0.01 --frames 100");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectCompleteSession();
  std::string config = ReadFile(folder_ / "config.ini");
  EXPECT_NE(config.find("[LANGUAGE]"), std::string::npos) << config;
  EXPECT_NE(config.find("Name=ENGLISH"), std::string::npos) << config;
  // The setup stores the chosen mode under this key, as the setup test further down shows, so its
  // absence means no setup took place.
  EXPECT_EQ(config.find("Mode="), std::string::npos) << "a headless run shows no setup dialog";
}

TEST_F(EndToEndTest, ScriptScreenshotIsAPngOfTheDrawnFrame) {
  // The main menu from frame 2 on: a shot before F1, one while it is held, one after its release.
  Write("script.txt",
        "2 screenshot before.png\n"
        "# hold F1 so the frame-rate text is drawn\n"
        "3 key down VK_F1\n"
        "5 screenshot shot.png\n"
        "6 key up VK_F1\n"
        "8 screenshot plain.png\n"
        "9 quit\n");
  // The script quits at frame 9; the limit of 1000 merely ends the run if that quit is ever
  // missed.
  Result r = Run("--headless --fixed-step 0.01 --frames 1000 --script script.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectCompleteSession();

  int w = 0, h = 0, channels = 0;
  auto load = [&](const char* name) {
    // The final 4 asks for four bytes per pixel whatever the file holds, which the offsets in
    // changed rely on. Each load overwrites w and h, so the size checks below see the values of
    // plain.png, the last one loaded.
    stbi_uc* image = stbi_load((folder_ / name).c_str(), &w, &h, &channels, 4);
    return std::unique_ptr<stbi_uc, void (*)(void*)>(image, stbi_image_free);
  };
  auto before = load("before.png"), shot = load("shot.png"), plain = load("plain.png");
  ASSERT_TRUE(before && shot && plain) << "not a PNG";
  EXPECT_EQ(w, 1152);
  EXPECT_EQ(h, 864);
  // Pixels of the box that differ between two shots.
  auto changed = [&](const stbi_uc* a, const stbi_uc* b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        // Four bytes per pixel, row after row: with w = 1152, the pixel x = 3, y = 2 starts at (2
        // * 1152 + 3) * 4 = 9228.
        size_t at = (static_cast<size_t>(y) * w + x) * 4;
        // A pixel counts once however many of its colours differ, and alpha is not compared.
        n += a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2];
      }
    }
    return n;
  };
  // The box holds 200 x 40 = 8000 pixels; more than 50 must change, which leaves room for thin
  // letters.
  EXPECT_GT(changed(shot.get(), before.get(), 0, 0, 200, 40), 50) << "the frame-rate text in the top-left corner";
  // The menu's text and backdrop stand still; only the flame row in the bottom right moves.
  EXPECT_EQ(changed(shot.get(), before.get(), 0, 200, w, h * 7 / 10), 0) << "the text is drawn in the corner alone";
  EXPECT_EQ(changed(plain.get(), before.get(), 0, 0, 200, 40), 0) << "released F1 hides the text";
}

TEST_F(EndToEndTest, FrameLimitEndsAfterExactlyThatManyFrames) {
  // Frames count from 0, so a limit of 100 runs frames 0 to 99. One frame too few would lose
  // last.png, one too many would create beyond.png.
  Write("script.txt", "99 screenshot last.png\n100 screenshot beyond.png\n");
  Result r = Run("--headless --fixed-step 0.01 --frames 100 --script script.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectCompleteSession();
  EXPECT_TRUE(fs::exists(folder_ / "last.png"));
  EXPECT_FALSE(fs::exists(folder_ / "beyond.png"));
}

TEST_F(EndToEndTest, ZeroFramesClosesAtOnce) {
  // Frame 0 is the earliest a script can name, and even that one must not run, though the session
  // is still logged from start to finish.
  Write("script.txt", "0 screenshot first.png\n");
  Result r = Run("--headless --fixed-step 0.01 --frames 0 --script script.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectCompleteSession();
  EXPECT_FALSE(fs::exists(folder_ / "first.png"));
}

TEST_F(EndToEndTest, BadScriptLineExitsWithItsNumberBeforeAnyWindow) {
  Write("bad.txt", "1 key down VK_LEFT\n\n3 mouse move 2 0.5\n");
  Result r = Run("--headless --script bad.txt");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("line 3"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(folder_ / "app.log"));
}

TEST_F(EndToEndTest, BadOptionValuesExitWithStatusTwo) {
  for (const char* args : {"--frames -5", "--frames ten", "--fixed-step 0", "--seed x", "--nonsense",
                           "--script missing.txt", "--data ./no/such/folder"}) {
    Result r = Run(std::string("--headless ") + args);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("trevox:"), std::string::npos) << args;
  }
}

TEST_F(EndToEndTest, BinaryJunkSettingsAndTextsNeverCrash) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    // Both files are written anew each round, since a run stores its own settings in config.ini.
    // Adding 100 to the seed keeps the two files from sharing a byte sequence.
    Write("config.ini", Junk(4096, seed));
    Write("language.ini", Junk(2048, seed + 100));
    Result r = Run("--headless --fixed-step 0.01 --frames 20");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectCompleteSession();
  }
}

TEST_F(EndToEndTest, DataOptionRunsInTheGivenFolder) {
  // The outer folder is a complete game folder too, thanks to SetUp, so a run that ignored --data
  // would succeed there and leave its app.log in the wrong place.
  trevox::test::MakeBareGameFolder(folder_ / "elsewhere");
  Result r = Run("--headless --data elsewhere --fixed-step 0.01 --frames 5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(folder_ / "elsewhere" / "app.log"));
  EXPECT_FALSE(fs::exists(folder_ / "app.log"));
}

TEST_F(EndToEndTest, DataOptionWithoutTheGamesDataFailsAndWritesNothing) {
  fs::create_directories(folder_ / "empty/Levels");
  Result r = Run("--headless --data empty --fixed-step 0.01 --frames 5");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("given with --data holds no game data"), std::string::npos) << r.output;
  // The first line break is also the last character, so the message is exactly one line. Empty
  // output has already failed the check above.
  EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
  // The one entry is the Levels folder made above; any file the game wrote would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "empty"), fs::directory_iterator()), 1);
}

// A terminal over ssh, a chroot: no window can open, and the game says so at once instead of running unseen.
TEST_F(EndToEndTest, WithoutADisplayAPlainStartFailsAtOnceAndWritesNothing) {
  const std::string game = std::string(TREVOX_GAME_DIR) + "/trevox";
  // Both display variables and the SDL driver choice are removed, or the machine running the test
  // could still offer a window. Error output is merged so that the message can be read from the
  // pipe.
  std::string command = "cd '" + folder_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
                        "timeout 1 '" + game + "' --data . 2>&1";
  Result r;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  // Reads until the game closes its output. This has to come before pclose, as a child blocked on
  // a full pipe would never exit.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
  int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << r.output;  // timeout's 124 would mean it ran on
  EXPECT_EQ(r.output, "trevox: no display: set DISPLAY or WAYLAND_DISPLAY, or use --headless\n");
  for (const char* name : {"app.log", "config.ini", "scores.ini", "players.ini", "trevox.lock"})
    EXPECT_FALSE(fs::exists(folder_ / name)) << name;
}

TEST_F(EndToEndTest, SetupAloneRunsOnlyTheVideoSetup) {
  // "/setup" must stand alone, so the game folder is the one beside the executable.
  Result r = trevox::test::RunExecutable(folder_, trevox::test::MakePortableCopy(folder_), "/setup");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The setup alone logs no end line, so the log is compared whole instead of through
  // ExpectCompleteSession.
  EXPECT_EQ(ReadFile(folder_ / "app.log"), "*** Session started ***\n");
  // Nobody can answer the dialog on an invisible display: it is cancelled, which on a first run stores the
  // preselected mode.
  EXPECT_NE(ReadFile(folder_ / "config.ini").find("Mode="), std::string::npos);
}

TEST_F(EndToEndTest, SetupLookalikesAreRefusedWithoutStartingAnything) {
  // Neither the setup nor a game the player did not ask for: the word is named and nothing starts.
  for (const char* args : {"/Setup", "'/setup '", "/SETUP"}) {
    // Each spelling starts without a log, so a failure names the argument that caused it.
    fs::remove(folder_ / "app.log");
    Result r = Run(std::string(args) + " --headless --fixed-step 0.01 --frames 3");
    EXPECT_EQ(r.exitCode, 2) << args << r.output;
    EXPECT_NE(r.output.find("unexpected argument"), std::string::npos) << args << r.output;
    EXPECT_FALSE(fs::exists(folder_ / "app.log")) << args;
    EXPECT_FALSE(fs::exists(folder_ / "config.ini")) << args;
  }
}

TEST_F(EndToEndTest, HelpListsTheOptionsAndVersionPrints) {
  Result help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--data", "--headless", "--audio-out", "--fixed-step", "--frames", "--seed", "--script"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  Result version = Run("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_NE(version.output.find("trevox"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(EndToEndTest, F12SavesAScreenshotInTheGameFolderAndLogsWhere) {
  // The key is released between the presses, giving two separate presses two frames apart.
  Write("script.txt", "5 key down VK_F12\n6 key up VK_F12\n7 key down VK_F12\n8 key up VK_F12\n9 quit\n");
  Result r = Run("--headless --fixed-step 0.01 --frames 100 --script script.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    std::string name = entry.path().filename().string();
    // The names are chosen by the game, so pictures are found by prefix and extension. Directory
    // order is unspecified, and nothing below depends on it.
    if (name.rfind("trevox-", 0) == 0 && entry.path().extension() == ".png") shots.push_back(entry.path());
  }
  ASSERT_EQ(shots.size(), 2u) << "two presses, two pictures, neither overwriting the other";
  std::string log = ReadFile(folder_ / "app.log");
  for (const fs::path& shot : shots) {
    EXPECT_NE(log.find("Screenshot saved: " + shot.string()), std::string::npos) << log;
    int w = 0, h = 0, channels = 0;
    stbi_uc* image = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(image, nullptr) << shot;
    EXPECT_EQ(w, 1152);
    EXPECT_EQ(h, 864);
    stbi_image_free(image);
  }
}

}  // namespace

namespace {

TEST_F(EndToEndTest, WithoutAnAudioDeviceTheTerminalStaysQuietAndTheLogSaysSoOnce) {
  // Every audio driver is tried, as on a player's machine; where none opens, the sound libraries stay silent.
  trevox::test::LinkGameData(folder_);
  Result r = trevox::test::RunExecutable(folder_, std::string(TREVOX_GAME_DIR) + "/trevox",
                                         "--data '" + folder_.string() + "' --fixed-step 0.02 --frames 30", 120,
                                         "SDL_AUDIODRIVER=");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::string log = ReadFile(folder_ / "app.log");
  size_t off = log.find("Sound is off: ");
  // Whether a device exists depends on the machine, and with working sound there is no message to
  // check.
  if (off == std::string::npos) GTEST_SKIP() << "this machine has an audio device";
  EXPECT_EQ(log.find("Sound is off: ", off + 1), std::string::npos) << "said once: " << log;
  EXPECT_EQ(log.find("Music"), std::string::npos) << "the music adds nothing to it: " << log;
  EXPECT_EQ(r.output, "") << "nothing on the terminal";
}


// An --audio-out that cannot be written is refused before anything starts, in one line.
TEST_F(EndToEndTest, AnAudioOutputThatCannotBeWrittenIsRefusedBeforeTheGameStarts) {
  fs::create_directories(folder_ / "taken.wav");
  // A parent folder that does not exist, a folder standing in the file's place, and a device that
  // reports a full disk on every write.
  for (const char* path : {"/nonexistent/a.wav", "taken.wav", "/dev/full"}) {
    fs::remove(folder_ / "app.log");
    Result r = Run(std::string("--headless --fixed-step 0.01 --frames 5 --audio-out ") + path);
    EXPECT_EQ(r.exitCode, 2) << path << ": " << r.output;
    EXPECT_EQ(r.output.rfind("trevox: --audio-out ", 0), 0u) << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
    EXPECT_FALSE(fs::exists(folder_ / "app.log")) << path;
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "taken.wav"));
}

}  // namespace
