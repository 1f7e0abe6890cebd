// The machine's audio output through SDL2, opened for one stream of samples:
// 48,000 Hz, mono, signed 16-bit, AudioBufferSamples a buffer, each buffer
// asked of a callback on SDL's audio thread. SDL picks the device
// (SDL_AUDIODRIVER and the like choose another) and converts to whatever the
// device takes.
#pragma once

#include "host/audio/sdl_library.h"

namespace quorblix {

// Samples in one device buffer: 20 ms. Shorter buffers wake the audio thread
// more often for little gain (see bench/README.md).
constexpr int AudioBufferSamples = 960;

struct AudioOutput {
  const SdlLibrary* sdl = nullptr;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec obtained{};  // the stream as the callback gets it
};

// Loads SDL if need be, starts its audio and opens the device, playing. False,
// with nothing left open, when there is no device.
bool OpenAudioOutput(AudioOutput& output, SDL_AudioCallback fill, void* userdata);

// Stops the callbacks and closes the device and SDL's audio (and SDL's
// globals, when nothing else of SDL is in use).
void CloseAudioOutput(AudioOutput& output);

}  // namespace quorblix
