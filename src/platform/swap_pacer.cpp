// Swap pacing: quick swaps counted, frames then held to the display's period from one swap to the next.
#include "platform/swap_pacer.h"

namespace trevox {
namespace {

// This many quick swaps in a row: a swap that waits returns at most a few in a row before the queue is full.
constexpr int kQuickSwapsToPace = 8;

}  // namespace

SwapPacer::SwapPacer(double refreshHz) : period_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)) {}

void SwapPacer::setEnabled(bool on) {
  enabled_ = on;
  pacing_ = false;
  quickSwaps_ = 0;
  lastEnd_ = -1.0;
}

double SwapPacer::afterSwap(double start, double end) {
  if (!enabled_) return 0.0;
  const double swap = end - start;
  const double interval = lastEnd_ < 0 ? period_ : end - lastEnd_;
  lastEnd_ = end;
  if (pacing_) {
    // A swap that took half a period waited for the display after all: it paces itself again.
    if (swap > 0.5 * period_) {
      pacing_ = false;
      quickSwaps_ = 0;
      return 0.0;
    }
  } else {
    quickSwaps_ = swap < 0.25 * period_ && interval < 0.75 * period_ ? quickSwaps_ + 1 : 0;
    if (quickSwaps_ < kQuickSwapsToPace) return 0.0;
    pacing_ = true;
    nextFrame_ = end;
  }
  nextFrame_ += period_;
  // A frame that ran late is not made up for by frames without a pause.
  if (nextFrame_ < end) nextFrame_ = end;
  const double pause = nextFrame_ - end;
  lastEnd_ = end + pause;
  return pause;
}

}  // namespace trevox
