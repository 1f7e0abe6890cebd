#include "host/audio/audio_backend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace quorblix {

namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool Exists(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0;
}

// The directory a logged-in user's servers put their sockets in.
std::string RuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime != '\0') return runtime;
  return "/run/user/" + std::to_string(getuid());
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::vector<AudioBackend> ChooseAudioBackends(const AudioFacts& facts) {
  // SDL's dummy driver takes the samples at the device's pace and plays them
  // nowhere: the speaker's own sink does the same without loading SDL and
  // the fifty libraries it links.
  if (EqualIgnoringCase(facts.sdlDriver, "dummy")) return {AudioBackend::Silent};
  // Any other driver named is SDL's to find (the tests record through its
  // disk driver); one it does not have opens nothing, as SDL would.
  if (!facts.sdlDriver.empty()) {
    if (facts.sdlFoundNothing) return {};
    return {AudioBackend::Sdl};
  }
  if (!facts.sdlReachable || facts.sdlFoundNothing) return {AudioBackend::Alsa};
  return {AudioBackend::Alsa, AudioBackend::Sdl};
}

AudioFacts ReadAudioFacts() {
  AudioFacts facts;
  if (const char* driver = std::getenv("SDL_AUDIODRIVER")) facts.sdlDriver = driver;
  // SDL's own drivers, each by what it needs to open a device. ALSA's
  // default failing has already ruled out SDL's ALSA driver with the same
  // configuration, and disk and dummy are only used when named. What is
  // left: PulseAudio and PipeWire reach their servers through a socket (or
  // a server named in the environment), sndio through its server's socket
  // or a raw ALSA device, and OSS through /dev/dsp; AUDIODEV names a device
  // for SDL's ALSA and OSS drivers alike. Where none of these exists, SDL
  // has nothing it could open, and loading it would cost the process some
  // fifty libraries, most of them there to stay.
  const std::string runtime = RuntimeDirectory();
  const char* pulseRuntime = std::getenv("PULSE_RUNTIME_PATH");
  const char* pipewireRuntime = std::getenv("PIPEWIRE_RUNTIME_DIR");
  facts.sdlReachable =
      Set("PULSE_SERVER") || Set("PIPEWIRE_REMOTE") || Set("AUDIODEV") || Set("AUDIODEVICE") ||
      Exists(runtime + "/pulse/native") || Exists("/run/pulse/native") || Exists("/var/run/pulse/native") ||
      (pulseRuntime != nullptr && *pulseRuntime != '\0' && Exists(std::string(pulseRuntime) + "/native")) ||
      Exists(runtime + "/pipewire-0") ||
      (pipewireRuntime != nullptr && *pipewireRuntime != '\0' &&
       Exists(std::string(pipewireRuntime) + "/pipewire-0")) ||
      Exists("/tmp/sndio") || Exists("/dev/snd") || Exists("/dev/dsp");
  return facts;
}

}  // namespace quorblix
