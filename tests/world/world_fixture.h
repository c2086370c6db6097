// A fresh working folder and a fresh world for each world test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "world/game_world.h"

namespace trevox {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // (Re)creates the world after the test has written its config.ini.
  void makeWorld();
  void writeFile(const std::string& name, const std::string& text);
  std::string readLog() const;
  static int countLines(const std::string& text, const std::string& needle);
  // Opens the recording audio device with a short silent sound of each name; every sound played from then
  // on is appended to sounds_.
  void listenToSounds(std::initializer_list<const char*> names);

  std::vector<std::string> sounds_;
  bool soundOpen_ = false;

  std::string folder_;
  std::string previous_;
  std::unique_ptr<GameWorld> world_;
};

}  // namespace trevox
