// A peak limiter for the final mix: the sum of many sounds never reaches full scale, and stays loud.
#pragma once

#include <cstddef>

namespace trevox {

class SoundLimiter {
 public:
  // ceiling: the highest level let out, as a fraction of full scale; release: seconds to come back to full gain.
  SoundLimiter(int sampleRate, int channels, float ceiling = 0.9f, float release = 0.15f);

  // Samples interleaved by frame, 1.0 = full scale, limited in place. A frame louder than the ceiling is brought
  // down to it at once; the gain then climbs back smoothly, so a burst of effects turns down together instead of
  // being clipped one sample at a time.
  void Process(float* samples, size_t frames);
  float Gain() const { return gain_; }
  float Ceiling() const { return ceiling_; }

 private:
  int channels_;
  float ceiling_;
  float recovery_;  // share of the way back to full gain per frame
  float gain_ = 1.0f;
};

}  // namespace trevox
