// A fresh folder with a paddle model, sounds and texts, a fresh world, a fixed-step clock and scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/recording/recording_render_device.h"
#include "platform/recording/scripted_input.h"
#include "world/game_world.h"

namespace trevox {

class Ball;
class Brick;

class GameTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.01;

  void SetUp() override;
  void TearDown() override;

  // (Re)creates the world, after a test has written its config.ini, with the paddle models loaded.
  void makeWorld();
  void writeFile(const std::string& name, const std::string& text);
  std::string readLog() const;
  static int count(const std::string& text, const std::string& needle);
  // How often a sound of that name started since the last clearSounds.
  int played(const std::string& name) const;
  void clearSounds() { sounds_.clear(); }

  // A paddle resting at (x, 10.3) and a ball on the world's lists.
  Device* makePaddle(float x = 44.0f);
  Ball* addBall(Ball* ball);
  Brick* addBrick(const std::string& kind, float x, float y);

  // Steps every object once, as the playing step does (removals wait until the pass is over).
  void stepAll(float dt);
  // One frame of the game screen: the clock moves on by kStep and the world ticks.
  void frame();
  void frames(int n);
  // Frames until the mode changes (at most limit); returns how many were run.
  int framesUntilModeLeaves(int mode, int limit);

  std::string folder_;
  std::string previous_;
  std::unique_ptr<GameWorld> world_;
  FixedStepClock clock_{kStep};
  ScriptedInput keys_;
  RecordingRenderDevice device_;
  std::vector<std::string> sounds_;
};

// The closed box of the paddle's parts, 15 x 3 x 3 around the origin, as a text .X model.
std::string BoxModel(float width, float height, float depth, float lowered = 0);

}  // namespace trevox
