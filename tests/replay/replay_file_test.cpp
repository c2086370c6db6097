// The replay file: what is written reads back the same, and a cut, changed or foreign file is refused.
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace trevox {
namespace {

// The result depends on nothing but the frame count, so two calls with the same count give equal
// replays. The refusal test relies on this to build a second replay that differs in its version
// alone.
Replay Sample(size_t frames) {
  Replay r;
  r.gameVersion = std::string(ReplayGameVersion());
  r.summary = {7, 2, "Ann", 12345, frames, 3.5, true};
  r.start.randomState = 0xDEADBEEF;
  r.start.timer = {true, true, 1e6, 1.25, 0, 30.5};
  r.start.counterFrequency = 1000000;
  // 30500000 ticks at 1000000 a second are 30.5 s, which agrees with the timer's last elapsed time
  // above.
  r.start.counter = 30500000;
  r.start.difficulty = 2;
  r.start.mission = 1;
  r.start.stage = 2;
  r.start.level = 12;
  r.start.playerName = "Ann";
  r.start.mouseSensitivity = 0.25f;
  r.start.params.BulletSpeed = 0.3f;
  r.start.bindings[0] = 0x25;
  r.start.bindings[3] = 0x28;
  uint64_t counter = r.start.counter;
  for (size_t i = 0; i < frames; ++i) {
    ReplayFrame f;
    counter += 16000 + (i * 37) % 900;  // a jittery 60 Hz
    f.counter = counter;
    // The position is packed into one number, x in the low 16 bits and 300 above them. Frame 5
    // gives 300 * 65536 + 5 = 19660805, and x stays below 800, so it never spills into the upper
    // half.
    if (i % 5 == 0) f.messages.push_back({0x0200, 0, static_cast<int64_t>((i % 800) | (300 << 16))});
    if (i % 50 == 0) f.messages.push_back({0x0100, 0x1B, 1});
    f.queries.push_back({ReplayQuery::KeyHeld, 0x25, i % 40 < 20, 0});
    f.queries.push_back({ReplayQuery::KeyHeld, 0x27, 0, 0});
    f.queries.push_back({ReplayQuery::KeyPressed, 0x20, i % 97 == 3, 0});  // a tap between frames
    f.width = i < 100 ? 1152 : 1600;  // the window resized once
    f.height = i < 100 ? 864 : 1200;
    f.queries.push_back({ReplayQuery::CursorPos, 0, static_cast<int32_t>(i % 700), -3});
    // The top bit is set, so this is negative as an int32_t: the encoding has to keep the sign and
    // all 32 bits.
    f.queries.push_back({ReplayQuery::PadSteer, 0, static_cast<int32_t>(0xBF000000u), 0});
    if (i % 3 == 0) f.queries.push_back({ReplayQuery::KeyToggled, 0x14, 1, 0});
    r.frames.push_back(f);
  }
  return r;
}

TEST(ReplayFileTest, ReadsBackWhatWasWritten) {
  // No frames and one frame are the edge cases; 500 runs past the resize at frame 100.
  for (size_t frames : {size_t{0}, size_t{1}, size_t{500}}) {
    Replay written = Sample(frames);
    std::string bytes = EncodeReplay(written);
    Replay read;
    std::string error;
    ASSERT_TRUE(DecodeReplay(bytes, &read, &error)) << frames << ": " << error;
    EXPECT_EQ(read.frames, written.frames);
    EXPECT_EQ(read.summary.playerName, "Ann");
    EXPECT_EQ(read.summary.score, 12345);
    EXPECT_EQ(read.summary.frames, frames);
    EXPECT_EQ(read.start.randomState, 0xDEADBEEFu);
    EXPECT_EQ(read.start.timer.lastElapsedTime, 30.5);
    EXPECT_EQ(read.start.level, 12);
    EXPECT_EQ(read.start.params.BulletSpeed, 0.3f);
    EXPECT_EQ(read.start.bindings[3], 0x28);
    EXPECT_EQ(read.start.mouseSensitivity, 0.25f);
    ReplaySummary summary;
    // The summary must also be readable by itself from the same complete bytes.
    ASSERT_TRUE(DecodeReplaySummary(bytes, &summary, &error));
    EXPECT_EQ(summary.sequence, 7u);
  }
}

TEST(ReplayFileTest, ReplaysCarryTheVersionTheProgramSays) {
  // A new version must refuse the old one's replays: the two numbers move together.
  EXPECT_EQ(std::string(ReplayGameVersion()) + "\n", VersionText());
}

TEST(ReplayFileTest, AnHourOfPlayStaysWellUnderAMegabyte) {
  // 60 frames a second for an hour, the mouse moving all the time.
  std::string bytes = EncodeReplay(Sample(60 * 60 * 60));
  // That is 216000 frames, so the limit leaves about 4.6 bytes for each, though each carries at
  // least five queries.
  EXPECT_LT(bytes.size(), 1000000u);
}

TEST(ReplayFileTest, RefusesCutChangedAndForeignFiles) {
  const std::string good = EncodeReplay(Sample(200));
  Replay other = Sample(200);
  // Encoded anew with only the version changed, the file is otherwise whole, so the version alone
  // must cause the refusal.
  other.gameVersion = "trevox 0.0.9";
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  std::vector<Case> cases = {
      {"empty", "", "not a replay"},
      {"another file", "[SCORES]\nData=1\n", "not a replay"},
      {"cut in the header", good.substr(0, 5), "cut short"},
      {"cut in the body", good.substr(0, good.size() / 2), "cut short"},
      {"last byte missing", good.substr(0, good.size() - 1), "cut short"},
      {"another version", EncodeReplay(other), "another version"},
      {"longer", good + "x", "damaged"},
  };
  // The flipped bytes lie near the start, in the middle and at the very end, so a change must be
  // noticed wherever it falls.
  for (size_t at : {size_t{9}, size_t{20}, good.size() / 2, good.size() - 1}) {
    std::string changed = good;
    // XOR with a nonzero mask always alters the byte, here by exactly one bit.
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    // An empty text is found in every string, so any message will do here; the one-line rule below
    // still holds.
    cases.push_back({"one byte changed", changed, ""});
  }
  for (const Case& c : cases) {
    Replay read;
    // A marker set beforehand shows that a refused decode leaves the caller's replay as it was.
    read.summary.playerName = "untouched";
    std::string error;
    EXPECT_FALSE(DecodeReplay(c.bytes, &read, &error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(read.summary.playerName, "untouched") << c.what;
  }
}

}  // namespace
}  // namespace trevox
