// The command line: "/setup" exactly, the harness options, and clear failures for bad values.
#include "app/command_line.h"
#include "app/option_values.h"

#include <gtest/gtest.h>

namespace trevox {
namespace {

// Feeds word lists to ParseCommandLine and checks either the filled CommandLine or the error text,
// then calls the readers of single option values directly. The accepted and refused command lines
// are tables of parameters, so a new case is a new row and the two TEST_P bodies stay as they are.
// The later tests loop over their own tables: one puts the same malformed shapes into several
// options, another tries the decimal and count readers at the edges of their ranges. Each test
// builds its own CommandLine and error string, so no test depends on another having run.
struct GoodCase {
  const char* name;
  std::vector<std::string> args;
  void (*check)(const CommandLine&);
};

class GoodCommandLineTest : public ::testing::TestWithParam<GoodCase> {};

// The assertion stops the test when parsing fails, so a row's check never looks at a half-filled
// result, and the parser's own message is printed as the reason.
TEST_P(GoodCommandLineTest, Parses) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(GetParam().args, &cl, &error)) << error;
  GetParam().check(cl);
}

// The last argument names each test after its row. GoogleTest wants these names unique and made of
// letters, digits and underscores only, so a new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodCommandLineTest,
    ::testing::Values(
        GoodCase{"setupExactly", {"/setup"}, [](const CommandLine& c) { EXPECT_TRUE(c.setup); }},
        GoodCase{"nothing", {}, [](const CommandLine& c) {
                   EXPECT_FALSE(c.setup);
                   EXPECT_FALSE(c.headless);
                   // Frames, step and seed are tested for being present at all: an option left out
                   // must differ from one given as zero, which the inlineValues row covers.
                   EXPECT_FALSE(c.frames);
                   EXPECT_FALSE(c.fixedStep);
                   EXPECT_FALSE(c.seed);
                 }},
        GoodCase{"harness",
                 {"--headless", "--data", "/tmp/g", "--fixed-step", "0.01", "--frames", "100", "--seed", "42",
                  "--script", "s.txt", "--audio-out", "o.wav"},
                 [](const CommandLine& c) {
                   EXPECT_TRUE(c.headless);
                   EXPECT_EQ(c.dataDir, "/tmp/g");
                   EXPECT_DOUBLE_EQ(*c.fixedStep, 0.01);
                   EXPECT_EQ(*c.frames, 100u);
                   EXPECT_EQ(*c.seed, 42u);
                   EXPECT_EQ(c.script, "s.txt");
                   EXPECT_EQ(c.audioOut, "o.wav");
                 }},
        GoodCase{"smallestStep", {"--fixed-step", "0.000001"},
                 [](const CommandLine& c) { EXPECT_DOUBLE_EQ(*c.fixedStep, 1e-6); }},
        GoodCase{"inlineValues", {"--frames=0", "--seed=4294967295"},
                 [](const CommandLine& c) {
                   // Dereferenced, because the zero was given: the value is present and equals 0,
                   // unlike the empty one in the "nothing" row.
                   EXPECT_EQ(*c.frames, 0u);
                   // 4294967295 is 2^32 - 1, the largest seed taken; the refused rows try
                   // 4294967296, one more.
                   EXPECT_EQ(*c.seed, 4294967295u);
                 }},
        GoodCase{"videoForOneRun", {"--windowed", "--window-size", "1920x1080"},
                 [](const CommandLine& c) {
                   // Compared with an optional holding false, since a plain EXPECT_FALSE would
                   // also pass if the option had left the choice unset.
                   EXPECT_EQ(c.fullscreen, std::optional<bool>(false));
                   EXPECT_EQ(c.windowWidth, 1920u);
                   EXPECT_EQ(c.windowHeight, 1080u);
                 }},
        GoodCase{"fullscreenLastWins", {"--windowed", "--fullscreen"},
                 [](const CommandLine& c) {
                   EXPECT_EQ(c.fullscreen, std::optional<bool>(true));
                   // Without --window-size the width stays 0, which tells "no size given" from a
                   // real one.
                   EXPECT_EQ(c.windowWidth, 0u);
                 }},
        GoodCase{"checkLevels", {"--check-levels", "m.txt"},
                 [](const CommandLine& c) { EXPECT_EQ(c.checkLevels, "m.txt"); }},
        GoodCase{"editWithoutLevel", {"--edit", "new.txt"},
                 [](const CommandLine& c) {
                   // Guards the dereferences below. It leaves only this lambda, which is enough
                   // because the test body does nothing after calling it.
                   ASSERT_TRUE(c.edit);
                   EXPECT_EQ(c.edit->file, "new.txt");
                   // With no number after the file, the level is 1.
                   EXPECT_EQ(c.edit->level, 1);
                 }},
        GoodCase{"editAtALevel", {"--edit", "new.txt", "12", "--headless"},
                 [](const CommandLine& c) {
                   ASSERT_TRUE(c.edit);
                   EXPECT_EQ(c.edit->level, 12);
                   // The word after the level is read as an option again, so --edit takes at most
                   // the file and the number here.
                   EXPECT_TRUE(c.headless);
                 }},
        GoodCase{"editTheOwnMission", {"--edit", "--headless"},
                 [](const CommandLine& c) {
                   ASSERT_TRUE(c.edit);
                   // "--headless" starts the next option and is not taken as the file name: edit
                   // is set, but its file stays empty.
                   EXPECT_EQ(c.edit->file, "");
                   EXPECT_TRUE(c.headless);
                 }},
        GoodCase{"playAMission", {"--play", "3", "30", "2"},
                 [](const CommandLine& c) {
                   ASSERT_TRUE(c.play);
                   // A first word of "3" is a mission number, so the file stays empty;
                   // "my/castle.txt" in the next row lands in file instead.
                   EXPECT_TRUE(c.play->file.empty());
                   EXPECT_EQ(c.play->mission, 3);
                   EXPECT_EQ(c.play->level, 30);
                 }},
        // A mission file's levels are whatever numbers it holds, past 30 too.
        GoodCase{"playAFile", {"--play", "my/castle.txt", "45", "0"},
                 [](const CommandLine& c) {
                   ASSERT_TRUE(c.play);
                   EXPECT_EQ(c.play->file, "my/castle.txt");
                   // Level 45 passes for a file, while the refused rows expect level 31 of a
                   // numbered mission to fail.
                   EXPECT_EQ(c.play->level, 45);
                   EXPECT_EQ(c.play->difficulty, 0);
                 }},
        GoodCase{"helpAndVersion", {"--help", "--version"},
                 [](const CommandLine& c) {
                   EXPECT_TRUE(c.help);
                   EXPECT_TRUE(c.version);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A command line that must be refused, with a piece of text its error must contain. The piece is
// matched as a substring, so the rest of the message can be reworded freely.
struct BadCase {
  std::vector<std::string> args;
  const char* mentions;  // the error names what was wrong
};

class BadCommandLineTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLineTest, FailsWithAClearMessage) {
  CommandLine cl;
  std::string error;
  EXPECT_FALSE(ParseCommandLine(GetParam().args, &cl, &error));
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// No name function is given, so GoogleTest numbers these rows from 0, and a row put in the middle
// shifts the numbers of those after it. Several rows sit just past an accepted value: step
// 0.0000009 against 0.000001, or difficulty 3 where 0 and 2 pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    ::testing::Values(BadCase{{"--frames", "-1"}, "--frames"}, BadCase{{"--frames", "12x"}, "12x"},
                      BadCase{{"--frames", ""}, "--frames"}, BadCase{{"--frames", " 5"}, "--frames"},
                      BadCase{{"--frames", "99999999999999999999999"}, "--frames"},
                      BadCase{{"--frames"}, "needs a value"}, BadCase{{"--seed", "4294967296"}, "--seed"},
                      BadCase{{"--seed", "-3"}, "--seed"}, BadCase{{"--fixed-step", "0"}, "--fixed-step"},
                      BadCase{{"--fixed-step", "-0.01"}, "--fixed-step"},
                      BadCase{{"--fixed-step", "nan"}, "--fixed-step"},
                      BadCase{{"--fixed-step", "inf"}, "--fixed-step"},
                      BadCase{{"--fixed-step", "0.01s"}, "--fixed-step"}, BadCase{{"--data", ""}, "--data"},
                      BadCase{{"--script"}, "--script"}, BadCase{{"--headless=yes"}, "takes no value"},
                      BadCase{{"--borderless"}, "unknown option --borderless"},
                      // Steps so small that frames pass no time would never reach --frames.
                      BadCase{{"--fixed-step", "1e-19"}, "--fixed-step"},
                      BadCase{{"--fixed-step", "0.0000009"}, "--fixed-step"},
                      BadCase{{"--fixed-step", "4.9e-324"}, "--fixed-step"},
                      // Words that are no option, and "/setup" with anything else.
                      BadCase{{"extra"}, "unexpected argument \"extra\""},
                      BadCase{{"--headless", "extra"}, "\"extra\""},
                      BadCase{{"--frames", "10", "20"}, "\"20\""},
                      BadCase{{"-x"}, "unknown option -x"},
                      BadCase{{"-"}, "unexpected argument \"-\""},
                      BadCase{{""}, "unexpected argument \"\""},
                      BadCase{{"/Setup"}, "\"/Setup\""},
                      BadCase{{"/setup "}, "\"/setup \""},
                      BadCase{{" /setup"}, "\" /setup\""},
                      BadCase{{"/setup", "--headless"}, "/setup takes no other arguments"},
                      BadCase{{"--headless", "/setup"}, "/setup takes no other arguments"},
                      BadCase{{"/setup", "x"}, "/setup takes no other arguments"},
                      BadCase{{"/setup", "/setup"}, "/setup takes no other arguments"},
                      // The video choices for one run.
                      BadCase{{"--fullscreen=1"}, "takes no value"},
                      BadCase{{"--window-size", "1920"}, "--window-size"},
                      BadCase{{"--window-size", "100x100"}, "--window-size"},
                      BadCase{{"--window-size", "1920x1080x2"}, "--window-size"},
                      BadCase{{"--window-size", "x1080"}, "--window-size"},
                      BadCase{{"--window-size", "99999x1080"}, "--window-size"},
                      BadCase{{"--edit", "m.txt", "31"}, "--edit"},
                      BadCase{{"--edit", "m.txt", "x"}, "--edit"}, BadCase{{"--check-levels"}, "needs a value"},
                      BadCase{{"--play", "4", "1", "1"}, "--play"}, BadCase{{"--play", "1", "31", "1"}, "--play"},
                      BadCase{{"--play", "m.txt", "-1", "1"}, "--play"},
                      BadCase{{"--play", "m.txt", "1", "3"}, "--play"}, BadCase{{"--play", "", "1", "1"}, "--play"}));

// The list is written out by hand, so an option is looked for in the help only once it is added
// here.
TEST(HelpTextTest, ListsEveryOption) {
  std::string help = HelpText();
  for (const char* option : {"/setup", "--data", "--headless", "--audio-out", "--fixed-step", "--frames", "--seed",
                             "--script", "--fullscreen", "--windowed", "--window-size", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}


// Every option takes its words the same way: a form refused for one is refused for all, in one line.
TEST(StrictValuesTest, EveryOptionRefusesTheSameMalformedWordsInOneLine) {
  // One place where a value is tried: the command line is before, then the word, then after. This
  // lets --play be tested at its first word and at its third.
  struct Option {
    std::vector<std::string> before;  // the option and the words in front of the one tried
    std::string good;                 // a word it takes
    std::vector<std::string> after;
  };
  const Option options[] = {
      {{"--frames"}, "5", {}},
      {{"--seed"}, "5", {}},
      {{"--fixed-step"}, "0.02", {}},
      {{"--play"}, "1", {"1", "1"}},
      {{"--play", "1", "1"}, "1", {}},
      {{"--dump-level", "m.txt"}, "5", {}},
      {{"--window-size"}, "800x600", {}},
  };
  // The % stands for the option's good word, so "+%" becomes "+5" for --frames and "+800x600" for
  // --window-size. Each form needs a %, as the replacement below looks for it without checking.
  const char* const forms[] = {" %", "% ", "+%", "%\n", "\n%", "%\t", "0x%", "%\n1\n1", "%\r"};
  for (const Option& o : options) {
    std::vector<std::string> args = o.before;
    args.push_back(o.good);
    args.insert(args.end(), o.after.begin(), o.after.end());
    CommandLine cl;
    std::string error;
    // The untouched word must pass first; otherwise the refusals below could come from the words
    // around it and prove nothing about the form.
    ASSERT_TRUE(ParseCommandLine(args, &cl, &error)) << error;
    for (const char* form : forms) {
      std::string word = form;
      word.replace(word.find('%'), 1, o.good);
      // Built afresh for each form, since args still holds the previous command line.
      args = o.before;
      args.push_back(word);
      args.insert(args.end(), o.after.begin(), o.after.end());
      // Adds the option and the tried word to any failure reported until the end of this pass, as
      // the checks below don't print them.
      SCOPED_TRACE(o.before[0] + " [" + word + "]");
      EXPECT_FALSE(ParseCommandLine(args, &cl, &error));
      EXPECT_NE(error.find("bad value"), std::string::npos) << error;
      // The message may quote the bad word, but a line break or tab from it must not come through
      // raw, or the error would spread over several lines.
      EXPECT_EQ(error.find_first_of("\n\r\t"), std::string::npos) << error;
    }
  }
  // Paths: anything but empty words and control characters.
  for (const char* option : {"--data", "--script", "--trace", "--audio-out"}) {
    CommandLine cl;
    std::string error;
    // The leading space, the plus and the 0x are all refused in numbers above, yet are ordinary
    // characters in a path.
    EXPECT_TRUE(ParseCommandLine({option, " odd name+0x1.wav"}, &cl, &error)) << error;
    for (const char* word : {"", "a\nb", "x\r", "\ttab"}) {
      EXPECT_FALSE(ParseCommandLine({option, word}, &cl, &error)) << option;
      EXPECT_EQ(error.find_first_of("\n\r\t"), std::string::npos) << error;
    }
  }
}

TEST(StrictValuesTest, DecimalsAreDigitsWithAFractionOrExponentOnly) {
  struct Case {
    const char* word;
    bool ok;
    double value;
  };
  // The value column counts only where ok is true. "1e" lacks the exponent's digits, "1e999" is
  // too large for a double, and "1,5" has a comma where only a point is taken.
  const Case cases[] = {{"0.02", true, 0.02}, {"5", true, 5},        {".5", true, 0.5},   {"5.", true, 5},
                        {"1e-3", true, 1e-3}, {"2E+1", true, 20},    {"0x0.1", false, 0}, {" 0.02", false, 0},
                        {"0.02 ", false, 0},  {"+1", false, 0},      {"-1", false, 0},    {"1e", false, 0},
                        {".", false, 0},      {"inf", false, 0},     {"nan", false, 0},   {"1e999", false, 0},
                        {"", false, 0},       {"1,5", false, 0}};
  for (const Case& c : cases) {
    // Starts at -1, outside the range of 0 to 100, so a reader that returned true without storing
    // a value would be caught by the comparison.
    double value = -1;
    EXPECT_EQ(ReadOptionDecimal(c.word, 0, 100, &value), c.ok) << c.word;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.word;
    }
  }
  double value = 0;
  // "101" is well formed, so only the upper limit of 100 can refuse it.
  EXPECT_FALSE(ReadOptionDecimal("101", 0, 100, &value));
  uint64_t count = 0;
  // This is 2^64 - 1, the largest uint64_t; the next line tries one more, which must be refused
  // and not wrap round to 0.
  EXPECT_TRUE(ReadOptionCount("18446744073709551615", 0, UINT64_MAX, &count));
  EXPECT_FALSE(ReadOptionCount("18446744073709551616", 0, UINT64_MAX, &count));
  // An Arabic-Indic three: its value would fit 0 to 9, so the refusal shows that only ASCII digits
  // count.
  EXPECT_FALSE(ReadOptionCount("٣", 0, 9, &count));
}

}  // namespace
}  // namespace trevox
