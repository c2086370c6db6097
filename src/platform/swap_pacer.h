// Pacing of buffer swaps that were asked to wait for the display and do not (Xvfb, some compositors and drivers).
#pragma once

namespace trevox {

class SwapPacer {
 public:
  // The display's refresh rate in hertz; 0 or less when unknown (60 is taken).
  explicit SwapPacer(double refreshHz);

  // Off (vertical synchronisation not asked for, or a run that must not wait): never any pause.
  void setEnabled(bool on);
  // After a swap that began at `start` and returned at `end` (seconds of a monotonic clock): how long to pause
  // before the next frame begins. Swaps that return at once, frame after frame faster than the display, are
  // taken for swaps that do not wait; frames are then held to the display's period until a swap is seen waiting.
  double afterSwap(double start, double end);

  bool enabled() const { return enabled_; }
  bool pacing() const { return pacing_; }
  double period() const { return period_; }

 private:
  double period_;
  bool enabled_ = true;
  bool pacing_ = false;
  int quickSwaps_ = 0;
  double lastEnd_ = -1.0;
  double nextFrame_ = 0.0;
};

}  // namespace trevox
