// A person's way through the front end, keys only: a new player typed in, chosen, a game lost, the tables shown,
// and the player kept for the next run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/record_bytes.h"

#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// The bytes of the record stored as [section] Data= in an INI text; empty when there is none.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>(test::U32At(bytes, at));
}

// A screenshot read back; empty when it cannot be read.
struct Picture {
  explicit Picture(const fs::path& png) {
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &width, &height, &channels, 3);
    if (data) rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
  }
  // Pixels of the box (centre in fractions of the picture, half sizes in pixels) that are clearly red or orange:
  // red high, blue low.
  int WarmIn(float cx, float cy, int halfW, int halfH) const {
    if (rgb.empty()) return 0;
    int x0 = static_cast<int>(cx * width), y0 = static_cast<int>(cy * height), n = 0;
    for (int y = y0 - halfH; y <= y0 + halfH; ++y)
      for (int x = x0 - halfW; x <= x0 + halfW; ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        if (p[0] > 120 && p[0] > p[2] + 60) ++n;
      }
    return n;
  }
  // Pixels of the box that are gold like the lock's body: red and green well up, blue low.
  int GoldIn(float cx, float cy, int halfW, int halfH) const {
    if (rgb.empty()) return 0;
    int x0 = static_cast<int>(cx * width), y0 = static_cast<int>(cy * height), n = 0;
    for (int y = y0 - halfH; y <= y0 + halfH; ++y)
      for (int x = x0 - halfW; x <= x0 + halfW; ++x) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        if (p[0] > 80 && p[1] > 50 && p[0] > p[2] + 50) ++n;
      }
    return n;
  }
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

class PlayersPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = test::FreshGameFolder("players_", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  test::GameRun Play(const std::string& script) {
    std::ofstream(folder_ / "script.txt") << script;
    fs::remove(folder_ / "trace.jsonl");
    return test::RunGame(folder_, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl --script script.txt", 600);
  }
  std::vector<std::string> Screens() const {
    std::vector<std::string> out;
    std::ifstream in(folder_ / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      size_t at = line.find("\"screen\":\"");
      if (line.find("\"type\":\"screen\"") != std::string::npos && at != std::string::npos)
        out.push_back(line.substr(at + 10, line.find('"', at + 10) - at - 10));
    }
    return out;
  }
  fs::path folder_;
};

// Keys as a person presses them: each one down for two frames.
std::string Press(int frame, const std::string& key) {
  return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 2) + " key up " + key + "\n";
}

TEST_F(PlayersPlayTest, ANewPlayerTypedInPlaysLosesSeesTheTablesAndIsListedFirstNextTime) {
  std::string script = Press(30, "VK_RETURN")    // main menu: "Start Game"
                       + Press(40, "VK_RETURN")  // the roster's only entry, "New Player": the dialog
                       + "50 key down VK_SHIFT\n" + Press(52, "Z") + "52 text Z\n55 key up VK_SHIFT\n" +
                       Press(58, "O") + "58 text o\n" + Press(62, "E") + "62 text e\n" +
                       "66 screenshot roster_dialog.png\n" +
                       Press(70, "VK_RETURN")    // OK: Zoe is stored and listed first
                       + "76 screenshot roster.png\n" +
                       Press(80, "VK_RETURN")    // Zoe chosen: the welcome screen
                       + Press(90, "VK_DOWN")    // Hard
                       + Press(96, "VK_TAB") + Press(100, "VK_DOWN") +  // a locked episode: the Sorry lines
                       "106 screenshot welcome.png\n" + Press(110, "VK_UP") + Press(114, "VK_TAB") +
                       Press(120, "VK_RETURN")   // mission 1, episode 1 on hard
                       + "200 key down VK_SPACE\n"  // every ball launched, none steered
                       + "1100 screenshot highscores.png\n" + "1110 quit\n";
  test::GameRun first = Play(script);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  std::vector<std::string> screens = Screens();
  std::vector<std::string> want = {"PlayerSelect", "Welcome", "Game", "HighScores"};
  size_t next = 0;
  for (const std::string& s : screens)
    if (next < want.size() && s == want[next]) ++next;
  EXPECT_EQ(next, want.size()) << "screens in order: roster, welcome, game, high scores";
  for (const char* shot : {"roster_dialog.png", "roster.png", "welcome.png", "highscores.png"})
    EXPECT_TRUE(fs::exists(folder_ / shot)) << shot;

  // The padlock lies over the second episode of mission 1 and not over the first. Its body is looked at,
  // below the tile's name.
  Picture welcome(folder_ / "welcome.png");
  ASSERT_EQ(welcome.width, 1152);
  EXPECT_GT(welcome.GoldIn(0.65f, 0.338f, 20, 12), 300);
  EXPECT_LT(welcome.GoldIn(0.45f, 0.338f, 20, 12), 10);
  // The newest entry, Zoe's, heads the hard table in the highlighted (orange) font; the second row is plain.
  Picture tables(folder_ / "highscores.png");
  EXPECT_GT(tables.WarmIn(0.5f, 0.395f, 250, 10), 200);
  EXPECT_LT(tables.WarmIn(0.5f, 0.44f, 250, 10), 20);

  std::vector<uint8_t> players = test::RecordBytes(test::ReadFile(folder_ / "players.ini"));
  ASSERT_EQ(players.size(), 1320u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(players.data())), "Zoe");
  EXPECT_EQ(Int32At(players, 32), 2) << "the difficulty played";
  EXPECT_EQ(Int32At(players, 36), 1);
  EXPECT_EQ(Int32At(players, 40), 1);
  EXPECT_EQ(players[44], 0) << "one player only";
  std::vector<uint8_t> scores = test::RecordBytes(test::ReadFile(folder_ / "scores.ini"));
  ASSERT_EQ(scores.size(), 1080u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(scores.data() + 20 * 36)), "Zoe") << "first of the hard table";

  // The next run: Enter on the roster's first entry chooses Zoe rather than opening the dialog.
  test::GameRun second = Play(Press(30, "VK_RETURN") + "40 screenshot roster_again.png\n" + Press(44, "VK_RETURN") +
                              "54 screenshot welcome_again.png\n60 quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  screens = Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(screens.back(), "Welcome");
}


// A disk that is full: the new player cannot be stored, the screen says so in the game's words, what was stored
// before stays as it was, and the run fails.
TEST_F(PlayersPlayTest, APlayerThatCannotBeSavedIsShownAsUnsavedKeptInTheRosterAndFailsTheRun) {
  const fs::path out = folder_.string() + "_out";  // beside the full disk, so the trace and pictures go in
  fs::remove_all(out);
  fs::create_directories(out);
  auto run = [&](const std::string& script, const std::string& env) {
    std::ofstream(out / "script.txt") << script;
    fs::remove(out / "trace.jsonl");
    return test::RunExecutable(folder_, std::string(TREVOX_GAME_DIR) + "/trevox",
                               "--data . --headless --fixed-step 0.02 --seed 5 --trace '" + (out / "trace.jsonl").string() +
                                   "' --script '" + (out / "script.txt").string() + "'",
                               600, env);
  };
  auto typeName = [](int frame, const char* letters) {
    std::string keys = "";
    for (const char* c = letters; *c; ++c, frame += 4) {
      keys += Press(frame, std::string(1, *c)) + std::to_string(frame) + " text " +
              static_cast<char>(std::tolower(static_cast<unsigned char>(*c))) + "\n";
    }
    return keys;
  };
  const std::string shot = (out / "notice.png").string(), before = (out / "before.png").string();
  test::GameRun first = run(Press(30, "VK_RETURN") + Press(40, "VK_RETURN") + typeName(50, "CAT") +
                                Press(70, "VK_RETURN") + "80 screenshot " + before + "\n90 quit\n",
                            "");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string stored = test::ReadFile(folder_ / "players.ini");
  ASSERT_EQ(std::string(reinterpret_cast<const char*>(test::RecordBytes(stored).data())), "cat");

  // cat is listed first: Down to "New Player", then bob.
  test::GameRun second = run(Press(30, "VK_RETURN") + Press(40, "VK_DOWN") + Press(46, "VK_RETURN") +
                                 typeName(56, "BOB") + Press(76, "VK_RETURN") + "90 screenshot " + shot +
                                 "\n100 quit\n",
                             "TREVOX_FULL_DISK_FOLDER='" + folder_.string() + "'");
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_NE(second.output.find("not every save of this run was written"), std::string::npos) << second.output;
  EXPECT_EQ(test::ReadFile(folder_ / "players.ini"), stored) << "the players stored before are intact";
  std::string trace = test::ReadFile(out / "trace.jsonl");
  EXPECT_NE(trace.find("{\"type\":\"saveNotice\""), std::string::npos) << trace;
  EXPECT_NE(trace.find("\"text\":\"Could not save the player list: the disk is full\"}"), std::string::npos) << trace;
  // The line stands at the foot of the screen, in warm red, where the run before showed nothing.
  Picture notice(shot), plain(before);
  ASSERT_EQ(notice.width, 1152);
  EXPECT_GT(notice.WarmIn(0.5f, 0.965f, 300, 10), 300);
  EXPECT_LT(plain.WarmIn(0.5f, 0.965f, 300, 10), 20);
}

// Two copies on one game folder: the second says so and leaves; the first plays on, its log and saves untouched.
TEST_F(PlayersPlayTest, ASecondCopyOnTheSameSavesSaysSoAndLeavesTheFirstAlone) {
  std::ofstream(folder_ / "first.txt") << Press(30, "VK_RETURN") + Press(40, "VK_RETURN") + Press(50, "C") +
                                              "50 text c\n" + Press(54, "A") + "54 text a\n" + Press(58, "T") +
                                              "58 text t\n" + Press(62, "VK_RETURN");
  const std::string game = std::string(TREVOX_GAME_DIR) + "/trevox";
  pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    if (::chdir(folder_.c_str()) != 0) ::_exit(99);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::freopen("/dev/null", "w", stdout);
    ::execl(game.c_str(), game.c_str(), "--data", ".", "--headless", "--fixed-step", "0.02", "--frames", "1000000",
            "--script", "first.txt", static_cast<char*>(nullptr));
    ::_exit(98);
  }
  // Until the first has stored its player.
  std::string stored;
  for (int wait = 0; wait < 600 && test::RecordBytes(stored).empty(); ++wait) {
    ::usleep(100000);
    stored = test::ReadFile(folder_ / "players.ini");
  }
  ASSERT_FALSE(test::RecordBytes(stored).empty()) << test::ReadFile(folder_ / "app.log");
  const std::string log = test::ReadFile(folder_ / "app.log");
  test::GameRun second = Play(Press(30, "VK_RETURN") + Press(40, "VK_RETURN") + Press(50, "B") + Press(54, "O") +
                              Press(58, "B") + Press(62, "VK_RETURN") + "80 quit\n");
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_NE(second.output.find("Trevox is already running with the saves in this folder (" + folder_.string() + ")"),
            std::string::npos)
      << second.output;
  EXPECT_EQ(test::ReadFile(folder_ / "players.ini"), stored);
  std::string logNow = test::ReadFile(folder_ / "app.log");
  EXPECT_EQ(logNow.substr(0, log.size()), log) << "the first game's log goes on where it was";
  EXPECT_FALSE(fs::exists(folder_ / "trace.jsonl")) << "the second wrote nothing";
  int status = 0;
  EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first still runs";
  // However the first ends, even killed, the kernel lets the lock go.
  ::kill(first, SIGKILL);
  ::waitpid(first, &status, 0);
  test::GameRun third = Play("10 quit\n");
  EXPECT_EQ(third.exitCode, 0) << third.output;
}

}  // namespace
}  // namespace trevox
