// The signal table's rules, in a child process each, as they change how the
// whole process takes signals.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "child_process.h"

namespace quorblix {

namespace {

std::string Disposition(int number) {
  struct sigaction now {};
  sigaction(number, nullptr, &now);
  if (now.sa_handler == SIG_IGN) return "ignored";
  if (now.sa_handler == SIG_DFL) return "default";
  return "caught";
}

// Each signal is taken by its handler before raise returns.
TEST(Signals, ASecondTerminationSignalLeavesTheFirst) {
  const std::string result = InChild(false, [] {
    CatchSignals({});
    raise(SIGTERM);
    raise(SIGINT);
    NoteTermination(SIGHUP);
    std::string seen = std::to_string(TerminationSignal());
    ReleaseSignals();
    // One more before the exit neither kills nor counts.
    raise(SIGINT);
    raise(SIGTERM);
    return seen + " " + Disposition(SIGINT) + " " + Disposition(SIGTERM);
  });
  EXPECT_EQ(result, std::to_string(SIGTERM) + " ignored ignored");
}

// A second signal that came while the first one's handler had not yet
// noted it would note itself first: so the handler holds the others back.
TEST(Signals, ATerminationSignalsHandlerHoldsTheOthersBack) {
  const std::string result = InChild(false, [] {
    CatchSignals({.jobControl = true});
    std::string held;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
      struct sigaction now {};
      sigaction(number, nullptr, &now);
      for (const int other : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        if (other != number) held += sigismember(&now.sa_mask, other) == 1 ? "+" : "-";
      }
    }
    ReleaseSignals();
    return held;
  });
  EXPECT_EQ(result, "++++++++++++");
}

TEST(Signals, ARunWithoutATerminationGivesTheActionsBack) {
  const std::string result = InChild(false, [] {
    CatchSignals({});
    const std::string during = Disposition(SIGINT);
    ReleaseSignals();
    return during + " " + Disposition(SIGINT) + " " + std::to_string(TerminationSignal());
  });
  EXPECT_EQ(result, "caught default 0");
}

// As nohup leaves a hang-up: ignored while the program runs, and after.
TEST(Signals, ASignalIgnoredAtTheStartStaysIgnored) {
  const std::string result = InChild(false, [] {
    signal(SIGHUP, SIG_IGN);
    CatchSignals({});
    const std::string during = Disposition(SIGHUP) + " " + Disposition(SIGTERM);
    raise(SIGHUP);
    const std::string seen = std::to_string(TerminationSignal());
    ReleaseSignals();
    return during + " " + seen + " " + Disposition(SIGHUP);
  });
  EXPECT_EQ(result, "ignored caught 0 ignored");
}

}  // namespace

}  // namespace quorblix
