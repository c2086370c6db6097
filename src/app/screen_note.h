// A short line at the foot of the picture that tells the player what just happened (a picture saved, no sound).
#pragma once

#include <string>

namespace trevox {

class RenderDevice;

class ScreenNote {
 public:
  // Shown from now for `seconds` of the frame clock's absolute time; a newer note replaces an older one.
  void Show(std::string text, double now, double seconds);
  // The line over a dark band in "font.tga"; nothing once its time is over. With `footTaken` (a failed
  // save's notice stands at the foot until a later save works) it goes one line up, so both can be read.
  void Draw(RenderDevice& device, double now, bool footTaken = false);
  static constexpr float kFootY = 0.965f;
  static constexpr float kRaisedY = 0.915f;
  // The text shown at `now`; empty when none is.
  std::string Shown(double now) const { return now < until_ ? text_ : std::string(); }

 private:
  std::string text_;
  double until_ = 0;
};

}  // namespace trevox
