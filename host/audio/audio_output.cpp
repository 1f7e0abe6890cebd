#include "host/audio/audio_output.h"

#include <malloc.h>

#include "host/audio/tone_synth.h"

namespace quorblix {

namespace {

// The stream as the speaker asks for it, which the sink and ALSA give as is.
SDL_AudioSpec AskedFor() {
  SDL_AudioSpec wanted{};
  wanted.freq = AudioSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = AudioBufferSamples;
  return wanted;
}

// Stops SDL's audio; the last one out frees SDL's globals (its hints) too.
void QuitSdlAudio(const SdlLibrary& sdl) {
  sdl.QuitSubSystem(SDL_INIT_AUDIO);
  if (sdl.WasInit(SDL_INIT_EVERYTHING) == 0) sdl.Quit();
}

bool OpenSdlOutput(AudioOutput& output, SDL_AudioCallback fill, void* userdata) {
  Result<SdlLoad> loaded = OpenSdl();
  if (!loaded) return false;
  SdlLoad load = *loaded;
  const SdlLibrary& sdl = load.library;
  // Signals are the program's business, not SDL's.
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "quorblix");
  if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (sdl.WasInit(SDL_INIT_EVERYTHING) == 0) sdl.Quit();
    UnloadSdl(load);
    return false;
  }
  SDL_AudioSpec wanted = AskedFor();
  wanted.callback = fill;
  wanted.userdata = userdata;
  // No changes allowed: SDL converts to whatever the device takes.
  const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &wanted, &output.obtained, 0);
  if (device == 0) {
    QuitSdlAudio(sdl);
    UnloadSdl(load);
    return false;
  }
  output.sdl = load;
  output.device = device;
  sdl.PauseAudioDevice(device, 0);
  return true;
}

}  // namespace

bool OpenAudioOutput(AudioOutput& output, const std::vector<AudioBackend>& backends, SDL_AudioCallback fill,
                     void* userdata) {
  output = AudioOutput{};
  for (const AudioBackend backend : backends) {
    switch (backend) {
      case AudioBackend::Silent:
        output.silent = OpenSilentStream(fill, userdata);
        if (output.silent) {
          output.obtained = AskedFor();
          return true;
        }
        break;
      case AudioBackend::Alsa:
        output.alsa = OpenAlsaStream("default", fill, userdata);
        if (output.alsa) {
          output.obtained = AskedFor();
          return true;
        }
        break;
      case AudioBackend::Sdl:
        if (OpenSdlOutput(output, fill, userdata)) return true;
        output.obtained = SDL_AudioSpec{};
        output.sdlFoundNothing = true;
        break;
    }
  }
  return false;
}

bool OpenAudioOutput(AudioOutput& output, SDL_AudioCallback fill, void* userdata) {
  return OpenAudioOutput(output, ChooseAudioBackends(ReadAudioFacts()), fill, userdata);
}

void CloseAudioOutput(AudioOutput& output) {
  if (output.device != 0) {
    const SdlLibrary& sdl = output.sdl.library;
    sdl.CloseAudioDevice(output.device);
    QuitSdlAudio(sdl);
    UnloadSdl(output.sdl);
  }
  output = AudioOutput{};
  // What the spell of sound took of the heap (the audio threads' arenas
  // among it) goes back to the system while the speaker sleeps.
  malloc_trim(0);
}

}  // namespace quorblix
