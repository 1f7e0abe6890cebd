// Any text as a music string: reading it must not crash or overrun, every
// note it gives must be one the speaker can play (a pause, or a frequency of
// the seven octaves, sounding no longer than its place in the tune and no
// longer than an hour), the settings must stay in their ranges, there can be
// no more notes than note commands, and the string reads the same in either
// case.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "screen/music.h"

namespace quorblix {

namespace {

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "music fuzz: %s\n", what);
  std::abort();
}

constexpr std::int64_t HourMicros = 3600LL * 1000000;

struct Read {
  std::vector<MusicNote> notes;
  MusicSettings settings;
  bool operator==(const Read& other) const {
    if (notes.size() != other.notes.size()) return false;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const MusicNote& a = notes[i];
      const MusicNote& b = other.notes[i];
      if (a.frequency != b.frequency || a.soundMicros != b.soundMicros || a.slotMicros != b.slotMicros) return false;
    }
    const MusicSettings& s = settings;
    const MusicSettings& t = other.settings;
    return s.background == t.background && s.tempo == t.tempo && s.length == t.length && s.octave == t.octave &&
           s.articulationEighths == t.articulationEighths;
  }
};

Read ReadAll(std::string_view text) {
  Read read;
  ReadMusic(text, read.settings, [&](const MusicNote& note) { read.notes.push_back(note); });
  return read;
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The string on its own, so that a read past its end is seen.
  const std::vector<char> bytes(data, data + size);
  const Read read = ReadAll(std::string_view(bytes.data(), bytes.size()));

  std::size_t noteCommands = 0;
  for (const char c : bytes) {
    const int upper = std::toupper(static_cast<unsigned char>(c));
    if ((upper >= 'A' && upper <= 'G') || upper == 'N' || upper == 'P') ++noteCommands;
  }
  Check(read.notes.size() <= noteCommands, "more notes than note commands");
  for (const MusicNote& note : read.notes) {
    // From C of octave 0 (33 Hz) to B sharp of octave 6 (4186 Hz).
    Check(note.frequency == 0 || (note.frequency >= 33 && note.frequency <= 4186), "a frequency out of range");
    Check(note.slotMicros > 0 && note.slotMicros <= HourMicros, "a place in the tune out of range");
    Check(note.soundMicros > 0 && note.soundMicros <= note.slotMicros, "a note sounds longer than its place");
  }
  const MusicSettings& s = read.settings;
  Check(s.tempo >= 32 && s.tempo <= 255, "tempo out of range");
  Check(s.length >= 1 && s.length <= 64, "length out of range");
  Check(s.octave >= 0 && s.octave <= 6, "octave out of range");
  Check(s.articulationEighths >= 6 && s.articulationEighths <= 8, "articulation out of range");

  std::string lower(bytes.begin(), bytes.end());
  std::string upper = lower;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Check(ReadAll(lower) == ReadAll(upper), "the string reads differently in the other case");
  return 0;
}
