// The key bindings: the named actions that steer the paddle and their virtual-key codes, kept in config.ini.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ini_store.h"

namespace trevox {

struct KeyBinding {
  char name[256];  // the translated action text, which is also its config.ini key
  uint16_t key;    // virtual-key code
};

constexpr int kBindingCount = 4;  // turn left, turn right, forwards, backwards

// The four actions with their translated names and the arrow keys.
void setDefaultBindings();
// Reads "CONTROLS"; at the first action without a stored key all four take their defaults and are written.
void loadBindings();
// After a change of language: every action takes its name in the new language and keeps its key.
void renameBindings();
// Cancel's read-back: each stored key is taken; a missing one restores the defaults without writing them.
void readBackBindings();
// Writes every action as "CONTROLS"/name = "%d".
void writeBindings();
// The config.ini keys writeBindings writes, for a caller that saves them with other values in one go.
std::vector<IniChange> bindingChanges();

// The bound key of a slot (0 turn left, 1 turn right, 2 forwards, 3 backwards); 0 outside them.
int bindingKey(int slot);
const KeyBinding& bindingSlot(int slot);
// Binds a slot for this session only (nothing is written): a replay plays with the keys it was recorded with.
void setBindingKey(int slot, int key);

}  // namespace trevox
