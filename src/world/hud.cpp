// The head-up display in the side panel: mission, level, time, score, speed, lives and the message lines.
#include <cmath>
#include <cstdio>

#include "media/bitmap_text.h"
#include "objects/ball.h"
#include "world/game_world.h"
#include "world/hud.h"

namespace trevox {
namespace {

enum HudLabel { kLevelLabel = 0, kMissionLabel, kSpeedLabel, kScoreLabel, kTimeLabel, kLivesLabel };

constexpr Color kWhite = 0xFFFFFFFFu;
constexpr float kSize = 0.025f;

void row(RenderDevice* device, const std::string& label, float lx, float ly, const char* value, float vx, float vy) {
  DrawBitmapText(device, lx, ly, kSize, kWhite, kAlignLeft, label.c_str());
  DrawBitmapText(device, vx, vy, kSize, kWhite, kAlignRight, value);
}

}  // namespace

int ShownNumber(float value) {
  if (!(value == value)) return 0;
  // 2147483520 is the largest float below 2^31: anything above it would not fit the conversion.
  if (value >= 2147483520.0f) return 2147483520;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(value);
}

float MessageGlyphSize(size_t characters) {
  // A left-aligned line of n glyphs advances 0.42 of the size per glyph; the last one's ink ends a fifth of the
  // size past its centre, half an advance in from the line's end.
  const float n = static_cast<float>(characters);
  const float widthPerSize = 0.42f * (n - 0.5f) + 0.2f;
  const float room = kMessageRight - kMessageLeft;
  return widthPerSize * kMessageSize > room ? room / widthPerSize : kMessageSize;
}

std::string FormatLevelTime(float seconds) {
  int minutes = static_cast<int>(seconds / 60.0f);
  double rest = std::nearbyint(static_cast<double>(seconds - minutes * 60.0f));
  // 59.6 s rounds up to a whole minute: show 01:00, never 00:60.
  if (rest >= 60.0) {
    ++minutes;
    rest = 0.0;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02.0f", minutes, rest);
  return text;
}

std::string MissionFigure(int mission, bool ownMission) {
  return ownMission || mission < 1 ? "-" : std::to_string(mission);
}

void GameWorld::drawHud(RenderDevice* device) {
  drawLevelBanner(device);
  drawServeHint(device);
  SelectFont("font_p.tga");
  char value[32];
  row(device, hudLabels[kMissionLabel], 0.85f, 0.195f, MissionFigure(mission, ownMission != nullptr).c_str(), 0.95f,
      0.195f);
  std::snprintf(value, sizeof value, "%d", level);
  row(device, hudLabels[kLevelLabel], 0.85f, 0.225f, value, 0.95f, 0.225f);
  row(device, hudLabels[kTimeLabel], 0.83f, 0.475f, FormatLevelTime(levelTime).c_str(), 0.96f, 0.492f);
  std::snprintf(value, sizeof value, "%d", score);
  row(device, hudLabels[kScoreLabel], 0.83f, 0.54f, value, 0.96f, 0.557f);
  std::snprintf(value, sizeof value, "%d", balls.empty() ? 0 : ShownNumber(balls.front()->currentSpeed() * 100.0f));
  row(device, hudLabels[kSpeedLabel], 0.83f, 0.605f, value, 0.96f, 0.622f);
  std::snprintf(value, sizeof value, "%d", lives);
  row(device, hudLabels[kLivesLabel], 0.83f, 0.67f, value, 0.96f, 0.687f);
  float y = 0.86f;
  for (const std::string& line : messages) {
    DrawBitmapText(device, kMessageLeft, y, MessageGlyphSize(line.size()), kWhite, kAlignLeft, line.c_str());
    y += 0.025f;
  }
}

}  // namespace trevox
