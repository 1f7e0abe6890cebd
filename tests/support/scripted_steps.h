// Whether a run got to every step of its script. A check given with Then
// that the run never reaches asserts nothing, so a test whose checks are in
// the script asks this once the run is over.
#pragma once

#include <gtest/gtest.h>

#include "host/scripted/scripted_host.h"

namespace quorblix {

inline ::testing::AssertionResult EveryStepReached(const ScriptedHost& host) {
  if (host.scriptDone()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the run ended before the last steps of its script (a check never made)";
}

}  // namespace quorblix
