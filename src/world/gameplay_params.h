// The 22 gameplay tunables of config.ini's GAMEPLAY section.
#pragma once

namespace trevox {

struct GameplayParams {
  float MinBallSpeed = 0.1f;
  float MaxBallSpeed = 1.2f;
  float EasyStartBallSpeed = 0.2f;
  float NormalStartBallSpeed = 0.4f;
  float HardStartBallSpeed = 0.6f;
  float DBallSpeed = 0.01f;
  float DBallRotationAngle = 0.06f;
  float DRobotRotationAngle = 0.06f;
  float ExplosionDelay = 0.1f;
  float SlowBonus = 10.0f;
  float FastBonus = 10.0f;
  float BulletPeriod = 0.1f;
  float BulletSpeed = 0.1f;
  float BonusSpeed = 0.4f;
  float BrickParticlesNum = 20.0f;
  float BrickParticlesSpeed = 0.75f;
  float PrepareLevel = 0.07f;
  float DeviceFly = 0.03f;
  float DeviceFlyAway = 0.03f;
  float Intermission = 2.0f;
  float DeviceAngle = 9.0f;
  float DDeviceAngle = 32.0f;
};

// Reads every key in table order; a missing or empty key keeps its default, a non-number reads 0. An infinite
// or overflowing value, a particle count outside 0 ... 1000 or a ball speed outside 0 ... 100 is logged and
// keeps the default. Nothing is written back.
GameplayParams ReadGameplayParams();

}  // namespace trevox
