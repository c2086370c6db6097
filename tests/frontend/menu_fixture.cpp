// The menu test fixture: textures, language texts and sounds of the menus in a scratch folder.
#include "menu_fixture.h"

#include <algorithm>

#include "app/screen_state.h"
#include "core/language.h"
#include "frame/frame_timer.h"
#include "frontend/world_hooks.h"
#include "media/texture_registry.h"
#include "support/solid_bmp.h"

namespace trevox {
namespace {

// Builds a small menu world in a scratch folder before each test, and reads back afterwards what
// was drawn and played. SetUp binds the scripted input and clock, writes the ini files and one
// plain square per texture name, and loads those on the recording device. The tests then drive a
// screen, quadsOf turns the recorded draw calls back into screen rectangles, and heard counts
// entries in the list of sounds.
const char* const kTextures[] = {"font.tga",         "font_p.tga",   "menubutton.tga", "menuzas.tga",
                                 "menuback1.tga",    "menuback.bmp", "slider_panel.tga", "slider.tga",
                                 "menuflame.bmp",    "title2.tga",   "logo_vendor.bmp", "logo_distributor.bmp",
                                 "cursor.tga"};

const char* kLanguage =
    "[ENGLISH]\nSymbolList=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz !.\n"
    "Start Game=Start Game\nOptions=Options\nStatistics=Statistics\nExit Game=Exit Game\nPAUSE=PAUSE\n"
    "pause_Cancel=End Game\nResume=Resume\nMouse Sensitivity=Mouse Sensitivity\nMouse=Mouse\n"
    "Sensitivity=Sensitivity\nBack=Back\nOPTIONS=Options\nSELECT PLAYER=Select Player\nWelcome=Welcome\n"
    "HighScores=High Scores\nHelp=Help\n";

}  // namespace

void MenuTest::SetUp() {
  WorldTest::SetUp();
  BindInput(&input_);
  BindClock(&clock_);
  ResetFrameTimer();
  FrameTimer(TimerStart);
  writeFile("config.ini", "[VIDEO]\nBrightness=1.000000\n");
  writeFile("language.ini", kLanguage);
  SetLanguageName("ENGLISH");
  // The squares must be on disk before LoadTextureFolder reads the folder on the next line.
  for (const char* name : kTextures) writeFile(std::string("Graphics/") + name, test::SolidBmp(200, 200, 200));
  LoadTextureFolder(&device_, "Graphics\\");
  listenToSounds({"change.wav", "choose.wav", "welcome.wav", "pause.wav"});
  world_->renderDevice = &device_;  // a theme load reloads the textures on it
  HookFrontEndToWorld(*world_);
  ScreenState = MainMenu;
}

void MenuTest::TearDown() {
  ReleaseTextures();
  WorldTest::TearDown();
  SetScreen(MainMenu);
  // The clock and the input are members of the fixture, while the bindings outlive it, so both are
  // undone here before the members are destroyed.
  BindClock(nullptr);
  BindInput(nullptr);
  ResetFrameTimer();
}

Texture* MenuTest::texture(const char* name) { return FindTexture(name); }

std::vector<MenuTest::Quad> MenuTest::quadsOf(const char* textureName) const {
  return quadsOf(FindTexture(textureName));
}

std::vector<MenuTest::Quad> MenuTest::quadsOf(Texture* wanted) const {
  std::vector<Quad> found;
  for (const RecordedCall* draw : device_.Draws()) {
    // Calls without a recorded state are skipped, and so are other vertex layouts, because the
    // bytes are read below as ScreenVertex.
    if (!draw->state || draw->state->textures[0] != wanted || draw->state->layout != VertexLayout::Screen) continue;
    std::vector<ScreenVertex> v = draw->VerticesAs<ScreenVertex>();
    // Six vertices, two triangles, make one rectangle: a call with 12 vertices gives two quads,
    // and a remainder of fewer than six is ignored.
    for (size_t q = 0; q + 6 <= v.size(); q += 6) {
      // The bounds start inside out, so the first vertex replaces both the minimum and the
      // maximum. The colour comes from the first of the six vertices, the blend states from the
      // whole call.
      Quad quad{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f, v[q].diffuse,
                draw->state->Get(RenderState::SrcBlend), draw->state->Get(RenderState::DestBlend),
                draw->state->Get(RenderState::AlphaBlendEnable)};
      for (size_t i = q; i < q + 6; ++i) {
        quad.left = std::min(quad.left, v[i].x);
        quad.right = std::max(quad.right, v[i].x);
        quad.top = std::min(quad.top, v[i].y);
        quad.bottom = std::max(quad.bottom, v[i].y);
        quad.uLeft = std::min(quad.uLeft, v[i].u);
        quad.uRight = std::max(quad.uRight, v[i].u);
        quad.vTop = std::min(quad.vTop, v[i].v);
        quad.vBottom = std::max(quad.vBottom, v[i].v);
      }
      found.push_back(quad);
    }
  }
  return found;
}

int MenuTest::heard(const std::string& name) const {
  return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), name));
}

}  // namespace trevox
