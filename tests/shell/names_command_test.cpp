/*
 * Runs the names command in process against a scripted host and compares its status and output
 * with what the generator gives, with a fill of the name area or with pinned bytes. A request goes
 * through RunNames, which gives each run a host and two temporary files and hands back what was
 * written to both. Settings reach the command by way of the settings file, which
 * WriteSettingsFileWith saves from the shared globals for pattern choice and letters in use. The
 * expected values are partly read from those same globals. So a test loads the built-in tables
 * first, then sets the selection, and runs the command last.
 */
#include "shell/names_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "file_bytes.h"
#include "generator_lines.h"
#include "host/scripted/scripted_host.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "platform/cp437_text.h"
#include "screen/console.h"
#include "screen_text.h"
#include "state/program_state.h"

namespace quorblix {

// GCC 12 takes the optional members of a request copied out of a table of
// cases for uninitialised (its bug 80635).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace {

// The status starts at -1, a value that no test here expects of the command, so a result that was
// not filled in cannot pass for success (0), a failed write (1) or a refusal (2).
struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

// The time of day is in microseconds and stands at noon unless a test sets it. It matters where a
// request has no seed, since the command then takes its seed from the clock.
CommandResult RunNames(const NamesRequest& request, std::int64_t timeOfDay = 12LL * 3600 * 1000000) {
  ScriptedHost host(timeOfDay);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandResult result;
  result.status = RunNamesCommand(host, request, out, err);
  result.out = ReadBack(out);
  result.err = ReadBack(err);
  return result;
}

// A last line without its newline counts like one with it, and empty text gives no lines. Tests
// that care about the final newline therefore compare the whole text instead.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Writes quorblix.cnf for the selection and marks that set() leaves in the
// globals, starting from the defaults.
template <typename Set>
void WriteSettingsFileWith(Set set) {
  // The defaults go in first, so that what an earlier test left in the globals does not end up in
  // the file and set() needs to name just what differs.
  LoadDefaultSelection();
  set();
  WriteFileBytes(SettingsFileName, SettingsFileBytes());
}

// The names the generator makes from a fresh seed, as the name area shows
// them, in UTF-8, one a line.
std::string ExpectedNames(const std::string& pattern, double seed, int count) {
  ScriptedHost host;
  AttachConsole(host);
  return LinesOfTheGenerator(pattern, seed, count, true);
}

// The settings file goes away both before and after a test, so that no selection carries over into
// the next one; remove() accepts that there is none. The built-in tables must be in place before a
// test body calls LoadDefaultSelection or reads the letter sets.
class NamesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(SettingsFileName);
    LoadBuiltInTables();
  }
  void TearDown() override { std::filesystem::remove(SettingsFileName); }
};

// ---- Requests and the names they give --------------------------------------------

enum class Settings { None, Pattern6, CustomWithTrailingSpaces, IndexOutOfRange };

// Strings of one character rather than plain characters, so that + joins slots and literals into a
// pattern: C + V as characters would add two numbers.
const std::string C(1, ConsonantSlot);
const std::string V(1, VowelSlot);

// The expected pattern and count stand apart from the request because a request may leave both
// out. The command must then find them itself, from the settings file or from its defaults.
struct NamesCase {
  const char* label;
  NamesRequest request;
  Settings settings;
  std::string pattern;  // the pattern the names must come from
  int count;
};

// GoogleTest finds this overload by the type of its argument and names the case in failure
// messages; without it the messages would show the raw bytes of the struct.
void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.label; }

class NamesOfRequests : public NamesCommandTest, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(NamesOfRequests, AreTheGeneratorsNames) {
  const NamesCase& c = GetParam();
  // The file has to exist before the command runs, since the command reads its selection from
  // there. With None there is no file at all and the command falls back on its defaults.
  switch (c.settings) {
    case Settings::None: break;
    case Settings::Pattern6: WriteSettingsFileWith([] { patternIndex = 6; }); break;
    case Settings::CustomWithTrailingSpaces:
      WriteSettingsFileWith([] {
        patternIndex = 9;
        customPattern = V + "Q" + C + "  ";
      });
      break;
    case Settings::IndexOutOfRange: WriteSettingsFileWith([] { patternIndex = 42; }); break;
  }
  const CommandResult result = RunNames(c.request);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Lines(result.out).size(), static_cast<std::size_t>(c.count));
  // The seed is dereferenced without a check, so each row of the table has to give one.
  EXPECT_EQ(result.out, ExpectedNames(c.pattern, static_cast<double>(*c.request.seed), c.count));
}

// Rows without a count expect one screenful, which depends on the length of the pattern. The
// stored custom pattern, for instance, has three characters once its two trailing spaces are gone,
// so with the gap a name takes 4 columns, 19 names fit in a row of 78, and 16 rows hold 304.
INSTANTIATE_TEST_SUITE_P(
    Table, NamesOfRequests,
    ::testing::Values(
        NamesCase{"NoPatternIsPatternOneAScreenful", {.seed = 7}, Settings::None, C + V + C + C + V, 208},
        NamesCase{"AGivenPattern",
                  {.pattern = C + V + C + C + V, .count = 10, .seed = 7},
                  Settings::None,
                  C + V + C + C + V,
                  10},
        NamesCase{"ABarPatternAScreenful", {.barPattern = 4, .seed = 3}, Settings::None, C + V + V + C + V + C, 176},
        NamesCase{"LiteralsAndSpaces",
                  {.pattern = C + V + "X " + V + "Q", .count = 20, .seed = 11},
                  Settings::None,
                  C + V + "X " + V + "Q",
                  20},
        NamesCase{"LongestPatternOneARow",
                  {.pattern = std::string(78, VowelSlot), .seed = 4},
                  Settings::None,
                  std::string(78, VowelSlot),
                  16},
        NamesCase{"TheSelectionOfTheSettingsFile", {.seed = 8}, Settings::Pattern6, V + C + V + C + C + V + C + V, 128},
        NamesCase{"TheCustomPatternLosesTrailingSpacesAsEnterDoes",
                  {.count = 9, .seed = 8},
                  Settings::CustomWithTrailingSpaces,
                  V + "Q" + C,
                  9},
        NamesCase{"NineIsTheStoredCustomPattern",
                  {.barPattern = 9, .seed = 6},
                  Settings::CustomWithTrailingSpaces,
                  V + "Q" + C,
                  304},
        NamesCase{"AStoredIndexOutOfRangeIsPatternOne",
                  {.count = 4, .seed = 8},
                  Settings::IndexOutOfRange,
                  C + V + C + C + V,
                  4},
        NamesCase{"TheLargestSeed", {.pattern = C + V, .count = 4, .seed = MaxNamesSeed}, Settings::None, C + V, 4}),
    [](const auto& info) { return std::string(info.param.label); });

// Without a slot nothing is drawn, so the request needs no seed and both lines are the same. The
// first letter of each word stays a capital, the others become small, and the double space is
// kept.
TEST_F(NamesCommandTest, LiteralWordsAreCapitalisedAsInTheNameArea) {
  const CommandResult result = RunNames({.pattern = "XY  ZZZ Q", .count = 2});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Xy  Zzz Q\nXy  Zzz Q\n");
}

// The first run has no file and must not create one. The second has a file that says pattern 3,
// and a request that departs from it in pattern and letters must leave its bytes as they were.
TEST_F(NamesCommandTest, TheSettingsFileIsReadNeverWritten) {
  RunNames({.count = 3});
  EXPECT_FALSE(std::filesystem::exists(SettingsFileName));

  WriteSettingsFileWith([] {
    patternIndex = 3;
    currentPattern = patternTable[3].slots;
  });
  const std::string before = FileBytes(SettingsFileName);
  RunNames({.pattern = C + V, .count = 3, .allLetters = true});
  EXPECT_EQ(FileBytes(SettingsFileName), before);
}

// ---- The same names as the name area ------------------------------------------------

struct FillCase {
  const char* label;
  std::string pattern;
  double seed;
  bool allLetters;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.label; }

class SameNamesAsTheNameArea : public NamesCommandTest, public ::testing::WithParamInterface<FillCase> {};

// The game's own path: a seed, then one fill of the name area; the command
// with that seed writes the fill's names in the order the fill shows them.
TEST_P(SameNamesAsTheNameArea, ByteForByte) {
  const FillCase& c = GetParam();
  const auto length = static_cast<int>(c.pattern.size());
  std::string shown;
  {
    ScriptedHost host;
    AttachConsole(host);
    LoadDefaultSelection();
    if (c.allLetters) {
      // The flags are set over the full capacity, past the letters a set really has; -1 is the
      // value that counts as in use.
      for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = vowels.inUse[k] = -1;
    }
    colorDisplay = -1;
    currentPattern = c.pattern;
    // Seeding comes right before the fill. A draw between the two would shift the sequence, and
    // the names on the screen would no longer be those of the seed.
    Randomize(c.seed);
    FillNameArea();
    int row = NameAreaTop;
    int column = NameAreaLeft;
    while (FitNameInArea(row, column, length)) {
      shown += RowText(row, column, length) + "\n";
      // The column moves past the name and past one space, but the space counts only if it still
      // lies inside the area. A name of 78 characters ends at the right edge, so nothing is added
      // for it.
      column += length + (column + length <= NameAreaRight ? 1 : 0);
    }
    // The console lets go of this host while it still exists, and before RunNames brings in a host
    // of its own.
    DetachConsole();
  }
  // The request has no count, so the default of one screenful is tested as well. Raw code-page
  // bytes are asked for because the text read from the screen is compared byte for byte. The
  // largest seed in the table is 2 to the power 53, up to which a double holds whole numbers
  // exactly, so the cast loses nothing.
  const CommandResult result = RunNames(
      {.pattern = c.pattern, .seed = static_cast<long long>(c.seed), .allLetters = c.allLetters, .cp437 = true});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(Lines(result.out).size(), static_cast<std::size_t>(NameAreaCapacity(length)));
  EXPECT_EQ(result.out, shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, SameNamesAsTheNameArea,
    ::testing::Values(
        FillCase{"Pattern1Seed0", C + V + C + C + V, 0, false},
        FillCase{"Pattern1Seed1", C + V + C + C + V, 1, false},
        FillCase{"Pattern1AllLetters", C + V + C + C + V, 2026, true},
        FillCase{"Pattern2", C + C + V + C + C, 77, false},
        FillCase{"Pattern4AllLetters", C + V + V + C + V + C, 123456789, true},
        FillCase{"Pattern8", C + V + V + C + C + V + V + C, 42, false},
        FillCase{"OneVowel", V, 5, false},
        FillCase{"VowelsOnly", V + V + V + V + V + V + V, 9, false},
        FillCase{"LiteralsAndSpaces", C + V + "X " + V + "Q\xA4" + " " + C, 11, false},
        FillCase{"LeadingLiteralsAccented", "\x82" + C + V + " \xA4" + V, 3, true},
        FillCase{"AFullRow", std::string(78, ConsonantSlot), 31, true},
        FillCase{"TheLargestSeed", C + V + C + C + V, 9007199254740992.0, false}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// ---- Seeds -------------------------------------------------------------------

TEST_F(NamesCommandTest, TheSameSeedGivesTheSameNamesAndAnotherSeedOthers) {
  const CommandResult first = RunNames({.count = 50, .seed = 1234});
  // The clock stands at one in the morning here instead of noon, which shows that a given seed
  // leaves the time no influence.
  const CommandResult again = RunNames({.count = 50, .seed = 1234}, 3600LL * 1000000);
  const CommandResult other = RunNames({.count = 50, .seed = 1235});
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);
}

// One microsecond is the smallest step of the clock value, and it is enough to give another seed
// and so other names.
TEST_F(NamesCommandTest, WithoutASeedRunsAMicrosecondApartDiffer) {
  const std::int64_t noon = 12LL * 3600 * 1000000;
  EXPECT_NE(RunNames({}, noon).out, RunNames({}, noon + 1).out);
}

// ---- Letters in use ----------------------------------------------------------

// Counts the letters drawn in the second place of names made from a literal
// and one slot, so that no capitalisation touches them.
std::map<std::string, int> LetterCounts(const CommandResult& result) {
  std::map<std::string, int> counts;
  // What follows the literal X is kept as a string, because a letter can take more than one byte
  // in UTF-8. A line must hold at least one byte, or substr throws.
  for (const std::string& line : Lines(result.out)) counts[line.substr(1)]++;
  return counts;
}

// The letter tables hold code-page bytes while the command writes UTF-8 by default, so a letter
// has to be converted before it can serve as a key into the counts.
std::string Utf8Of(const std::string& letter) {
  std::string text;
  AppendCp437AsUtf8(text, letter);
  return text;
}

TEST_F(NamesCommandTest, ALetterSwitchedOffNeverAppearsAndOneSwitchedOnDoes) {
  WriteSettingsFileWith([] {
    consonants.inUse[1] = 0;    // b
    consonants.inUse[23] = -1;  // δ
    consonants.inUse[25] = -1;  // ñ
    vowels.inUse[1] = 0;        // a
    vowels.inUse[6] = 1;        // y: only -1 counts
    vowels.inUse[27] = -1;      // ú
  });
  // The sets are copied before the first run, so the expected flags are those written to the file,
  // whatever a run does to the globals.
  const LetterSet stored[] = {consonants, vowels};
  for (const LetterSet& set : stored) {
    // The address tells which of the two sets this is, so the loop variable must stay a reference;
    // the address of a copy would match neither element.
    const std::string pattern = "X" + (&set == &stored[0] ? C : V);
    const CommandResult result = RunNames({.pattern = pattern, .count = 100000, .seed = 77});
    ASSERT_EQ(result.status, 0);
    const std::map<std::string, int> counts = LetterCounts(result);
    for (int k = 1; k <= set.count; ++k) {
      EXPECT_EQ(counts.contains(Utf8Of(set.letters[k])), IsInUse(set.inUse[k])) << pattern << " letter " << k;
    }
    // Of the 20 default consonants b goes and two come in, which makes 21. Of the 6 default vowels
    // a and y go, the latter because 1 does not count as in use, and one comes in, which makes 5.
    EXPECT_EQ(counts.size(), &set == &stored[0] ? 21u : 5u);
  }
}

// The file switches off all the letters, so the names can come from the request's allLetters
// alone. With 20000 draws from at most 27 letters, a letter that can be drawn is practically
// certain to turn up.
TEST_F(NamesCommandTest, AllLettersUsesEveryLetterOfBothSets) {
  WriteSettingsFileWith([] {
    for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = vowels.inUse[k] = 0;
  });
  for (const LetterSet* set : {&consonants, &vowels}) {
    const std::string pattern = "X" + (set == &consonants ? C : V);
    const CommandResult result = RunNames({.pattern = pattern, .count = 20000, .seed = 5, .allLetters = true});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::map<std::string, int> counts = LetterCounts(result);
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(set->count));
    for (int k = 1; k <= set->count; ++k) EXPECT_TRUE(counts.contains(Utf8Of(set->letters[k]))) << pattern << " " << k;
  }
}

TEST_F(NamesCommandTest, EveryLetterInUseIsDrawnEquallyOften) {
  WriteSettingsFileWith([] { consonants.inUse[23] = -1; });  // δ as well
  for (const std::string& slot : {C, V}) {
    const CommandResult result = RunNames({.pattern = "X" + slot, .count = 1000000, .seed = 2026});
    ASSERT_EQ(result.status, 0);
    const std::map<std::string, int> counts = LetterCounts(result);
    // The number of letters is checked before the shares. A letter that was not drawn has no
    // entry, so the loop below would pass over it and the mean would be taken over too few
    // letters.
    ASSERT_EQ(counts.size(), slot == C ? 21u : 6u);
    // Within 2% of the mean: some 4.5 standard deviations of a fair draw
    // for 21 letters, while a draw that favours or starves a letter by a few
    // percent fails.
    const double mean = 1000000.0 / static_cast<double>(counts.size());
    // For the 6 vowels the same 2% is a looser bound: the mean is about 166667 with a standard
    // deviation near 373, so 3333 is some 9 deviations.
    for (const auto& [letter, n] : counts) {
      EXPECT_NEAR(n, mean, 0.02 * mean) << (slot == C ? "consonant " : "vowel ") << letter;
    }
  }
}

// ---- Bytes out -----------------------------------------------------------------

struct BytesCase {
  const char* label;
  const char* pattern;  // in the game's own form
  const char* utf8;     // the line written by default
  const char* cp437;    // the line written with --cp437
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.label; }

class NamesBytes : public NamesCommandTest, public ::testing::WithParamInterface<BytesCase> {};

// The patterns are all literals, so neither run needs a seed, and the two requests differ in the
// output encoding alone.
TEST_P(NamesBytes, AreUtf8OrTheRawCodePage) {
  const BytesCase& c = GetParam();
  const CommandResult utf8 = RunNames({.pattern = c.pattern, .count = 1});
  const CommandResult raw = RunNames({.pattern = c.pattern, .count = 1, .cp437 = true});
  EXPECT_EQ(utf8.out, std::string(c.utf8) + "\n");
  EXPECT_EQ(raw.out, std::string(c.cp437) + "\n");
}

// In TildeN the byte A4 starts the word and becomes its capital A5, while the X after it becomes
// small. A hex escape takes in all the hex digits that follow, so the character after one must not
// be such a digit; X and x are not.
INSTANTIATE_TEST_SUITE_P(Table, NamesBytes,
                         ::testing::Values(BytesCase{"Ascii", "AB", "Ab", "Ab"},
                                           BytesCase{"TildeN", "\xA4X", "\u00D1x", "\xA5x"},
                                           BytesCase{"ThetaCapitalisedAsPhi", "\xE9X", "\u03A6x", "\xE8x"},
                                           BytesCase{"PhiCapitalisedAsOmega", "\xEDX", "\u03A9x", "\xEAx"},
                                           BytesCase{"CedillaHasNoCapital", "\x87\x82", "\u00E7\u00E9", "\x87\x82"},
                                           BytesCase{"AccentAfterASpace", "X \x82", "X \u00C9", "X \x90"},
                                           BytesCase{"ControlPicture", "X\x03", "X\u2665", "X\x03"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NamesCommandTest, DrawnLettersReadBackFromUtf8AsTheRawBytes) {
  NamesRequest request{.pattern = C + V + C + V + " " + V + C, .count = 500, .seed = 9, .allLetters = true};
  const std::vector<std::string> utf8 = Lines(RunNames(request).out);
  request.cp437 = true;
  const std::vector<std::string> raw = Lines(RunNames(request).out);
  // Both sizes are checked first, because the loop indexes the two lists with one counter.
  ASSERT_EQ(utf8.size(), 500u);
  ASSERT_EQ(raw.size(), 500u);
  for (std::size_t i = 0; i < raw.size(); ++i) ASSERT_EQ(Cp437FromUtf8(utf8[i]), raw[i]) << i;
}

// ---- Patterns that cannot give names -------------------------------------------------

TEST_F(NamesCommandTest, OnlyTheSetOfTheSlotNeedsALetter) {
  WriteSettingsFileWith([] {
    for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = 0;
  });
  // The X is a literal, so it needs no consonant in use. The next request has a consonant slot and
  // passes through allLetters; the third has neither help and is refused before a name is written.
  EXPECT_EQ(RunNames({.pattern = V + "X" + V, .count = 2}).status, 0);
  EXPECT_EQ(RunNames({.pattern = C + V, .count = 2, .allLetters = true}).status, 0);
  const CommandResult refused = RunNames({.pattern = V + C, .count = 2});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "quorblix --names: the pattern has a consonant slot but no consonant is in use (F4, or --all-letters)\n");
}

// Linux's /dev/full opens normally and fails when data reaches it. Ten short names can sit in the
// stdio buffer until it is flushed, so the command must notice an error that comes that late. The
// test closes the stream itself, so the command has to leave it open.
TEST_F(NamesCommandTest, AnUnwritableOutputIsAFailure) {
  ScriptedHost host;
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunNamesCommand(host, {.count = 10}, full, err), 1);
  std::fclose(full);
  EXPECT_TRUE(ReadBack(err).starts_with("quorblix --names: cannot write"));
}

// ---- The default count is what one fill shows -----------------------------------

class FillCapacity : public ::testing::TestWithParam<int> {};

// This suite does not use the fixture of the other tests, so it loads the built-in tables itself,
// before the default selection.
TEST_P(FillCapacity, MatchesTheNamesOnTheScreen) {
  const int length = GetParam();
  ScriptedHost host;
  AttachConsole(host);
  LoadBuiltInTables();
  LoadDefaultSelection();
  currentPattern = std::string(static_cast<std::size_t>(length), ConsonantSlot);
  FillNameArea();
  int shown = 0;
  for (int row = NameAreaTop; row <= NameAreaBottom; ++row) {
    // A pattern of consonant slots has no spaces inside a name, so splitting a row at its spaces
    // gives whole names. Each letter is one code-page byte, so the size of a word is its width on
    // the screen.
    std::istringstream words(RowText(row, NameAreaLeft, NameAreaWidth));
    for (std::string word; words >> word;) {
      EXPECT_EQ(word.size(), static_cast<std::size_t>(length));
      ++shown;
    }
  }
  EXPECT_EQ(NameAreaCapacity(length), shown);
}

// The lengths lie around the points where a row loses a name. Two names of 38 with their gap take
// 77 of the 78 columns, but two of 39 would need 79, so just one fits; in the same way 25 gives
// three a row and 26 gives two.
INSTANTIATE_TEST_SUITE_P(Lengths, FillCapacity, ::testing::Values(1, 2, 4, 5, 6, 8, 12, 25, 26, 38, 39, 40, 77, 78));

// A row holds (78 + 1) / (length + 1) names, rounded down, because the last name needs no gap
// after it. For length 4 that is 79 / 5 = 15, and 16 rows give 240. Length 0 is a case of its own
// and gives 0.
TEST(FillCapacity, OfTheBuiltInLengths) {
  EXPECT_EQ(NameAreaCapacity(4), 240);
  EXPECT_EQ(NameAreaCapacity(5), 208);
  EXPECT_EQ(NameAreaCapacity(6), 176);
  EXPECT_EQ(NameAreaCapacity(8), 128);
  EXPECT_EQ(NameAreaCapacity(78), 16);
  EXPECT_EQ(NameAreaCapacity(0), 0);
}

}  // namespace

namespace {

// ---- Formats, repeats skipped, the seed shown ----------------------------------------

// The text format's lines, each as the format wraps it: JSON with '"' and
// '\' escaped, CSV with '"' doubled, after a header.
std::string Reformatted(const std::string& text, NamesFormat format) {
  std::string out = format == NamesFormat::Csv ? "name\n" : "";
  for (const std::string& line : Lines(text)) {
    if (format == NamesFormat::Text) {
      out += line + "\n";
      continue;
    }
    out += '"';
    for (const char c : line) {
      if (format == NamesFormat::Json && (c == '"' || c == '\\')) out += '\\';
      if (format == NamesFormat::Csv && c == '"') out += '"';
      out += c;
    }
    out += "\"\n";
  }
  return out;
}

struct FormatCase {
  const char* label;
  std::string pattern;
  NamesFormat format;
  bool cp437;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class NamesFormats : public NamesCommandTest, public ::testing::WithParamInterface<FormatCase> {};

// One request serves both runs and just its format changes in between. With the seed given, the
// names are the same, so any difference in the output comes from the format.
TEST_P(NamesFormats, HoldTheTextFormatsBytes) {
  const FormatCase& c = GetParam();
  NamesRequest request{.pattern = c.pattern, .count = 300, .seed = 17, .allLetters = true, .cp437 = c.cp437};
  const CommandResult text = RunNames(request);
  ASSERT_EQ(text.status, 0);
  request.format = c.format;
  const CommandResult formatted = RunNames(request);
  EXPECT_EQ(formatted.status, 0);
  EXPECT_EQ(formatted.err, "");
  EXPECT_EQ(formatted.out, Reformatted(text.out, c.format));
}

INSTANTIATE_TEST_SUITE_P(Table, NamesFormats,
                         ::testing::Values(FormatCase{"Json", C + V + C + C + V, NamesFormat::Json, false},
                                           FormatCase{"JsonQuotesAndBackslashes", C + "\"" + V + "\\" + C,
                                                      NamesFormat::Json, false},
                                           FormatCase{"Csv", C + V + C + " " + V + C, NamesFormat::Csv, false},
                                           FormatCase{"CsvQuotes", "\"" + C + V + "\"", NamesFormat::Csv, false},
                                           FormatCase{"CsvOfThePCsBytes", C + V + V + C, NamesFormat::Csv, true},
                                           FormatCase{"TextOfThePCsBytes", C + V + V + C, NamesFormat::Text, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Pinned bytes, so that the reference above cannot drift with the command:
// the pattern '"\' and a code-page control byte, written as UTF-8 (a glyph),
// whatever it is drawn with.
TEST_F(NamesCommandTest, FormatsQuoteAsTheirRulesSay) {
  const NamesRequest text{.pattern = "\"\\\x0E", .count = 2, .seed = 1};
  NamesRequest json = text;
  json.format = NamesFormat::Json;
  NamesRequest csv = text;
  csv.format = NamesFormat::Csv;
  EXPECT_EQ(RunNames(text).out, "\"\\\u266B\n\"\\\u266B\n");
  EXPECT_EQ(RunNames(json).out, "\"\\\"\\\\\u266B\"\n\"\\\"\\\\\u266B\"\n");
  // After the header, a line reads as the opening quote, the name's own quote doubled, the
  // backslash as it is, the glyph and the closing quote.
  EXPECT_EQ(RunNames(csv).out, "name\n\"\"\"\\\u266B\"\n\"\"\"\\\u266B\"\n");
}

// Two consonants in use: "cc" makes four names (Bb, Bc, Cb, Cc).
void UseTwoConsonants() {
  WriteSettingsFileWith([] {
    for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = k <= 2 ? -1 : 0;
  });
}

TEST_F(NamesCommandTest, UniqueGivesTheSpaceOfThePatternAndNoMore) {
  UseTwoConsonants();
  const std::string pattern = C + C;
  NamesRequest request{.pattern = pattern, .count = 4, .seed = 5, .unique = true};
  const CommandResult given = RunNames(request);
  EXPECT_EQ(given.status, 0);
  EXPECT_EQ(given.err, "");
  const std::vector<std::string> lines = Lines(given.out);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), (std::set<std::string>{"Bb", "Bc", "Cb", "Cc"}));

  // The draws as they come, the repeats left out.
  const CommandResult plain = RunNames({.pattern = pattern, .count = 200, .seed = 5});
  std::vector<std::string> firsts;
  for (const std::string& line : Lines(plain.out)) {
    if (std::find(firsts.begin(), firsts.end(), line) == firsts.end()) firsts.push_back(line);
  }
  EXPECT_EQ(lines, firsts);

  // One name more than the 2 * 2 possible ones is refused before anything is written, instead of
  // giving the four and then drawing without end.
  request.count = 5;
  const CommandResult refused = RunNames(request);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "quorblix --names: --unique: the pattern makes 4 different names with the letters in use, fewer than the 5 "
            "asked for\n");
}

struct UniqueCase {
  const char* label;
  std::string pattern;
  bool allLetters;
  long long count;  // the pattern's whole space, or fewer
  bool wholeSpace;
};

void PrintTo(const UniqueCase& c, std::ostream* os) { *os << c.label; }

class UniqueNames : public NamesCommandTest, public ::testing::WithParamInterface<UniqueCase> {};

// The first count different lines of the plain stream, in order: short
// lines (kept in their slots), long ones (kept aside) and a mix of both.
TEST_P(UniqueNames, AreTheDrawsWithoutRepeats) {
  const UniqueCase& c = GetParam();
  NamesRequest request{.pattern = c.pattern, .count = c.count, .seed = 8, .allLetters = c.allLetters, .unique = true};
  const CommandResult given = RunNames(request);
  ASSERT_EQ(given.status, 0) << given.err;
  // The plain run is made as long as the command allows, because the last new names are slow to
  // appear: seeing all of 2400 takes about 2400 * (ln 2400 + 0.58), some 20000 draws on average.
  const CommandResult plain =
      RunNames({.pattern = c.pattern, .count = MaxNamesCount, .seed = 8, .allLetters = c.allLetters});
  std::vector<std::string> firsts;
  std::set<std::string> seen;
  for (const std::string& line : Lines(plain.out)) {
    // The size is tested first, so once enough names are found, later lines are no longer put into
    // the set.
    if (firsts.size() < static_cast<std::size_t>(c.count) && seen.insert(line).second) firsts.push_back(line);
  }
  ASSERT_EQ(firsts.size(), static_cast<std::size_t>(c.count));
  EXPECT_EQ(Lines(given.out), firsts);
  request.count = c.count + 1;
  // One name beyond the whole space must be refused with status 2. The case with all letters has
  // 25 * 27 * 25 * 27 = 455625 names, so 20001 are still granted.
  EXPECT_EQ(RunNames(request).status, c.wholeSpace ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, UniqueNames,
                         ::testing::Values(UniqueCase{"ShortLines", C + V + C, false, 2400, true},  // 20 * 6 * 20
                                           UniqueCase{"LongLines", C + V + "-LONG-WORD-" + C, false, 2400, true},
                                           UniqueCase{"ShortAndLongUtf8", C + V + C + V, true, 20000, false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct SpaceCase {
  const char* label;
  std::string pattern;
  bool allLetters;
  std::uint64_t names;
};

void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.label; }

class DistinctNamesOf : public NamesCommandTest, public ::testing::WithParamInterface<SpaceCase> {};

// DistinctNames is called directly and takes the letters in use from the globals, so neither a
// settings file nor a run of the command is involved.
TEST_P(DistinctNamesOf, PatternsWithTheLettersInUse) {
  const SpaceCase& c = GetParam();
  LoadDefaultSelection();
  if (c.allLetters) {
    for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = vowels.inUse[k] = -1;
  }
  EXPECT_EQ(DistinctNames(c.pattern), c.names);
}

// The number is the product of the letters in use over the slots; literals and spaces add nothing.
// The default pattern gives 20 * 6 * 20 * 20 * 6 = 288000. Thirteen slots of 25 letters are the
// longest such pattern whose number fits in 64 bits, and beyond that the result stays at the
// maximum instead of wrapping round to a small one.
INSTANTIATE_TEST_SUITE_P(
    Table, DistinctNamesOf,
    ::testing::Values(SpaceCase{"Literals", "XY Z", false, 1}, SpaceCase{"Default", C + V + C + C + V, false, 288000},
                      SpaceCase{"AllLetters", C + V, true, 25 * 27},
                      SpaceCase{"TwoWords", C + " " + V + "Q", true, 25 * 27},
                      SpaceCase{"JustBelowTwoTo64", std::string(13, ConsonantSlot), true, 1490116119384765625ULL},
                      SpaceCase{"MoreThanTwoTo64Saturates", std::string(78, VowelSlot), true, UINT64_MAX}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(NamesCommandTest, TheSeedPickedIsPrintedAndGivesTheSameNamesAgain) {
  // The time of day comes back unchanged as the seed. The number is larger than 32 bits can hold,
  // so a seed cut short on its way would show. The seed goes to the error stream, which leaves the
  // output with nothing but names.
  const CommandResult picked = RunNames({.count = 50, .printSeed = true}, 12345678901LL);
  ASSERT_EQ(picked.status, 0);
  EXPECT_EQ(picked.err, "seed 12345678901\n");
  const CommandResult again = RunNames({.count = 50, .seed = 12345678901LL, .printSeed = true});
  EXPECT_EQ(again.err, "seed 12345678901\n");
  EXPECT_EQ(again.out, picked.out);
  EXPECT_EQ(RunNames({.count = 50, .seed = 12345678901LL}).err, "");
}

}  // namespace

}  // namespace quorblix
