// GameApplication's hooks: scene set-up and shutdown, device resources, per-frame update and screen dispatch.
#include "app/game_application.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/frame_rate.h"
#include "app/screen_state.h"
#include "app/screenshot.h"
#include "core/app_log.h"
#include "core/language.h"
#include "core/math3d.h"
#include "core/random.h"
#include "core/save_notices.h"
#include "core/settings.h"
#include "media/bitmap_text.h"
#include "frame/frame_timer.h"
#include "media/font_texture.h"
#include "media/sound_registry.h"
#include "media/sprites.h"
#include "media/texture_file.h"
#include "media/texture_registry.h"
#include "platform/clock.h"
#include "platform/input.h"

namespace trevox {
namespace {

// Runs the game inside AppFrame's hooks. InitScene seeds the random numbers, sets the language and
// makes the world; RestoreDeviceResources sets the render states and loads what
// ReleaseDeviceResources drops again around a device reset. Each frame UpdateFrame settles the
// cursor and held menu keys, then RenderFrame draws the screen that ScreenState names.
// HandleMessage feeds the gate, the close guard, the world and the menu screens. ScreenState links
// these paths and may change in the middle of a frame or a message, so the order of tests matters.
// The world may be absent and is tested before use.
Window* mainWindow = nullptr;
constexpr float kPi = 3.14159265358979f;
constexpr const char* kCursorFile = "Resources\\cursor.tga";

}  // namespace

// Null until the first RestoreDeviceResources has run, and null again once the application that
// owns the window is destroyed.
Window* MainWindowHandle() { return mainWindow; }

// Close and end-of-session messages are left out on purpose of the list, so HandleMessage never
// offers them to the gate and they cannot be held back by it.
bool IsInputMessage(uint32_t message) {
  switch (message) {
    case wm::kKeyDown: case wm::kKeyUp: case wm::kChar: case wm::kMouseMove: case wm::kLButtonDown:
    case wm::kLButtonUp: case wm::kRButtonDown: case wm::kRButtonUp: case wm::kKillFocus: case wm::kSetFocus:
      return true;
    default:
      return false;
  }
}

GameApplication::GameApplication(FramePlatform platform, SceneServices services)
    : AppFrame(std::move(platform)), services_(std::move(services)) {
  // These members are inherited, so they are set in the body and not in the initializer list.
  windowTitle_ = "Trevox";
  createWidth_ = 1152;
  createHeight_ = 864;
  useDepthBuffer_ = true;
  minDepthBits_ = 16;
  minStencilBits_ = 0;
}

GameApplication::~GameApplication() {
  // The handle is shared by the whole program, so it is cleared only when it is this application's
  // own window.
  if (mainWindow == MainWindow()) mainWindow = nullptr;
}

void GameApplication::SetScreenHandler(int screen, Screen* handler) {
  // A number out of range is ignored. The handler is not owned: it must outlive its use here or be
  // replaced, and null takes the screen out of drawing and input.
  if (screen >= 0 && screen < kScreenCount) screens_[screen] = handler;
}

Status GameApplication::AcceptDevice(const DeviceCaps&, uint32_t behaviorFlags, uint32_t) {
  // Turns down a device set up for hardware vertex processing; capabilities and display format
  // play no part in the choice.
  return (behaviorFlags & behavior::kHardwareVertexProcessing) ? kFail : kOk;
}

Status GameApplication::InitScene() {
  // A given seed wins even when it is 0, because the optional is tested and not its value. Seeding
  // comes before createWorld, so a world that draws random numbers while being built is
  // reproducible too.
  SeedRandom(seed_ ? *seed_ : SystemClock().Milliseconds() * 10u);

  char language[kSettingSize] = "";
  // Without a stored language ENGLISH is used and written back, so the setting exists from then
  // on. The name must be set before the menu texts are filled below.
  if (!ReadSetting("LANGUAGE", "Name", language)) {
    std::snprintf(language, sizeof language, "%s", "ENGLISH");
    WriteSetting("LANGUAGE", "Name", language);
  }
  SetLanguageName(language);
  CheckLanguageFile();

  if (services_.fillMainMenuTexts) services_.fillMainMenuTexts();
  SetScreen(Logo);
  // Without a createWorld service world_ stays null, and the game screen then draws nothing.
  world_ = services_.createWorld ? services_.createWorld() : nullptr;
  if (services_.loadHighScores) services_.loadHighScores();
  if (services_.loadKeyBindings) services_.loadKeyBindings();
  if (MainWindow()) MainWindow()->SetCursorImage("Resources/cursor.tga");  // missing: the system cursor
  return kOk;
}

Status GameApplication::RestoreDeviceResources() {
  Log("Restore Device Objects...");
  RenderDevice& device = *Device();
  // The cosine of 90 degrees is practically 0 and the sine 1, so the eye stands at about (0, -40,
  // 50) and looks at the origin with y up.
  Vec3 eye{50.0f * std::cos(90.0f * kPi / 180.0f), -40.0f, 50.0f * std::sin(90.0f * kPi / 180.0f)};
  device.SetTransform(TransformType::View, MatrixLookAtLH(eye, Vec3{0, 0, 0}, Vec3{0, 1, 0}));

  if (!Graphics()) return kFail;
  DeviceCaps caps;
  if (Failed(Graphics()->GetDeviceCaps(0, DeviceType::Hal, &caps))) {
    // Without a hardware device the game runs on the reference device: take its own capabilities.
    caps = device.Caps();
  }

  device.SetRenderState(RenderState::ZEnable, 1);
  device.SetRenderState(RenderState::ZFunc, static_cast<uint32_t>(CompareFunc::LessEqual));
  device.SetRenderState(RenderState::Lighting, 1);
  device.SetRenderState(RenderState::DitherEnable, 1);
  device.SetRenderState(RenderState::ColorVertex, 0);
  device.SetRenderState(RenderState::SpecularEnable, 1);
  device.SetRenderState(RenderState::NormalizeNormals, 1);
  device.SetRenderState(RenderState::EdgeAntialias, 1);
  device.SetRenderState(RenderState::MultisampleAntialias, 1);
  // The anisotropy limit comes from the capabilities just read, which is why they are fetched
  // before the states are set.
  device.SetTextureStageState(0, TextureStageState::MaxAnisotropy, caps.maxAnisotropy);
  device.SetTextureStageState(0, TextureStageState::MagFilter, static_cast<uint32_t>(TextureFilter::Anisotropic));
  device.SetTextureStageState(0, TextureStageState::MinFilter, static_cast<uint32_t>(TextureFilter::Anisotropic));
  device.SetTextureStageState(0, TextureStageState::MipFilter, static_cast<uint32_t>(TextureFilter::Linear));

  if (world_) world_->SetRenderDevice(&device);
  // mainWindow doubles as the mark of the first restore: sound is started and its folder loaded
  // once. Later restores, after a device reset, reload the theme instead, since
  // ReleaseDeviceResources has released the models. The world gets the device first, so
  // ReloadTheme can use it.
  if (!mainWindow) {
    mainWindow = MainWindow();
    InitSound(mainWindow);
    LoadSoundFolder("Sound\\");
    if (!SoundEnabled()) note_.Show(LookupTextCopy("SoundOff"), FrameTimer(TimerGetAbsoluteTime), 5.0);
  } else if (world_) {
    world_->ReloadTheme();
  }
  RestoreOverlayFont(device);
  // Without its picture the cursor is not drawn and the system's own arrow stands in (see UpdateFrame).
  cursorTexture_ = LoadTextureFile(&device, kCursorFile);
  return kOk;
}

std::string GameApplication::NoteShown() const { return note_.Shown(FrameTimer(TimerGetAbsoluteTime)); }

void GameApplication::RestoreOverlayFont(RenderDevice& device) {
  // Sized for the picture it is drawn in, which a letterboxed or scaled window shows smaller or larger.
  uint32_t height = BackBufferHeight();
  // Three percent of the picture height, cut to whole pixels: 864 gives 25.92, so 25.
  overlayFont_ = std::make_unique<FontTexture>("Arial", static_cast<uint32_t>(height * 0.03f), 0);
  // Without a usable font the frame-rate overlay is simply not drawn.
  if (Failed(overlayFont_->CreateGlyphSheet(&device)) || Failed(overlayFont_->CreateDrawResources())) {
    overlayFont_.reset();
  }
}

// Whatever is dropped here must be made again by RestoreDeviceResources. The world itself survives
// and gives up only its models, so a game in progress outlasts a device reset.
Status GameApplication::ReleaseDeviceResources() {
  Log("Invalidate Device Objects...");
  ReleaseTextures();
  if (world_) world_->ReleaseModels();
  cursorTexture_.reset();
  if (overlayFont_) {
    overlayFont_->ReleaseDrawResources();
    overlayFont_->ReleaseGlyphSheet();
    overlayFont_.reset();
  }
  return kOk;
}

Status GameApplication::UpdateFrame() {
  frameRate_ = MeasureFrameRate();
  // The cursor is hidden in play and on the logo, except when the world is in mode 1, game
  // complete. Without a world it is hidden on both screens.
  bool hidden = (ScreenState == Game || ScreenState == Logo) && !(world_ && world_->GameMode() == 1);
  cursorShown_ = !hidden;
  // The game draws its own cursor, so the system's pointer is only seen when that picture is missing; the
  // mouse still moves as with the pointer shown (hidden, it turns relative for play).
  Input().SetPointerImageHidden(cursorTexture_ != nullptr);
  Input().ShowCursor(cursorShown_);
  if (MenuScreen()) {
    // A key held while the screen changed must not go on repeating in the new screen, so the
    // repeat is dropped when the screen differs from the one noted in HandleMessage.
    if (ScreenState != repeatScreen_) repeat_.Forget();
    const int key = repeat_.Due(FrameTimer(TimerGetAbsoluteTime), [](int k) { return Input().KeyHeld(k); });
    // The repeat goes straight to the screen as a key-down with its own lParam, so it passes
    // neither HandleMessage nor the message gate.
    if (key) screens_[ScreenState]->HandleInput(wm::kKeyDown, static_cast<uintptr_t>(key), MenuRepeat::kRepeatLParam);
  }
  return kOk;
}

bool GameApplication::MenuScreen() const {
  // The range tests come first because they guard the array index at the end.
  return ScreenState >= 0 && ScreenState < kScreenCount && ScreenState != Game && ScreenState != Logo &&
         screens_[ScreenState] != nullptr;
}

void GameApplication::RenderScreen(int screen, RenderDevice& device) {
  if (screen == Game) {
    // The game's step runs inside drawing, so a frame whose BeginScene fails does not advance the
    // game.
    if (world_) world_->Tick(device);
  } else if (screens_[screen]) {
    screens_[screen]->Render(device);
  }
}

Status GameApplication::RenderFrame() {
  RenderDevice& device = *Device();
  // A changed video quality is applied here, before BeginScene, so that the device is not reset
  // with a scene open.
  if (world_ && world_->VideoQuality() != Presentation().multisampleType) {
    Presentation().multisampleType = world_->VideoQuality();
    ResetDevice();
  }
  device.Clear(true, true, false, 0x00000000, 1.0f, 0);
  if (Failed(device.BeginScene())) return kOk;

  // Each screen is tested against the current value in turn: one that switches to a later screen while
  // drawing gets that screen drawn over it in the same frame.
  for (int screen = 0; screen < kScreenCount; ++screen) {
    // Switching from screen 3 to 4 while drawing shows 4 in this frame; switching from 3 to 0
    // shows 0 only in the next, as the loop has passed it.
    if (ScreenState == screen) RenderScreen(screen, device);
  }

  DrawSaveNotice(device);
  // The note is told whether a save notice is up, because that text is drawn at
  // ScreenNote::kFootY.
  note_.Draw(device, FrameTimer(TimerGetAbsoluteTime), !SaveNotice().empty());
  if (cursorShown_) DrawCursor(device);

  if (Input().KeyHeld(vk::kF1) && overlayFont_) {
    char text[300];
    std::snprintf(text, sizeof text, "%s: %d", LookupText("FPS"), static_cast<int>(frameRate_));
    device.SetRenderState(RenderState::AlphaBlendEnable, 1);
    device.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
    device.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
    overlayFont_->DrawOverlayText(2, 2, 0x50FFFFFF, text, kFontFiltered);
    device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  }
  device.EndScene();
  // Saved after EndScene, when the picture is complete. The flag is cleared first, so a failed
  // save is not tried again each frame.
  if (screenshotWanted_) {
    screenshotWanted_ = false;
    // The player learns it worked, and where the picture went, without a look into app.log.
    std::string saved = SaveScreenshot(device);
    if (!saved.empty()) {
      // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is
      // kept; "a/b.tga" gives "b.tga".
      std::string name = saved.substr(saved.find_last_of("/\\") + 1);
      note_.Show(LookupTextCopy("PictureSaved") + ": " + name, FrameTimer(TimerGetAbsoluteTime), 2.5);
    }
  }
  return kOk;
}

void GameApplication::DrawSaveNotice(RenderDevice& device) {
  // Over every screen, until a later save of that file goes through: the player must not think it was kept.
  std::string notice = SaveNotice();
  if (notice.empty()) return;
  DrawBitmapText(&device, 0.5f, ScreenNote::kFootY, 0.03f, 0xFFFF5040u, kAlignCentre, notice.c_str());
}

void GameApplication::DrawCursor(RenderDevice& device) {
  if (!cursorTexture_) return;
  uint32_t width = 0, height = 0;
  ClientSize(&width, &height);
  // A window without client area would make the divisions below divide by zero.
  if (width == 0 || height == 0) return;
  int x = 0, y = 0;
  Input().GetCursorPos(&x, &y);
  // At the picture's own size in pixels, its top-left corner (the arrow's tip) on the mouse.
  const float w = static_cast<float>(cursorTexture_->Width()) / static_cast<float>(width);
  const float h = static_cast<float>(cursorTexture_->Height()) / static_cast<float>(height);
  const float cx = static_cast<float>(x) / static_cast<float>(width) + w / 2;
  const float cy = static_cast<float>(y) / static_cast<float>(height) + h / 2;
  // The depth test is off so that nothing in the scene covers the cursor, and must come back on
  // afterwards: here it is otherwise set only when device resources are restored.
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 1);
  device.SetRenderState(RenderState::SrcBlend, static_cast<uint32_t>(Blend::SrcAlpha));
  device.SetRenderState(RenderState::DestBlend, static_cast<uint32_t>(Blend::InvSrcAlpha));
  DrawSprite(&device, cursorTexture_.get(), cx, cy, w, h, 0, 0, 1, 1, 0xFFFFFFFFu);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::ZEnable, 1);
}

Status GameApplication::ShutdownScene() {
  // Sounds are released while the sound system still runs; the world is destroyed after it has
  // shut down.
  ReleaseSounds();
  ShutdownSound();
  world_.reset();
  Log("*** Session finished ***");
  return kOk;
}

void GameApplication::RouteMouseMove(intptr_t lParam) {
  int x = LParamX(lParam), y = LParamY(lParam);
  if (ScreenState == Game && world_) {
    int mode = world_->GameMode();
    if (mode == 2 || mode == 3 || mode == 4) {
      uint32_t width = 0, height = 0;
      ClientSize(&width, &height);
      float centre = width * 0.5f;
      // In modes 2 to 4 the distance from the centre is the movement, and the pointer is then put
      // back. In a window 1152 wide, x = 600 gives a delta of 24 from 576. A message at the centre
      // itself is skipped, so it does not overwrite that delta with 0.
      if (static_cast<float>(x) != centre) {
        world_->SetMouseDeltaX(static_cast<float>(x) - centre);
        Input().SetCursorPos(static_cast<int>(centre), y);
      }
    }
  }
  if (world_) world_->SetMousePosition(x, y);
}

intptr_t GameApplication::HandleMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // The gate comes first: a message it refuses reaches neither the game nor AppFrame.
  if (gate_ && IsInputMessage(message) && !gate_->Admit(message, wParam, lParam)) return 0;
  if (message == wm::kClose && closeGuard_ && !closeGuard_(false)) return 0;
  // The guard's answer is ignored here, as the session ends whatever it says.
  if (message == wm::kEndSession && closeGuard_) closeGuard_(true);
  if (message == wm::kKillFocus && ScreenState == Game && world_) world_->EnterPause();
  if (message == wm::kMouseMove) RouteMouseMove(lParam);
  // On every screen; a key held down and repeating takes one picture.
  if (message == wm::kKeyDown && wParam == static_cast<uintptr_t>(vk::kF12) && !(lParam & (intptr_t{1} << 30))) {
    screenshotWanted_ = true;
  }
  bool gameKey = message == wm::kKeyDown && ScreenState == Game;
  // The system's own key repeats are left out, because UpdateFrame produces the repeats for menus.
  if (!gameKey && MenuScreen() && !MenuRepeat::IsSystemRepeat(message, wParam, lParam)) {
    repeat_.Observe(message, wParam, lParam, FrameTimer(TimerGetAbsoluteTime));
    // Noted before HandleInput, which may switch screens; UpdateFrame then sees the difference and
    // forgets the held key.
    repeatScreen_ = ScreenState;
    screens_[ScreenState]->HandleInput(message, wParam, lParam);
  }
  return AppFrame::HandleMessage(window, message, wParam, lParam);
}

}  // namespace trevox
