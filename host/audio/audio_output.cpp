#include "host/audio/audio_output.h"

#include "host/audio/tone_synth.h"

namespace quorblix {

bool OpenAudioOutput(AudioOutput& output, SDL_AudioCallback fill, void* userdata) {
  output = AudioOutput{};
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
  if (output.device == 0) return;
  const SdlLibrary& sdl = *output.sdl;
  sdl.CloseAudioDevice(output.device);
  sdl.QuitSubSystem(SDL_INIT_AUDIO);
  // The last one out frees SDL's globals (its hints) too.
  if (sdl.WasInit(SDL_INIT_EVERYTHING) == 0) sdl.Quit();
  output = AudioOutput{};
}

}  // namespace quorblix
