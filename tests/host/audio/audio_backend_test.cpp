// Which outputs the speaker tries, from what the machine shows.
#include "host/audio/audio_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace quorblix {

// For gtest's messages.
void PrintTo(AudioBackend backend, std::ostream* out) {
  *out << (backend == AudioBackend::Silent ? "Silent" : backend == AudioBackend::Alsa ? "Alsa" : "Sdl");
}

namespace {

using enum AudioBackend;

// The facts as plain fields: GCC 12 at -O3 takes a table of strings for
// uninitialised (a false -Wmaybe-uninitialized), so the facts are made in
// the loop.
struct ChoiceCase {
  const char* what;
  // Empty when no driver is named.
  const char* sdlDriver;
  bool sdlReachable;
  // Outweighs sdlReachable: with no driver named and both true, SDL is left out and only ALSA is
  // tried.
  bool sdlFoundNothing;
  // Compared whole, so the order counts. An empty list, where nothing is tried, differs from
  // {Silent}.
  std::vector<AudioBackend> tried;
};

// A named driver settles the choice without ALSA: dummy gives the silent sink, another gives SDL,
// or nothing once SDL has found nothing. Only with no name does ALSA come first, with SDL behind
// it if reachable.
TEST(AudioBackendTest, TheOutputsTriedFollowFromTheDriverAndWhatSdlCouldReach) {
  const ChoiceCase cases[] = {
      {"SDL's dummy driver: the silent sink, SDL not loaded", "dummy", false, false, {Silent}},
      {"its name in any case", "Dummy", true, false, {Silent}},
      {"the dummy driver after SDL found nothing", "dummy", false, true, {Silent}},
      {"SDL's disk driver: SDL alone", "disk", false, false, {Sdl}},
      {"any other of SDL's drivers: SDL alone, reachable or not", "alsa", true, false, {Sdl}},
      {"a named driver SDL did not have: silence", "no-such-driver", false, true, {}},
      {"no driver, nothing SDL could reach: ALSA alone", "", false, false, {Alsa}},
      {"no driver, a server SDL could reach: ALSA, then SDL", "", true, false, {Alsa, Sdl}},
      {"no driver, SDL found nothing before: ALSA alone", "", true, true, {Alsa}},
  };
  for (const ChoiceCase& choice : cases) {
    const AudioFacts facts{
        .sdlDriver = choice.sdlDriver, .sdlReachable = choice.sdlReachable, .sdlFoundNothing = choice.sdlFoundNothing};
    EXPECT_EQ(ChooseAudioBackends(facts), choice.tried) << choice.what;
  }
}

// The facts read from a runtime directory of the test's own: a server's
// socket there is something SDL could reach.
class AudioFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are inherited from whatever ran the tests; one left set could name a driver or a
    // server before the test does.
    for (const char* variable : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PULSE_RUNTIME_PATH", "PIPEWIRE_REMOTE",
                                 "PIPEWIRE_RUNTIME_DIR", "AUDIODEV", "AUDIODEVICE"}) {
      unsetenv(variable);
    }
    std::filesystem::create_directory("runtime");
    setenv("XDG_RUNTIME_DIR", std::filesystem::absolute("runtime").c_str(), 1);
    // The runtime directory holds no socket yet, so a true answer here comes from the machine and
    // would spoil the later check for false. Skipping in SetUp leaves out the test body, but
    // TearDown still runs.
    if (ReadAudioFacts().sdlReachable) GTEST_SKIP() << "this machine has a sound device or server of its own";
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
  }
};

TEST_F(AudioFactsTest, ASoundServersSocketOrAServerNamedMakesSdlReachable) {
  EXPECT_EQ(ReadAudioFacts().sdlDriver, "");
  std::filesystem::create_directory("runtime/pulse");
  // A plain one-byte file does for the socket: its presence is what counts. The temporary stream
  // closes at the end of the statement, so the file is there before the facts are read.
  std::ofstream("runtime/pulse/native").put('\0');
  EXPECT_TRUE(ReadAudioFacts().sdlReachable) << "PulseAudio's socket";
  std::filesystem::remove_all("runtime/pulse");
  std::ofstream("runtime/pipewire-0").put('\0');
  EXPECT_TRUE(ReadAudioFacts().sdlReachable) << "PipeWire's socket";
  std::filesystem::remove("runtime/pipewire-0");
  // Shows that the facts are read afresh each time, and that the server named next is alone in
  // making SDL reachable.
  EXPECT_FALSE(ReadAudioFacts().sdlReachable) << "both gone";
  setenv("PULSE_SERVER", "tcp:sound.example:4713", 1);
  EXPECT_TRUE(ReadAudioFacts().sdlReachable) << "a server named";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  EXPECT_EQ(ReadAudioFacts().sdlDriver, "disk");
}

}  // namespace

}  // namespace quorblix
