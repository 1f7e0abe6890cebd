// The speaker's queue of notes and the reader of music strings. The console
// owns one queue, times it by the host's clock and waits on it; this file
// only keeps the notes and turns music strings into them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quorblix {

struct Note {
  int frequency = 0;  // 0 is a rest
  std::int64_t soundMicros = 0;
  std::int64_t start = 0;
  std::int64_t end = 0;
  bool started = false;
};

using NoteQueue = std::vector<Note>;

// Puts a note at the end of the queue, to start now or when the last one ends.
void QueueNote(NoteQueue& notes, std::int64_t now, int frequency, std::int64_t soundMicros, std::int64_t slotMicros);
// Drops the notes that have ended and starts on the host those whose time has come.
void ServiceNotes(NoteQueue& notes, std::int64_t now, Host& host);
// When the queue next changes: the end of the sounding note or the start of
// the next; INT64_MAX when it is empty.
std::int64_t NextNoteDeadline(const NoteQueue& notes);

struct MusicSettings {
  bool background = false;
  int tempo = 120;
  int length = 4;
  int octave = 4;
  int articulationEighths = 7;  // normal: 7/8 of the note sounds
};

// One note of a music string: its frequency (0 for a pause), how long it
// sounds and how long its place in the tune lasts.
struct MusicNote {
  int frequency = 0;
  std::int64_t soundMicros = 0;
  std::int64_t slotMicros = 0;
};

// Where a music string's notes go: any callable taking a MusicNote, called
// where it stands for as long as the reading lasts. A reference rather than a
// std::function, which would copy it and bring its own machinery along.
class NoteSink {
 public:
  template <typename Callable>
  NoteSink(const Callable& callable)  // NOLINT(google-explicit-constructor): a lambda is passed as it is
      : callable_(&callable),
        call_([](const void* target, const MusicNote& note) { (*static_cast<const Callable*>(target))(note); }) {}
  void operator()(const MusicNote& note) const { call_(callable_, note); }

 private:
  const void* callable_;
  void (*call_)(const void*, const MusicNote&);
};

// Reads a music string, updating settings as its commands say and handing
// every note to play in order (settings.background as it stands for that note).
void ReadMusic(std::string_view text, MusicSettings& settings, NoteSink play);

}  // namespace quorblix
