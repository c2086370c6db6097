// A fresh folder with the menu sounds and texts, a world, scripted keys and the three player screens.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/player_screens.h"
#include "platform/clock.h"
#include "platform/recording/recording_render_device.h"
#include "platform/recording/scripted_input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {

struct SpriteRect {
  float x, y, width, height;  // centre and size, fractions of the client area
  uint32_t colour;
};

class PlayersTest : public ::testing::Test {
 public:
  static PlayerProfile profile(const std::string& name, int difficulty = 1, int mission = 1, int stage = 1);

 protected:
  void SetUp() override;
  void TearDown() override;

  // (Re)makes the screens, which read players.ini.
  void makeScreens();
  PlayerRoster& roster() { return screens_->roster; }
  WelcomeScreen& welcome() { return screens_->welcome; }
  HighScoreTable& scores() { return screens_->scores; }

  void writeFile(const std::string& name, const std::string& bytes);
  std::string readFile(const std::string& name) const;
  std::string readLog() const { return readFile("app.log"); }
  // players.ini holding these players, and what players.ini holds now (empty when unreadable).
  void storePlayers(const std::vector<PlayerProfile>& players);
  std::vector<PlayerProfile> storedPlayers() const;
  // Window messages as the application routes them to the current screen.
  void key(Screen& screen, int code);
  // Text as the keyboard's layout types it: one kChar message a character, the text given in UTF-8.
  void typeText(Screen& screen, const std::string& utf8);
  void mouseMove(Screen& screen, float x, float y);
  void click(Screen& screen, float x, float y, bool right = false);

  int played(const std::string& name) const;
  void clearSounds() { sounds_.clear(); }
  // Every screen-space sprite drawn since the calls were last cleared.
  std::vector<SpriteRect> sprites() const;

  std::string folder_, previous_;
  std::unique_ptr<GameWorld> world_;
  std::unique_ptr<PlayerScreens> screens_;
  FixedStepClock clock_{0.01};
  ScriptedInput keys_;
  RecordingRenderDevice device_;
  std::vector<std::string> sounds_;
};

}  // namespace trevox
