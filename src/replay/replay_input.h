// Input sources of recorded and replayed games: one that notes every answer, one that gives them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input.h"
#include "replay/replay_file.h"

namespace trevox {

// Over the run's input: answers as the source beneath does, and while a sink is set, notes each answer there.
class RecordingInput final : public InputSource {
 public:
  explicit RecordingInput(InputSource& inner) : inner_(inner) {}
  // The frame the answers go to (its questions and its window size); null: none are noted.
  void SetSink(ReplayFrame* sink) { sink_ = sink; }
  InputSource& Inner() const { return inner_; }

  bool KeyHeld(int virtualKey) const override;
  bool KeyToggled(int virtualKey) const override;
  bool KeyPressed(int virtualKey) const override;
  void ForgetPresses() override { inner_.ForgetPresses(); }
  void ClientSize(uint32_t* width, uint32_t* height) const override;
  void GetCursorPos(int* x, int* y) const override;
  void SetCursorPos(int x, int y) override { inner_.SetCursorPos(x, y); }
  void ShowCursor(bool show) override { inner_.ShowCursor(show); }
  float PadSteer() const override;
  void SetPointerImageHidden(bool hidden) override { inner_.SetPointerImageHidden(hidden); }

 private:
  void Note(uint8_t kind, int32_t arg, int32_t a, int32_t b = 0) const;
  InputSource& inner_;
  ReplayFrame* sink_ = nullptr;
};

// Gives a frame's recorded answers back in order. A question the recording does not hold at that place means the
// game went its own way: it is noted once (Diverged) and answered as the watcher's own input would answer.
// The watcher's cursor and pointer are left alone: the replay only moves the game's.
class ReplayInput final : public InputSource {
 public:
  explicit ReplayInput(InputSource& watcher) : watcher_(watcher) {}
  void SetFrame(const ReplayFrame* frame);
  // While set, questions go to the watcher's input and are not matched (the replay's own banner).
  void SetPassThrough(bool on) { passThrough_ = on; }
  bool Diverged() const { return diverged_; }
  // What the first question out of place was, for the log.
  const std::string& Divergence() const { return divergence_; }

  bool KeyHeld(int virtualKey) const override;
  bool KeyToggled(int virtualKey) const override;
  bool KeyPressed(int virtualKey) const override;
  // The watcher's own taps are forgotten frame by frame too, so none is left over when it takes the input back.
  void ForgetPresses() override { watcher_.ForgetPresses(); }
  void ClientSize(uint32_t* width, uint32_t* height) const override;
  void GetCursorPos(int* x, int* y) const override;
  void SetCursorPos(int, int) override {}
  void ShowCursor(bool) override {}
  float PadSteer() const override;
  void SetPointerImageHidden(bool) override {}

 private:
  // The next answer when it is to the same question, else null (and the divergence noted).
  const ReplayQuery* Next(uint8_t kind, int32_t arg) const;
  InputSource& watcher_;
  const std::vector<ReplayQuery>* answers_ = nullptr;
  mutable size_t next_ = 0;
  mutable bool diverged_ = false;
  uint32_t width_ = 0, height_ = 0;  // the recorded window size, carried on to frames that did not ask
  mutable std::string divergence_;
  bool passThrough_ = false;
};

}  // namespace trevox
