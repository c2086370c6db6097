// Key bindings in config.ini "CONTROLS": one key per action, named by its translated text.
#include "frontend/key_bindings.h"

#include <cmath>
#include <cstdio>

#include "core/app_log.h"
#include "core/language.h"
#include "core/settings.h"
#include "platform/input.h"

namespace trevox {
namespace {

struct DefaultBinding {
  const char* textKey;
  uint16_t key;
};
constexpr DefaultBinding kDefaults[kBindingCount] = {
    {"Turn left", vk::kLeft}, {"Turn right", vk::kRight}, {"Forwards", vk::kUp}, {"Backwards", vk::kDown}};

KeyBinding bindings[kBindingCount] = {
    {"Turn left", vk::kLeft}, {"Turn right", vk::kRight}, {"Forwards", vk::kUp}, {"Backwards", vk::kDown}};

// The stored value as a real number cut toward zero. Anything that is no virtual-key code (0, negative, past
// 254, not a number) would leave the action without a key: the slot keeps its default instead.
uint16_t ParseKey(int slot, const char* text) {
  double value = std::trunc(static_cast<double>(ParseSettingFloat(text)));
  if (value >= 1.0 && value <= 254.0) return static_cast<uint16_t>(value);
  LogFormat(0, "Key binding \"%s\" = \"%s\" names no key: %d is kept", bindings[slot].name, text,
            kDefaults[slot].key);
  return kDefaults[slot].key;
}

// Reads one slot; false when config.ini has no key for it.
bool ReadSlot(int slot) {
  char value[kSettingSize] = "";
  if (!ReadSetting("CONTROLS", bindings[slot].name, value)) return false;
  bindings[slot].key = ParseKey(slot, value);
  return true;
}

}  // namespace

void setDefaultBindings() {
  for (int i = 0; i < kBindingCount; ++i) {
    // Without its text (a language that lacks it) an action is stored under its English key, never under "".
    const char* text = LookupText(kDefaults[i].textKey);
    std::snprintf(bindings[i].name, sizeof bindings[i].name, "%s", text[0] ? text : kDefaults[i].textKey);
    bindings[i].key = kDefaults[i].key;
  }
}

void renameBindings() {
  for (int i = 0; i < kBindingCount; ++i) {
    const char* text = LookupText(kDefaults[i].textKey);
    std::snprintf(bindings[i].name, sizeof bindings[i].name, "%s", text[0] ? text : kDefaults[i].textKey);
  }
}

std::vector<IniChange> bindingChanges() {
  std::vector<IniChange> changes;
  for (const KeyBinding& b : bindings) changes.push_back({"CONTROLS", b.name, std::to_string(b.key)});
  return changes;
}

void writeBindings() { WriteSettings(bindingChanges()); }

void loadBindings() {
  for (int i = 0; i < kBindingCount; ++i) {
    if (ReadSlot(i)) continue;
    setDefaultBindings();
    writeBindings();
    return;
  }
}

void readBackBindings() {
  for (int i = 0; i < kBindingCount; ++i) {
    if (!ReadSlot(i)) setDefaultBindings();
  }
}

void setBindingKey(int slot, int key) {
  if (slot >= 0 && slot < kBindingCount) bindings[slot].key = static_cast<uint16_t>(key);
}

int bindingKey(int slot) { return slot >= 0 && slot < kBindingCount ? bindings[slot].key : 0; }

const KeyBinding& bindingSlot(int slot) { return bindings[slot >= 0 && slot < kBindingCount ? slot : 0]; }

}  // namespace trevox
