/*
 * Checks both halves of asking a terminal for its colours: the text of the questions and what is
 * read from the answers. Answers are read in order up to the device attributes, which close the
 * list; what comes after them counts for nothing. Capability answers and rendition answers can
 * each show a colour depth, and where one answer names both 256 and direct colours, direct is
 * expected.
 */
#include "host/terminal/colour_query.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorblix {

namespace {

// The reply to the closing question, ESC [ c. A list that holds it counts as closed even with
// nothing else in it.
const std::string Attributes = "\x1b[?64;1;2;6;22c";

struct AnswersCase {
  const char* name;
  std::vector<std::string> answers;
  // Empty when the answers show neither 256 nor direct colours, a report of 16 included; that is
  // not the same as a terminal without colours.
  std::optional<TerminalColours> colours;
  bool closed = true;
  // Set by a rendition answer that carries a value, whichever digit leads it: 0$r0m counts, 0$r
  // alone does not.
  bool reportsRendition = false;
};
void PrintTo(const AnswersCase& c, std::ostream* out) { *out << c.name; }

class ColourAnswersTable : public testing::TestWithParam<AnswersCase> {};

TEST_P(ColourAnswersTable, SayWhatTheTerminalTakes) {
  const AnswersCase& c = GetParam();
  const ColourAnswers read = ReadColourAnswers(c.answers);
  EXPECT_EQ(read.colours, c.colours);
  EXPECT_EQ(read.closed, c.closed);
  EXPECT_EQ(read.reportsRendition, c.reportsRendition);
}

constexpr auto True = TerminalColours::TrueColour;
constexpr auto Cube = TerminalColours::Cube256;

// The rendition cases look for just the two backgrounds the question sets, index 123 and direct 1,
// 2, 3, so 48;2;1;2;4 or 48:5:12 shows nothing. Hex in capability answers must come in whole digit
// pairs: the five digits 32353 make their answer void.
INSTANTIATE_TEST_SUITE_P(
    Answers, ColourAnswersTable,
    testing::Values(
        AnswersCase{"NoAnswer", {}, std::nullopt, false},
        AnswersCase{"OnlyTheDeviceAttributes", {Attributes}, std::nullopt},
        AnswersCase{"RgbFlag", {"\x1bP1+r524742\x1b\\", Attributes}, True},
        AnswersCase{"RgbWithAValueInLowerCaseHex", {"\x1bP1+r524742=382f382f38\x1b\\", Attributes}, True},
        AnswersCase{"RgbUnknown", {"\x1bP0+r524742\x1b\\", "\x1bP0+r\x1b\\", Attributes}, std::nullopt},
        AnswersCase{"TwoHundredFiftySixColours", {"\x1bP1+r636F6C6F7273=323536\x1b\\", Attributes}, Cube},
        AnswersCase{"SixteenColoursAreNothingNew", {"\x1bP1+r636F6C6F7273=3136\x1b\\", Attributes}, std::nullopt},
        AnswersCase{"ColoursAndRgbInOneAnswer", {"\x1bP1+r636F6C6F7273=323536;524742\x1b\\", Attributes}, True},
        AnswersCase{"TermcapName", {"\x1bP1+r436F=323536\x1b\\", Attributes}, Cube},
        AnswersCase{"BrokenHexIsNothing",
                    {"\x1bP1+r5247G2\x1b\\", "\x1bP1+r636F6C6F7273=32353\x1b\\", Attributes},
                    std::nullopt},
        AnswersCase{"RenditionAsItStands", {"\x1bP1$r0m\x1b\\", Attributes}, std::nullopt, true, true},
        AnswersCase{"DecRenditionValidAsZero", {"\x1bP0$r0m\x1b\\", Attributes}, std::nullopt, true, true},
        AnswersCase{"InvalidRenditionRequest", {"\x1bP0$r\x1b\\", Attributes}, std::nullopt},
        AnswersCase{"DirectBackgroundWithColons", {"\x1bP1$r0;48:2::1:2:3m\x1b\\", Attributes}, True, true, true},
        AnswersCase{"DirectBackgroundWithoutColourSpace", {"\x1bP1$r48:2:1:2:3m\x1b\\", Attributes}, True, true, true},
        AnswersCase{"DirectBackgroundWithSemicolons", {"\x1bP1$r0;48;2;1;2;3m\x1b\\", Attributes}, True, true, true},
        AnswersCase{"BackgroundOfThe256", {"\x1bP1$r0;48;5;123m\x1b\\", Attributes}, Cube, true, true},
        AnswersCase{
            "OtherColoursAreNothing", {"\x1bP1$r0;48;2;1;2;4;48:5:12m\x1b\\", Attributes}, std::nullopt, true, true},
        AnswersCase{"DirectCutShort", {"\x1bP1$r0;48;2;1;2m\x1b\\", Attributes}, std::nullopt, true, true},
        AnswersCase{"AnswersAfterTheAttributesAnswerNothingAsked",
                    {Attributes, "\x1bP1+r524742\x1b\\", "\x1bP1$r0;48:2::1:2:3m\x1b\\"},
                    std::nullopt},
        AnswersCase{"AnswersWithoutTheAttributesStillCount", {"\x1bP1+r636F6C6F7273=323536\x1b\\"}, Cube, false},
        AnswersCase{"OtherControlStringsAreNothing",
                    {"\x1bP>|XTerm(379)\x1b\\", "\x1bP!|00000000\x1b\\", Attributes},
                    std::nullopt}),
    [](const testing::TestParamInfo<AnswersCase>& info) { return std::string(info.param.name); });

// The questions ask what the answers are read for, and set no colour but
// the rendition question's two backgrounds, which it resets.
TEST(ColourQuestions, AskForTheColoursThenTheAttributes) {
  const std::string question(ColourQuestion());
  EXPECT_NE(question.find("\x1bP+q524742\x1b\\"), std::string::npos);
  EXPECT_NE(question.find("\x1bP+q636F6C6F7273\x1b\\"), std::string::npos);
  EXPECT_NE(question.find("\x1bP$qm\x1b\\"), std::string::npos);
  // The attributes request comes last so that its reply marks the end of the answers, even from a
  // terminal that ignores the questions before it.
  EXPECT_TRUE(question.ends_with("\x1b[c"));
  EXPECT_EQ(question.find("\x1b[4"), std::string::npos) << "the first question sets no colour";

  const std::string rendition(RenditionQuestion());
  // The order matters: the indexed background is set first and the direct one over it. A terminal
  // that takes both reports 1, 2, 3; one that ignores the direct form still holds 123.
  EXPECT_TRUE(rendition.starts_with("\x1b[48;5;123m\x1b[48;2;1;2;3m\x1bP$qm\x1b\\"));
  EXPECT_TRUE(rendition.ends_with("\x1b[m\x1b[c"));
}

TEST(ColourQuestions, NotAskedOfTerminalsThatShowControlStrings) {
  for (const char* type : {"linux", "linux-16color", "eterm-color", "emacs", "vt52"})
    EXPECT_FALSE(MayAskColours(type)) << type;
  for (const char* type : {"xterm", "screen", "rxvt", "vt220", "putty"}) EXPECT_TRUE(MayAskColours(type)) << type;
}

// The richer depth must win from either side: it is the second argument in the first check and the
// first in the others.
TEST(ColourQuestions, RicherColours) {
  EXPECT_EQ(RicherColours(TerminalColours::Eight, True), True);
  EXPECT_EQ(RicherColours(Cube, TerminalColours::Sixteen), Cube);
  EXPECT_EQ(RicherColours(True, Cube), True);
}

}  // namespace

}  // namespace quorblix
