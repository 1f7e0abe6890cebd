// How soon the first tone after a silence sounds, through the speaker
// itself on SDL's disk driver, which records the device's stream into a file:
// the first tone of the run (SDL not yet loaded), then tones after the device
// has closed for silence. For each: the time from the tone asked for to the
// device open (the recording created), to the device's first buffer, and to
// the tone's first sample in the stream, and the tone's length as recorded.
//
// SDL writes the recording through a 4 KiB stdio buffer: the first bytes
// reach the file with the third 1,920-byte buffer, two buffers (40 ms) after
// the first, which is when the device's first buffer is taken to have been
// filled. The stream from then on is taken to run at 48,000 samples a second.
//
// With "alsa" the speaker plays through ALSA instead (SDL_AUDIODRIVER unset),
// whose default device is made its file plugin in front of its null device
// (ALSA_CONFIG_PATH): the recording gets each buffer as it is written, so
// the first buffer is taken to be filled when the recording first holds one.
//
//   audio_latency_bench [tones after a close, default 5] [alsa]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/alsa_output.h"
#include "host/audio/audio_output.h"
#include "host/audio/sdl_library.h"
#include "host/audio/speaker.h"
#include "spread.h"
#include "tone_analysis.h"

namespace quorblix {

namespace {

using bench::Show;
using bench::SpreadOf;
using Clock = std::chrono::steady_clock;

constexpr int ToneHz = 1900;
constexpr std::int64_t ToneMicros = 54925;  // the quit question's tone, one clock tick
constexpr double BufferMs = 1000.0 * AudioBufferSamples / AudioSampleRate;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::uintmax_t FileSize(const std::string& path, bool& exists) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  exists = !error;
  return error ? 0 : size;
}

struct Landing {
  Clock::time_point asked;
  double openMs = 0;         // to the recording created
  double firstBufferMs = 0;  // to the device's first buffer
  double soundsMs = 0;       // to the tone's first sample
  double lengthMs = 0;       // as recorded
};

bool alsaMode = false;

// Whether the process has a file of that name mapped.
bool Mapped(const char* library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(library) != std::string::npos) return true;
  }
  return false;
}

Landing FirstToneAfterSilence(Speaker& speaker, const std::string& recording) {
  std::filesystem::remove(recording);
  const auto asked = Clock::now();
  speaker.Tone(ToneHz, ToneMicros);
  Landing landing;
  landing.asked = asked;
  bool exists = false;
  const std::uintmax_t firstBytes = alsaMode ? 2 * AudioBufferSamples : 4096;
  while (FileSize(recording, exists) < firstBytes) {
    if (exists && landing.openMs == 0) landing.openMs = MsSince(asked);
    if (MsSince(asked) > 5000) throw std::runtime_error("the device did not open");
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  landing.firstBufferMs = MsSince(asked) - (alsaMode ? 0 : 2 * BufferMs);
  while (FileSize(recording, exists) < 4 * AudioSampleRate / 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ifstream file(recording, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const auto tones = FindTones(samples, AudioSampleRate);
  if (tones.size() != 1) throw std::runtime_error("the recording holds " + std::to_string(tones.size()) + " tones");
  landing.soundsMs = landing.firstBufferMs + 1000.0 * static_cast<double>(tones[0].start) / AudioSampleRate;
  landing.lengthMs = 1000.0 * static_cast<double>(tones[0].length) / AudioSampleRate;
  return landing;
}

// Waits for the device to close; the milliseconds from the end of the tone
// (as asked for) to then.
double WaitForClose(const Landing& after) {
  const auto open = [] { return alsaMode ? Mapped(AlsaLibraryFile) : (*LoadSdl())->WasInit(SDL_INIT_AUDIO) != 0; };
  while (open()) {
    if (MsSince(after.asked) > 10000) throw std::runtime_error("the device stayed open");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return MsSince(after.asked) - ToneMicros / 1000.0;
}

void Print(const char* what, const std::vector<Landing>& landings) {
  std::vector<double> open, first, sounds, length;
  for (const Landing& landing : landings) {
    open.push_back(landing.openMs);
    first.push_back(landing.firstBufferMs);
    sounds.push_back(landing.soundsMs);
    length.push_back(landing.lengthMs);
  }
  std::printf("%s (%zu): device open %s ms, first buffer %s ms, tone sounds %s ms, lasts %s ms\n", what,
              landings.size(), Show(SpreadOf(open)).c_str(), Show(SpreadOf(first)).c_str(),
              Show(SpreadOf(sounds)).c_str(), Show(SpreadOf(length)).c_str());
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  const int reopenings = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char directoryTemplate[] = "/tmp/quorblix-bench-XXXXXX";
  if (mkdtemp(directoryTemplate) == nullptr) return 1;
  const std::string directory = directoryTemplate;
  const std::string recording = directory + "/recording.raw";
  alsaMode = argc > 2 && std::string(argv[2]) == "alsa";
  if (alsaMode) {
    const std::string config = directory + "/alsa.conf";
    std::ofstream(config) << "pcm.!default { type file slave { pcm { type null } } file \"" << recording
                          << "\" format raw }\n";
    unsetenv("SDL_AUDIODRIVER");
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  } else {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  }
  int status = 0;
  try {
    Speaker speaker;
    speaker.Start();
    std::printf("tone of %.1f ms asked for; from then, min / median / max:\n", ToneMicros / 1000.0);
    const std::vector<Landing> first{FirstToneAfterSilence(speaker, recording)};
    Print(alsaMode ? "first tone of the run, ALSA loaded for it" : "first tone of the run, SDL loaded for it", first);
    std::vector<Landing> later;
    std::vector<double> closed;
    for (int i = 0; i < reopenings; ++i) {
      closed.push_back(WaitForClose(i == 0 ? first.back() : later.back()));
      later.push_back(FirstToneAfterSilence(speaker, recording));
    }
    Print("first tone after the device closed for silence", later);
    std::printf("the device closed after the end of a tone: %s ms\n", Show(SpreadOf(closed), "%.0f").c_str());
    speaker.Stop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "audio_latency_bench: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(directory);
  return status;
}
