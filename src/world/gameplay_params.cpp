// Reading the gameplay tunables from config.ini.
#include "world/gameplay_params.h"

#include <cstdlib>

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

}  // namespace

GameplayParams ReadGameplayParams() {
  GameplayParams params;
  char value[kSettingSize];
  for (const ParamKey& k : kKeys) {
    if (ReadSetting("GAMEPLAY", k.key, value)) params.*k.field = static_cast<float>(std::strtod(value, nullptr));
  }
  return params;
}

}  // namespace trevox
