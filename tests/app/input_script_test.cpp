// Input scripts: every event form, comments and blanks, and bad lines reported with their number.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "platform/pad_keys.h"

namespace trevox {
namespace {

using Kind = ScriptEvent::Kind;

// Checks ParseInputScript by feeding it script text and comparing the events or the error that
// come back. One-line scripts sit in two tables, each driving a parameterised test: good lines
// must give exactly one event with the listed fields, bad ones must fail with the right line
// number. Plain tests after them cover the order of events in a longer script, pad lines and text
// lines. Each case starts with an empty event list and error string, so nothing carries over from
// one to the next.
struct GoodLine {
  const char* line;
  uint64_t frame;
  Kind kind;
  // The virtual-key code, such as 0x25 for VK_LEFT; rows that are not key events expect 0 here,
  // just as the other fields a kind does not use are expected at zero, false or empty.
  int key;
  float x, y;
  bool right;
  const char* file;
};

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodLineTest, ParsesToOneEvent) {
  const GoodLine& c = GetParam();
  std::vector<ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(ParseInputScript(c.line, &events, &error)) << error;
  // Fatal, because the checks below index events[0] and must not run on an empty list.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].frame, c.frame);
  EXPECT_EQ(events[0].kind, c.kind);
  EXPECT_EQ(events[0].key, c.key);
  EXPECT_FLOAT_EQ(events[0].x, c.x);
  EXPECT_FLOAT_EQ(events[0].y, c.y);
  EXPECT_EQ(events[0].right, c.right);
  EXPECT_EQ(events[0].file, c.file);
}

// Limits are covered as well as plain forms: VK_F1 is 0x70 and VK_F12 0x70 + 11 = 0x7B, mouse
// positions 0 and 1 are both still in range, and the last frame number is 2^64 - 1, the largest a
// uint64_t holds. Letters and digits stand for their own ASCII codes. The row with leading blanks,
// a tab and a trailing comment shows that none of these reach the parsed values.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    ::testing::Values(GoodLine{"0 key down VK_LEFT", 0, Kind::KeyDown, 0x25, 0, 0, false, ""},
                      GoodLine{"12 key up VK_RETURN", 12, Kind::KeyUp, 0x0D, 0, 0, false, ""},
                      GoodLine{"3 key down VK_ESCAPE", 3, Kind::KeyDown, 0x1B, 0, 0, false, ""},
                      GoodLine{"3 key down VK_SPACE", 3, Kind::KeyDown, 0x20, 0, 0, false, ""},
                      GoodLine{"3 key down VK_TAB", 3, Kind::KeyDown, 0x09, 0, 0, false, ""},
                      GoodLine{"3 key down VK_BACK", 3, Kind::KeyDown, 0x08, 0, 0, false, ""},
                      GoodLine{"3 key down VK_F1", 3, Kind::KeyDown, 0x70, 0, 0, false, ""},
                      GoodLine{"3 key down VK_F12", 3, Kind::KeyDown, 0x7B, 0, 0, false, ""},
                      GoodLine{"3 key down A", 3, Kind::KeyDown, 'A', 0, 0, false, ""},
                      GoodLine{"3 key down Z", 3, Kind::KeyDown, 'Z', 0, 0, false, ""},
                      GoodLine{"3 key down 7", 3, Kind::KeyDown, '7', 0, 0, false, ""},
                      GoodLine{"  9\tmouse move 0.5 0.25  # centre top", 9, Kind::MouseMove, 0, 0.5f, 0.25f, false, ""},
                      GoodLine{"9 mouse move 0 1", 9, Kind::MouseMove, 0, 0, 1, false, ""},
                      GoodLine{"4 mouse down left", 4, Kind::MouseDown, 0, 0, 0, false, ""},
                      GoodLine{"4 mouse up right", 4, Kind::MouseUp, 0, 0, 0, true, ""},
                      GoodLine{"100 screenshot out/menu.png", 100, Kind::Screenshot, 0, 0, 0, false, "out/menu.png"},
                      GoodLine{"18446744073709551615 quit", 18446744073709551615ull, Kind::Quit, 0, 0, 0, false,
                               ""}));

struct BadLine {
  const char* script;
  // Counted from 1, with comment lines and blank lines included in the count.
  int line;
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, ReportsTheLineNumber) {
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_FALSE(ParseInputScript(GetParam().script, &events, &error));
  EXPECT_EQ(error.rfind("line " + std::to_string(GetParam().line) + ": ", 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadLineTest,
    ::testing::Values(BadLine{"key down VK_LEFT", 1}, BadLine{"-1 quit", 1}, BadLine{"1.5 quit", 1},
                      BadLine{"5", 1}, BadLine{"5 jump", 1}, BadLine{"5 key VK_LEFT", 1},
                      BadLine{"5 key press VK_LEFT", 1}, BadLine{"5 key down VK_NOPE", 1},
                      BadLine{"5 key down a", 1}, BadLine{"5 key down VK_F0", 1}, BadLine{"5 key down VK_F25", 1},
                      BadLine{"5 key down VK_LEFT extra", 1}, BadLine{"5 mouse move 0.5", 1},
                      BadLine{"5 mouse move 1.5 0.5", 1}, BadLine{"5 mouse move -0.1 0.5", 1},
                      BadLine{"5 mouse move nan 0.5", 1}, BadLine{"5 mouse down middle", 1},
                      BadLine{"5 screenshot", 1}, BadLine{"5 screenshot a.png b.png", 1}, BadLine{"5 quit now", 1},
                      BadLine{"99999999999999999999999 quit", 1}, BadLine{"5 pad button press A", 1},
                      BadLine{"5 pad button down Z", 1}, BadLine{"5 pad button down", 1},
                      BadLine{"5 pad axis leftx", 1}, BadLine{"5 pad axis leftx 1.5", 1},
                      BadLine{"5 pad axis leftx -1.01", 1}, BadLine{"5 pad axis leftx nan", 1},
                      BadLine{"5 pad axis leftz 0.5", 1}, BadLine{"5 pad axis leftx 0.5x", 1},
                      BadLine{"5 pad stick leftx 0.5", 1}, BadLine{"5 text", 1}, BadLine{"5 text   ", 1},
                      BadLine{"5 text J\xF6rg", 1}, BadLine{"5 text \xC3", 1}, BadLine{"5 text a\x01b", 1},
                      BadLine{"5 text \xED\xA0\x80", 1}, BadLine{"5 text \xC0\xAF", 1},
                      BadLine{"# header\n\n1 quit\n2 key down VK_UP\n3 kez down VK_UP\n", 5}));

TEST(InputScriptTest, KeepsFileOrderAndSkipsCommentsAndBlanks) {
  std::vector<ScriptEvent> events;
  std::string error;
  // Frame 5 stands before frame 2 and must stay there: the parser does not sort by frame. The
  // "\r\n" ending checks that the carriage return does not become part of the word "quit".
  ASSERT_TRUE(ParseInputScript("# a script\n\n5 key down VK_UP\n   \n2 quit\r\n", &events, &error)) << error;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].frame, 5u);
  EXPECT_EQ(events[1].kind, Kind::Quit);
}

}  // namespace
}  // namespace trevox

namespace trevox {
namespace {

TEST(InputScriptTest, PadLinesNameTheButtonOrAxisAndItsState) {
  struct Case {
    const char* line;
    Kind kind;
    // Holds a PadButton or a PadAxis as a number, so it means something only together with kind.
    int control;
    bool down;
    float value;
  };
  // Button names appear in upper and lower case and both are accepted. Axis values run from -1 to
  // 1 with both ends allowed; the bad lines above refuse 1.5 and -1.01.
  const Case cases[] = {
      {"3 pad button down A", Kind::PadButton, static_cast<int>(PadButton::A), true, 0},
      {"3 pad button up start", Kind::PadButton, static_cast<int>(PadButton::Start), false, 0},
      {"3 pad button down DPLEFT", Kind::PadButton, static_cast<int>(PadButton::DpadLeft), true, 0},
      {"3 pad axis leftx 0.5", Kind::PadAxis, static_cast<int>(PadAxis::LeftX), false, 0.5f},
      {"3 pad axis lefty -1", Kind::PadAxis, static_cast<int>(PadAxis::LeftY), false, -1.0f},
      {"3 pad axis righttrigger 1", Kind::PadAxis, static_cast<int>(PadAxis::RightTrigger), false, 1.0f},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(c.line, &events, &error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind) << c.line;
    EXPECT_EQ(events[0].padControl, c.control) << c.line;
    EXPECT_EQ(events[0].down, c.down) << c.line;
    // An axis value travels in x, the field that mouse moves use for their position; button rows
    // expect 0 there.
    EXPECT_FLOAT_EQ(events[0].x, c.value) << c.line;
  }
}

// "FRAME text STRING": the rest of the line after one blank, UTF-8, blanks inside kept, a comment cut off.
TEST(InputScriptTest, TextLinesKeepTheirTextAsWritten) {
  struct Case {
    const char* line;
    const char* text;
  };
  // Only the first blank after "text" is a separator, so of two blanks the second stays in front
  // of "two". Blanks at the end go, including the one before a comment. The last row has
  // characters of three and four bytes.
  const Case cases[] = {
      {"7 text J\xC3\xB6rg", "J\xC3\xB6rg"},
      {"7 text  two  words  ", " two  words"},
      {"7\ttext Z\xC3\xBC-r.1 # a comment", "Z\xC3\xBC-r.1"},
      {"7 text \xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript(c.line, &events, &error)) << c.line << ": " << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Text);
    EXPECT_EQ(events[0].frame, 7u);
    EXPECT_EQ(events[0].text, c.text) << c.line;
  }
}

}  // namespace
}  // namespace trevox
