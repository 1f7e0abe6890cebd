#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX signals, not <csignal>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <vector>

namespace quorblix {

namespace {

enum class SignalRole {
  Termination,  // noted; the run ends with 128 + the signal
  Ignored,      // ignored while the host runs: the failing call reports it instead
  Crash,        // the host's restore, then the signal's own death
  JobControl,   // suspend, continue, resize: noted for the terminal host
};

struct SignalEntry {
  int number;
  SignalRole role;
};

// clang-format off
constexpr auto NamedSignals = std::to_array<SignalEntry>({
    {SIGINT, SignalRole::Termination},     {SIGTERM, SignalRole::Termination},
    {SIGHUP, SignalRole::Termination},     {SIGQUIT, SignalRole::Termination},
    {SIGUSR1, SignalRole::Termination},    {SIGUSR2, SignalRole::Termination},
    {SIGALRM, SignalRole::Termination},    {SIGVTALRM, SignalRole::Termination},
    {SIGPROF, SignalRole::Termination},    {SIGIO, SignalRole::Termination},
    {SIGPWR, SignalRole::Termination},     {SIGXCPU, SignalRole::Termination},
    {SIGSTKFLT, SignalRole::Termination},
    {SIGPIPE, SignalRole::Ignored},        {SIGXFSZ, SignalRole::Ignored},
    {SIGSEGV, SignalRole::Crash},          {SIGBUS, SignalRole::Crash},
    {SIGFPE, SignalRole::Crash},           {SIGILL, SignalRole::Crash},
    {SIGABRT, SignalRole::Crash},          {SIGTRAP, SignalRole::Crash},
    {SIGSYS, SignalRole::Crash},
    {SIGTSTP, SignalRole::JobControl},     {SIGCONT, SignalRole::JobControl},
    {SIGWINCH, SignalRole::JobControl},
});
// clang-format on

// Every signal a host takes over, the real-time ones included (they end a
// process by default too).
std::vector<SignalEntry> BuildTable() {
  std::vector<SignalEntry> table(std::begin(NamedSignals), std::end(NamedSignals));
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) table.push_back({number, SignalRole::Termination});
  return table;
}

struct Caught {
  int number;
  SignalRole role;
  struct sigaction previous;
};
std::vector<Caught> caught;
std::terminate_handler previousTerminate = nullptr;
bool catching = false;

// Written by the handlers, read by the program's thread.
int wakeRead = -1;
int wakeWrite = -1;
// Set once: a second signal leaves the first one's number (and, blocked
// while the first is noted, cannot interrupt its handler either).
std::atomic<int> terminationSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may use it");
volatile sig_atomic_t suspendRequested = 0;
volatile sig_atomic_t continuedSinceSuspendRequest = 0;
volatile sig_atomic_t repaintRequested = 0;
void (*volatile crashRestore)() = nullptr;

void Wake() {
  const char byte = 0;
  const ssize_t written = write(wakeWrite, &byte, 1);
  (void)written;
}

extern "C" void NoteSignal(int number) {
  const int savedErrno = errno;
  if (number == SIGTSTP) {
    suspendRequested = 1;
    continuedSinceSuspendRequest = 0;
  } else if (number == SIGCONT) {
    continuedSinceSuspendRequest = 1;
    repaintRequested = 1;
  } else if (number == SIGWINCH) {
    repaintRequested = 1;
  } else {
    NoteTermination(number);
  }
  Wake();
  errno = savedErrno;
}

void RestoreAfterCrash() {
  void (*restore)() = crashRestore;
  crashRestore = nullptr;
  if (restore != nullptr) restore();
}

// Installed with SA_RESETHAND and SA_NODEFER: the signal raised again takes
// its default action, so the process dies of it as it would have.
extern "C" void CrashOnSignal(int number) {
  RestoreAfterCrash();
  raise(number);
}

void TerminateAfterRestore() {
  RestoreAfterCrash();
  std::abort();
}

}  // namespace

void CatchSignals(const SignalCatching& options) {
  ReleaseSignals();
  std::array<int, 2> pipeEnds{};
  if (pipe2(pipeEnds.data(), O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  terminationSignal = 0;
  suspendRequested = 0;
  continuedSinceSuspendRequest = 0;
  repaintRequested = 0;
  crashRestore = options.crashRestore;
  catching = true;

  static const std::vector<SignalEntry> table = BuildTable();
  // While one termination or job-control signal is noted, the others wait:
  // a second signal can then never note itself before the first.
  sigset_t noted;
  sigemptyset(&noted);
  for (const SignalEntry& entry : table) {
    if (entry.role == SignalRole::Termination || entry.role == SignalRole::JobControl) sigaddset(&noted, entry.number);
  }
  for (const SignalEntry& entry : table) {
    if (entry.role == SignalRole::JobControl && !options.jobControl) continue;
    struct sigaction previous {};
    sigaction(entry.number, nullptr, &previous);
    const bool ignoredAlready = previous.sa_handler == SIG_IGN;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    switch (entry.role) {
      case SignalRole::Termination:
      case SignalRole::JobControl:
        if (ignoredAlready) continue;
        action.sa_handler = NoteSignal;
        action.sa_mask = noted;
        action.sa_flags = SA_RESTART;
        break;
      case SignalRole::Ignored: action.sa_handler = SIG_IGN; break;
      case SignalRole::Crash:
        action.sa_handler = CrashOnSignal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        break;
    }
    sigaction(entry.number, &action, nullptr);
    caught.push_back({entry.number, entry.role, previous});
  }
  previousTerminate = std::set_terminate(TerminateAfterRestore);
}

void ReleaseSignals() {
  if (!catching) return;
  catching = false;
  crashRestore = nullptr;
  // Once the run is ending for a signal, another one until the exit is
  // ignored: the status stays the first one's and nothing kills the process
  // after the terminal was given back.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  const bool ending = terminationSignal != 0;
  for (const Caught& entry : caught) {
    const bool keepIgnored = ending && entry.role == SignalRole::Termination;
    sigaction(entry.number, keepIgnored ? &ignore : &entry.previous, nullptr);
  }
  caught.clear();
  std::set_terminate(previousTerminate);
  previousTerminate = nullptr;
  close(wakeRead);
  close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

int TerminationSignal() { return terminationSignal; }

// Async-signal-safe: the handlers note termination signals through it.
void NoteTermination(int number) {
  int none = 0;
  terminationSignal.compare_exchange_strong(none, number);
}

int SignalWakeDescriptor() { return wakeRead; }

void DrainSignalWake() {
  std::array<char, 64> drained;
  while (read(wakeRead, drained.data(), drained.size()) > 0) {
  }
}

bool TakeSuspendRequest() {
  if (!suspendRequested) return false;
  suspendRequested = 0;
  return true;
}

bool ContinuedSinceSuspendRequest() { return continuedSinceSuspendRequest != 0; }

bool TakeRepaintRequest() {
  if (!repaintRequested) return false;
  repaintRequested = 0;
  return true;
}

bool JobControlPending() { return suspendRequested || repaintRequested; }

}  // namespace quorblix
