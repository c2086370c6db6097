// Lower-casing, number text and the letter case chosen by Shift and Caps Lock.
#include "core/text_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/input.h"

namespace trevox {
namespace {

// These tests cover the small text helpers: lower-casing, numbers as text, the letter a key press
// types, and UTF-8 in both directions. Most are tables of inputs and expected results. The typed
// letter is tested twice, first with Shift and Caps Lock passed in, then with both polled from a
// scripted input source that is bound for the length of the test.
TEST(LowerCaseTest, OnlyAsciiCapitalsChange) {
  // The characters @ and [ stand right before A and right after Z in ASCII, so a range that is off
  // by one would change them. The bytes from 0x80 up must stay as they are.
  char text[] = "Mission1\\BRICK_A.X \xC4\x80[]@Z";
  // The char* form works in place and returns the pointer it was given; this compares addresses,
  // and the next line the text.
  EXPECT_EQ(LowerCase(text), text);
  EXPECT_STREQ(text, "mission1\\brick_a.x \xC4\x80[]@z");
  EXPECT_EQ(LowerCase(std::string("AbC-09")), "abc-09");
  EXPECT_EQ(LowerCase(static_cast<char*>(nullptr)), nullptr);
}

TEST(IntToTextTest, Decimal) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-42), "-42");
  // The smallest int has no positive counterpart, so negating it first would overflow.
  EXPECT_EQ(IntToText(INT_MIN), "-2147483648");
}

struct LetterCase {
  bool shift, caps;
  int expected;
};

TEST(TypedLetterTest, ExactlyOneOfShiftAndCapsGivesCapitals) {
  const LetterCase cases[] = {{false, false, 'q'}, {true, false, 'Q'}, {false, true, 'Q'}, {true, true, 'q'}};
  for (const LetterCase& c : cases) EXPECT_EQ(TypedLetter('Q', c.shift, c.caps), c.expected) << c.shift << c.caps;
  EXPECT_EQ(TypedLetter('A', false, false), 'a');
  EXPECT_EQ(TypedLetter('Z', true, false), 'Z');
}

// An input source whose keys are whatever the test puts into its two sets; the rest of the
// interface gets the least it needs.
class ScriptedKeys final : public InputSource {
 public:
  std::set<int> held, toggled;
  bool KeyHeld(int key) const override { return held.count(key) > 0; }
  bool KeyToggled(int key) const override { return toggled.count(key) > 0; }
  void ClientSize(uint32_t* width, uint32_t* height) const override { *width = *height = 1; }
  void GetCursorPos(int* x, int* y) const override { *x = *y = 0; }
  void SetCursorPos(int, int) override {}
  void ShowCursor(bool) override {}
};

struct PolledCase {
  const char* label;
  std::set<int> held, toggled;
  int expected;
};

// Caps Lock counts when it is switched on or held down, whereas Shift counts only while held: a
// toggled Shift still gives a small letter.
TEST(TypedLetterTest, PollsShiftAndCapsLock) {
  const PolledCase cases[] = {
      {"nothing", {}, {}, 'm'},
      {"shift", {vk::kShift}, {}, 'M'},
      {"caps on", {}, {vk::kCapital}, 'M'},
      {"caps held", {vk::kCapital}, {}, 'M'},
      {"shift and caps on", {vk::kShift}, {vk::kCapital}, 'm'},
      {"shift and caps held", {vk::kShift, vk::kCapital}, {}, 'm'},
      {"other key toggled", {}, {vk::kShift}, 'm'},
  };
  ScriptedKeys keys;
  BindInput(&keys);
  for (const PolledCase& c : cases) {
    keys.held = c.held;
    keys.toggled = c.toggled;
    EXPECT_EQ(TypedLetter('M'), c.expected) << c.label;
  }
  // The source is a local object, so it is unbound before it goes out of scope. With no source
  // bound, the letter comes out small.
  BindInput(nullptr);
  EXPECT_EQ(TypedLetter('M'), 'm');
}

TEST(Utf8Test, DecodesWellFormedTextAndRefusesTheRestWhole) {
  struct Case {
    const char* bytes;
    bool ok;
    std::u32string codePoints;
  };
  const Case cases[] = {
      {"", true, U""},
      {"Az09 ~", true, U"Az09 ~"},
      {"J\xC3\xB6rg", true, U"J\u00F6rg"},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", true, U"\u20AC\U0001F600"},
      {"a\xF6", false, U""},              // ISO-8859-1, not UTF-8
      {"\xC3", false, U""},               // cut off
      {"\xE2\x82", false, U""},          // cut off
      {"\x80", false, U""},               // a stray continuation byte
      {"\xC0\xAF", false, U""},          // overlong "/"
      {"\xED\xA0\x80", false, U""},      // a surrogate
      {"\xF4\x90\x80\x80", false, U""},  // beyond U+10FFFF
      {"\xFF", false, U""},
  };
  for (const Case& c : cases) {
    // Starting with one character shows both rules at once: good text is added behind it, and
    // refused text leaves it alone, even where a valid start such as the a before 0xF6 was already
    // decoded.
    std::u32string out = U"x";
    EXPECT_EQ(DecodeUtf8(c.bytes, &out), c.ok) << c.bytes;
    EXPECT_EQ(out, U"x" + c.codePoints) << c.bytes << ": appended when whole, untouched otherwise";
  }
}

TEST(Utf8Test, EncodesEveryCodePointBackAndLatin1TextAsUtf8) {
  for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::u32string back;
    ASSERT_TRUE(DecodeUtf8(EncodeUtf8(c), &back));
    EXPECT_EQ(back, std::u32string(1, c));
  }
  // A surrogate is not a character of its own, so it is encoded as the replacement character
  // U+FFFD.
  EXPECT_EQ(EncodeUtf8(0xD800), "\xEF\xBF\xBD");
  // 0xF6 splits into the bits 00011 and 110110, which gives the two bytes 0xC3 0xB6.
  EXPECT_EQ(Latin1ToUtf8("J\xF6rg"), "J\xC3\xB6rg");
}

}  // namespace
}  // namespace trevox
