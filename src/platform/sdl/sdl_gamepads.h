// Game controllers on SDL: opened as they are plugged in, closed as they go, their input turned into keys.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/pad_keys.h"

namespace trevox {

class SdlGamepads {
 public:
  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  ~SdlGamepads();

  // True when the event was a controller's; the key presses it makes go to `sink`.
  bool Translate(const SDL_Event& event, const PadKeys::KeySink& sink);
  const PadKeys& Keys() const { return keys_; }
  void ForgetPresses() { keys_.ForgetPresses(); }
  size_t Connected() const { return open_.size(); }

 private:
  void Open(int deviceIndex);
  void Close(SDL_JoystickID id, const PadKeys::KeySink& sink);

  std::map<SDL_JoystickID, SDL_GameController*> open_;
  PadKeys keys_;
};

}  // namespace trevox
