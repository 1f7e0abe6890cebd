// Which outputs the speaker tries for a spell of sound, and in what order,
// decided from what the machine shows before anything is loaded: the
// driver SDL_AUDIODRIVER names, and whether anything exists that SDL could
// reach where ALSA's default device could not.
#pragma once

#include <string>
#include <vector>

namespace quorblix {

enum class AudioBackend {
  Silent,  // the speaker's own sink: samples taken at the device's pace, heard nowhere
  Alsa,    // ALSA's default device (alsa_output.h)
  Sdl,     // SDL2's audio, through whichever driver it picks or is told
};

struct AudioFacts {
  std::string sdlDriver;  // SDL_AUDIODRIVER; empty when unset
  // A sound server's socket, a device node or a device named for SDL: what
  // SDL could open where ALSA's default could not.
  bool sdlReachable = false;
  // SDL was loaded for an earlier spell of sound and opened no device.
  bool sdlFoundNothing = false;
};

// The outputs to try, first to last; empty: silence.
std::vector<AudioBackend> ChooseAudioBackends(const AudioFacts& facts);

// The facts as the environment and the file system show them now.
AudioFacts ReadAudioFacts();

}  // namespace quorblix
