// The options screen: four sliders (brightness, effects and music volume, mouse sensitivity), the language,
// "OK" and "Cancel".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/screen.h"
#include "frontend/menu_item.h"

namespace trevox {

// How the screen reaches one of the values it shows; each lives in the part of the game that applies it.
struct OptionValue {
  const char* section;  // config.ini
  const char* key;
  std::function<float()> get;
  std::function<bool(float)> set;  // false: the value is refused and stays as it was
};

class OptionsScreen final : public Screen {
 public:
  enum Item : uint32_t {
    kBrightness = 0, kSfxVolume, kMusicVolume, kMouseSensitivity, kLanguage, kOk, kCancel, kItemCount
  };

  OptionsScreen();
  // Renews the item texts, selects "Cancel" and notes the values "Cancel" brings back; called right after
  // the switch to the options screen.
  void open();
  void Render(RenderDevice& device) override;
  void HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  const MenuItem& item(uint32_t i) const { return items_[i]; }
  const MenuCursor& cursor() const { return cursor_; }
  float value(uint32_t slider) const;
  // Without a sound device the two volume sliders have nothing to set: they are shown dimmed and skipped.
  bool itemEnabled(uint32_t i) const;
  int draggedSlider() const { return dragged_; }

  // Called after the language changed, so that every screen takes the new texts.
  std::function<void()> languageChanged;

 private:
  // Sets a slider's value through its owner, if it lies in 0 ... 1.
  void setValue(uint32_t slider, float value);
  void stepLanguage(int step);
  void applyLanguage(const std::string& name);
  void skipDisabled(int direction);
  void activate();
  void leave();
  void keep();    // "OK"
  void revert();  // "Cancel"

  MenuItem items_[kItemCount];
  MenuCursor cursor_;
  OptionValue values_[4];
  float musicStandIn_ = 1.0f;
  float opened_[4] = {};       // the values when the screen was opened
  std::string openedLanguage_;
  int dragged_ = -1;           // the slider the held mouse button drags
};

// The one options screen of the run.
OptionsScreen& TheOptionsScreen();
// Switches to the options screen and opens it (the main menu and the pause menu call this).
void openOptions();

}  // namespace trevox
