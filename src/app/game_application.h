// GameApplication: the game's frame — scene set-up and shutdown, device resources, the screen dispatch.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/game_link.h"
#include "app/menu_repeat.h"
#include "app/screen_note.h"
#include "app/screen.h"
#include "app/screen_state.h"
#include "frame/app_frame.h"

namespace trevox {

class FontTexture;

// The parts of scene set-up that belong to other screens and stores; each may be left empty.
struct SceneServices {
  std::function<std::unique_ptr<GameLink>()> createWorld;
  std::function<void()> fillMainMenuTexts;
  std::function<void()> loadHighScores;  // loads, or clears and writes the cleared table
  std::function<void()> loadKeyBindings;
};

// Sees every input message (keys, mouse, focus) before the game does, and may keep it from the game: a
// recorder keeps a copy, a replay plays its own instead of the watcher's.
class MessageGate {
 public:
  virtual ~MessageGate() = default;
  virtual bool Admit(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};
bool IsInputMessage(uint32_t message);

// The window screens send their close request to (recorded at the first restore of device resources).
Window* MainWindowHandle();

class GameApplication : public AppFrame {
 public:
  explicit GameApplication(FramePlatform platform, SceneServices services = {});
  ~GameApplication() override;

  Status AcceptDevice(const DeviceCaps& caps, uint32_t behaviorFlags, uint32_t displayFormat) override;
  Status InitScene() override;
  Status RestoreDeviceResources() override;
  Status UpdateFrame() override;
  Status RenderFrame() override;
  Status ReleaseDeviceResources() override;
  Status ShutdownScene() override;
  intptr_t HandleMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  // The screens that later code provides; a screen without one draws nothing and ignores input.
  void SetScreenHandler(int screen, Screen* handler);
  void SetMessageGate(MessageGate* gate) { gate_ = gate; }
  // Asked before the window closes; false keeps it open (a screen with unsaved work asks the player first).
  // When the system ends the session there is nobody to ask: the guard is told so, and the window closes.
  void SetCloseGuard(std::function<bool(bool mustClose)> guard) { closeGuard_ = std::move(guard); }
  // Replaces the clock-based seed (reproducible runs).
  void SetSeed(std::optional<uint32_t> seed) { seed_ = seed; }

  GameLink* World() const { return world_.get(); }
  float FrameRate() const { return frameRate_; }
  FontTexture* OverlayFont() const { return overlayFont_.get(); }
  bool CursorShown() const { return cursorShown_; }
  // The note at the foot of the picture (a saved picture, no sound); empty when none is shown.
  std::string NoteShown() const;

 private:
  void RenderScreen(int screen, RenderDevice& device);
  bool MenuScreen() const;  // a screen of the front end that takes window messages
  void RestoreOverlayFont(RenderDevice& device);
  void RouteMouseMove(intptr_t lParam);
  // The game's own cursor, drawn at the mouse over everything else while the cursor is shown.
  void DrawCursor(RenderDevice& device);
  void DrawSaveNotice(RenderDevice& device);

  SceneServices services_;
  MessageGate* gate_ = nullptr;
  std::array<Screen*, kScreenCount> screens_{};
  std::function<bool(bool mustClose)> closeGuard_;
  std::unique_ptr<GameLink> world_;
  std::unique_ptr<FontTexture> overlayFont_;
  std::unique_ptr<Texture> cursorTexture_;
  bool cursorShown_ = false;
  std::optional<uint32_t> seed_;
  float frameRate_ = 0;
  bool screenshotWanted_ = false;  // F12 went down: saved once this frame is drawn
  ScreenNote note_;
  MenuRepeat repeat_;
  int repeatScreen_ = -1;  // the screen the held arrow was pressed on
};

}  // namespace trevox
