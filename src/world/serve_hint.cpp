// The serve hint under a waiting ball, and the count of a player's serves that retires it.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/screen_state.h"
#include "core/language.h"
#include "core/settings.h"
#include "media/bitmap_text.h"
#include "objects/device.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// After this many serves a player knows how; the hint stays away from then on.
constexpr int kServesToLearn = 3;
// config.ini keeps the count per player, keyed by the name's bytes in hex: a name may hold any character,
// an INI key may not. The player records themselves keep their fixed layout.
constexpr const char* kSection = "SERVE HINT";

std::string playerKey(const std::string& name) {
  std::string key;
  char digits[3];
  for (unsigned char c : name.empty() ? std::string("-") : name) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    key += digits;
  }
  return key;
}

}  // namespace

int GameWorld::servesSeen() {
  if (!servesLoaded_ || servesPlayer_ != player.name) {
    servesPlayer_ = player.name;
    servesLoaded_ = true;
    char value[kSettingSize];
    serves_ = ReadSetting(kSection, playerKey(player.name).c_str(), value) ? ParseSettingInt(value) : 0;
  }
  return serves_;
}

void GameWorld::serveHeldBalls() {
  if (anyBallHeld()) {
    if (observer) observer->onServe(device ? device->x() : 0.0f);
    if (servesSeen() < kServesToLearn) {
      ++serves_;
      WriteSetting(kSection, playerKey(player.name).c_str(), std::to_string(serves_).c_str());
    }
  }
  releaseBalls();
}

bool GameWorld::serveHintWanted() {
  return gameMode == ModePlay && ScreenState == Game && anyBallHeld() && servesSeen() < kServesToLearn;
}

void GameWorld::drawServeHint(RenderDevice* device) {
  if (!serveHintWanted()) return;
  std::string text = LookupTextCopy("Serve Hint");
  size_t at = text.find("{key}");
  if (at != std::string::npos) text.replace(at, 5, LookupTextCopy("Serve Key"));
  SelectFont("font_p.tga");
  // Above the waiting ball, in the middle of the playfield; it breathes so the eye finds it.
  float pulse = 0.75f + 0.25f * static_cast<float>(std::sin(currentTime * 4.0));
  auto alpha = static_cast<uint32_t>(pulse * 255.0f);
  DrawBitmapText(device, 0.4f, 0.7f, 0.038f, (alpha << 24) | 0xFFFFFFu, kAlignCentre, text.c_str());
}

}  // namespace trevox
