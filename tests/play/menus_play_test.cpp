// The menus in the built game as a person uses them: a name typed through the keyboard's text and with a pad,
// a slider dragged, "Cancel" on a first start, a long roster under the mouse, the language chosen in the options.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace trevox {
namespace {

namespace fs = std::filesystem;

std::string Setting(const std::string& config, const std::string& section, const std::string& key) {
  size_t at = config.find("[" + section + "]");
  if (at == std::string::npos) return "";
  size_t end = config.find("\n[", at + 1);
  at = config.find("\n" + key + "=", at);
  if (at == std::string::npos || at > end) return "";
  at += key.size() + 2;
  return config.substr(at, config.find_first_of("\r\n", at) - at);
}

// The players of players.ini's record, by name (ISO-8859-1 bytes), in order.
std::vector<std::string> StoredNames(const std::string& ini) {
  std::vector<std::string> names;
  size_t at = ini.find("Data=");
  if (at == std::string::npos) return names;
  std::string hex = ini.substr(at + 5, 2 * 1320);
  for (int p = 0; p < 30; ++p) {
    std::string name;
    for (int i = 0; i < 32; ++i) {
      int byte = std::stoi(hex.substr(static_cast<size_t>(2 * (p * 44 + i)), 2), nullptr, 16);
      if (byte == 0) break;
      name += static_cast<char>(byte);
    }
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

// players.ini as the game writes it: 30 records of 44 bytes in hexadecimal, then the byte sum.
std::string PlayersIni(const std::vector<std::string>& names) {
  std::vector<uint8_t> bytes(1320, 0);
  for (size_t p = 0; p < names.size(); ++p) {
    uint8_t* record = bytes.data() + p * 44;
    for (size_t i = 0; i < names[p].size(); ++i) record[i] = static_cast<uint8_t>(names[p][i]);
    record[32] = 1;  // normal
    record[36] = 1;  // mission 1
    record[40] = 1;  // stage 1
  }
  std::string hex;
  uint8_t sum = 0;
  char pair[3];
  for (uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    hex += pair;
    sum = static_cast<uint8_t>(sum + b);
  }
  std::snprintf(pair, sizeof pair, "%02X", sum);
  return "[PLAYERS]\nData=" + hex + pair + "\n";
}

std::string Press(int frame, const std::string& key) {
  return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) + " key up " + key + "\n";
}

std::string Click(int frame, float x, float y) {
  return std::to_string(frame) + " mouse move " + std::to_string(x) + " " + std::to_string(y) + "\n" +
         std::to_string(frame + 1) + " mouse down left\n" + std::to_string(frame + 2) + " mouse up left\n";
}

std::string Pad(int frame, const std::string& button, int heldFrames = 2) {
  return std::to_string(frame) + " pad button down " + button + "\n" + std::to_string(frame + heldFrames) +
         " pad button up " + button + "\n";
}

class MenusPlayTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = Fresh(""); }
  fs::path Fresh(const std::string& suffix) {
    return test::FreshGameFolder("menus_", ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix);
  }
  test::GameRun Play(const std::string& script, const fs::path& folder) {
    std::ofstream(folder / "script.txt") << script;
    return test::RunGame(folder, "--headless --fixed-step 0.02 --seed 5 --trace trace.jsonl --script script.txt", 300);
  }
  test::GameRun Play(const std::string& script) { return Play(script, folder_); }
  std::string File(const std::string& name, const fs::path& folder) const { return test::ReadFile(folder / name); }
  std::string File(const std::string& name) const { return File(name, folder_); }
  fs::path folder_;
};

// Main menu "Start Game", then the roster's only entry "New Player": the name dialog.
const std::string kToTheNameDialog = Press(30, "VK_RETURN") + Press(40, "VK_RETURN");
// Main menu Down to "Options", Enter.
const std::string kToTheOptions = Press(30, "VK_DOWN") + Press(34, "VK_RETURN");

TEST_F(MenusPlayTest, ANameTypedWithGermanLettersIsStoredAsTyped) {
  std::string script = kToTheNameDialog + "50 text J\xC3\xB6rg S\xC3\xBC\xC3\x9F\n" +  // as a German layout types it
                       Press(54, "VK_BACK") + "56 text \xC3\x9F\n" +                  // Backspace, and the letter again
                       "58 text \xD0\x96\n" +                                          // no byte for it in players.ini
                       "60 screenshot dialog.png\n" + Press(64, "VK_RETURN") + "70 quit\n";
  test::GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> names = StoredNames(File("players.ini"));
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0], "J\xF6rg S\xFC\xDF") << "one ISO-8859-1 byte a letter, as players.ini keeps names";
  EXPECT_NE(File("app.log").find("U+0416"), std::string::npos) << "the refused letter is logged";
  EXPECT_TRUE(fs::exists(folder_ / "dialog.png"));
}

// A pad alone: A through the menus to the name dialog, up to the name field, A opens the letter grid. The
// d-pad held to the right repeats after a short delay and stops at the grid's edge, on "J".
TEST_F(MenusPlayTest, APadTypesANameWithTheLetterGrid) {
  std::string script = Pad(30, "a") + Pad(40, "a") + Pad(50, "dpup") + Pad(60, "a") +
                       Pad(70, "dpright", 80) +  // held 1.6 seconds: one press and its repeats
                       Pad(160, "a");
  for (int i = 0; i < 5; ++i) script += Pad(170 + 8 * i, "dpdown");
  script += Pad(212, "dpleft") + Pad(220, "dpleft") + Pad(228, "a") +  // "ö"
            "234 screenshot grid.png\n" + Pad(240, "dpdown") + Pad(248, "dpdown") +  // "Done"
            Pad(256, "a") + Pad(266, "a") + "280 quit\n";                            // back on "OK", kept
  test::GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> names = StoredNames(File("players.ini"));
  ASSERT_EQ(names.size(), 1u) << run.output;
  EXPECT_EQ(names[0], "J\xF6");
}

TEST_F(MenusPlayTest, ADraggedKnobFollowsTheMouseAndOkStoresWhereItWasLetGo) {
  // The brightness track runs from 0.45 to 0.75 of the width; its knob starts at 0.8, at x 0.69.
  std::string script = kToTheOptions + "50 mouse move 0.69 0.245\n52 mouse down left\n" +
                       "54 mouse move 0.62 0.25\n56 mouse move 0.52 0.33\n"  // off the row: still dragged
                       "58 mouse up left\n60 mouse move 0.7 0.245\n"         // let go: moves no more
                       "62 screenshot options.png\n" + Click(64, 0.32f, 0.897f) + "80 quit\n";
  test::GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string brightness = Setting(File("config.ini"), "VIDEO", "Brightness");
  ASSERT_FALSE(brightness.empty());
  EXPECT_NEAR(std::stof(brightness), (0.52f - 0.45f) / 0.3f, 0.01f);
}

TEST_F(MenusPlayTest, CancelOnAFirstStartBringsBackAllFourValues) {
  // What a first start's options hold: opened and kept at once.
  fs::path baseline = Fresh("_baseline");
  test::GameRun first = Play(kToTheOptions + Click(50, 0.32f, 0.897f) + "70 quit\n", baseline);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string kept = File("config.ini", baseline);

  // Every slider moved, "Cancel", then the options opened again and kept.
  std::string script = kToTheOptions;
  int frame = 50;
  for (float row : {0.245f, 0.405f, 0.565f, 0.725f}) {
    script += Click(frame, 0.5f, row);
    frame += 6;
  }
  script += Click(frame, 0.68f, 0.897f) + Press(frame + 10, "VK_RETURN") + Click(frame + 20, 0.32f, 0.897f) +
            std::to_string(frame + 40) + " quit\n";
  test::GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string config = File("config.ini");
  const std::pair<const char*, const char*> keys[] = {
      {"VIDEO", "Brightness"}, {"SOUND", "SfxVolume"}, {"SOUND", "MusicVolume"}, {"MOUSE", "MouseSensitivity"}};
  for (const auto& [section, key] : keys) {
    SCOPED_TRACE(key);
    ASSERT_FALSE(Setting(kept, section, key).empty());
    EXPECT_EQ(Setting(config, section, key), Setting(kept, section, key));
  }
}

TEST_F(MenusPlayTest, TheTwelfthPlayerOfALongRosterIsChosenWithTheMouse) {
  std::vector<std::string> names;
  for (int i = 1; i <= 16; ++i) names.push_back("Player" + std::to_string(i));
  std::ofstream(folder_ / "players.ini") << PlayersIni(names);
  // Two clicks on the lower arrow scroll the list by two entries: the twelfth then stands ninth from the top
  // of the band (0.19, one entry every 0.0533). Chosen, it is deleted on the welcome screen, which tells who it was.
  std::string script = Press(30, "VK_RETURN") + "38 screenshot roster_top.png\n" + Click(40, 0.63f, 0.7367f) +
                       Click(46, 0.63f, 0.7367f) + "52 screenshot roster_scrolled.png\n" +
                       Click(56, 0.5f, 0.19f + 9 * 0.0533333f) + "66 screenshot welcome.png\n" +
                       Click(70, 0.2f, 0.9f) + Click(80, 0.4f, 0.69f) + "100 quit\n";
  test::GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::vector<std::string> left = StoredNames(File("players.ini"));
  ASSERT_EQ(left.size(), 15u);
  for (const std::string& name : left) EXPECT_NE(name, "Player12");
  EXPECT_EQ(left[10], "Player11");
  EXPECT_EQ(left[11], "Player13");
}

TEST_F(MenusPlayTest, TheLanguageChosenInTheOptionsAppliesAtOnceAndIsStored) {
  std::string script = kToTheOptions + Click(50, 0.6f, 0.81f) + "56 screenshot options_de.png\n" +
                       Click(60, 0.32f, 0.897f) + "70 screenshot menu_de.png\n80 quit\n";
  test::GameRun run = Play(script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string config = File("config.ini");
  EXPECT_EQ(Setting(config, "LANGUAGE", "Name"), "DEUTSCH");
  EXPECT_EQ(Setting(config, "CONTROLS", "Nach links"), "37") << "the bindings keep their keys under German names";
  // The next start is German from the first screen on.
  test::GameRun second = Play(kToTheOptions + "50 screenshot options_again.png\n60 quit\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(Setting(File("config.ini"), "LANGUAGE", "Name"), "DEUTSCH");
}

}  // namespace
}  // namespace trevox
