// Noting and giving back the answers of the input source.
#include "replay/replay_input.h"

#include <bit>

namespace trevox {

// Appends to the sink frame's list in call order, and ReplayInput::Next later depends on exactly
// that order. Key 32 found held becomes {1, 32, 1, 0}; without a sink nothing is kept.
void RecordingInput::Note(uint8_t kind, int32_t arg, int32_t a, int32_t b) const {
  if (sink_) sink_->queries.push_back(ReplayQuery{kind, arg, a, b});
}

bool RecordingInput::KeyHeld(int virtualKey) const {
  bool held = inner_.KeyHeld(virtualKey);
  Note(ReplayQuery::KeyHeld, virtualKey, held);
  return held;
}

bool RecordingInput::KeyToggled(int virtualKey) const {
  bool on = inner_.KeyToggled(virtualKey);
  Note(ReplayQuery::KeyToggled, virtualKey, on);
  return on;
}

bool RecordingInput::KeyPressed(int virtualKey) const {
  bool pressed = inner_.KeyPressed(virtualKey);
  Note(ReplayQuery::KeyPressed, virtualKey, pressed);
  return pressed;
}

// Each call overwrites the sink's size, so a frame keeps the last one it was given.
void RecordingInput::ClientSize(uint32_t* width, uint32_t* height) const {
  inner_.ClientSize(width, height);
  if (sink_) {
    sink_->width = *width;
    sink_->height = *height;
  }
}

void RecordingInput::GetCursorPos(int* x, int* y) const {
  inner_.GetCursorPos(x, y);
  Note(ReplayQuery::CursorPos, 0, *x, *y);
}

float RecordingInput::PadSteer() const {
  float steer = inner_.PadSteer();
  // The float's bits are stored unchanged, so the replay gets back exactly the same steer: 0.5f is
  // kept as 0x3F000000.
  Note(ReplayQuery::PadSteer, 0, std::bit_cast<int32_t>(steer));
  return steer;
}

// Keeps a pointer into the frame, which must outlive its use here. A frame with width 0 leaves the
// earlier size standing, and a noted divergence is not cleared.
void ReplayInput::SetFrame(const ReplayFrame* frame) {
  answers_ = frame ? &frame->queries : nullptr;
  next_ = 0;
  if (frame && frame->width != 0) {
    width_ = frame->width;
    height_ = frame->height;
  }
}

// A mismatch does not move next_, so the same recorded answer waits for a later question. With key
// 37 recorded next, asking for 39 gives null, and asking for 37 after that still matches.
const ReplayQuery* ReplayInput::Next(uint8_t kind, int32_t arg) const {
  if (passThrough_) return nullptr;
  if (answers_ && next_ < answers_->size()) {
    const ReplayQuery& q = (*answers_)[next_];
    if (q.kind == kind && q.arg == arg) {
      ++next_;
      return &q;
    }
  }
  if (!diverged_) {
    diverged_ = true;
    divergence_ = "question " + std::to_string(next_) + " of the frame was kind " + std::to_string(kind) + " (" +
                  std::to_string(arg) + "), the recording has ";
    if (answers_ && next_ < answers_->size())
      divergence_ += "kind " + std::to_string((*answers_)[next_].kind) + " (" + std::to_string((*answers_)[next_].arg) + ")";
    else
      divergence_ += "no more";
  }
  return nullptr;
}

bool ReplayInput::KeyHeld(int virtualKey) const {
  const ReplayQuery* q = Next(ReplayQuery::KeyHeld, virtualKey);
  // Outside pass-through, a question out of place reads as not held, without asking the watcher.
  return q ? q->a != 0 : passThrough_ && watcher_.KeyHeld(virtualKey);
}

bool ReplayInput::KeyToggled(int virtualKey) const {
  const ReplayQuery* q = Next(ReplayQuery::KeyToggled, virtualKey);
  return q ? q->a != 0 : passThrough_ && watcher_.KeyToggled(virtualKey);
}

bool ReplayInput::KeyPressed(int virtualKey) const {
  const ReplayQuery* q = Next(ReplayQuery::KeyPressed, virtualKey);
  return q ? q->a != 0 : passThrough_ && watcher_.KeyPressed(virtualKey);
}

void ReplayInput::ClientSize(uint32_t* width, uint32_t* height) const {
  // The size is not matched through Next; until a frame brings one, the watcher's is used.
  if (!passThrough_ && width_ != 0) {
    *width = width_;
    *height = height_;
  } else {
    watcher_.ClientSize(width, height);
  }
}

void ReplayInput::GetCursorPos(int* x, int* y) const {
  if (const ReplayQuery* q = Next(ReplayQuery::CursorPos, 0)) {
    *x = q->a;
    *y = q->b;
  } else {
    watcher_.GetCursorPos(x, y);
  }
}

float ReplayInput::PadSteer() const {
  const ReplayQuery* q = Next(ReplayQuery::PadSteer, 0);
  return q ? std::bit_cast<float>(q->a) : 0.0f;
}

}  // namespace trevox
