// The machine's audio output, opened for one stream of samples: 48,000 Hz,
// mono, signed 16-bit, AudioBufferSamples a buffer, each buffer asked of a
// callback on an audio thread. The outputs tried are chosen from what the
// machine shows (audio_backend.h): ALSA's default device (alsa_output.h),
// SDL2 where ALSA gives no device and SDL could find one, SDL2 alone when
// SDL_AUDIODRIVER names one of its drivers, and the speaker's own silent
// sink (silent_output.h) for SDL's dummy driver. SDL picks its device and
// converts to whatever the device takes.
#pragma once

#include <vector>

#include "host/audio/alsa_output.h"
#include "host/audio/audio_backend.h"
#include "host/audio/sdl_library.h"
#include "host/audio/silent_output.h"

namespace quorblix {

// Samples in one device buffer: 20 ms. Shorter buffers wake the audio thread
// more often for little gain (see bench/README.md).
constexpr int AudioBufferSamples = 960;

struct AudioOutput {
  SilentStreamHandle silent;  // the silent sink's stream, or
  AlsaStreamHandle alsa;      // ALSA's stream, or
  SdlLoad sdl;                // SDL's device, in SDL loaded for it
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec obtained{};  // the stream as the callback gets it
  // SDL was tried and opened no device (nothing of it stays loaded).
  bool sdlFoundNothing = false;
};

// Opens the first of the outputs that gives a device, playing: for SDL,
// loads it, starts its audio and opens its device. False, with nothing left
// open or loaded, when none does.
bool OpenAudioOutput(AudioOutput& output, const std::vector<AudioBackend>& backends, SDL_AudioCallback fill,
                     void* userdata);
// The outputs the machine shows now.
bool OpenAudioOutput(AudioOutput& output, SDL_AudioCallback fill, void* userdata);

// Stops the callbacks and closes the device: the sink's or ALSA's stream
// (with its library), or SDL's audio, SDL's globals when nothing else of SDL
// is in use, and the speaker's load of SDL. Call it on the thread that
// opened the output.
void CloseAudioOutput(AudioOutput& output);

}  // namespace quorblix
