#include "screen/music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace quorblix {

void QueueNote(NoteQueue& notes, std::int64_t now, int frequency, std::int64_t soundMicros, std::int64_t slotMicros) {
  const std::int64_t start = notes.empty() ? now : std::max(now, notes.back().end);
  notes.push_back(Note{frequency, soundMicros, start, start + std::max<std::int64_t>(slotMicros, 1)});
}

void ServiceNotes(NoteQueue& notes, std::int64_t now, Host& host) {
  notes.erase(notes.begin(),
              std::find_if(notes.begin(), notes.end(), [now](const Note& note) { return note.end > now; }));
  for (Note& note : notes) {
    if (note.start > now) break;
    if (!note.started) {
      note.started = true;
      host.Tone(note.frequency, note.soundMicros);
    }
  }
}

std::int64_t NextNoteDeadline(const NoteQueue& notes) {
  if (notes.empty()) return INT64_MAX;
  const Note& next = notes.front();
  return next.started ? next.end : next.start;
}

namespace {

class MusicReader {
 public:
  explicit MusicReader(std::string_view text) : text_(text) {}
  [[nodiscard]] bool AtEnd() const { return at_ >= text_.size(); }
  // The next character in upper case; '\0' past the end, as for a mode
  // letter the string stops before.
  char Next() { return AtEnd() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_++]))); }
  [[nodiscard]] char Peek() const {
    return AtEnd() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(text_[at_])));
  }
  // A decimal number, or fallback when none follows.
  int Number(int fallback) {
    if (AtEnd() || !std::isdigit(static_cast<unsigned char>(text_[at_]))) return fallback;
    int value = 0;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      value = std::min(value * 10 + (text_[at_++] - '0'), 100000);
    }
    return value;
  }
  int Dots() {
    int dots = 0;
    while (Peek() == '.') {
      Next();
      ++dots;
    }
    return dots;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The equal-tempered scale rounded to whole hertz, 440 x 2^((semitone - 45) / 12):
// octave 3 holds middle C and its A is 440 Hz. Every semitone the strings can
// name, C of octave 0 to B sharp of octave 6: a table rather than std::pow,
// which would bring the C library's power and logarithm tables into the
// page's program.
constexpr std::array<std::uint16_t, 85> FrequencyOfSemitoneTable = {
    33,   35,   37,   39,   41,   44,   46,   49,   52,   55,   58,   62,   65,   69,   73,   78,   82,
    87,   92,   98,   104,  110,  117,  123,  131,  139,  147,  156,  165,  175,  185,  196,  208,  220,
    233,  247,  262,  277,  294,  311,  330,  349,  370,  392,  415,  440,  466,  494,  523,  554,  587,
    622,  659,  698,  740,  784,  831,  880,  932,  988,  1047, 1109, 1175, 1245, 1319, 1397, 1480, 1568,
    1661, 1760, 1865, 1976, 2093, 2217, 2349, 2489, 2637, 2794, 2960, 3136, 3322, 3520, 3729, 3951, 4186,
};

int FrequencyOfSemitone(int semitone) {
  return FrequencyOfSemitoneTable[static_cast<std::size_t>(std::clamp(semitone, 0, 84))];
}

// Each dot lengthens a note by half; a run of them stops at an hour, short
// of what the clock's microseconds can hold.
constexpr double LongestNoteSeconds = 3600.0;

// semitone -1 is a pause.
MusicNote NoteOf(const MusicSettings& music, int semitone, int length, int dots) {
  double seconds = 240.0 / (static_cast<double>(music.tempo) * length);
  for (int i = 0; i < dots && seconds < LongestNoteSeconds; ++i) seconds *= 1.5;
  seconds = std::min(seconds, LongestNoteSeconds);
  const auto slot = static_cast<std::int64_t>(seconds * 1e6);
  if (semitone < 0) return MusicNote{0, slot, slot};
  return MusicNote{FrequencyOfSemitone(semitone), slot * music.articulationEighths / 8, slot};
}

// M and its letter: background or foreground, legato, normal or staccato.
void ReadMode(char mode, MusicSettings& music) {
  if (mode == 'B') music.background = true;
  if (mode == 'F') music.background = false;
  if (mode == 'L') music.articulationEighths = 8;
  if (mode == 'N') music.articulationEighths = 7;
  if (mode == 'S') music.articulationEighths = 6;
}

// A note by its letter A to G, sharp or flat, in the current octave.
void PlayLetterNote(char letter, MusicReader& reader, const MusicSettings& music, NoteSink play) {
  static constexpr std::array<int, 7> semitoneOfLetter = {9, 11, 0, 2, 4, 5, 7};
  int semitone = music.octave * 12 + semitoneOfLetter[static_cast<std::size_t>(letter - 'A')];
  if (reader.Peek() == '#' || reader.Peek() == '+') {
    reader.Next();
    ++semitone;
  } else if (reader.Peek() == '-') {
    reader.Next();
    --semitone;
  }
  const int length = std::clamp(reader.Number(music.length), 1, 64);
  play(NoteOf(music, std::max(semitone, 0), length, reader.Dots()));
}

}  // namespace

void ReadMusic(std::string_view text, MusicSettings& music, NoteSink play) {
  MusicReader reader(text);
  while (!reader.AtEnd()) {
    const char command = reader.Next();
    switch (command) {
      case 'M': ReadMode(reader.Next(), music); break;
      case 'T': music.tempo = std::clamp(reader.Number(music.tempo), 32, 255); break;
      case 'L': music.length = std::clamp(reader.Number(music.length), 1, 64); break;
      case 'O': music.octave = std::clamp(reader.Number(music.octave), 0, 6); break;
      case '<': music.octave = std::max(music.octave - 1, 0); break;
      case '>': music.octave = std::min(music.octave + 1, 6); break;
      case 'P': {
        const int length = std::clamp(reader.Number(music.length), 1, 64);
        play(NoteOf(music, -1, length, reader.Dots()));
        break;
      }
      case 'N': {
        const int number = std::clamp(reader.Number(0), 0, 84);
        play(NoteOf(music, number == 0 ? -1 : number - 1, music.length, reader.Dots()));
        break;
      }
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': PlayLetterNote(command, reader, music, play); break;
      default: break;  // separators and commands this console does not know
    }
  }
}

}  // namespace quorblix
