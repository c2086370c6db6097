// The real clock: SDL's performance counter and millisecond tick count.
#include <SDL.h>

#include "platform/clock.h"

namespace trevox {
namespace {

class SdlClock final : public Clock {
 public:
  uint64_t CounterFrequency() const override { return SDL_GetPerformanceFrequency(); }
  uint64_t Counter() const override { return SDL_GetPerformanceCounter(); }
  uint32_t Milliseconds() const override { return SDL_GetTicks(); }
  void Wait(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
};

}  // namespace

std::unique_ptr<Clock> CreateRealClock() { return std::make_unique<SdlClock>(); }

}  // namespace trevox
