#include "shell/names_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "platform/cp437_text.h"
#include "host/scripted/scripted_host.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "screen/console.h"
#include "screen_text.h"
#include "state/program_state.h"

namespace {

const Utf8Codec Codec{AppendCp437AsUtf8, Cp437FromUtf8};

struct CommandResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadBack(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

CommandResult RunNames(const std::vector<std::string>& words, std::int64_t timeOfDay = 12LL * 3600 * 1000000) {
  ScriptedHost host(timeOfDay);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandResult result;
  result.status = RunNamesCommand(host, words, out, err, Codec);
  result.out = ReadBack(out);
  result.err = ReadBack(err);
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes quorblix.cnf for the selection and marks that set() leaves in the
// globals, starting from the defaults.
template <typename Set>
void WriteSettingsFileWith(Set set) {
  LoadDefaultSelection();
  set();
  std::ofstream(SettingsFileName, std::ios::binary) << SettingsFileBytes();
}

// The names the generator makes from a fresh seed, as the name area shows
// them, in UTF-8, one a line.
std::string ExpectedNames(const std::string& pattern, double seed, int count) {
  ScriptedHost host;
  AttachConsole(host);
  Randomize(seed);
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string name = GenerateName(pattern);
    CapitaliseName(name);
    AppendCp437AsUtf8(text, name);
    text += '\n';
  }
  return text;
}

class NamesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(SettingsFileName);
    LoadBuiltInTables();
  }
  void TearDown() override { std::filesystem::remove(SettingsFileName); }
};

// ---- Command lines and the names they give ---------------------------------

enum class Settings { None, Pattern6, CustomWithTrailingSpaces, IndexOutOfRange };

struct NamesCase {
  const char* label;
  std::vector<std::string> words;
  Settings settings;
  std::string pattern;  // the pattern the names must come from
  int count;
  double seed;
};

const std::string C(1, ConsonantSlot);
const std::string V(1, VowelSlot);

void PrintTo(const NamesCase& c, std::ostream* os) { *os << c.label; }

class NamesCommandLines : public NamesCommandTest, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(NamesCommandLines, GiveTheGeneratorsNames) {
  const NamesCase& c = GetParam();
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
  const CommandResult result = RunNames(c.words);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(Lines(result.out).size(), static_cast<std::size_t>(c.count));
  EXPECT_EQ(result.out, ExpectedNames(c.pattern, c.seed, c.count));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NamesCommandLines,
    ::testing::Values(
        NamesCase{"NoPatternIsPatternOneAScreenful", {"--names", "--seed", "7"}, Settings::None, C + V + C + C + V, 208, 7},
        NamesCase{"SlotsWrittenAsTheBarShowsThem", {"--names", "cvccv", "--seed", "7", "--count", "10"}, Settings::None,
                  C + V + C + C + V, 10, 7},
        NamesCase{"ANumberPicksABarPattern", {"--names", "4", "--seed", "3"}, Settings::None, C + V + V + C + V + C, 176, 3},
        NamesCase{"LiteralsUpperCasedAsTheEditorStoresThem", {"--names", "cvX vq", "--count", "20", "--seed", "11"},
                  Settings::None, C + V + "X " + V + "Q", 20, 11},
        NamesCase{"SpacesAroundDroppedAsTheEditorAndEnterDo", {"--names", "  c v  ", "--count", "6", "--seed", "3"},
                  Settings::None, C + " " + V, 6, 3},
        NamesCase{"CapitalCAndVAreLiterals", {"--names", "CcVv", "--count", "5", "--seed", "2"}, Settings::None,
                  "C" + C + "V" + V, 5, 2},
        NamesCase{"OptionsWithEqualsAndBeforeThePattern", {"--names", "--count=3", "--seed=5", "vc"}, Settings::None,
                  V + C, 3, 5},
        NamesCase{"DoubleDashEndsTheOptions", {"--names", "--seed", "1", "--", "--cv"}, Settings::None, "--" + C + V, 240, 1},
        NamesCase{"LongestPatternOneARow", {"--names", std::string(78, 'v'), "--seed", "4"}, Settings::None,
                  std::string(78, VowelSlot), 16, 4},
        NamesCase{"TheSelectionOfTheSettingsFile", {"--names", "--seed", "8"}, Settings::Pattern6,
                  V + C + V + C + C + V + C + V, 128, 8},
        NamesCase{"TheCustomPatternLosesTrailingSpacesAsEnterDoes", {"--names", "--seed", "8", "--count", "9"},
                  Settings::CustomWithTrailingSpaces, V + "Q" + C, 9, 8},
        NamesCase{"NineIsTheStoredCustomPattern", {"--names", "9", "--seed", "6"}, Settings::CustomWithTrailingSpaces,
                  V + "Q" + C, 304, 6},
        NamesCase{"AStoredIndexOutOfRangeIsPatternOne", {"--names", "--seed", "8", "--count", "4"},
                  Settings::IndexOutOfRange, C + V + C + C + V, 4, 8},
        NamesCase{"TheLargestSeed", {"--names", "cv", "--seed", "9007199254740992", "--count", "4"}, Settings::None,
                  C + V, 4, 9007199254740992.0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(NamesCommandTest, LiteralWordsAreCapitalisedAsInTheNameArea) {
  const CommandResult result = RunNames({"--names", "xY  zzz Q", "--count", "2"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "Xy  Zzz Q\nXy  Zzz Q\n");
}

TEST_F(NamesCommandTest, TheSettingsFileIsReadNeverWritten) {
  RunNames({"--names", "--count", "3"});
  EXPECT_FALSE(std::filesystem::exists(SettingsFileName));

  WriteSettingsFileWith([] {
    patternIndex = 3;
    currentPattern = patternTable[3].slots;
  });
  const std::string before = FileBytes(SettingsFileName);
  RunNames({"--names", "--all-letters", "cv", "--count", "3"});
  EXPECT_EQ(FileBytes(SettingsFileName), before);
}

// ---- Seeds -------------------------------------------------------------------

TEST_F(NamesCommandTest, TheSameSeedGivesTheSameNamesAndAnotherSeedOthers) {
  const CommandResult first = RunNames({"--names", "--seed", "1234", "--count", "50"});
  const CommandResult again = RunNames({"--names", "--count", "50", "--seed", "1234"}, 3600LL * 1000000);
  const CommandResult other = RunNames({"--names", "--seed", "1235", "--count", "50"});
  EXPECT_EQ(first.out, again.out);
  EXPECT_NE(first.out, other.out);
}

TEST_F(NamesCommandTest, WithoutASeedRunsAMicrosecondApartDiffer) {
  const std::int64_t noon = 12LL * 3600 * 1000000;
  EXPECT_NE(RunNames({"--names"}, noon).out, RunNames({"--names"}, noon + 1).out);
}

// ---- Letters in use ----------------------------------------------------------

// Counts the letters drawn in the second place of names made from a literal
// and one slot, so that no capitalisation touches them.
std::map<std::string, int> LetterCounts(const CommandResult& result) {
  std::map<std::string, int> counts;
  for (const std::string& line : Lines(result.out)) counts[line.substr(1)]++;
  return counts;
}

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
  const LetterSet stored[] = {consonants, vowels};
  for (const LetterSet& set : stored) {
    const char* pattern = &set == &stored[0] ? "xc" : "xv";
    const CommandResult result = RunNames({"--names", pattern, "--count", "100000", "--seed", "77"});
    ASSERT_EQ(result.status, 0);
    const std::map<std::string, int> counts = LetterCounts(result);
    for (int k = 1; k <= set.count; ++k) {
      EXPECT_EQ(counts.contains(Utf8Of(set.letters[k])), IsInUse(set.inUse[k])) << pattern << " letter " << k;
    }
    EXPECT_EQ(counts.size(), &set == &stored[0] ? 21u : 5u);
  }
}

TEST_F(NamesCommandTest, AllLettersUsesEveryLetterOfBothSets) {
  WriteSettingsFileWith([] {
    for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = vowels.inUse[k] = 0;
  });
  for (const char* pattern : {"xc", "xv"}) {
    const LetterSet& set = pattern[1] == 'c' ? consonants : vowels;
    const CommandResult result = RunNames({"--names", "--all-letters", pattern, "--count", "20000", "--seed", "5"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::map<std::string, int> counts = LetterCounts(result);
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(set.count));
    for (int k = 1; k <= set.count; ++k) EXPECT_TRUE(counts.contains(Utf8Of(set.letters[k]))) << pattern << " " << k;
  }
}

TEST_F(NamesCommandTest, EveryLetterInUseIsDrawnEquallyOften) {
  WriteSettingsFileWith([] { consonants.inUse[23] = -1; });  // δ as well
  for (const char* pattern : {"xc", "xv"}) {
    const CommandResult result = RunNames({"--names", pattern, "--count", "1000000", "--seed", "2026"});
    ASSERT_EQ(result.status, 0);
    const std::map<std::string, int> counts = LetterCounts(result);
    ASSERT_EQ(counts.size(), pattern[1] == 'c' ? 21u : 6u);
    // Within 2% of the mean: some 4.5 standard deviations of a fair draw
    // for 21 letters, while a draw that favours or starves a letter by a few
    // percent fails.
    const double mean = 1000000.0 / static_cast<double>(counts.size());
    for (const auto& [letter, n] : counts) {
      EXPECT_NEAR(n, mean, 0.02 * mean) << pattern << " letter " << letter;
    }
  }
}

// ---- Bytes out -----------------------------------------------------------------

struct BytesCase {
  const char* label;
  const char* pattern;  // UTF-8, as typed
  const char* utf8;     // the line written by default
  const char* cp437;    // the line written with --cp437
};

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.label; }

class NamesBytes : public NamesCommandTest, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(NamesBytes, AreUtf8OrTheRawCodePage) {
  const BytesCase& c = GetParam();
  const CommandResult utf8 = RunNames({"--names", c.pattern, "--count", "1"});
  const CommandResult raw = RunNames({"--names", c.pattern, "--count", "1", "--cp437"});
  EXPECT_EQ(utf8.out, std::string(c.utf8) + "\n");
  EXPECT_EQ(raw.out, std::string(c.cp437) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, NamesBytes,
                         ::testing::Values(BytesCase{"Ascii", "ab", "Ab", "Ab"},
                                           BytesCase{"TildeN", "ñx", "Ñx", "\xA5x"},
                                           BytesCase{"ThetaCapitalisedAsPhi", "\u0398x", "\u03A6x", "\xE8x"},
                                           BytesCase{"PhiCapitalisedAsOmega", "\u03C6x", "\u03A9x", "\xEAx"},
                                           BytesCase{"CedillaHasNoCapital", "çé", "çé", "\x87\x82"},
                                           BytesCase{"AccentAfterASpace", "x é", "X É", "X \x90"},
                                           BytesCase{"ControlPicture", "x\u2665", "X\u2665", "X\x03"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(NamesCommandTest, DrawnLettersReadBackFromUtf8AsTheRawBytes) {
  const std::vector<std::string> words = {"--names", "--all-letters", "cvcv vc", "--count", "500", "--seed", "9"};
  std::vector<std::string> raw_words = words;
  raw_words.push_back("--cp437");
  const std::vector<std::string> utf8 = Lines(RunNames(words).out);
  const std::vector<std::string> raw = Lines(RunNames(raw_words).out);
  ASSERT_EQ(utf8.size(), 500u);
  ASSERT_EQ(raw.size(), 500u);
  for (std::size_t i = 0; i < raw.size(); ++i) ASSERT_EQ(Cp437FromUtf8(utf8[i]), raw[i]) << i;
}

// ---- Bad input -----------------------------------------------------------------

enum class Marks { Default, NoConsonant, NoVowel, LineBreakInCustom };

struct BadCase {
  const char* label;
  std::vector<std::string> words;
  Marks marks = Marks::Default;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class NamesBadInput : public NamesCommandTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(NamesBadInput, GetsOneLineOnStderrStatusTwoAndNothingOnStdout) {
  const BadCase& c = GetParam();
  switch (c.marks) {
    case Marks::Default: break;
    case Marks::NoConsonant:
      WriteSettingsFileWith([] {
        for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = 0;
      });
      break;
    case Marks::NoVowel:
      WriteSettingsFileWith([] {
        for (int k = 1; k <= LetterCapacity; ++k) vowels.inUse[k] = k == 28 ? -1 : 0;  // 28 is no letter
      });
      break;
    case Marks::LineBreakInCustom:
      WriteSettingsFileWith([] {
        patternIndex = 9;
        customPattern = C + "\n" + V;
      });
      break;
  }
  const CommandResult result = RunNames(c.words);
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(result.err.starts_with("quorblix --names: ")) << result.err;
  EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
  EXPECT_TRUE(result.err.ends_with("\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NamesBadInput,
    ::testing::Values(BadCase{"EmptyPattern", {"--names", ""}},
                      BadCase{"OnlySpaces", {"--names", "   "}},
                      BadCase{"PatternWiderThanARow", {"--names", std::string(79, 'c')}},
                      BadCase{"WideCharactersCountAsOneColumnEach", {"--names", "c" + std::string(39, 'v') + [] {
                                                                          std::string s;
                                                                          for (int i = 0; i < 39; ++i) s += "é";
                                                                          return s;
                                                                        }()}},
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
                      BadCase{"TwoPatterns", {"--names", "cv", "vc"}},
                      BadCase{"NotUtf8", {"--names", "c\xFFv"}},
                      BadCase{"NoPlaceInTheCodePage", {"--names", "c\u20ACv"}},
                      BadCase{"ControlCharacter", {"--names", "c\tv"}},
                      BadCase{"SlotPicture", {"--names", "c\u263A"}},
                      BadCase{"ConsonantSlotWithNoConsonantInUse", {"--names", "vvc"}, Marks::NoConsonant},
                      BadCase{"VowelSlotWithNoVowelInUse", {"--names", "--seed", "1"}, Marks::NoVowel},
                      BadCase{"EmptyStoredCustomPattern", {"--names", "9"}},
                      BadCase{"LineBreakWrittenRaw", {"--names", "--cp437"}, Marks::LineBreakInCustom}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(NamesCommandTest, OnlyTheSetOfTheSlotNeedsALetter) {
  WriteSettingsFileWith([] {
    for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = 0;
  });
  EXPECT_EQ(RunNames({"--names", "vxv", "--count", "2"}).status, 0);
  EXPECT_EQ(RunNames({"--names", "--all-letters", "cv", "--count", "2"}).status, 0);
}

TEST_F(NamesCommandTest, AnUnwritableOutputIsAFailure) {
  ScriptedHost host;
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(RunNamesCommand(host, {"--names", "--count", "10"}, full, err, Codec), 1);
  std::fclose(full);
  EXPECT_TRUE(ReadBack(err).starts_with("quorblix --names: cannot write"));
}

TEST_F(NamesCommandTest, HelpGoesToStdout) {
  const CommandResult result = RunNames({"--names", "--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, NamesCommandHelp);
  EXPECT_EQ(result.err, "");
}

// ---- Which command lines are the names command -----------------------------

TEST(NamesCommandWords, TheFirstDoubleDashWordDecides) {
  EXPECT_TRUE(IsNamesCommand({"--names"}));
  EXPECT_TRUE(IsNamesCommand({"cv", "--names", "--count", "3"}));
  EXPECT_FALSE(IsNamesCommand({}));
  EXPECT_FALSE(IsNamesCommand({"m", "s"}));
  EXPECT_FALSE(IsNamesCommand({"--help", "--names"}));
  EXPECT_FALSE(IsNamesCommand({"names"}));
}

// ---- The default count is what one fill shows -----------------------------------

class FillCapacity : public ::testing::TestWithParam<int> {};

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
    std::istringstream words(RowText(row, NameAreaLeft, NameAreaWidth));
    for (std::string word; words >> word;) {
      EXPECT_EQ(word.size(), static_cast<std::size_t>(length));
      ++shown;
    }
  }
  EXPECT_EQ(NameAreaCapacity(length), shown);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FillCapacity, ::testing::Values(1, 2, 4, 5, 6, 8, 12, 25, 26, 38, 39, 40, 77, 78));

TEST(FillCapacity, OfTheBuiltInLengths) {
  EXPECT_EQ(NameAreaCapacity(4), 240);
  EXPECT_EQ(NameAreaCapacity(5), 208);
  EXPECT_EQ(NameAreaCapacity(6), 176);
  EXPECT_EQ(NameAreaCapacity(8), 128);
  EXPECT_EQ(NameAreaCapacity(78), 16);
  EXPECT_EQ(NameAreaCapacity(0), 0);
}

}  // namespace
