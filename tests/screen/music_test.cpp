// The music strings read into notes.
#include "screen/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorblix {

namespace {

struct MusicCase {
  const char* name;
  std::string_view music;
  std::vector<MusicNote> notes;
  bool backgroundAfter;
};

void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }

class MusicReadingTest : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicReadingTest, GivesTheNotesInOrder) {
  const MusicCase& c = GetParam();
  MusicSettings settings;
  std::vector<MusicNote> notes;
  ReadMusic(c.music, settings, [&](const MusicNote& note) { notes.push_back(note); });
  ASSERT_EQ(notes.size(), c.notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].frequency, c.notes[i].frequency) << i;
    EXPECT_EQ(notes[i].soundMicros, c.notes[i].soundMicros) << i;
    EXPECT_EQ(notes[i].slotMicros, c.notes[i].slotMicros) << i;
  }
  EXPECT_EQ(settings.background, c.backgroundAfter);
}

// At the default tempo of 120 a quarter note lasts half a second, of which
// seven eighths sound; legato sounds all of it.
INSTANTIATE_TEST_SUITE_P(
    Strings, MusicReadingTest,
    ::testing::Values(MusicCase{"DefaultQuarterNote", "O3A", {{440, 437500, 500000}}, false},
                      MusicCase{"SharpAndFlat", "O3C#D-", {{277, 437500, 500000}, {277, 437500, 500000}}, false},
                      MusicCase{"OctaveUpAndDown",
                                "O2A>A<<A",
                                {{220, 437500, 500000}, {440, 437500, 500000}, {110, 437500, 500000}},
                                false},
                      MusicCase{"LegatoAndLength", "MLL8O3A", {{440, 250000, 250000}}, false},
                      MusicCase{"DottedPause", "P4.", {{0, 750000, 750000}}, false},
                      MusicCase{"TempoAndBackground", "MBT240O3A", {{440, 218750, 250000}}, true},
                      MusicCase{"LowerCaseAndUnknownCommands", "mb o3 a x", {{440, 437500, 500000}}, true},
                      // The string ends at its M: the B after it in memory is not read.
                      MusicCase{"AModeLetterCutOff", std::string_view("O3AMB", 4), {{440, 437500, 500000}}, false},
                      MusicCase{"ARunOfDotsStopsAtAnHour",
                                "T32L1C........................................",
                                {{523, 3150000000, 3600000000}},
                                false}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

// Every semitone a string can name, by number (N1 to N84) and at the top of
// the highest octave (B sharp of octave 6), sounds at its equal-tempered
// frequency rounded to whole hertz.
TEST(MusicFrequencyTest, EverySemitoneIsEqualTempered) {
  const auto tempered = [](int semitone) {
    return static_cast<int>(std::lround(440.0 * std::pow(2.0, (semitone - 45) / 12.0)));
  };
  for (int number = 1; number <= 84; ++number) {
    MusicSettings settings;
    std::vector<MusicNote> notes;
    // Appended, not "N" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    std::string music = "N";
    music += std::to_string(number);
    ReadMusic(music, settings, [&](const MusicNote& note) { notes.push_back(note); });
    ASSERT_EQ(notes.size(), 1U) << number;
    EXPECT_EQ(notes[0].frequency, tempered(number - 1)) << "N" << number;
  }
  MusicSettings settings;
  std::vector<MusicNote> notes;
  ReadMusic("O6B#", settings, [&](const MusicNote& note) { notes.push_back(note); });
  ASSERT_EQ(notes.size(), 1U);
  EXPECT_EQ(notes[0].frequency, tempered(84));
}

}  // namespace

}  // namespace quorblix
