// The mix limiter: nothing above its ceiling however many sounds add up, quiet sound untouched, and the gain
// coming back after a burst.
#include "platform/sound_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace trevox {
namespace {

// Stereo frames of `voices` sine tones of amplitude 0.8 each, all starting together (their peaks coincide).
std::vector<float> Burst(int voices, size_t frames) {
  std::vector<float> s(frames * 2, 0.0f);
  for (int v = 0; v < voices; ++v)
    for (size_t f = 0; f < frames; ++f) {
      float x = 0.8f * std::sin(static_cast<float>(f) * 0.05f * static_cast<float>(v + 1));
      s[2 * f] += x;
      s[2 * f + 1] += v % 2 ? -x : x;
    }
  return s;
}

TEST(SoundLimiterTest, NoNumberOfSoundsGetsAboveTheCeiling) {
  for (int voices : {1, 2, 7, 20, 60}) {
    SoundLimiter limiter(44100, 2);
    std::vector<float> s = Burst(voices, 4410);
    limiter.Process(s.data(), s.size() / 2);
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_LE(peak, limiter.Ceiling() + 1e-6f) << voices << " voices";
    EXPECT_GT(peak, 0.5f * limiter.Ceiling()) << voices << " voices: turned down too far";
  }
}

TEST(SoundLimiterTest, QuietSoundPassesUntouchedAndTheGainComesBackAfterABurst) {
  SoundLimiter limiter(44100, 2);
  std::vector<float> quiet = Burst(1, 1000);
  for (float& x : quiet) x *= 0.5f;
  std::vector<float> copy = quiet;
  limiter.Process(copy.data(), copy.size() / 2);
  EXPECT_EQ(copy, quiet);
  std::vector<float> loud = Burst(20, 2000);
  limiter.Process(loud.data(), loud.size() / 2);
  EXPECT_LT(limiter.Gain(), 0.5f);
  std::vector<float> silence(44100 * 2, 0.0f);  // a second of silence: back to full gain
  limiter.Process(silence.data(), silence.size() / 2);
  EXPECT_GT(limiter.Gain(), 0.99f);
}

TEST(SoundLimiterTest, AFrameOfNoNumberIsSilenced) {
  SoundLimiter limiter(44100, 2);
  std::vector<float> s = {0.2f, std::nanf(""), 0.3f, 0.3f};
  limiter.Process(s.data(), 2);
  EXPECT_EQ(s[0], 0.0f);
  EXPECT_EQ(s[1], 0.0f);
  EXPECT_FLOAT_EQ(s[2], 0.3f);
  EXPECT_FLOAT_EQ(limiter.Gain(), 1.0f);
}

}  // namespace
}  // namespace trevox
