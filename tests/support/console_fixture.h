// A console attached to a fresh scripted host, for tests that drive the
// console directly.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/scripted/scripted_host.h"
#include "screen/console.h"
#include "screen_text.h"
#include "scripted_steps.h"

namespace quorblix {

// The fixture's host moves time only when the test says so; tests that run
// a script make a host of their own.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.sleepsReturnAtOnce = true;
    host.busyMicros = 0;
    AttachConsole(host);
  }

  ScriptedHost host;
};

}  // namespace quorblix
