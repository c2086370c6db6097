// LogoScreen: the two logos, the hand-over to the main menu, "welcome.wav" and the start of the music.
#include "frontend/logo_screen.h"

#include <string>

#include "app/screen_state.h"
#include "media/music_player.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_file.h"
#include "media/texture_registry.h"
#include "world/game_world.h"

namespace trevox {

LogoScreen& TheLogoScreen() {
  static LogoScreen logo;
  return logo;
}

LogoScreen::LogoScreen() = default;
LogoScreen::~LogoScreen() = default;

Texture* LogoScreen::picture(RenderDevice& device, const char* name, std::unique_ptr<Texture>* own) {
  if (Texture* registered = FindTexture(name)) return registered;
  if (!*own) *own = LoadTextureFile(&device, std::string("Graphics\\") + name);
  return own->get();
}

void LogoScreen::Render(RenderDevice& device) {
  DrawSprite(&device, nullptr, 0.5f, 0.5f, 1.0f, 1.0f, 0, 0, 1, 1, 0x22222222u);
  // Without its picture the vendor's place still shows, as a plain square.
  DrawSprite(&device, picture(device, "logo_vendor.bmp", &vendor_), 0.5f, 0.5f, 0.3f, 0.3f, 0, 0, 1, 1,
             0xFFFFFFFFu);
  if (Texture* distributor = picture(device, "logo_distributor.bmp", &distributor_)) {
    DrawSprite(&device, distributor, 0.5f, 0.75f, 0.15f, 0.2f, 0, 0, 1, 1, 0xFFFFFFFFu);
  }
  if (frameCount_ <= 0) {
    ++frameCount_;
    return;
  }
  GameWorld* world = GetWorld();
  if (world) world->ensureLevelLoaded();
  SetScreen(MainMenu);
  PlaySfx(FindSfx("welcome.wav"), 0);
  if (world && world->music) world->music->StartMusic();
  // Shown for two frames only: the logos read from their files go with the hand-over.
  vendor_.reset();
  distributor_.reset();
}

}  // namespace trevox
