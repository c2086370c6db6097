// Between two levels: the banner of the level won, and the serve press that cuts the wait for the next one short.
#include <string>

#include "core/language.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "media/texture_registry.h"
#include "platform/input.h"
#include "world/game_world.h"

namespace trevox {
namespace {

// The banner stays at least this long, so a press meant for the last brick does not hide it unread.
constexpr double kBannerAtLeast = 0.5;
constexpr float kPlayfieldCentreX = 0.4f;  // the middle of the playfield, between the wall and the panel

std::string withNumber(std::string text, const char* placeholder, int number) {
  size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, std::char_traits<char>::length(placeholder), std::to_string(number));
  return text;
}

}  // namespace

void GameWorld::noteLevelWon() {
  levelWonAt_ = -1.0;  // stamped by the first intermission frame: the clock of this one may be a phase's zero
  cutShort_ = false;
}

bool GameWorld::cutBetweenLevels() {
  if (!isLevelComplete()) return false;
  if (levelWonAt_ < 0.0) levelWonAt_ = currentTime;
  if (!cutShort_ && currentTime - levelWonAt_ > kBannerAtLeast) {
    // A fresh press only: a fire key held through the last brick does not skip anything.
    const InputSource& in = Input();
    cutShort_ = in.KeyPressed(vk::kSpace) || in.KeyPressed(vk::kLButton);
  }
  return cutShort_;
}

bool GameWorld::takeIntroCut() {
  bool cut = cutShort_;
  cutShort_ = false;
  return cut;
}

void GameWorld::drawLevelBanner(RenderDevice* device) {
  if (gameMode != ModeIntermission || !isLevelComplete()) return;
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device->SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  DrawSprite(device, FindTexture("menuback1.tga"), kPlayfieldCentreX, 0.45f, 0.56f, 0.26f, 0, 0, 1, 1, 0xFFFFFFFFu);
  device->SetRenderState(RenderState::AlphaBlendEnable, 0);
  SelectFont("font_p.tga");
  DrawBitmapText(device, kPlayfieldCentreX, 0.41f, 0.055f, 0xFFFFFFFFu, kAlignCentre,
                 withNumber(LookupTextCopy("Level Won"), "{level}", level).c_str());
  DrawBitmapText(device, kPlayfieldCentreX, 0.49f, 0.04f, 0xFFFFD040u, kAlignCentre,
                 withNumber(LookupTextCopy("Level Points"), "{points}", score - levelStartScore).c_str());
}

}  // namespace trevox
