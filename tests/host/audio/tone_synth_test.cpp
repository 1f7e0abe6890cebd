// The square-wave synthesis, rendered offline: the tones the console starts
// (on the scripted host's virtual clock) fed to the synth as a device would
// take buffers, the samples then read back by their zero crossings, and the
// wave's spectrum at the frequencies where a naive square's harmonics above
// half the sample rate fold back.
#include "host/audio/tone_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "host/audio/audio_output.h"
#include "host/scripted/scripted_host.h"
#include "platform/pc_clock.h"
#include "screen/console.h"
#include "tone_analysis.h"

namespace quorblix {

namespace {

constexpr int BufferSamples = AudioBufferSamples;
constexpr double MicrosPerSample = 1e6 / AudioSampleRate;
constexpr double TickMs = PcTickSeconds * 1000.0;

double Ms(std::int64_t samples) { return static_cast<double>(samples) * 1000.0 / AudioSampleRate; }

// How a device takes its buffers: one every buffer's worth of clock time,
// the first `openingMicros` after the first tone was asked for (before it
// when negative), each call early or late by up to `unevenMicros`, one in
// four held up by `lateMicros` more, and none before the call ahead of it
// (a busy machine: after a stall the device catches up in a burst).
struct Device {
  const char* name;
  std::int64_t unevenMicros = 0;
  std::int64_t lateMicros = 0;
  std::int64_t openingMicros = -196300;
};

const Device SteadyDevice{"SteadyDevice"};

std::vector<std::int16_t> RenderAsDevice(const std::vector<ToneRecord>& tones, std::int64_t endMicros,
                                         const Device& device = SteadyDevice) {
  ToneSynth synth;
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> buffer(BufferSamples);
  std::mt19937 chance(7);
  std::uniform_int_distribution<std::int64_t> jitter(-device.unevenMicros, device.unevenMicros);
  const auto period = static_cast<std::int64_t>(BufferSamples * MicrosPerSample);
  const std::int64_t firstCallback = (tones.empty() ? 0 : tones.front().at) + device.openingMicros;
  std::size_t next = 0;
  std::int64_t now = INT64_MIN;
  for (std::int64_t grid = firstCallback, call = 0; grid < endMicros; grid += period, ++call) {
    now = std::max(now, grid + jitter(chance) + (call % 4 == 1 ? device.lateMicros : 0));
    for (; next < tones.size() && tones[next].at <= now; ++next) {
      synth.Take(ToneRequest{tones[next].frequency, tones[next].durationMicros, tones[next].at});
    }
    synth.Render(buffer, now);
    samples.insert(samples.end(), buffer.begin(), buffer.end());
  }
  return samples;
}

std::string Describe(const std::vector<ToneSegment>& tones) {
  std::string text;
  for (const ToneSegment& tone : tones) {
    text += std::to_string(tone.frequency) + " Hz at " + std::to_string(Ms(tone.start)) + " ms for " +
            std::to_string(Ms(tone.length)) + " ms\n";
  }
  return text;
}

// ---- One tone at a time ----------------------------------------------------

struct SingleTone {
  const char* name;
  int frequency;
  std::int64_t durationMicros;
};

void PrintTo(const SingleTone& tone, std::ostream* out) { *out << tone.name; }

class SingleToneTest : public ::testing::TestWithParam<SingleTone> {};

TEST_P(SingleToneTest, SoundsAtItsPitchForItsLength) {
  const SingleTone& tone = GetParam();
  const auto samples = RenderAsDevice({{1000, tone.frequency, tone.durationMicros}}, tone.durationMicros + 100000);
  const auto found = FindTones(samples, AudioSampleRate);
  ASSERT_EQ(found.size(), 1u) << Describe(found);
  EXPECT_NEAR(found[0].frequency, tone.frequency, tone.frequency * 0.01);
  EXPECT_NEAR(Ms(found[0].length), static_cast<double>(tone.durationMicros) / 1000.0, 1.0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tones, SingleToneTest,
                         ::testing::Values(
                             SingleTone{"Lowest37Hz", 37, 500000},
                             SingleTone{"MiddleC", 262, 100000},
                             SingleTone{"QuitSignal1900Hz", 1900, 54925},
                             SingleTone{"High4000Hz", 4000, 20000},
                             SingleTone{"Highest8000Hz", 8000, 30000}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ToneSynthTest, RestsAndToneAboveHalfTheRateAreSilent) {
  const auto samples = RenderAsDevice({{1000, 0, 100000}, {200000, 30000, 100000}}, 400000);
  EXPECT_EQ(Peak(samples), 0);
}

TEST(ToneSynthTest, ATonePlaysUntilTheNextOneStartsAndNoLonger) {
  // A long tone replaced after 100 ms: the second starts then, the first
  // does not come back after it.
  const auto samples = RenderAsDevice({{1000, 440, 1000000}, {101000, 1900, 50000}}, 1200000);
  const auto found = FindTones(samples, AudioSampleRate);
  ASSERT_EQ(found.size(), 2u) << Describe(found);
  EXPECT_NEAR(found[0].frequency, 440, 4.4);
  EXPECT_NEAR(Ms(found[0].length), 100, 1.0);
  EXPECT_NEAR(found[1].frequency, 1900, 19);
  EXPECT_NEAR(Ms(found[1].start - found[0].start), 100, 0.1);
  EXPECT_NEAR(Ms(found[1].length), 50, 1.0);
}

TEST(ToneSynthTest, ToneOverBeforeTheDeviceOpenedIsNotPlayedLate) {
  // The device's first buffer comes a second after a 10 ms tone, and while a
  // 2-second tone still sounds: only that one is heard.
  const auto samples =
      RenderAsDevice({{1000, 1900, 10000}, {2000, 440, 2000000}}, 1500000, Device{"OpenedASecondLate", 0, 0, 999000});
  const auto found = FindTones(samples, AudioSampleRate);
  ASSERT_EQ(found.size(), 1u) << Describe(found);
  EXPECT_NEAR(found[0].frequency, 440, 4.4);
}

// ---- What a tone holds besides its odd harmonics ----------------------------

// The amplitude of the component at `hz` over one second of samples
// (Goertzel). A tone of whole hertz repeats within the second, so every
// component falls on a whole hertz and none leaks into another.
double AmplitudeAt(std::span<const std::int16_t> second, int hz) {
  const double coefficient = 2 * std::cos(2 * std::numbers::pi * hz / static_cast<double>(second.size()));
  double s1 = 0, s2 = 0;
  for (std::int16_t sample : second) {
    const double s0 = sample + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(second.size());
}

// Below 20 kHz, the frequencies that are not odd harmonics of the tone where
// something may show: where its odd harmonics from half the sample rate up to
// the 1,999th fold back (a naive square's 1,999th is 66 dB down), its even
// harmonics and nought.
std::set<int> Unwanted(int frequency) {
  std::set<int> where{0};
  for (int even = 2 * frequency; even < 20000; even += 2 * frequency) where.insert(even);
  for (std::int64_t harmonic = 3; harmonic < 2000; harmonic += 2) {
    const std::int64_t at = harmonic * frequency;
    if (at <= AudioSampleRate / 2) continue;
    auto folded = static_cast<int>(at % AudioSampleRate);
    if (folded > AudioSampleRate / 2) folded = AudioSampleRate - folded;
    if (folded >= 20000 || (folded % frequency == 0 && folded / frequency % 2 == 1)) continue;
    where.insert(folded);
  }
  return where;
}

class CleanToneTest : public ::testing::TestWithParam<int> {};

TEST_P(CleanToneTest, NothingButOddHarmonicsWithin60dBOfTheFundamental) {
  const int frequency = GetParam();
  const auto samples = RenderAsDevice({{1000, frequency, 1300000}}, 1500000);
  const auto found = FindTones(samples, AudioSampleRate);
  ASSERT_EQ(found.size(), 1u) << Describe(found);
  // One second from well inside the tone.
  const std::span<const std::int16_t> second(samples.data() + found[0].start + AudioSampleRate / 10, AudioSampleRate);
  const double fundamental = AmplitudeAt(second, frequency);
  // The fundamental of a square wave of the synth's height.
  EXPECT_NEAR(20 * std::log10(fundamental / (4 * ToneSynth::Amplitude / std::numbers::pi)), 0, 0.1);
  double worstDb = -1000;
  int worstAt = 0;
  const std::set<int> unwanted = Unwanted(frequency);
  ASSERT_FALSE(unwanted.empty());
  for (int at : unwanted) {
    const double db = 20 * std::log10(std::max(AmplitudeAt(second, at), 1e-9) / fundamental);
    if (db > worstDb) {
      worstDb = db;
      worstAt = at;
    }
  }
  EXPECT_LE(worstDb, -60) << "at " << worstAt << " Hz, of " << unwanted.size() << " frequencies looked at";
}

INSTANTIATE_TEST_SUITE_P(Tones, CleanToneTest, ::testing::Values(37, 440, 1900, 5000, 7919, 10000),
                         [](const auto& info) { return std::to_string(info.param) + "Hz"; });

// ---- What the console plays --------------------------------------------------

// Runs the console on a scripted host until every tone and note has played,
// and returns the tones as the host was asked for them.
std::vector<ToneRecord> ConsoleTones(const std::function<void()>& play) {
  ScriptedHost host;
  AttachConsole(host);
  play();
  while (MusicNotesPending() > 0) {
  }
  return host.tones();
}

struct Expected {
  double frequency;
  double startMs;  // from the first tone's start
  double lengthMs;
};

struct ConsoleCase {
  const char* name;
  std::function<void()> play;
  std::vector<Expected> heard;
};

double NoteMs(int tempo, int length) { return 240000.0 / (tempo * length); }
double Pitch(int semitonesFromMiddleC) { return 440.0 * std::pow(2.0, (semitonesFromMiddleC - 9) / 12.0); }

const ConsoleCase ConsoleCases[] = {
    {"QuitSignal",
     [] {
       Sound(1900, 1);
       Sound(0, 0.1f);
     },
     {{1900, 0, TickMs}}},
    {"ForegroundNotesThenTone",
     [] {
       PlayMusic("MFMNT120L16O3CEG");
       Sound(1900, 1);
     },
     {{Pitch(0), 0, NoteMs(120, 16) * 7 / 8},
      {Pitch(4), NoteMs(120, 16), NoteMs(120, 16) * 7 / 8},
      {Pitch(7), 2 * NoteMs(120, 16), NoteMs(120, 16) * 7 / 8},
      {1900, 3 * NoteMs(120, 16), TickMs}}},
    {"BackgroundNotesThenTone",
     [] {
       PlayMusic("MBMST200L8O4C");
       Sound(1900, 2);
       Sound(440, 1);
     },
     {{Pitch(12), 0, NoteMs(200, 8) * 6 / 8},
      {1900, NoteMs(200, 8), 2 * TickMs},
      {440, NoteMs(200, 8) + 2 * TickMs, TickMs}}},
    {"ToneThenBackgroundRest",
     [] {
       Sound(1900, 1);
       PlayMusic("MBP8MNT240L8O2A");
     },
     {{1900, 0, TickMs}, {220, TickMs + NoteMs(120, 8), NoteMs(240, 8) * 7 / 8}}},
};

const Device Devices[] = {
    SteadyDevice,
    {"UnevenDevice", 3000},
    {"LateCallbacks", 0, 45000},
    {"OpenedForTheFirstTone", 0, 0, 30000},
    {"SlowToOpen", 0, 0, 120000},
};

void PrintTo(const ConsoleCase& sound, std::ostream* out) { *out << sound.name; }
void PrintTo(const Device& device, std::ostream* out) { *out << device.name; }

class ConsoleSoundTest : public ::testing::TestWithParam<std::tuple<ConsoleCase, Device>> {};

TEST_P(ConsoleSoundTest, IsHeardInOrderAtItsPitchesAndLengths) {
  const auto& [sound, device] = GetParam();
  const auto tones = ConsoleTones(sound.play);
  ASSERT_FALSE(tones.empty());
  const auto samples = RenderAsDevice(tones, tones.back().at + tones.back().durationMicros + 400000, device);
  const auto found = FindTones(samples, AudioSampleRate);
  ASSERT_EQ(found.size(), sound.heard.size()) << Describe(found);
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("tone " + std::to_string(i + 1) + "\n" + Describe(found));
    EXPECT_NEAR(found[i].frequency, sound.heard[i].frequency, sound.heard[i].frequency * 0.01);
    EXPECT_NEAR(Ms(found[i].length), sound.heard[i].lengthMs, 1.0);
    // An uneven device may move a tone by up to twice its unevenness (the
    // buffer that set the mapping and the one the tone lands in), a late one
    // by its lateness, no more.
    EXPECT_NEAR(Ms(found[i].start - found[0].start), sound.heard[i].startMs,
                1.0 + static_cast<double>(2 * device.unevenMicros + device.lateMicros) / 1000.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, ConsoleSoundTest,
                         ::testing::Combine(::testing::ValuesIn(ConsoleCases), ::testing::ValuesIn(Devices)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class ClosingTuneTest : public ::testing::TestWithParam<Device> {};

TEST_P(ClosingTuneTest, EightRisingNotesFromMiddleCPlayedLegato) {
  const auto tones = ConsoleTones([] { PlayMusic("MBMLT255L64O3CC#DD#EFF#G"); });
  const auto samples = RenderAsDevice(tones, tones.back().at + 400000, GetParam());
  const auto found = FindTones(samples, AudioSampleRate);
  ASSERT_EQ(found.size(), 8u) << Describe(found);
  const double noteMs = NoteMs(255, 64);
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1) + "\n" + Describe(found));
    EXPECT_NEAR(found[i].frequency, Pitch(static_cast<int>(i)), Pitch(static_cast<int>(i)) * 0.01);
    // Where one square wave gives way to the next can be read from the
    // samples only to within a period of the new note.
    EXPECT_NEAR(Ms(found[i].length), noteMs, 1.0 + 1000.0 / Pitch(static_cast<int>(i)));
    if (i > 0) {
      EXPECT_EQ(found[i].start, found[i - 1].start + found[i - 1].length) << "a gap between notes";
    }
  }
  EXPECT_NEAR(Ms(found.back().start + found.back().length - found.front().start), 8 * noteMs, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Devices, ClosingTuneTest, ::testing::ValuesIn(Devices),
                         [](const auto& info) { return std::string(info.param.name); });

// A busy program asks for a note a little after its time: the note before
// it sounds on to its length and a moment of silence may come between, or
// the note is cut short where the next begins. Wherever in its wave a note
// gives way, each of the eight is read back at its own pitch.
TEST(LateClosingTuneTest, EachNoteIsReadBackAtItsPitch) {
  const auto onTime = ConsoleTones([] { PlayMusic("MBMLT255L64O3CC#DD#EFF#G"); });
  std::mt19937 chance(11);
  std::uniform_int_distribution<std::int64_t> lateness(0, 3000);
  for (int run = 0; run < 400; ++run) {
    auto tones = onTime;
    for (ToneRecord& tone : tones) tone.at += lateness(chance);
    const auto found = FindTones(RenderAsDevice(tones, tones.back().at + 400000), AudioSampleRate);
    ASSERT_EQ(found.size(), 8u) << "run " << run << "\n" << Describe(found);
    for (std::size_t i = 0; i < found.size(); ++i) {
      ASSERT_NEAR(found[i].frequency, Pitch(static_cast<int>(i)), Pitch(static_cast<int>(i)) * 0.01)
          << "note " << i + 1 << " of run " << run << "\n"
          << Describe(found);
    }
  }
}

}  // namespace

}  // namespace quorblix
