// The options screen's drawing and input: sliders set live, "OK" stores them, "Cancel" brings back what it opened with.
#include "frontend/options_screen.h"

#include <algorithm>
#include <vector>

#include "app/screen_state.h"
#include "core/language.h"
#include "core/settings.h"
#include "frontend/key_bindings.h"
#include "media/bitmap_text.h"
#include "media/sprites.h"
#include "media/music_player.h"
#include "media/sound_registry.h"
#include "media/texture_registry.h"
#include "platform/input.h"
#include "platform/window.h"
#include "world/game_world.h"

namespace trevox {
namespace {

constexpr const char* kKeys[OptionsScreen::kItemCount] = {"Brightness", "SFX Volume", "Music Volume",
                                                          "Mouse Sensitivity", "Language", "OK", "Cancel"};
constexpr uint32_t kSliderCount = 4;
constexpr Color kSelectedKnob = 0xFFFFFFFFu, kKnob = 0xAAAAAAAAu, kDisabledKnob = 0x55555555u;
constexpr Color kWhite = 0xFFFFFFFFu, kDimmed = 0x80FFFFFFu;

// Both ends count as inside. A NaN fails both comparisons and is refused too.
bool InUnitRange(float v) { return v >= 0.0f && v <= 1.0f; }

// How a language calls itself; its section name when it does not say.
std::string LanguageTitle(const std::string& name) {
  std::string title = LookupTextIn(name, "LanguageTitle");
  return title.empty() ? name : title;
}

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
  items_[kLanguage] = MakeMenuItem(0.6f, 0.815f, 0.3f, 0.06f);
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
  // What "Cancel" brings back: the values as they are now, also those config.ini holds no key for yet.
  for (uint32_t i = 0; i < kSliderCount; ++i) opened_[i] = value(i);
  openedLanguage_ = LanguageName();
  dragged_ = -1;
}

float OptionsScreen::value(uint32_t slider) const { return slider < kSliderCount ? values_[slider].get() : 0.0f; }

bool OptionsScreen::itemEnabled(uint32_t i) const {
  return SoundEnabled() || (i != kSfxVolume && i != kMusicVolume);
}

void OptionsScreen::setValue(uint32_t slider, float value) {
  // The owners refuse what lies outside 0 ... 1 themselves; the mouse sensitivity is guarded here.
  if (slider < kSliderCount && itemEnabled(slider) && InUnitRange(value)) values_[slider].set(value);
}

void OptionsScreen::Render(RenderDevice& device) {
  if (GameWorld* world = GetWorld()) world->drawMenuBackdrop(&device, "menuback1.tga");
  drawScreenTitle(&device, LookupText("OPTIONS"));
  for (uint32_t i = 0; i < kItemCount; ++i) {
    const bool selected = i == cursor_.selected;
    const MenuItem& item = items_[i];
    if (selected && i <= kLanguage) {
      // The focused row stands out as a whole: a light band from its label to the track's end, its label lit.
      // It reaches far enough left for a long German label; the language row's band stays thinner, as that row
      // sits close under the two-line label above it.
      const float bandHeight = i == kLanguage ? item.height : item.height + 0.04f;
      beginAlphaBlend(&device);
      DrawSprite(&device, nullptr, item.x - 0.17f, item.y, item.width + 0.44f, bandHeight, 0, 0, 1, 1, 0x30FFFFFFu);
      endBlend(&device);
    }
    if (i >= kOk) {
      drawButton(&device, item, selected);
    } else if (i == kLanguage) {
      SelectFont(selected ? "font_p.tga" : "font.tga");
      DrawBitmapText(&device, item.x - item.width / 2.0f - 0.02f, item.y, 0.75f * item.height, kWhite, kAlignRight,
                     item.text);
      std::string shown = "< " + LanguageTitle(LanguageName()) + " >";
      DrawBitmapText(&device, item.x, item.y, 0.75f * item.height, kWhite, kAlignCentre, shown.c_str());
      SelectFont("font.tga");
    } else {
      const bool enabled = itemEnabled(i);
      SelectFont(selected ? "font_p.tga" : "font.tga");
      drawSlider(&device, item, !enabled ? kDisabledKnob : selected ? kSelectedKnob : kKnob, value(i));
      SelectFont("font.tga");
      if (!enabled) {
        // A veil over the row says it cannot be used.
        beginAlphaBlend(&device);
        DrawSprite(&device, nullptr, item.x - 0.11f, item.y, item.width + 0.32f, item.height, 0, 0, 1, 1, 0x90000000u);
        endBlend(&device);
      }
    }
  }
  if (!SoundEnabled()) {
    SelectFont("font.tga");
    DrawBitmapText(&device, 0.5f, 0.485f, 0.035f, kDimmed, kAlignCentre, LookupText("SoundOff"));
  }
}

void OptionsScreen::skipDisabled(int direction) {
  while (!itemEnabled(cursor_.selected)) {
    if (direction < 0 && cursor_.selected == 0) direction = 1;
    cursor_.selected = static_cast<uint32_t>(static_cast<int>(cursor_.selected) + direction);
  }
}

void OptionsScreen::HandleInput(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  int key = 0;
  const int x = LParamX(lParam), y = LParamY(lParam);
  if (message == wm::kMouseMove) {
    // A button let go outside the window sends no release: the held state says whether the drag goes on.
    if (dragged_ >= 0 && !Input().KeyHeld(vk::kLButton)) dragged_ = -1;
    if (dragged_ >= 0) {
      // A dragged knob follows the pointer along its track, also beyond the row, and stops at the ends.
      setValue(static_cast<uint32_t>(dragged_), std::clamp(sliderFraction(items_[dragged_], x), 0.0f, 1.0f));
      return;
    }
    for (uint32_t i = 0; i < kItemCount; ++i)
      if (itemEnabled(i) && itemContains(items_[i], x, y)) selectItem(&cursor_.selected, i);
  } else if (message == wm::kLButtonDown) {
    for (uint32_t i = 0; i < kItemCount; ++i) {
      if (!itemEnabled(i) || !itemContains(items_[i], x, y)) continue;
      selectItem(&cursor_.selected, i);
      key = vk::kReturn;
      // A click puts the knob where it lands, and the knob follows while the button is held.
      if (i < kSliderCount) {
        setValue(i, sliderFraction(items_[i], x));
        dragged_ = static_cast<int>(i);
      }
    }
  } else if (message == wm::kLButtonUp) {
    dragged_ = -1;
  } else if (message == wm::kKeyDown) {
    key = static_cast<int>(wParam);
  }
  const uint32_t before = cursor_.selected;
  navigateItems(&cursor_, key);
  if (cursor_.selected != before) skipDisabled(cursor_.selected > before ? 1 : -1);
  const uint32_t selected = cursor_.selected;
  if ((key == vk::kLeft || key == vk::kRight) && selected < kSliderCount) {
    const float step = key == vk::kLeft ? -0.1f : 0.1f;
    setValue(selected, static_cast<float>(value(selected) + step));
  }
  if ((key == vk::kLeft || key == vk::kRight) && selected == kLanguage) stepLanguage(key == vk::kLeft ? -1 : 1);
  if (key == vk::kReturn || key == vk::kSpace) activate();
}

void OptionsScreen::stepLanguage(int step) {
  std::vector<std::string> names = LanguageNames();
  if (names.size() < 2) return;
  auto at = std::find(names.begin(), names.end(), std::string(LanguageName()));
  int index = at == names.end() ? 0 : static_cast<int>(at - names.begin());
  const int n = static_cast<int>(names.size());
  applyLanguage(names[static_cast<size_t>(((index + step) % n + n) % n)]);
  playMenuSound("change.wav");
}

void OptionsScreen::applyLanguage(const std::string& name) {
  if (name == LanguageName()) return;
  SetLanguageName(name.c_str());
  for (uint32_t i = 0; i < kItemCount; ++i) copyItemText(&items_[i], LookupText(kKeys[i]));
  renameBindings();
  if (languageChanged) languageChanged();
}

void OptionsScreen::activate() {
  if (cursor_.selected == kLanguage) {
    stepLanguage(1);
    return;
  }
  playMenuSound("choose.wav");
  if (cursor_.selected == kCancel) {
    leave();
    revert();
  } else if (cursor_.selected == kOk) {
    leave();
    keep();
  }
}

void OptionsScreen::leave() {
  dragged_ = -1;
  SetScreen(PreviousScreen() == MainMenu ? MainMenu : PauseMenu);
}

void OptionsScreen::keep() {
  // One replace of config.ini: a crash or a full disk leaves the old values or the new ones, never a mix.
  std::vector<IniChange> changes;
  for (uint32_t i : {kBrightness, kSfxVolume, kMusicVolume, kMouseSensitivity})
    changes.push_back({values_[i].section, values_[i].key, FormatSettingFloat(values_[i].get())});
  changes.push_back({"LANGUAGE", "Name", std::string(LanguageName())});
  for (IniChange& c : bindingChanges()) changes.push_back(std::move(c));
  WriteSettings(changes);
}

void OptionsScreen::revert() {
  // Exactly what the screen opened with: config.ini may lack a key (a first start), and then reading it back
  // would keep what was set here.
  for (uint32_t i : {kSfxVolume, kMusicVolume, kMouseSensitivity, kBrightness}) {
    values_[i].set(opened_[i]);
  }
  applyLanguage(openedLanguage_);
  readBackBindings();
}

}  // namespace trevox
