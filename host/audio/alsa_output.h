// ALSA's playback device, straight from libasound, which is loaded when the
// stream opens and unloaded when it closes: a terminal run's sound costs
// only that library, and nothing of it stays once the speaker sleeps. The
// stream is the one SDL would give (see audio_output.h): 48,000 Hz, mono,
// signed 16-bit, AudioBufferSamples a buffer, each buffer asked of the
// callback, here on a thread of the stream's own.
#pragma once

#include <SDL.h>

#include <memory>

namespace quorblix {

// The library's file name as the dynamic loader finds it.
constexpr const char* AlsaLibraryFile = "libasound.so.2";

struct AlsaStream;

// Stops the stream's thread, closes the device and unloads the library.
struct AlsaStreamClose {
  void operator()(AlsaStream* stream) const;
};
using AlsaStreamHandle = std::unique_ptr<AlsaStream, AlsaStreamClose>;

// Opens the ALSA device of that name ("default": whatever the machine's
// configuration makes it) and starts playing. Null, with nothing left loaded,
// when the library or the device is missing. ALSA's own messages are kept
// off the terminal.
AlsaStreamHandle OpenAlsaStream(const char* device, SDL_AudioCallback fill, void* userdata);

}  // namespace quorblix
