// Tones and music on the host's speaker, timed by the console's clock.
#include <algorithm>

#include "platform/pc_clock.h"
#include "screen/console.h"
#include "screen/console_state.h"

namespace quorblix {

using console_detail::console;

namespace {

void WaitForSilence() {
  // Finished notes go first, so back() is the last one still due. Wait sleeps a second at most,
  // hence the loop; a pending termination ends it early.
  ServiceNotes(console.notes, console.host->Now(), *console.host);
  while (!console.notes.empty() && !console.terminationPending) console_detail::Wait(console.notes.back().end);
}

// In the foreground a note waits for the earlier ones to end, not for itself, so the caller runs
// on while it sounds.
void PlayNote(int frequency, std::int64_t soundMicros, std::int64_t slotMicros) {
  if (!console_detail::Attached()) return;  // no speaker, and no clock to time it by
  if (!console.music.background) WaitForSilence();
  const std::int64_t now = console.host->Now();
  QueueNote(console.notes, now, frequency, soundMicros, slotMicros);
  ServiceNotes(console.notes, now, *console.host);
}

}  // namespace

void Sound(int frequency, float ticks) {
  PollEvents();
  const auto micros =
      static_cast<std::int64_t>(static_cast<double>(std::max(0.0f, ticks)) *
                                static_cast<double>(PcTimerCountsPerTick * 1000000) / static_cast<double>(PcTimerHz));
  PlayNote(std::max(frequency, 0), micros, micros);
}

void PlayMusic(std::string_view text) {
  PollEvents();
  // The reader changes console.music as it goes, so a mode switch inside the string already
  // governs its next note.
  ReadMusic(text, console.music,
            [](const MusicNote& note) { PlayNote(note.frequency, note.soundMicros, note.slotMicros); });
}

int MusicNotesPending() {
  PollEvents();
  ServiceNotes(console.notes, console.host->Now(), *console.host);
  // A serial just one past the last query's means only this call's poll came between: the program
  // is looping on the count, so it sleeps until a note starts or ends.
  const bool spinning = console_detail::operationSerial == console.serialAfterNotesQuery + 1;
  if (spinning && !console.notes.empty()) console_detail::Wait(NextNoteDeadline(console.notes));
  console.serialAfterNotesQuery = console_detail::operationSerial;
  return static_cast<int>(console.notes.size());
}

}  // namespace quorblix
