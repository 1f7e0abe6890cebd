// A stream that plays nowhere: the callback is asked for a buffer at a time
// at the pace a device would take them, on a thread of the stream's own, and
// the samples are dropped. What SDL's dummy driver does, without loading SDL.
#pragma once

#include <SDL.h>

#include <memory>

namespace quorblix {

// The stream's thread, by name (as ps and top show it) while it plays.
constexpr const char* SilentStreamThreadName = "quorblix-sink";

struct SilentStream;

// Stops the stream's thread.
struct SilentStreamClose {
  void operator()(SilentStream* stream) const;
};
using SilentStreamHandle = std::unique_ptr<SilentStream, SilentStreamClose>;

// Starts taking buffers of AudioBufferSamples 16-bit samples; null when the
// thread cannot start.
SilentStreamHandle OpenSilentStream(SDL_AudioCallback fill, void* userdata);

}  // namespace quorblix
