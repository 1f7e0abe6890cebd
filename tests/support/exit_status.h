// How a stretch of a run ends: the status it throws ProgramExit with.
#pragma once

#include <functional>
#include <optional>

#include "screen/console.h"

namespace quorblix {

// The run's exit status, or nothing when the steps return.
inline std::optional<int> ExitStatusOf(const std::function<void()>& steps) {
  try {
    steps();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return std::nullopt;
}

}  // namespace quorblix
