// A recorded game as it is kept in replays/: where it started, every frame's time and input, and its outcome.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame_timer.h"
#include "world/gameplay_params.h"

namespace trevox {

// One answer the game got from its input source. Commands (cursor moves, showing the cursor) are not kept:
// what they changed shows in the answers after them. The window's size is kept once a frame, not as a question:
// drawing asks it for every sprite, and what is drawn depends on more than the game (the font chosen last).
struct ReplayQuery {
  enum Kind : uint8_t { KeyHeld = 1, KeyToggled = 2, KeyPressed = 3, CursorPos = 4, PadSteer = 5, kLastKind = 5 };
  uint8_t kind = KeyHeld;
  int32_t arg = 0;     // the virtual key asked about
  int32_t a = 0, b = 0;  // the answer: held/on, x and y, the pad's steer as float bits
  bool operator==(const ReplayQuery&) const = default;
};

// A key, mouse or focus message the game handled.
struct ReplayMessage {
  uint32_t message = 0;
  uint64_t wParam = 0;
  int64_t lParam = 0;
  bool operator==(const ReplayMessage&) const = default;
};

struct ReplayFrame {
  uint64_t counter = 0;  // the clock's counter the frame ran at
  std::vector<ReplayMessage> messages;
  std::vector<ReplayQuery> queries;  // in the order the game asked
  uint32_t width = 0, height = 0;    // the window's client size as the frame saw it; 0 when not asked
  bool operator==(const ReplayFrame&) const = default;
};

// What the game stood on when it started.
struct ReplayStart {
  uint32_t randomState = 0;
  FrameTimerState timer;
  uint64_t counterFrequency = 0;
  uint64_t counter = 0;  // the clock's counter as the game started
  int32_t difficulty = 1, mission = 1, stage = 1, level = 1;
  std::string playerName;
  float mouseSensitivity = 0.5f;
  GameplayParams params;
  int32_t bindings[4] = {0, 0, 0, 0};
};

// How the game ended, kept outside the compressed part so listings read it cheaply.
struct ReplaySummary {
  uint64_t sequence = 0;  // counts the machine's recorded games: newest is highest
  int32_t difficulty = 1;
  std::string playerName;
  int32_t score = 0;
  uint64_t frames = 0;
  double seconds = 0;
  bool finished = false;  // the game reached its end (else the program was closed during it)
};

struct Replay {
  std::string gameVersion;
  ReplaySummary summary;
  ReplayStart start;
  std::vector<ReplayFrame> frames;
};

// The version a replay must have been made by to be played here.
std::string_view ReplayGameVersion();

// Encodes frame by frame as a game goes, so a long game is held delta-coded, not as frames.
class ReplayWriter {
 public:
  explicit ReplayWriter(const ReplayStart& start);
  ~ReplayWriter();
  void AddFrame(const ReplayFrame& frame);
  uint64_t Frames() const { return frames_; }
  // The whole file; the summary's frame count is filled in.
  std::string Finish(const std::string& gameVersion, ReplaySummary& summary);

 private:
  struct Body;
  std::unique_ptr<Body> body_;
  uint64_t counter_;
  int64_t step_ = 0;
  uint64_t frames_ = 0;
  uint32_t width_ = 0, height_ = 0;
  std::vector<ReplayQuery> previous_;
};

std::string EncodeReplay(const Replay& replay);
// The file around an encoded body (the start and the frames): header, deflated body, checksum.
std::string PackReplay(std::string_view body, const std::string& gameVersion, const ReplaySummary& summary);
// False with one line of why for a file that is not a replay, is cut short, damaged (its checksum does not
// match) or was made by another version of the game. Nothing is half-read: `out` is complete or untouched.
bool DecodeReplay(std::string_view bytes, Replay* out, std::string* error);
// The header alone (checked like DecodeReplay, the body left compressed).
bool DecodeReplaySummary(std::string_view bytes, ReplaySummary* out, std::string* error);

}  // namespace trevox
