// Controller hot-plug and events on SDL's game controller API, and the virtual pad of scripted runs.
#include "platform/sdl/sdl_gamepads.h"

#include "core/app_log.h"
#include "platform/sdl/sdl_start.h"

namespace trevox {
namespace {

// The pad tables follow SDL's numbering, so events index them directly.
static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

// The two sides are scaled apart because Sint16 reaches one step further down than up: -32768
// gives exactly -1 and 32767 exactly 1.
float AxisValue(Sint16 raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

// SDL may have no name for a controller, and the log's %s must not get a null pointer.
const char* NameOf(SDL_GameController* controller) {
  const char* name = controller ? SDL_GameControllerName(controller) : nullptr;
  return name ? name : "unnamed gamepad";
}

class SdlVirtualPad final : public PadDriver {
 public:
  explicit SdlVirtualPad(SDL_Joystick* joystick) : joystick_(joystick) {}
  ~SdlVirtualPad() override {
    // Device indices shift as pads come and go: the pad is found again by its instance.
    SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    // The instance was read first because the handle is no longer usable once closed.
    SDL_JoystickClose(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
  }
  void SetButton(PadButton button, bool down) override {
    if (button != PadButton::Count) SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down);
  }
  void SetAxis(PadAxis axis, float value) override {
    if (axis == PadAxis::Count) return;
    // Clamping comes before the cast, as a value outside -1 to 1 would not fit a Sint16: 1.5
    // becomes 1 and is sent as 32767.
    value = value < -1 ? -1 : (value > 1 ? 1 : value);
    SDL_JoystickSetVirtualAxis(joystick_, static_cast<int>(axis), static_cast<Sint16>(value * 32767));
  }

 private:
  SDL_Joystick* joystick_;
};

}  // namespace

SdlGamepads::~SdlGamepads() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
}

void SdlGamepads::Open(int deviceIndex) {
  // SDL counts opens of the same controller, so opening it twice would leave one reference that
  // the single close in Close does not give back.
  if (open_.count(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;  // reported again
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    LogFormat(0, "Gamepad %d cannot be opened: %s", deviceIndex, SDL_GetError());
    return;
  }
  // The map is keyed by instance, not by device index: button, axis and removal events carry the
  // instance, while an index is only good at the moment of connecting.
  open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
  LogFormat(0, "Gamepad connected: %s", NameOf(controller));
}

// A pad that was never opened, such as one whose open failed, is ignored. The name is logged
// before the close because it is read through the handle, and keys_ gets the sink along with the
// id of the pad that left.
void SdlGamepads::Close(SDL_JoystickID id, const PadKeys::KeySink& sink) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  LogFormat(0, "Gamepad disconnected: %s", NameOf(it->second));
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  keys_.Remove(id, sink);
}

// Controller events of the types handled here return true even when they are dropped, so the
// result says whose event it was, not whether a key came of it. Note that cdevice.which is a
// device index for an added pad but an instance for a removed one.
bool SdlGamepads::Translate(const SDL_Event& event, const PadKeys::KeySink& sink) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which, sink);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Input counts only from pads in open_, and the bound keeps the cast inside the enum when
      // SDL reports a button beyond the table.
      if (open_.count(event.cbutton.which) && event.cbutton.button < static_cast<int>(PadButton::Count)) {
        keys_.Button(event.cbutton.which, static_cast<PadButton>(event.cbutton.button),
                     event.type == SDL_CONTROLLERBUTTONDOWN, sink);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (open_.count(event.caxis.which) && event.caxis.axis < static_cast<int>(PadAxis::Count)) {
        keys_.Axis(event.caxis.which, static_cast<PadAxis>(event.caxis.axis), AxisValue(event.caxis.value), sink);
      }
      return true;
    default:
      return false;
  }
}

std::unique_ptr<PadDriver> AttachSdlVirtualPad() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
  // Scripted runs play on windows nobody focuses; their pad must still be heard.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // The pad has as many axes and buttons as the enums, so SetAxis and SetButton can pass enum
  // values as SDL indices. It has no hats, as the D-pad is among the buttons.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, static_cast<int>(PadAxis::Count),
                                        static_cast<int>(PadButton::Count), 0);
  if (index < 0) {
    LogFormat(0, "The virtual gamepad cannot be attached: %s", SDL_GetError());
    return nullptr;
  }
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) {
    // No SdlVirtualPad exists yet whose destructor would detach the device, so it is done here.
    SDL_JoystickDetachVirtual(index);
    return nullptr;
  }
  return std::make_unique<SdlVirtualPad>(joystick);
}

}  // namespace trevox
