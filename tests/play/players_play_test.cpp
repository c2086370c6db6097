// A person's way through the front end, keys only: a new player typed in, chosen, a game lost, the tables shown,
// and the player kept for the next run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/png_reader.h"

#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

// The bytes of the record stored as [section] Data= in an INI text; empty when there is none.
std::vector<uint8_t> StoredRecord(const std::string& ini) {
  size_t at = ini.find("Data=");
  if (at == std::string::npos) return {};
  std::string hex = ini.substr(at + 5, ini.find_first_of("\r\n", at) - at - 5);
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 2 < hex.size(); i += 2)  // the last pair is the check sum
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24);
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

  std::vector<uint8_t> players = StoredRecord(test::ReadFile(folder_ / "players.ini"));
  ASSERT_EQ(players.size(), 1320u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(players.data())), "Zoe");
  EXPECT_EQ(Int32At(players, 32), 2) << "the difficulty played";
  EXPECT_EQ(Int32At(players, 36), 1);
  EXPECT_EQ(Int32At(players, 40), 1);
  EXPECT_EQ(players[44], 0) << "one player only";
  std::vector<uint8_t> scores = StoredRecord(test::ReadFile(folder_ / "scores.ini"));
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

}  // namespace
}  // namespace trevox
