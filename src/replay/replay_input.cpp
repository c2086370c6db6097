// Noting and giving back the answers of the input source.
#include "replay/replay_input.h"

#include <bit>

namespace trevox {

void RecordingInput::Note(uint8_t kind, int32_t arg, int32_t a, int32_t b) const {
  if (sink_) sink_->push_back(ReplayQuery{kind, arg, a, b});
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

void RecordingInput::ClientSize(uint32_t* width, uint32_t* height) const {
  inner_.ClientSize(width, height);
  Note(ReplayQuery::ClientSize, 0, static_cast<int32_t>(*width), static_cast<int32_t>(*height));
}

void RecordingInput::GetCursorPos(int* x, int* y) const {
  inner_.GetCursorPos(x, y);
  Note(ReplayQuery::CursorPos, 0, *x, *y);
}

float RecordingInput::PadSteer() const {
  float steer = inner_.PadSteer();
  Note(ReplayQuery::PadSteer, 0, std::bit_cast<int32_t>(steer));
  return steer;
}

void ReplayInput::SetFrame(const std::vector<ReplayQuery>* answers) {
  answers_ = answers;
  next_ = 0;
}

const ReplayQuery* ReplayInput::Next(uint8_t kind, int32_t arg) const {
  if (passThrough_) return nullptr;
  if (answers_ && next_ < answers_->size()) {
    const ReplayQuery& q = (*answers_)[next_];
    if (q.kind == kind && q.arg == arg) {
      ++next_;
      return &q;
    }
  }
  diverged_ = true;
  return nullptr;
}

bool ReplayInput::KeyHeld(int virtualKey) const {
  const ReplayQuery* q = Next(ReplayQuery::KeyHeld, virtualKey);
  return q ? q->a != 0 : passThrough_ && watcher_.KeyHeld(virtualKey);
}

bool ReplayInput::KeyToggled(int virtualKey) const {
  const ReplayQuery* q = Next(ReplayQuery::KeyToggled, virtualKey);
  return q ? q->a != 0 : passThrough_ && watcher_.KeyToggled(virtualKey);
}

void ReplayInput::ClientSize(uint32_t* width, uint32_t* height) const {
  if (const ReplayQuery* q = Next(ReplayQuery::ClientSize, 0)) {
    *width = static_cast<uint32_t>(q->a);
    *height = static_cast<uint32_t>(q->b);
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
