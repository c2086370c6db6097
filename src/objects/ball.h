// Ball: the balls in play (usual, plasma and fire), moving along straight lines in sub-steps and resolving
// their own collisions with walls, bricks, robots and the paddle.
#pragma once

#include <vector>

#include "objects/game_object.h"
#include "world/speed_regulator.h"

namespace trevox {

class CRobot;

class Ball : public ModelObject {
 public:
  Ball(float x, float y, float slope, float intercept, float speed, int held, int frozen);
  // Takes over another ball's whole state (a ball replaced by another kind).
  Ball(float x, float y, float z, float slope, float intercept, int direction, float speed, int held, int frozen);

  void onTick(float dt) override;
  void update(float dt) override;
  void render(RenderDevice* device) override;

  virtual void emitTrail();
  virtual int touchesDevice();
  virtual int clearDevice();
  virtual void collideRobots(const std::vector<CRobot*>& robots);
  virtual int touchesRobot(const CRobot* robot);
  virtual void collideBricks(const std::vector<Target*>& bricks);
  virtual int bounceOffTarget(Target* target);
  virtual void applyBounce();
  virtual float strike(int side, Target* target);
  virtual void bounceSideways(Target* target, float halfWidth, float margin);
  virtual void bounceVertically(Target* target, float extent, float margin);

  void setSlope(float s);
  void reverseDirection() { direction = -direction; }
  void moveAlongPath(float d);
  void setX(float v);
  void setY(float v);
  // A non-zero flag holds the ball on the paddle; zero releases it only while it is between the side walls.
  void setHeld(int flag);
  void setFrozen(int flag) { frozen = flag; }
  void followDevice(float dx);
  void speedUp(float n) { speed.increase(n); }
  void slowDown(float n) { speed.decrease(n); }
  float currentSpeed() const { return speed.speed(); }
  void respondToDevice();
  void pushOutOfDevice();

  float spinAngle = 0.0f;
  SpeedRegulator speed;
  float radius = 1.2f;
  float pendingSlope = 0.0f;
  int pendingSide = -1;
  float trailColourA[4] = {0.25f, 0.25f, 1, 0};
  float trailColourB[4] = {0.5f, 0.5f, 1, 0};
  int held = 0;
  int frozen = 0;
  float slope = 0.0f;
  float intercept = 0.0f;
  int direction = 1;

 protected:
  void setColours(const float a[4], const float b[4]);
  void sparks(float sx, float sy, float scatter);
  // The deflection off a robot and the bounce it gives; shared by the kinds that bounce.
  void deflectOffRobot(const CRobot* robot);
  void backOutOfRobot(const CRobot* robot);

 private:
  void initCommon(float speedValue);
  void hitWalls();
  void spin(float dt);
  bool nearCorner(Target* target, float halfWidth, float extent);
};

class PlasmaBall : public Ball {
 public:
  PlasmaBall(float x, float y, float z, float slope, float intercept, int direction, float speed, int held,
             int frozen);
  void emitTrail() override;
  void collideRobots(const std::vector<CRobot*>& robots) override;
  void applyBounce() override {}
  float strike(int side, Target* target) override;
  void bounceSideways(Target* target, float halfWidth, float margin) override;
  void bounceVertically(Target* target, float extent, float margin) override;
};

class FireBall : public Ball {
 public:
  FireBall(float x, float y, float z, float slope, float intercept, int direction, float speed, int held,
           int frozen);
  void emitTrail() override;
  void collideRobots(const std::vector<CRobot*>& robots) override;
  void collideBricks(const std::vector<Target*>& bricks) override;
  float strike(int side, Target* target) override;
};

}  // namespace trevox
