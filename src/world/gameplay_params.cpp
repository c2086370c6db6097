// Reading the gameplay tunables from config.ini.
#include "world/gameplay_params.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/app_log.h"
#include "core/settings.h"

namespace trevox {
namespace {

struct ParamKey {
  const char* key;
  float GameplayParams::*field;
};

constexpr ParamKey kKeys[] = {
    {"MinBallSpeed", &GameplayParams::MinBallSpeed},
    {"MaxBallSpeed", &GameplayParams::MaxBallSpeed},
    {"EasyStartBallSpeed", &GameplayParams::EasyStartBallSpeed},
    {"NormalStartBallSpeed", &GameplayParams::NormalStartBallSpeed},
    {"HardStartBallSpeed", &GameplayParams::HardStartBallSpeed},
    {"DBallSpeed", &GameplayParams::DBallSpeed},
    {"DBallRotationAngle", &GameplayParams::DBallRotationAngle},
    {"DRobotRotationAngle", &GameplayParams::DRobotRotationAngle},
    {"ExplosionDelay", &GameplayParams::ExplosionDelay},
    {"SlowBonus", &GameplayParams::SlowBonus},
    {"FastBonus", &GameplayParams::FastBonus},
    {"BulletPeriod", &GameplayParams::BulletPeriod},
    {"BulletSpeed", &GameplayParams::BulletSpeed},
    {"BonusSpeed", &GameplayParams::BonusSpeed},
    {"BrickParticlesNum", &GameplayParams::BrickParticlesNum},
    {"BrickParticlesSpeed", &GameplayParams::BrickParticlesSpeed},
    {"PrepareLevel", &GameplayParams::PrepareLevel},
    {"DeviceFly", &GameplayParams::DeviceFly},
    {"DeviceFlyAway", &GameplayParams::DeviceFlyAway},
    {"Intermission", &GameplayParams::Intermission},
    {"DeviceAngle", &GameplayParams::DeviceAngle},
    {"DDeviceAngle", &GameplayParams::DDeviceAngle},
};

// Every brick destroyed makes this many particles at once: beyond it a chain of bombs would exhaust memory.
constexpr double kMostBrickParticles = 1000.0;
// Ball speeds are playfield units per 0.01 s: 100 crosses the field a hundred times in a second, far past
// anything playable, and keeps the HUD's speed figure (speed x 100) a number it can show.
constexpr double kFastestBall = 100.0;

bool IsBallSpeed(float GameplayParams::*field) {
  return field == &GameplayParams::MinBallSpeed || field == &GameplayParams::MaxBallSpeed ||
         field == &GameplayParams::EasyStartBallSpeed || field == &GameplayParams::NormalStartBallSpeed ||
         field == &GameplayParams::HardStartBallSpeed;
}

}  // namespace

GameplayParams ReadGameplayParams() {
  GameplayParams params;
  const GameplayParams defaults;
  char value[kSettingSize];
  for (const ParamKey& k : kKeys) {
    if (!ReadSetting("GAMEPLAY", k.key, value)) continue;
    double number = std::strtod(value, nullptr);
    bool usable = std::isfinite(number) && std::fabs(number) <= FLT_MAX;
    if (k.field == &GameplayParams::BrickParticlesNum) usable = usable && number >= 0 && number <= kMostBrickParticles;
    if (IsBallSpeed(k.field)) usable = usable && number >= 0 && number <= kFastestBall;
    if (!usable) {
      LogFormat(0, "GAMEPLAY %s=%s is out of range; %g is used.", k.key, value, defaults.*k.field);
      continue;
    }
    params.*k.field = static_cast<float>(number);
  }
  return params;
}

}  // namespace trevox
