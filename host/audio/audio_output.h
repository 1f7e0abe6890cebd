// The machine's audio output, opened for one stream of samples: 48,000 Hz,
// mono, signed 16-bit, AudioBufferSamples a buffer, each buffer asked of a
// callback on an audio thread. ALSA's default device (alsa_output.h) unless
// SDL_AUDIODRIVER names one of SDL2's drivers; SDL2 where ALSA gives no
// device. SDL picks its device and converts to whatever the device takes.
#pragma once

#include "host/audio/alsa_output.h"
#include "host/audio/sdl_library.h"

namespace quorblix {

// Samples in one device buffer: 20 ms. Shorter buffers wake the audio thread
// more often for little gain (see bench/README.md).
constexpr int AudioBufferSamples = 960;

struct AudioOutput {
  AlsaStreamHandle alsa;            // ALSA's stream, or
  const SdlLibrary* sdl = nullptr;  // SDL's device
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec obtained{};  // the stream as the callback gets it
};

// Opens ALSA's stream or, failing that, loads SDL if need be, starts its audio
// and opens its device, playing. False, with nothing left open, when there is
// no device.
bool OpenAudioOutput(AudioOutput& output, SDL_AudioCallback fill, void* userdata);

// Stops the callbacks and closes the device: ALSA's stream with its library,
// or SDL's audio (and SDL's globals, when nothing else of SDL is in use).
void CloseAudioOutput(AudioOutput& output);

}  // namespace quorblix
