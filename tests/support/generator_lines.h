// Names as the game's own generator gives them, a line each: what the fast
// line writer and `quorblix --names` must write byte for byte.
#pragma once

#include <string>

#include "names/name_generator.h"
#include "platform/cp437_text.h"
#include "screen/console.h"

namespace quorblix {

// count names of pattern from seed, capitalised, each ended by a newline: in
// UTF-8, or in the PC's bytes. Needs a console attached.
inline std::string LinesOfTheGenerator(const std::string& pattern, double seed, int count, bool utf8) {
  Randomize(seed);
  std::string lines;
  for (int i = 0; i < count; ++i) {
    std::string name = GenerateName(pattern);
    CapitaliseName(name);
    if (utf8) {
      AppendCp437AsUtf8(lines, name);
    } else {
      lines += name;
    }
    lines += '\n';
  }
  return lines;
}

}  // namespace quorblix
