#include "shell/names_command.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

#include "config/settings_file.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "names/seen_ranks.h"
#include "screen/chance.h"
#include "shell/seen_names.h"

namespace quorblix {

namespace {

constexpr std::size_t OutputChunk = std::size_t{64} * 1024;
// Bytes past the end of the chunk and of its formatted copy, so that a
// short name is read and copied 16 bytes at once.
constexpr std::size_t Slack = 16;

struct BadInput {
  std::string message;
};

// A pattern of the bar as Enter leaves it: the custom pattern loses its
// trailing spaces.
std::string PatternOfEntry(int index) {
  if (index != CustomPatternIndex) return patternTable[index].slots;
  std::string pattern = customPattern;
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  if (pattern.empty()) throw BadInput{"the custom pattern (9) in quorblix.cnf is empty"};
  return pattern;
}

std::string ChosenPattern(const NamesRequest& request) {
  if (request.pattern) return *request.pattern;
  if (request.barPattern != 0) return PatternOfEntry(request.barPattern);
  return PatternOfEntry(patternIndex >= 1 && patternIndex <= PatternCount ? patternIndex : 1);
}

bool AnyInUse(const LetterSet& set) {
  for (int k = 1; k <= set.count; ++k) {
    if (IsInUse(set.inUse[k])) return true;
  }
  return false;
}

void CheckPattern(const std::string& pattern, bool cp437) {
  if (pattern.empty()) throw BadInput{"the pattern is empty"};
  if (pattern.size() > static_cast<std::size_t>(CustomPatternMax)) {
    throw BadInput{"the pattern is " + std::to_string(pattern.size()) + " characters long; a row holds " +
                   std::to_string(CustomPatternMax)};
  }
  if (cp437 && pattern.find_first_of("\r\n") != std::string::npos) {
    throw BadInput{"the pattern holds a line break, which --cp437 would write as it is"};
  }
  if (pattern.find(ConsonantSlot) != std::string::npos && !AnyInUse(consonants)) {
    throw BadInput{"the pattern has a consonant slot but no consonant is in use (F4, or --all-letters)"};
  }
  if (pattern.find(VowelSlot) != std::string::npos && !AnyInUse(vowels)) {
    throw BadInput{"the pattern has a vowel slot but no vowel is in use (F4, or --all-letters)"};
  }
}

void UseAllLetters(LetterSet& set) {
  for (int k = 1; k <= set.count; ++k) set.inUse[k] = -1;
}

// How many different characters a slot of the set writes: its letters in
// use, or their capitals where the name capitalises the slot.
std::uint64_t DifferentLetters(const LetterSet& set, bool capital) {
  std::set<std::string> written;
  for (int k = 1; k <= set.count; ++k) {
    if (!IsInUse(set.inUse[k])) continue;
    std::string letter = set.letters[k];
    if (capital) CapitalLetter(letter);
    written.insert(letter);
  }
  return written.size();
}

// The name's bytes at out, a short one 16 bytes at once (both buffers have
// Slack bytes past their ends).
void CopyName(std::string_view name, char* out) {
  if (name.size() <= Slack) {
    std::memcpy(out, name.data(), Slack);
  } else {
    std::memcpy(out, name.data(), name.size());
  }
}

// Whether a byte of the name needs more than itself inside the quotes.
bool NeedsQuoting(std::string_view name, NamesFormat format) {
  bool needs = false;
  for (const char c : name) {
    needs |= c == '"' || (format == NamesFormat::Json && (c == '\\' || static_cast<unsigned char>(c) < 0x20));
  }
  return needs;
}

// A byte of a name inside the quotes of JSON (escaped when it is '"', '\\'
// or a C0 control) or CSV ('"' doubled).
char* QuotedByte(char c, NamesFormat format, char* out) {
  constexpr std::string_view Hex = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  if (format == NamesFormat::Json && (c == '"' || c == '\\')) {
    *out++ = '\\';
  } else if (format == NamesFormat::Json && byte < 0x20) {
    out = std::copy_n("\\u00", 4, out);
    *out++ = Hex[byte >> 4];
    *out++ = Hex[byte & 15];
    return out;
  } else if (format == NamesFormat::Csv && c == '"') {
    *out++ = '"';
  }
  *out++ = c;
  return out;
}

// A name as it goes out in the format: its bytes as they are, with JSON's
// or CSV's quoting around them (JSON: '"', '\\' and the C0 controls
// escaped; CSV: '"' doubled). out has room for 6 bytes a byte of the name
// and 3 more; returns the end of what was written.
char* WriteName(std::string_view name, NamesFormat format, char* out) {
  if (format == NamesFormat::Text) {
    CopyName(name, out);
    out += name.size();
    *out++ = '\n';
    return out;
  }
  *out++ = '"';
  if (!NeedsQuoting(name, format)) {
    CopyName(name, out);
    out += name.size();
    *out++ = '"';
    *out++ = '\n';
    return out;
  }
  for (const char c : name) out = QuotedByte(c, format, out);
  *out++ = '"';
  *out++ = '\n';
  return out;
}

// Eight bytes at once: the high bit of each byte below limit (1 to 0x80),
// and of each byte equal to c; the sums cannot carry from byte to byte.
constexpr std::uint64_t EveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t HighBits = 0x80 * EveryByte;
std::uint64_t BytesBelow(std::uint64_t word, unsigned limit) {
  return ~(((word & ~HighBits) + (0x80 - limit) * EveryByte) | word) & HighBits;
}
std::uint64_t BytesEqual(std::uint64_t word, char c) {
  return BytesBelow(word ^ (static_cast<unsigned char>(c) * EveryByte), 1);
}

// Whether a byte of a chunk the writer made, its line ends aside, needs more
// than itself inside the quotes: eight bytes at a time, the last ones padded
// with spaces.
bool AnyNeedsQuoting(std::string_view lines, NamesFormat format) {
  const bool json = format == NamesFormat::Json;
  std::uint64_t needs = 0;
  for (std::size_t i = 0; i < lines.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t word = ' ' * EveryByte;
    std::memcpy(&word, lines.data() + i, std::min(sizeof word, lines.size() - i));
    needs |= BytesEqual(word, '"');
    if (json) needs |= BytesEqual(word, '\\') | (BytesBelow(word, 0x20) & ~BytesEqual(word, '\n'));
  }
  return needs != 0;
}

// Every line of a chunk the writer made between quotes, each lineBytes long
// with its '\n', when none of its bytes needs more than itself. Returns the
// end.
char* QuoteFixedLines(std::string_view lines, std::size_t lineBytes, char* out) {
  const std::size_t nameBytes = lineBytes - 1;
  for (std::size_t start = 0; start < lines.size(); start += lineBytes) {
    *out++ = '"';
    CopyName(lines.substr(start, nameBytes), out);
    out += nameBytes;
    *out++ = '"';
    *out++ = '\n';
  }
  return out;
}

// The bytes before the '\n' that ends the line at in, in a chunk the
// writer made (with Slack bytes past its end, the chunk's last byte a
// '\n'). A line's end is found in its first 16 bytes without a branch: the
// first '\n' of each half, 8 for none.
std::size_t LineSize(const char* in, const char* end) {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  std::memcpy(&low, in, sizeof low);
  std::memcpy(&high, in + sizeof low, sizeof high);
  const auto inLow = static_cast<std::size_t>(std::countr_zero(BytesEqual(low, '\n')) / 8);
  const auto inHigh = static_cast<std::size_t>(std::countr_zero(BytesEqual(high, '\n')) / 8);
  const std::size_t size = inLow < 8 ? inLow : 8 + inHigh;
  return size < Slack ? size : std::string_view(in, static_cast<std::size_t>(end - in)).find('\n');
}

// Every line of a chunk the writer made between quotes, when none of its
// bytes needs more than itself. Returns the end.
char* QuoteLines(std::string_view lines, char* out) {
  const char* in = lines.data();
  const char* const end = in + lines.size();
  while (in < end) {
    const std::size_t size = LineSize(in, end);
    *out++ = '"';
    CopyName(std::string_view(in, size), out);
    out += size;
    *out++ = '"';
    *out++ = '\n';
    in += size + 1;
  }
  return out;
}

// Every line of a chunk the writer made, in the format, at out, in one
// pass over its bytes: a line end closes a quote and opens the next line's,
// every other byte as QuotedByte writes it. lineBytes: the length of every
// line, or 0 when they differ. Returns the end.
char* Reformat(std::string_view lines, std::size_t lineBytes, NamesFormat format, char* out) {
  if (lines.empty()) return out;
  if (!AnyNeedsQuoting(lines, format)) {
    return lineBytes != 0 ? QuoteFixedLines(lines, lineBytes, out) : QuoteLines(lines, out);
  }
  *out++ = '"';
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const char c = lines[i];
    if (c == '\n') {
      *out++ = '"';
      *out++ = '\n';
      if (i + 1 < lines.size()) *out++ = '"';
    } else {
      out = QuotedByte(c, format, out);
    }
  }
  return out;
}

// The lines of a chunk the writer made, as views, each with its '\n'.
void SplitLines(std::string_view lines, std::vector<std::string_view>& into) {
  into.clear();
  const char* const end = lines.data() + lines.size();
  for (const char* in = lines.data(); in < end;) {
    const std::size_t size = LineSize(in, end) + 1;
    into.emplace_back(in, size);
    in += size;
  }
}

// How many lines ahead of its look a line's memory is fetched, in the table
// of lines and in the ranks' bits alike: enough fetches under way at once
// that memory is waited for once a batch rather than once a line.
constexpr std::size_t Ahead = 32;

// The lines not given before (in seen), in the format, at out: every hash
// first, then the looks, each with the fetch of the one Ahead lines on
// under way. Returns how many were written.
long long KeepLines(const std::vector<std::string_view>& lines, SeenNames& seen, std::vector<std::uint64_t>& hashes,
                    NamesFormat format, char*& out) {
  hashes.resize(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) hashes[k] = SeenNames::HashOf(lines[k]);
  for (std::size_t k = 0; k < std::min(Ahead, lines.size()); ++k) seen.Expect(lines[k], hashes[k]);
  long long kept = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k + Ahead < lines.size()) seen.Expect(lines[k + Ahead], hashes[k + Ahead]);
    if (!seen.Add(lines[k], hashes[k])) continue;
    ++kept;
    out = WriteName(lines[k].substr(0, lines[k].size() - 1), format, out);
  }
  return kept;
}

// The lines of a chunk the writer made, each lineBytes long, with the rank
// of each, not given before (in seen), in the format, at out. Each look
// comes with the fetch of the one Ahead lines on, so that the fetches
// overlap: the bits are too many for the nearest cache. Every name is
// written and kept by moving past it, since a repeat is one draw in a few,
// too many for a branch to guess. Returns how many were written.
long long KeepRankedLines(std::string_view lines, std::size_t lineBytes, SeenRanks& seen,
                          const std::vector<std::uint32_t>& ranks, NamesFormat format, char*& out) {
  const std::size_t nameBytes = lineBytes - 1;
  const std::size_t count = lines.size() / lineBytes;
  const std::size_t fetched = std::min(Ahead, count);
  for (std::size_t k = 0; k < fetched; ++k) seen.Expect(ranks[k]);
  long long kept = 0;
  const auto keep = [&](std::size_t k) {
    const bool added = seen.Add(ranks[k]);
    char* const end = WriteName(std::string_view(lines.data() + k * lineBytes, nameBytes), format, out);
    kept += added ? 1 : 0;
    out = added ? end : out;
  };
  for (std::size_t k = 0; k + fetched < count; ++k) {
    seen.Expect(ranks[k + fetched]);
    keep(k);
  }
  for (std::size_t k = count - fetched; k < count; ++k) keep(k);
  return kept;
}

long long CountOf(const NamesRequest& request, const std::string& pattern) {
  return request.count != 0 ? request.count : NameAreaCapacity(static_cast<int>(pattern.size()));
}

void CheckUnique(const NamesRequest& request, const std::string& pattern) {
  if (!request.unique) return;
  const std::uint64_t space = DistinctNames(pattern);
  const auto count = static_cast<std::uint64_t>(CountOf(request, pattern));
  if (count > space) {
    throw BadInput{"--unique: the pattern makes " + std::to_string(space) +
                   " different names with the letters in use, fewer than the " + std::to_string(count) + " asked for"};
  }
}

// Writes what the writer makes, count lines (count different ones with
// seen), in the format; false when out cannot be written.
bool WriteNames(NameLineWriter& writer, long long count, const NamesRequest& request, std::FILE* out) {
  const long long linesPerChunk = std::max<long long>(1, static_cast<long long>(OutputChunk / writer.MaxLineBytes()));
  std::vector<char> chunk(static_cast<std::size_t>(linesPerChunk) * writer.MaxLineBytes() + Slack);
  bool written = true;
  // Repeats found by rank, which the writer gives with each line, where the
  // pattern's names are fewer than the bits of the table of lines; else
  // found in that table.
  std::optional<SeenRanks> ranks;
  std::optional<SeenNames> seen;
  if (request.unique) {
    const std::size_t slots = SeenNames::SlotsFor(static_cast<std::size_t>(count));
    if (writer.FixedLineBytes() != 0) ranks = SeenRanks::Of(writer.PlaceBytes(), std::uint64_t{64} * slots);
    if (ranks) {
      writer.RankBy(*ranks);
    } else {
      seen.emplace(static_cast<std::size_t>(count), writer.MaxLineBytes());
    }
  }
  const bool asWritten = request.format == NamesFormat::Text && !request.unique;
  std::vector<std::string_view> lines;
  std::vector<std::uint64_t> hashes;
  std::vector<std::uint32_t> rankOfLine(ranks ? static_cast<std::size_t>(linesPerChunk) : 0);
  // Room for every line of a chunk at its longest in the format, and the header.
  std::vector<char> formatted(static_cast<std::size_t>(linesPerChunk) * (6 * writer.MaxLineBytes() + 3) + Slack);
  constexpr std::string_view CsvHeader = "name\n";
  if (request.format == NamesFormat::Csv) {
    written = std::fwrite(CsvHeader.data(), 1, CsvHeader.size(), out) == CsvHeader.size();
  }
  long long left = count;
  while (left > 0 && written) {
    const long long drawn = std::min(left, linesPerChunk);
    char* const drawnEnd =
        ranks ? writer.Write(chunk.data(), drawn, rankOfLine.data()) : writer.Write(chunk.data(), drawn);
    const auto size = static_cast<std::size_t>(drawnEnd - chunk.data());
    if (asWritten) {
      written = std::fwrite(chunk.data(), 1, size, out) == size;
      left -= drawn;
      continue;
    }
    char* end = formatted.data();
    if (ranks) {
      left -= KeepRankedLines(std::string_view(chunk.data(), size), writer.FixedLineBytes(), *ranks, rankOfLine,
                              request.format, end);
    } else if (seen) {
      SplitLines(std::string_view(chunk.data(), size), lines);
      left -= KeepLines(lines, *seen, hashes, request.format, end);
    } else {
      end = Reformat(std::string_view(chunk.data(), size), writer.FixedLineBytes(), request.format, end);
      left -= drawn;
    }
    const auto bytes = static_cast<std::size_t>(end - formatted.data());
    written = std::fwrite(formatted.data(), 1, bytes, out) == bytes;
  }
  return written && std::fflush(out) == 0;
}

}  // namespace

std::uint64_t DistinctNames(const std::string& pattern) {
  constexpr std::uint64_t Many = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t names = 1;
  for (std::size_t j = 0; j < pattern.size(); ++j) {
    const char c = pattern[j];
    if (c != ConsonantSlot && c != VowelSlot) continue;
    // CapitaliseName: the first character, and the first after spaces.
    const bool capital = j == 0 || pattern[j - 1] == ' ';
    const std::uint64_t letters = DifferentLetters(c == ConsonantSlot ? consonants : vowels, capital);
    if (letters == 0) return 0;
    names = names > Many / letters ? Many : names * letters;
  }
  return names;
}

int RunNamesCommand(Host& host, const NamesRequest& request, std::FILE* out, std::FILE* err) {
  std::string pattern;
  try {
    ReadSettings();
    LoadBuiltInTables();
    if (request.allLetters) {
      UseAllLetters(consonants);
      UseAllLetters(vowels);
    }
    pattern = ChosenPattern(request);
    CheckPattern(pattern, request.cp437);
    CheckUnique(request, pattern);
  } catch (const BadInput& bad) {
    std::fprintf(err, "quorblix --names: %s\n", bad.message.c_str());
    return 2;
  }

  // Without --seed, the time of day in microseconds: a whole number, so
  // that --seed can give the same names again.
  const long long seed = request.seed ? *request.seed : static_cast<long long>(host.TimeOfDay());
  if (request.printSeed) std::fprintf(err, "seed %lld\n", seed);
  NameLineWriter writer(pattern, !request.cp437, RandomStateOfSeed(static_cast<double>(seed)));
  if (!WriteNames(writer, CountOf(request, pattern), request, out)) {
    std::fprintf(err, "quorblix --names: cannot write the names: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace quorblix
