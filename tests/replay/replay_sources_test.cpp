// The recording and replaying input sources and clocks: answers noted in order and given back, a question
// out of place caught, the real clock read once a frame.
#include <gtest/gtest.h>

#include "platform/recording/scripted_input.h"
#include "replay/replay_clock.h"
#include "replay/replay_input.h"

namespace trevox {
namespace {

// A tap that was over before the frame asked still reaches the game when it is watched, and the frame loop's
// forgetting reaches the live source through the recorder.
TEST(ReplaySourcesTest, ATapBetweenFramesIsRecordedAndGivenBack) {
  ScriptedInput live;
  live.SetKey(0x20, true);
  live.SetKey(0x20, false);
  RecordingInput recording(live);
  ReplayFrame noted;
  recording.SetSink(&noted);
  EXPECT_FALSE(recording.KeyHeld(0x20));
  EXPECT_TRUE(recording.KeyPressed(0x20));
  recording.ForgetPresses();
  EXPECT_FALSE(live.KeyPressed(0x20)) << "forgotten beneath the recorder too";
  EXPECT_FALSE(recording.KeyPressed(0x20));
  ASSERT_EQ(noted.queries.size(), 3u);

  ScriptedInput watcher;
  ReplayInput replay(watcher);
  replay.SetFrame(&noted);
  EXPECT_FALSE(replay.KeyHeld(0x20));
  EXPECT_TRUE(replay.KeyPressed(0x20));
  EXPECT_FALSE(replay.KeyPressed(0x20));
  EXPECT_FALSE(replay.Diverged());
}

TEST(ReplaySourcesTest, AnswersRecordedAreGivenBackInOrder) {
  ScriptedInput live;
  live.SetKey(0x25, true);
  live.SetCursorPos(40, 50);
  live.SetClientSize(800, 600);
  RecordingInput recording(live);
  ReplayFrame noted;
  recording.SetSink(&noted);
  EXPECT_TRUE(recording.KeyHeld(0x25));
  EXPECT_FALSE(recording.KeyHeld(0x27));
  recording.SetCursorPos(400, 300);  // a command: what it did shows in the next answer
  int x = 0, y = 0;
  recording.GetCursorPos(&x, &y);
  uint32_t w = 0, h = 0;
  recording.ClientSize(&w, &h);
  recording.SetSink(nullptr);
  recording.KeyHeld(0x25);  // not recording: not noted
  ASSERT_EQ(noted.queries.size(), 3u);
  EXPECT_EQ(noted.width, 800u);

  // The watcher holds other keys and has another window: the replay answers as the player's game was answered.
  ScriptedInput watcher;
  watcher.SetKey(0x27, true);
  watcher.SetClientSize(1920, 1080);
  ReplayInput replay(watcher);
  replay.SetFrame(&noted);
  EXPECT_TRUE(replay.KeyHeld(0x25));
  EXPECT_FALSE(replay.KeyHeld(0x27));
  replay.SetCursorPos(1, 1);
  replay.GetCursorPos(&x, &y);
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 300);
  replay.ClientSize(&w, &h);
  EXPECT_EQ(w, 800u);
  EXPECT_EQ(h, 600u);
  EXPECT_FALSE(replay.Diverged());
  watcher.GetCursorPos(&x, &y);
  EXPECT_EQ(x, 0) << "the watcher's cursor is left alone";
}

TEST(ReplaySourcesTest, AQuestionOutOfPlaceIsCaught) {
  ReplayFrame noted;
  noted.queries = {{ReplayQuery::KeyHeld, 0x25, 1, 0}};
  ScriptedInput watcher;
  struct Case {
    const char* what;
    std::function<void(ReplayInput&)> ask;
  };
  for (const Case& c : {Case{"another key", [](ReplayInput& r) { r.KeyHeld(0x26); }},
                        Case{"another kind", [](ReplayInput& r) { r.KeyToggled(0x25); }},
                        Case{"one more than recorded", [](ReplayInput& r) { r.KeyHeld(0x25), r.KeyHeld(0x25); }}}) {
    ReplayInput replay(watcher);
    replay.SetFrame(&noted);
    c.ask(replay);
    EXPECT_TRUE(replay.Diverged()) << c.what;
  }
  // The replay's banner asks the watcher's own input and is not matched; the window's size, asked for every
  // sprite drawn, is the recorded one and is no question in the order.
  watcher.SetClientSize(640, 480);
  noted.width = 1024;
  noted.height = 768;
  ReplayInput replay(watcher);
  replay.SetFrame(&noted);
  replay.SetPassThrough(true);
  uint32_t w = 0, h = 0;
  replay.ClientSize(&w, &h);
  EXPECT_EQ(w, 640u);
  replay.KeyHeld(0x26);
  replay.SetPassThrough(false);
  for (int i = 0; i < 3; ++i) replay.ClientSize(&w, &h);
  EXPECT_EQ(w, 1024u);
  EXPECT_TRUE(replay.KeyHeld(0x25));
  EXPECT_FALSE(replay.Diverged());
  ReplayFrame next;  // a frame that did not ask keeps the size
  replay.SetFrame(&next);
  replay.ClientSize(&w, &h);
  EXPECT_EQ(h, 768u);
}

// A real clock that moves on by itself between readings.
class RunningClock final : public Clock {
 public:
  uint64_t CounterFrequency() const override { return 1000000000; }
  uint64_t Counter() const override { return now += 1234; }
  uint32_t Milliseconds() const override { return static_cast<uint32_t>(now / 1000000); }
  mutable uint64_t now = 5000000000000000000ull;  // a machine up for a long time: no overflow in the reading
};

TEST(ReplaySourcesTest, TheRealClockIsReadOnceAFrameInMicroseconds) {
  RunningClock real;
  RecordingClock clock(real, true);
  int starts = 0;
  clock.SetFrameStarting([&] { ++starts; });
  clock.BeginFrame();
  uint64_t first = clock.Counter();
  EXPECT_EQ(clock.Counter(), first) << "the same reading all frame long";
  EXPECT_EQ(clock.CounterFrequency(), 1000000u);
  EXPECT_EQ(first, real.now / 1000) << "read at the frame start, not since";
  real.now += 16666666;
  clock.BeginFrame();
  EXPECT_NEAR(static_cast<double>(clock.Counter() - first), 16667.0, 1.0);
  EXPECT_EQ(starts, 2);

  FixedStepClock fixed(0.02);
  RecordingClock passed(fixed, false);
  passed.BeginFrame();
  EXPECT_EQ(passed.Counter(), fixed.Counter());
  EXPECT_EQ(passed.CounterFrequency(), fixed.CounterFrequency());
}

}  // namespace
}  // namespace trevox
