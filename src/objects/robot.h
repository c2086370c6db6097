// CRobot: the robots placed by the level files, travelling closed paths or sweeping sideways, some of them shooting.
#pragma once

#include <string>
#include <vector>

#include "objects/game_object.h"
#include "world/speed_regulator.h"

namespace trevox {

// The plain robot: follows its closed path, takes hits, never attacks.
class CRobot : public Target {
 public:
  CRobot(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs, float speed,
         const std::string& name, float width, float height, int hits);

  void onTick(float dt) override;
  void update(float dt) override;
  void render(RenderDevice* device) override;
  int collideDevice(Device*) override { return 0; }
  void onRemoved() override {}
  void destroy() override;
  void onLevelEnd() override;
  void playHitSound() override;
  int blast() override;
  float ballHit(int kind, int side, float slope) override;
  virtual void attack() {}

  // Attacks unless the level is in its intermission (robots keep moving then, but hold their fire).
  void tryAttack();
  // The slope of a ball leaving the robot from (bx, by).
  float bounceSlope(float bx, float by) const;
  // The class name the trace and the level dump print ("CRobotFire").
  virtual const char* className() const { return "CRobot"; }

  SpeedRegulator speed;
  float angle = 0.0f;
  int attackOdds = 200;
  int scoreValue = 20;
  unsigned int pathIndex = 0;
  std::vector<float> pathX, pathY;

 protected:
  // Each kind gives its own model base name ("robot-fire"), to which the level line's name word is appended.
  CRobot(const char* modelBase, float x, float y, float z, const std::vector<float>& pathXs,
         const std::vector<float>& pathYs, float speed, const std::string& name, float width, float height, int hits);
  void followPath(float dt);
  void rollAttack();
  // What a fire strike (fire ball, missile) does; the plain and fire robots shrug it off.
  virtual void fireStrike() {}
  void turn(float amount);
};

// Shoots enemy bullets downwards.
class CRobotFire : public CRobot {
 public:
  CRobotFire(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs,
             float speed, const std::string& name, float width, float height, int hits, int attackOdds);
  void attack() override;
  const char* className() const override { return "CRobotFire"; }
};

// Turns about its vertical axis as it travels; fire strikes blast it.
class CRobotOkr : public CRobot {
 public:
  CRobotOkr(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs,
            float speed, const std::string& name, float width, float height, int hits);
  void onTick(float dt) override;
  const char* className() const override { return "CRobotOkr"; }

 protected:
  CRobotOkr(const char* modelBase, float x, float y, float z, const std::vector<float>& pathXs,
            const std::vector<float>& pathYs, float speed, const std::string& name, float width, float height,
            int hits);
  void fireStrike() override { blast(); }
};

// Sweeps sideways across the field at its start height, drops bombs, waits beyond a wall to come back in.
class CRobotBomb : public CRobotOkr {
 public:
  CRobotBomb(float x, float y, float z, const std::vector<float>& pathXs, const std::vector<float>& pathYs,
             float speed, const std::string& name, float width, float height, int hits, int attackOdds);
  void onTick(float dt) override;
  void update(float dt) override;
  void attack() override;
  const char* className() const override { return "CRobotBomb"; }

  // True while the robot is on its way across, false while it waits one and a half widths beyond a wall.
  bool inRange() const;
};

}  // namespace trevox
