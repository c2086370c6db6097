// The mix limiter: instant attack, exponential release.
#include "platform/sound_limiter.h"

#include <algorithm>
#include <cmath>

namespace trevox {

// Scales each frame by one gain shared by its channels. That gain carries over to the next frame
// and the next call, so a stream must be passed in order.
SoundLimiter::SoundLimiter(int sampleRate, int channels, float ceiling, float release)
    : channels_(std::max(1, channels)), ceiling_(std::clamp(ceiling, 0.01f, 1.0f)) {
  const float frames = std::max(1.0f, static_cast<float>(sampleRate) * std::max(0.001f, release));
  recovery_ = 1.0f - std::exp(-1.0f / frames);
}

void SoundLimiter::Process(float* samples, size_t frames) {
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<size_t>(channels_);
    float peak = 0.0f;
    bool finite = true;
    for (int c = 0; c < channels_; ++c) {
      finite = finite && std::isfinite(frame[c]);
      peak = std::max(peak, std::fabs(frame[c]));
    }
    if (!finite) {
      for (int c = 0; c < channels_; ++c) frame[c] = 0.0f;
      continue;
    }
    gain_ += (1.0f - gain_) * recovery_;
    // Recovery comes first, so the raised gain is the one checked: at gain 1 and ceiling 0.9, a
    // peak of 1.8 sets 0.5.
    if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
    for (int c = 0; c < channels_; ++c) frame[c] *= gain_;
  }
}

}  // namespace trevox
