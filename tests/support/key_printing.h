// Key presses print as {code,scan} in test names and failure messages.
#pragma once

#include <ostream>

#include "platform/host.h"

namespace quorblix {

inline void PrintTo(const KeyPress& key, std::ostream* out) {
  *out << "{" << int(key.code) << "," << int(key.scan) << "}";
}

}  // namespace quorblix
