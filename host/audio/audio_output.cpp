#include "host/audio/audio_output.h"

#include <cstdlib>

#include "host/audio/tone_synth.h"

namespace quorblix {

bool OpenAudioOutput(AudioOutput& output, SDL_AudioCallback fill, void* userdata) {
  output = AudioOutput{};
  // SDL_AUDIODRIVER asks SDL for a driver of its own (the tests record
  // through its disk driver); SDL's library and what it links stay loaded.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver == nullptr || *driver == '\0') {
    output.alsa = OpenAlsaStream("default", fill, userdata);
    if (output.alsa) {
      output.obtained.freq = AudioSampleRate;
      output.obtained.format = AUDIO_S16SYS;
      output.obtained.channels = 1;
      output.obtained.samples = AudioBufferSamples;
      return true;
    }
  }
  const Result<const SdlLibrary*> loaded = LoadSdl();
  if (!loaded) return false;
  const SdlLibrary* sdl = *loaded;
  // Signals are the program's business, not SDL's.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "quorblix");
  if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = AudioSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = AudioBufferSamples;
  wanted.callback = fill;
  wanted.userdata = userdata;
  // No changes allowed: SDL converts to whatever the device takes.
  const SDL_AudioDeviceID device = sdl->OpenAudioDevice(nullptr, 0, &wanted, &output.obtained, 0);
  if (device == 0) {
    sdl->QuitSubSystem(SDL_INIT_AUDIO);
    if (sdl->WasInit(SDL_INIT_EVERYTHING) == 0) sdl->Quit();
    return false;
  }
  output.sdl = sdl;
  output.device = device;
  sdl->PauseAudioDevice(device, 0);
  return true;
}

void CloseAudioOutput(AudioOutput& output) {
  if (output.alsa) {
    output = AudioOutput{};
    return;
  }
  if (output.device == 0) return;
  const SdlLibrary& sdl = *output.sdl;
  sdl.CloseAudioDevice(output.device);
  sdl.QuitSubSystem(SDL_INIT_AUDIO);
  // The last one out frees SDL's globals (its hints) too.
  if (sdl.WasInit(SDL_INIT_EVERYTHING) == 0) sdl.Quit();
  output = AudioOutput{};
}

}  // namespace quorblix
