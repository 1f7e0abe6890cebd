// Lists the tones in a raw recording (mono, signed 16-bit, little-endian,
// 48,000 Hz, as SDL's disk driver writes it):
//   samples COUNT peak PEAK
//   tone FREQUENCY_HZ START_MS LENGTH_MS      one line per tone
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tone_analysis.h"

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tone_segments RECORDING.raw\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "tone_segments: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  constexpr int Rate = 48000;
  std::printf("samples %zu peak %d\n", samples.size(), Peak(samples));
  for (const ToneSegment& tone : FindTones(samples, Rate)) {
    std::printf("tone %.1f %.2f %.2f\n", tone.frequency, static_cast<double>(tone.start) * 1000.0 / Rate,
                static_cast<double>(tone.length) * 1000.0 / Rate);
  }
  return 0;
}
