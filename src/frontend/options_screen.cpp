// The options screen's drawing and input: sliders set live, "OK" stores them, "Cancel" reads config.ini back.
#include "frontend/options_screen.h"

#include "app/screen_state.h"
#include "core/language.h"
#include "core/settings.h"
#include "frontend/key_bindings.h"
#include "media/bitmap_text.h"
#include "media/music_player.h"
#include "media/sound_registry.h"
#include "media/texture_registry.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

constexpr const char* kKeys[OptionsScreen::kItemCount] = {"Brightness", "SFX Volume", "Music Volume",
                                                          "Mouse Sensitivity", "OK", "Cancel"};
constexpr uint32_t kSliderCount = 4;
constexpr Color kSelectedKnob = 0xFFFFFFFFu, kKnob = 0xAAAAAAAAu;

bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

OptionsScreen& TheOptionsScreen() {
  static OptionsScreen screen;
  return screen;
}

void openOptions() {
  SetScreen(Options);
  TheOptionsScreen().open();
}

OptionsScreen::OptionsScreen() {
  for (uint32_t i = 0; i < kSliderCount; ++i) {
    items_[i] = MakeMenuItem(0.6f, 0.485f - 0.24f + 0.16f * static_cast<float>(i), 0.3f, 0.07f);
  }
  items_[kOk] = MakeMenuItem(0.32f, 0.897f, 0.3f, 0.07f);
  items_[kCancel] = MakeMenuItem(0.68f, 0.897f, 0.3f, 0.07f);
  cursor_.count = kItemCount;
  cursor_.selected = kCancel;

  values_[kBrightness] = {"VIDEO", "Brightness", [] { return GetBrightness(); },
                          [](float v) { return SetBrightness(v); }};
  values_[kSfxVolume] = {"SOUND", "SfxVolume", [] { return GetSfxVolume(); }, [](float v) { return SetSfxVolume(v); }};
  // The music player keeps whole percent; without one (no world yet) the screen holds the value itself.
  values_[kMusicVolume] = {"SOUND", "MusicVolume",
                           [this] {
                             GameWorld* world = GetWorld();
                             return world && world->music ? world->music->GetMusicVolume() : musicStandIn_;
                           },
                           [this](float v) {
                             GameWorld* world = GetWorld();
                             if (world && world->music) return world->music->SetMusicVolume(v);
                             if (!InUnitRange(v)) return false;
                             musicStandIn_ = v;
                             return true;
                           }};
  values_[kMouseSensitivity] = {"MOUSE", "MouseSensitivity",
                                [] {
                                  GameWorld* world = GetWorld();
                                  return world ? world->mouseSensitivity : 0.5f;
                                },
                                [](float v) {
                                  GameWorld* world = GetWorld();
                                  if (!world || !InUnitRange(v)) return false;
                                  world->setMouseSensitivity(v);
                                  return true;
                                }};
}

void OptionsScreen::open() {
  loadItemTexts(kKeys, items_, &cursor_, kItemCount, kCancel);
}

float OptionsScreen::value(uint32_t slider) const { return slider < kSliderCount ? values_[slider].get() : 0.0f; }

void OptionsScreen::setValue(uint32_t slider, float value) {
  // The owners refuse what lies outside 0 ... 1 themselves; the mouse sensitivity is guarded here.
  if (slider < kSliderCount && InUnitRange(value)) values_[slider].set(value);
}

void OptionsScreen::Render(RenderDevice& device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(&device, "menuback1.tga");
  drawTitleBar(&device);
  SelectFont("font.tga");
  drawMenuTitle(&device, LookupText("OPTIONS"));
  for (uint32_t i = 0; i < kItemCount; ++i) {
    const bool selected = i == cursor_.selected;
    if (i >= kOk) {
      drawButtonPlate(&device, items_[i]);
      drawMenuItem(&device, items_[i], selected, kAlignCentre);
    } else {
      drawSlider(&device, items_[i], selected ? kSelectedKnob : kKnob, value(i));
    }
  }
}

void OptionsScreen::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  int key = 0;
  const int x = LParamX(lParam), y = LParamY(lParam);
  if (message == wm::kMouseMove) {
    for (uint32_t i = 0; i < kItemCount; ++i)
      if (itemContains(items_[i], x, y)) selectItem(&cursor_.selected, i);
  } else if (message == wm::kLButtonDown) {
    for (uint32_t i = 0; i < kItemCount; ++i) {
      if (!itemContains(items_[i], x, y)) continue;
      key = vk::kReturn;
      // A click puts the knob where it lands; dragging is not followed.
      if (i < kSliderCount) setValue(i, sliderFraction(items_[i], x));
    }
  } else if (message == wm::kKeyDown) {
    key = static_cast<int>(wParam);
  }
  navigateItems(&cursor_, key);
  const uint32_t selected = cursor_.selected;
  if ((key == vk::kLeft || key == vk::kRight) && selected < kSliderCount) {
    const float step = key == vk::kLeft ? -0.1f : 0.1f;
    setValue(selected, static_cast<float>(value(selected) + step));
  }
  if (key == vk::kReturn || key == vk::kSpace) activate();
}

void OptionsScreen::activate() {
  PlaySfx(FindSfx("choose.wav"), 0);
  if (cursor_.selected == kCancel) {
    leave();
    revert();
  } else if (cursor_.selected == kOk) {
    leave();
    keep();
  }
}

void OptionsScreen::leave() { SetScreen(PreviousScreen() == MainMenu ? MainMenu : PauseMenu); }

void OptionsScreen::keep() {
  // One replace of config.ini: a crash or a full disk leaves the old values or the new ones, never a mix.
  std::vector<IniChange> changes;
  for (uint32_t i : {kBrightness, kSfxVolume, kMusicVolume, kMouseSensitivity})
    changes.push_back({values_[i].section, values_[i].key, FormatSettingFloat(values_[i].get())});
  for (IniChange& c : bindingChanges()) changes.push_back(std::move(c));
  WriteSettings(changes);
}

void OptionsScreen::revert() {
  for (uint32_t i : {kSfxVolume, kMusicVolume, kMouseSensitivity, kBrightness}) {
    char stored[kSettingSize] = "";
    if (ReadSetting(values_[i].section, values_[i].key, stored)) setValue(i, ParseSettingFloat(stored));
  }
  readBackBindings();
}

}  // namespace trevox
