/*
 * Checks how the words of a command line are read, and that bad input to --names ends in one clear
 * line. Tables of cases go through ReadCommandLine and are compared field by field or, for
 * refusals, letter by letter. One suite goes on to pass the lines that were accepted to
 * RunNamesCommand, with a settings file written beforehand from the shared letter sets and pattern
 * selection. The last tests hold the option table, the reader and the two help texts to each
 * other, so an option added to one of them has to be added to the others.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "file_bytes.h"
#include "host/scripted/scripted_host.h"
#include "names/letter_sets.h"

namespace quorblix {

namespace {

// One-character strings, so that expected patterns can be joined with +: the word "cv" is expected
// to be read as C + V, two slot bytes and not the two letters.
const std::string C(1, ConsonantSlot);
const std::string V(1, VowelSlot);

// ---- The game's command lines ----------------------------------------------------

struct GameCase {
  // Also the last part of the test's name, so within a table it must be unique and made of
  // letters, digits and underscores, or GoogleTest rejects it.
  const char* label;
  std::vector<std::string> words;
  Action action;
  bool window;
  // The words left over once the options are taken out, joined by single spaces: "s", "--window",
  // "m" leave "s m".
  std::string letters;
};

// GoogleTest finds this by argument-dependent lookup and prints the label when a case fails;
// without it the struct would be shown as raw bytes. It has to stay in the same namespace as the
// struct.
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.label; }

class GameCommandLines : public ::testing::TestWithParam<GameCase> {};

TEST_P(GameCommandLines, AreRead) {
  const GameCase& c = GetParam();
  const CommandLine line = ReadCommandLine(c.words);
  EXPECT_EQ(line.mode, Mode::Game);
  // The refusal is streamed so that a line refused by surprise says why.
  EXPECT_EQ(line.action, c.action) << line.refusal;
  EXPECT_EQ(line.window, c.window);
  EXPECT_EQ(line.letters, c.letters);
}

// Help and version stop the reading in the game's mode: after --help neither the unknown --bogus
// is refused nor does --names change the mode, and after -V the --window is not recorded. A bare
// -- turns all that follows into letters, even "--names". A dash with an unknown letter, as "-x",
// is no refusal here but one of the letters, while --names refuses such a word.
INSTANTIATE_TEST_SUITE_P(
    Table, GameCommandLines,
    ::testing::Values(GameCase{"Nothing", {}, Action::Run, false, ""},
                      GameCase{"WordsAreTheLetters", {"m", "Sc", "-x"}, Action::Run, false, "m Sc -x"},
                      GameCase{"Window", {"s", "--window", "m"}, Action::Run, true, "s m"},
                      GameCase{"HelpAnswersWhateverFollows", {"--help", "--bogus", "--names"}, Action::Help, false, ""},
                      GameCase{"ShortHelp", {"m", "-h"}, Action::Help, false, ""},
                      GameCase{"Version", {"--version"}, Action::Version, false, ""},
                      GameCase{"ShortVersion", {"-V", "--window"}, Action::Version, false, ""},
                      GameCase{"DoubleDashEndsTheOptions",
                               {"--window", "--", "--help", "--names", "-V"},
                               Action::Run,
                               true,
                               "--help --names -V"}),
    [](const auto& info) { return std::string(info.param.label); });

// Both spellings, "--seed 7" and "--seed=7", must give the same line; the 7 belongs to the option
// and must not turn up among the letters.
TEST(GameCommandLine, SeedIsAnOptionWithANumber) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"s", "--seed", "7", "m"}, std::vector<std::string>{"s", "--seed=7", "m"}}) {
    const CommandLine line = ReadCommandLine(words);
    EXPECT_EQ(line.action, Action::Run) << line.refusal;
    EXPECT_EQ(line.seed, 7);
    EXPECT_EQ(line.letters, "s m");
  }
  // No seed is an empty optional and not 0, because 0 is a seed that can be asked for.
  EXPECT_EQ(ReadCommandLine({"m"}).seed, std::nullopt);
  // Behind the bare --, "--seed" and "7" are plain letters, so no seed is set.
  EXPECT_EQ(ReadCommandLine({"--", "--seed", "7"}).seed, std::nullopt);
}

// Options and pattern may be mixed: "csv" is taken as the value of --format, so "cv" is the only
// word left and becomes the pattern.
TEST(NamesCommandLine, FormatUniqueAndPrintSeed) {
  const CommandLine line = ReadCommandLine({"--names", "--format", "csv", "cv", "--unique", "--print-seed"});
  EXPECT_EQ(line.action, Action::Run) << line.refusal;
  EXPECT_EQ(line.names.format, NamesFormat::Csv);
  EXPECT_TRUE(line.names.unique);
  EXPECT_TRUE(line.names.printSeed);
  EXPECT_EQ(line.names.pattern, C + V);
  EXPECT_EQ(ReadCommandLine({"--names", "--format=json"}).names.format, NamesFormat::Json);
  // The PC's bytes go with the text format; json together with --cp437 is among the refusals
  // below.
  EXPECT_EQ(ReadCommandLine({"--names", "--format=text", "--cp437"}).names.format, NamesFormat::Text);
  const CommandLine plain = ReadCommandLine({"--names"});
  EXPECT_EQ(plain.names.format, NamesFormat::Text);
  EXPECT_FALSE(plain.names.unique);
  EXPECT_FALSE(plain.names.printSeed);
}

TEST(GameCommandLine, TerminalColoursIsAnOptionNotALetter) {
  const CommandLine line = ReadCommandLine({"m", "--terminal-colours"});
  EXPECT_EQ(line.action, Action::Run);
  EXPECT_TRUE(line.terminalColours);
  EXPECT_EQ(line.letters, "m");
  EXPECT_FALSE(ReadCommandLine({"m"}).terminalColours);
  // A flag that takes no value is refused when given one, rather than read as set.
  EXPECT_EQ(ReadCommandLine({"--terminal-colours=yes"}).action, Action::Refuse);
}

// ---- --names' command lines --------------------------------------------------------

struct NamesCase {
  const char* label;
  std::vector<std::string> words;
  // Empty when no pattern word was given, which differs from an empty text: "   " is a pattern
  // whose spaces were dropped, so "" is expected.
  std::optional<std::string> pattern;
  // 0 when no entry of the bar was picked. The word "4" gives 4 and leaves the pattern unset; the
  // word "0" is no entry and becomes the literal pattern "0".
  int barPattern;
  // 0 when --count was not given. The option itself starts at 1, so the two cannot be confused.
  long long count;
  std::optional<long long> seed;
  // These last three have defaults so that a row which does not concern them can stop at the seed.
  bool allLetters = false;
  bool cp437 = false;
  Action action = Action::Run;
};

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.label; }

class NamesCommandLines : public ::testing::TestWithParam<NamesCase> {};

// Each field is compared in each case, so a row also proves that options it does not give stay at
// their defaults.
TEST_P(NamesCommandLines, AreRead) {
  const NamesCase& c = GetParam();
  const CommandLine line = ReadCommandLine(c.words);
  EXPECT_EQ(line.mode, Mode::Names);
  EXPECT_EQ(line.action, c.action) << line.refusal;
  EXPECT_EQ(line.names.pattern, c.pattern);
  EXPECT_EQ(line.names.barPattern, c.barPattern);
  EXPECT_EQ(line.names.count, c.count);
  EXPECT_EQ(line.names.seed, c.seed);
  EXPECT_EQ(line.names.allLetters, c.allLetters);
  EXPECT_EQ(line.names.cp437, c.cp437);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NamesCommandLines,
    ::testing::Values(
        NamesCase{"NothingButTheCommand", {"--names"}, std::nullopt, 0, 0, std::nullopt},
        NamesCase{"SlotsWrittenAsTheBarShowsThem",
                  {"--names", "cvccv", "--seed", "7", "--count", "10"},
                  C + V + C + C + V,
                  0,
                  10,
                  7},
        NamesCase{"ANumberPicksABarPattern", {"--names", "4", "--seed", "3"}, std::nullopt, 4, 0, 3},
        NamesCase{"NineIsTheCustomPattern", {"--names", "9"}, std::nullopt, 9, 0, std::nullopt},
        NamesCase{"ZeroIsALiteral", {"--names", "0"}, "0", 0, 0, std::nullopt},
        NamesCase{"LiteralsUpperCasedAsTheEditorStoresThem",
                  {"--names", "cvX vq\u00F1"},
                  C + V + "X " + V + "Q\xA4",
                  0,
                  0,
                  std::nullopt},
        NamesCase{"SpacesAroundDroppedAsTheEditorAndEnterDo", {"--names", "  c v  "}, C + " " + V, 0, 0, std::nullopt},
        NamesCase{"OnlySpacesLeaveNothing", {"--names", "   "}, "", 0, 0, std::nullopt},
        NamesCase{"CapitalCAndVAreLiterals", {"--names", "CcVv"}, "C" + C + "V" + V, 0, 0, std::nullopt},
        NamesCase{"WideCharactersAreOneByteEach", {"--names", "c\u00E9\u03B4"}, C + "\x82\xEB", 0, 0, std::nullopt},
        NamesCase{"OptionsWithEqualsAndBeforeThePattern", {"--names", "--count=3", "--seed=5", "vc"}, V + C, 0, 3, 5},
        NamesCase{"APatternBeforeTheCommand", {"cv", "--names", "--count", "2"}, C + V, 0, 2, std::nullopt},
        NamesCase{"DoubleDashEndsTheOptions", {"--names", "--seed", "1", "--", "--cv"}, "--" + C + V, 0, 0, 1},
        NamesCase{"ShortHelp", {"--names", "-h"}, std::nullopt, 0, 0, std::nullopt, false, false, Action::Help},
        NamesCase{"ADashAndALetterAfterTheEndOfOptionsIsAPattern", {"--names", "--", "-h"}, "-H", 0, 0, std::nullopt},
        NamesCase{"ADashAndNoLetterIsAPattern", {"--names", "-5"}, "-5", 0, 0, std::nullopt},
        NamesCase{"GameLettersAfterTheCommandAreAPattern", {"--names", "s"}, "S", 0, 0, std::nullopt},
        NamesCase{"TheLimits",
                  {"--names", "--count", "1000000", "--seed", "9007199254740992"},
                  std::nullopt,
                  0,
                  1000000,
                  9007199254740992LL},
        NamesCase{"TheSmallest", {"--names", "--count=1", "--seed=0", "--names"}, std::nullopt, 0, 1, 0},
        NamesCase{"Flags", {"--names", "--cp437", "--all-letters"}, std::nullopt, 0, 0, std::nullopt, true, true},
        NamesCase{"Help", {"--names", "cv", "--help"}, C + V, 0, 0, std::nullopt, false, false, Action::Help}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Refusals: one line, one quoting style, one pointer to help --------------------

struct RefusalCase {
  const char* label;
  std::vector<std::string> words;
  // The whole expected text, without a line break at its end. It is compared exactly, so a change
  // of wording in the reader has to be made here too.
  std::string line;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.label; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// The mode is not compared on its own; it shows in the text, which begins with "quorblix:" or
// "quorblix --names:" and ends in the matching hint.
TEST_P(Refusals, SayWhatIsWrongInOneLine) {
  const RefusalCase& c = GetParam();
  const CommandLine line = ReadCommandLine(c.words);
  EXPECT_EQ(line.action, Action::Refuse);
  EXPECT_EQ(line.refusal, c.line);
}

// Each expected line in the table ends in one of these two, so the reader is sent to the help of
// the mode that refused the words.
const std::string GameHint = " (try 'quorblix --help')";
const std::string NamesHint = " (try 'quorblix --names --help')";

// Words are quoted back with each control character, or each byte that is not UTF-8, replaced by
// one question mark: the two bytes C2 9B give one mark, the overlong C1 81 gives two. Some
// literals are split because a hex escape takes in all the hex digits that follow, so "\x9B" and
// "2J" must stand apart. The \? is a plain question mark, written so that two in a row cannot
// begin a trigraph. The seed 9007199254740993 tests exact reading: turned into a double it would
// round to the permitted 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        RefusalCase{"UnknownOption", {"--bogus"}, "quorblix: unknown option '--bogus'" + GameHint},
        RefusalCase{"UnknownOptionAfterLetters", {"m", "--colour"}, "quorblix: unknown option '--colour'" + GameHint},
        RefusalCase{"TheFirstOptionDecides", {"--silent", "--help"}, "quorblix: unknown option '--silent'" + GameHint},
        RefusalCase{
            "ControlBytesNotSentToTheTerminal", {"--a\x1b[2J\x7F"}, "quorblix: unknown option '--a?[2J?'" + GameHint},
        // U+009B, the 8-bit CSI, as UTF-8 and as a bare byte; U+00A0 and on are characters.
        RefusalCase{"C1ControlsNotSentToTheTerminal",
                    {"--a\xC2\x9B"
                     "2J\x9B"
                     "2J\xC2\x80\xC2\x9F\xC2\xA0\u00E9"},
                    "quorblix: unknown option '--a?2J?2J?\?\u00A0\u00E9'" + GameHint},
        RefusalCase{"GameFlagWithAValue", {"--window=yes"}, "quorblix: --window takes no value" + GameHint},
        RefusalCase{"NamesWithAValueIsNotTheCommand", {"--names=3"}, "quorblix: unknown option '--names=3'" + GameHint},
        RefusalCase{"CountZero",
                    {"--names", "--count", "0"},
                    "quorblix --names: --count takes a whole number from 1 to 1000000, not '0'" + NamesHint},
        RefusalCase{"CountAboveAMillion",
                    {"--names", "--count", "1000001"},
                    "quorblix --names: --count takes a whole number from 1 to 1000000, not '1000001'" + NamesHint},
        RefusalCase{"CountNegative",
                    {"--names", "--count", "-3"},
                    "quorblix --names: --count takes a whole number from 1 to 1000000, not '-3'" + NamesHint},
        RefusalCase{"CountNotWhole",
                    {"--names", "--count", "1.5"},
                    "quorblix --names: --count takes a whole number from 1 to 1000000, not '1.5'" + NamesHint},
        RefusalCase{"CountWithSign",
                    {"--names", "--count=+4"},
                    "quorblix --names: --count takes a whole number from 1 to 1000000, not '+4'" + NamesHint},
        RefusalCase{"CountEmpty",
                    {"--names", "--count="},
                    "quorblix --names: --count takes a whole number from 1 to 1000000, not ''" + NamesHint},
        RefusalCase{
            "CountMissing", {"--names", "cv", "--count"}, "quorblix --names: --count needs a number" + NamesHint},
        RefusalCase{"SeedNotANumber",
                    {"--names", "--seed", "x1"},
                    "quorblix --names: --seed takes a whole number from 0 to 9007199254740992, not 'x1'" + NamesHint},
        RefusalCase{"SeedTooLarge",
                    {"--names", "--seed", "9007199254740993"},
                    "quorblix --names: --seed takes a whole number from 0 to 9007199254740992, not '9007199254740993'" +
                        NamesHint},
        RefusalCase{"SeedWithAControlByte",
                    {"--names", "--seed=1\n"},
                    "quorblix --names: --seed takes a whole number from 0 to 9007199254740992, not '1?'" + NamesHint},
        RefusalCase{
            "NamesUnknownOption", {"--names", "--colour"}, "quorblix --names: unknown option '--colour'" + NamesHint},
        RefusalCase{"GameOptionInNames",
                    {"--names", "--window"},
                    "quorblix --names: --window is the game's option and does not go with --names" + NamesHint},
        RefusalCase{"GameOptionBeforeNames",
                    {"--window", "--names"},
                    "quorblix --names: --window is the game's option and does not go with --names" + NamesHint},
        RefusalCase{
            "TerminalColoursBeforeNames",
            {"m", "--terminal-colours", "--names", "cv"},
            "quorblix --names: --terminal-colours is the game's option and does not go with --names" + NamesHint},
        RefusalCase{
            "GameLettersBeforeNames",
            {"s", "--names"},
            "quorblix --names: the game's letters ('s') do not go with --names; a PATTERN goes after it" + NamesHint},
        RefusalCase{"AShortOptionInNames", {"--names", "-n", "3"}, "quorblix --names: unknown option '-n'" + NamesHint},
        RefusalCase{"AShortOptionAfterThePattern",
                    {"--names", "cv", "-Count"},
                    "quorblix --names: unknown option '-Count'" + NamesHint},
        RefusalCase{
            "NamesFlagWithAValue", {"--names", "--cp437=yes"}, "quorblix --names: --cp437 takes no value" + NamesHint},
        RefusalCase{"TwoPatterns",
                    {"--names", "cv", "vc"},
                    "quorblix --names: one PATTERN only, not 'cv' and 'vc'" + NamesHint},
        RefusalCase{"ABadWordAfterHelp",
                    {"--names", "--help", "--count", "0"},
                    "quorblix --names: --count takes a whole number from 1 to 1000000, not '0'" + NamesHint},
        RefusalCase{
            "NotUtf8",
            {"--names", "c\xFFv"},
            "quorblix --names: the pattern 'c?v' is not UTF-8 or holds a character the PC cannot show" + NamesHint},
        // An overlong form of "A" is no character.
        RefusalCase{
            "OverlongUtf8",
            {"--names", "\xC1\x81"},
            "quorblix --names: the pattern '?\?' is not UTF-8 or holds a character the PC cannot show" + NamesHint},
        RefusalCase{"NoPlaceInTheCodePage",
                    {"--names", "c\u20ACv"},
                    "quorblix --names: the pattern 'c\u20ACv' is not UTF-8 or holds a character the PC cannot show" +
                        NamesHint},
        RefusalCase{
            "ControlCharacter",
            {"--names", "c\tv"},
            "quorblix --names: the pattern 'c?v' is not UTF-8 or holds a character the PC cannot show" + NamesHint},
        RefusalCase{"SlotPicture",
                    {"--names", "c\u263A"},
                    "quorblix --names: the pattern holds \u263A or \u263B: write c and v for slots" + NamesHint},
        RefusalCase{"UnknownFormat",
                    {"--names", "--format", "xml"},
                    "quorblix --names: --format takes text, json or csv, not 'xml'" + NamesHint},
        RefusalCase{"FormatCaseMatters",
                    {"--names", "--format=JSON"},
                    "quorblix --names: --format takes text, json or csv, not 'JSON'" + NamesHint},
        RefusalCase{
            "FormatMissing", {"--names", "--format"}, "quorblix --names: --format needs text, json or csv" + NamesHint},
        RefusalCase{"JsonOfThePCsBytes",
                    {"--names", "--cp437", "--format", "json"},
                    "quorblix --names: --format json writes UTF-8 and does not go with --cp437" + NamesHint},
        RefusalCase{
            "UniqueWithAValue", {"--names", "--unique=1"}, "quorblix --names: --unique takes no value" + NamesHint},
        RefusalCase{"PrintSeedInTheGame", {"--print-seed"}, "quorblix: unknown option '--print-seed'" + GameHint},
        RefusalCase{
            "SeedBeforeNames", {"--seed", "7", "--names"}, "quorblix --names: --seed goes after --names" + NamesHint},
        RefusalCase{"GameSeedMissing", {"s", "--seed"}, "quorblix: --seed needs a number" + GameHint},
        RefusalCase{
            "GameSeedTooLarge",
            {"--seed=9007199254740993"},
            "quorblix: --seed takes a whole number from 0 to 9007199254740992, not '9007199254740993'" + GameHint},
        RefusalCase{
            "VersionInNames", {"--names", "--version"}, "quorblix --names: unknown option '--version'" + NamesHint}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Bad input to --names, from the words to the names command -------------------

enum class Marks { Default, NoConsonant, NoVowel, LineBreakInCustom };

// One line of words that must fail, whether ReadCommandLine refuses it or RunNamesCommand does. "
// " shows the second way: the reader accepts it as an empty pattern, and only the run turns it
// down.
struct BadCase {
  const char* label;
  std::vector<std::string> words;
  // Which settings file the run finds; with Default there is none.
  Marks marks = Marks::Default;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

// The settings file is removed on both sides of each case, so the marks of one row cannot reach
// the next. Removing a file that is not there is no error, and TearDown runs even when an ASSERT
// has ended the test early.
class NamesBadInput : public ::testing::TestWithParam<BadCase> {
 protected:
  void SetUp() override { std::filesystem::remove(SettingsFileName); }
  void TearDown() override { std::filesystem::remove(SettingsFileName); }
};

// Writes quorblix.cnf for the marks, starting from the defaults.
void WriteSettingsFileWith(Marks marks) {
  // The letter sets and the selection are globals that keep what an earlier case did to them, so
  // both are loaded afresh before this case's marks are made.
  LoadBuiltInTables();
  LoadDefaultSelection();
  switch (marks) {
    // Nothing is written, so the run starts without a settings file.
    case Marks::Default: return;
    case Marks::NoConsonant:
      // Entries are numbered from 1, so the loop takes in LetterCapacity itself and leaves out
      // element 0.
      for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = 0;
      break;
    case Marks::NoVowel:
      // Entry 28 is marked as in use but holds no letter. The run must still fail, so a mark
      // counts only where there is a letter to go with it.
      for (int k = 1; k <= LetterCapacity; ++k) vowels.inUse[k] = k == 28 ? -1 : 0;  // 28 is no letter
      break;
    case Marks::LineBreakInCustom:
      // The row for this gives no pattern word, so the run has to fall back on the stored
      // selection: entry 9, the custom pattern. With --cp437 the line break in it would go out as
      // a raw byte and split a name over two lines, hence the refusal.
      patternIndex = 9;
      customPattern = C + "\n" + V;
      break;
  }
  // SettingsFileBytes is given no argument and takes its contents from the shared state, so this
  // must come after the changes above.
  WriteFileBytes(SettingsFileName, SettingsFileBytes());
}

// As main runs the command: a refusal is its line and status 2.
TEST_P(NamesBadInput, GetsOneLineOnStderrStatusTwoAndNothingOnStdout) {
  const BadCase& c = GetParam();
  // Must come before the run, which is to meet these marks.
  WriteSettingsFileWith(c.marks);
  const CommandLine line = ReadCommandLine(c.words);
  // An ASSERT and not an EXPECT, because line.names means nothing in the game's mode and the rest
  // of the test would mislead.
  ASSERT_EQ(line.mode, Mode::Names);
  // Status, output and error text start as a refusal by the reader would leave them. If the line
  // is accepted, the run overwrites all three, so the same checks below serve both ways of
  // failing.
  int status = 2;
  std::string out;
  std::string err = line.refusal + "\n";
  if (line.action != Action::Refuse) {
    // Help is neither a refusal nor a run; a row that asked for it would stop here.
    ASSERT_EQ(line.action, Action::Run);
    ScriptedHost host;
    // Separate temporary files for the two streams, so that text sent to the wrong one is noticed.
    std::FILE* outFile = std::tmpfile();
    std::FILE* errFile = std::tmpfile();
    // Here the failures that depend on letters and patterns come up. "cv" with --unique and a
    // count of 121 fails because the pattern makes fewer different names than that, and "v" with
    // --unique fails even without a count, because a screenful is more than the vowels in use.
    status = RunNamesCommand(host, line.names, outFile, errFile);
    out = ReadBack(outFile);
    err = ReadBack(errFile);
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out, "");
  EXPECT_TRUE(err.starts_with("quorblix --names: ")) << err;
  // One line break, and by the next check it is the last character: the message is exactly one
  // whole line.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(err.ends_with("\n"));
}

// A consonant slot, 39 vowel slots and 39 two-byte characters: 79 columns.
std::string WidePattern() {
  // In UTF-8 the text takes 1 + 39 + 2 x 39 = 118 bytes, though it fills only 79 columns, as many
  // as the plain row of 79 c's in the table.
  std::string text = "c";
  text.append(39, 'v');
  for (int i = 0; i < 39; ++i) text += "\u00E9";
  return text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, NamesBadInput,
    ::testing::Values(
        BadCase{"EmptyPattern", {"--names", ""}},
        BadCase{"OnlySpaces", {"--names", "   "}},
        BadCase{"PatternWiderThanARow", {"--names", std::string(79, 'c')}},
        BadCase{"WideCharactersCountAsOneColumnEach", {"--names", WidePattern()}},
        BadCase{"CountZero", {"--names", "--count", "0"}},
        BadCase{"CountAboveAMillion", {"--names", "--count", "1000001"}},
        BadCase{"CountNegative", {"--names", "--count", "-3"}},
        BadCase{"CountNotWhole", {"--names", "--count", "1.5"}},
        BadCase{"CountWithSign", {"--names", "--count=+4"}},
        BadCase{"CountEmpty", {"--names", "--count="}},
        BadCase{"CountMissing", {"--names", "cv", "--count"}},
        BadCase{"SeedNotANumber", {"--names", "--seed", "x1"}},
        BadCase{"SeedTooLarge", {"--names", "--seed", "9007199254740993"}},
        BadCase{"UnknownOption", {"--names", "--colour"}},
        BadCase{"FlagWithAValue", {"--names", "--cp437=yes"}},
        BadCase{"AShortOption", {"--names", "-n", "3"}},
        BadCase{"GameLettersBefore", {"s", "--names"}},
        BadCase{"GameOptionBefore", {"--window", "--names"}},
        BadCase{"TwoPatterns", {"--names", "cv", "vc"}},
        BadCase{"NotUtf8", {"--names", "c\xFFv"}},
        BadCase{"OverlongUtf8", {"--names", "\xC1\x81"}},
        BadCase{"NoPlaceInTheCodePage", {"--names", "c\u20ACv"}},
        BadCase{"ControlCharacter", {"--names", "c\tv"}},
        BadCase{"SlotPicture", {"--names", "c\u263A"}},
        BadCase{"ConsonantSlotWithNoConsonantInUse", {"--names", "vvc"}, Marks::NoConsonant},
        BadCase{"VowelSlotWithNoVowelInUse", {"--names", "--seed", "1"}, Marks::NoVowel},
        BadCase{"EmptyStoredCustomPattern", {"--names", "9"}},
        BadCase{"LineBreakWrittenRaw", {"--names", "--cp437"}, Marks::LineBreakInCustom},
        BadCase{"UnknownFormat", {"--names", "--format", "yaml"}},
        BadCase{"JsonOfThePCsBytes", {"--names", "--format=json", "--cp437"}},
        BadCase{"UniqueMoreThanThePatternMakes", {"--names", "cv", "--unique", "--count", "121"}},
        BadCase{"UniqueAScreenfulMoreThanThePatternMakes", {"--names", "v", "--unique"}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// ---- The help texts ---------------------------------------------------------------------

TEST(HelpTexts, FitTheTerminalAndNameEveryOption) {
  // The first loops check the width and a few options listed by hand; the last one follows the
  // option table. The hand-written names stay required even if their rows are taken out of the
  // table.
  for (const std::string_view text : {GameHelp, NamesHelp}) {
    std::istringstream lines{std::string(text)};
    // size() counts bytes, so a row of plain ASCII may be 80 columns wide, while a character of
    // several bytes would use up more than its one column.
    for (std::string row; std::getline(lines, row);) EXPECT_LE(row.size(), 80u) << row;
  }
  for (const char* option : {"--window", "--names", "--help", "--version"}) {
    EXPECT_NE(GameHelp.find(option), std::string_view::npos) << option;
  }
  for (const char* option : {"--count", "--seed", "--all-letters", "--cp437"}) {
    EXPECT_NE(NamesHelp.find(option), std::string_view::npos) << option;
  }
  // Every option of the table, in the help of each mode it serves, with its
  // value's name and choices.
  for (const OptionSpec& entry : CommandLineOptions) {
    // Pairs each help text with whether it has to describe this row. A row that serves both modes
    // is looked for in both texts, except --names itself, which its own help need not list as an
    // option.
    for (const auto& [text, served] :
         {std::pair{GameHelp, entry.mode != OptionFor::Names},
          std::pair{NamesHelp, entry.mode != OptionFor::Game && entry.name != "--names"}}) {
      if (!served) continue;
      EXPECT_NE(text.find(entry.name), std::string_view::npos) << entry.name;
      // The help has to show the option and the name of its value with exactly one space between
      // them.
      const std::string withValue = std::string(entry.name) + " " + std::string(entry.value);
      // A row without a value passes through the first half of the condition; the choices and the
      // short name below are excused in the same way.
      EXPECT_TRUE(entry.value.empty() || text.find(withValue) != std::string_view::npos) << withValue;
      std::string choices(entry.choices);
      // The table separates choices with spaces and the help with bars, so "a b c" is looked for
      // as "a|b|c".
      std::replace(choices.begin(), choices.end(), ' ', '|');
      EXPECT_TRUE(choices.empty() || text.find(choices) != std::string_view::npos) << entry.name;
      EXPECT_TRUE(entry.shortName.empty() || text.find(entry.shortName) != std::string_view::npos) << entry.name;
    }
  }
}

// ---- The table of options ----------------------------------------------------------

// An option of the table as it would be written, with a value if it takes one.
bool TakenByTheGame(const OptionSpec& row) { return row.mode != OptionFor::Names; }
// Both functions ask only whether the row belongs to the other mode alone, so a row that serves
// both modes is true in both.
bool TakenByNames(const OptionSpec& row) { return row.mode != OptionFor::Game; }

// Gives the words as a player would type them, with the value as a word of its own. For a row with
// choices the value is the first one, up to the first space; with a single choice find returns
// npos and substr takes the whole text. Otherwise it is "1", which lies within the limits of both
// --count and --seed.
std::vector<std::string> Written(const OptionSpec& row, std::string_view name) {
  std::vector<std::string> words{std::string(name)};
  if (!row.value.empty()) words.emplace_back(row.choices.empty() ? "1" : row.choices.substr(0, row.choices.find(' ')));
  return words;
}

// Each row's option, long and short, is taken in the modes the row names
// and refused in the others: the reader and the completions agree.
TEST(OptionTable, EachRowIsTakenInItsModesOnly) {
  for (const OptionSpec& row : CommandLineOptions) {
    for (const std::string_view name : {row.name, row.shortName}) {
      // A row without a short name leaves it empty; an empty word would be read as a letter or a
      // pattern and not as an option.
      if (name.empty()) continue;
      const std::vector<std::string> option = Written(row, name);
      const CommandLine game = ReadCommandLine(option);
      // Two truth values are compared, so the test fails both when an option of the mode is
      // refused and when one of the other mode is let through.
      EXPECT_EQ(game.action == Action::Refuse, !TakenByTheGame(row)) << name << ": " << game.refusal;
      // --names goes first because some options, such as --seed, are refused before it. For the
      // row of --names itself the command is simply given twice, which the reader allows.
      std::vector<std::string> names{"--names"};
      names.insert(names.end(), option.begin(), option.end());
      const CommandLine named = ReadCommandLine(names);
      EXPECT_EQ(named.action == Action::Refuse, !TakenByNames(row)) << name << ": " << named.refusal;
    }
  }
}

// Stricter on the game's help than the test of the help texts: here it must mention each row, even
// those that serve --names alone.
TEST(OptionTable, EachRowIsInTheHelp) {
  for (const OptionSpec& row : CommandLineOptions) {
    EXPECT_NE(GameHelp.find(row.name), std::string_view::npos) << row.name;
    if (!row.shortName.empty()) {
      EXPECT_NE(GameHelp.find(row.shortName), std::string_view::npos) << row.shortName;
    }
    // Rows that belong to --names alone must be in its own help as well; those that serve both
    // modes are looked for there by the earlier test.
    if (TakenByNames(row) && !TakenByTheGame(row)) {
      EXPECT_NE(NamesHelp.find(row.name), std::string_view::npos) << row.name;
    }
  }
}

// A word of the table's letters alone, in either case, is the game's and
// refused before --names.
TEST(OptionTable, TheLettersAreTheGames) {
  // Stops the test if the table is empty or has changed in size, since a loop over no rows would
  // pass without checking anything. A new letter means changing this number too.
  ASSERT_EQ(GameLetters.size(), 3u);
  for (const LetterRow& row : GameLetters) {
    // The table holds capitals, and the small form is reckoned from them: 'S' is 83, and 83 - 65 +
    // 97 = 115 is 's'. The cast is needed because the sum is an int, and the two items of the list
    // must have one type.
    for (const char letter : {row.letter, static_cast<char>(row.letter - 'A' + 'a')}) {
      const CommandLine line = ReadCommandLine({std::string(1, letter), "--names"});
      EXPECT_EQ(line.action, Action::Refuse) << letter;
      // Looks for the reason and not only for a refusal, so a line turned down on other grounds
      // does not pass.
      EXPECT_NE(line.refusal.find("the game's letters"), std::string::npos) << line.refusal;
    }
  }
  // The opposite case: x is not one of the game's letters, so before --names it is accepted, like
  // the pattern "cv" in the table of names cases.
  EXPECT_EQ(ReadCommandLine({"x", "--names"}).action, Action::Run);
}

}  // namespace

}  // namespace quorblix
