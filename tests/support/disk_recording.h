// What SDL's disk driver records of the speaker: mono 16-bit samples in a
// file of the test's working directory, written as the device plays them.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace quorblix {

constexpr const char* Recording = "recording.raw";

// Every device opened from now on plays into the recording.
inline void RecordOnDisk() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", Recording, 1);
}

inline std::uintmax_t RecordedSamples() {
  std::error_code error;
  const auto size = std::filesystem::file_size(Recording, error);
  return error ? 0 : size / 2;
}

// Waits (a few seconds at most) until the device has written `samples`.
inline bool WaitForRecording(std::uintmax_t samples) {
  for (int i = 0; i < 500; ++i) {
    if (RecordedSamples() >= samples) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

inline std::vector<std::int16_t> ReadRecording() {
  std::ifstream file(Recording, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The recording once it holds `samples`, or as far as it got in a few seconds.
inline std::vector<std::int16_t> RecordingAfter(std::uintmax_t samples) {
  WaitForRecording(samples);
  return ReadRecording();
}

}  // namespace quorblix
