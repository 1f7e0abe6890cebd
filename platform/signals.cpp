#include "platform/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

// clang-format off
constexpr SignalEntry NamedSignals[] = {
    {SIGINT, "INT", SignalRole::Termination},      {SIGTERM, "TERM", SignalRole::Termination},
    {SIGHUP, "HUP", SignalRole::Termination},      {SIGQUIT, "QUIT", SignalRole::Termination},
    {SIGUSR1, "USR1", SignalRole::Termination},    {SIGUSR2, "USR2", SignalRole::Termination},
    {SIGALRM, "ALRM", SignalRole::Termination},    {SIGVTALRM, "VTALRM", SignalRole::Termination},
    {SIGPROF, "PROF", SignalRole::Termination},    {SIGIO, "IO", SignalRole::Termination},
    {SIGPWR, "PWR", SignalRole::Termination},      {SIGXCPU, "XCPU", SignalRole::Termination},
    {SIGSTKFLT, "STKFLT", SignalRole::Termination},
    {SIGPIPE, "PIPE", SignalRole::Ignored},        {SIGXFSZ, "XFSZ", SignalRole::Ignored},
    {SIGSEGV, "SEGV", SignalRole::Crash},          {SIGBUS, "BUS", SignalRole::Crash},
    {SIGFPE, "FPE", SignalRole::Crash},            {SIGILL, "ILL", SignalRole::Crash},
    {SIGABRT, "ABRT", SignalRole::Crash},          {SIGTRAP, "TRAP", SignalRole::Crash},
    {SIGSYS, "SYS", SignalRole::Crash},
    {SIGTSTP, "TSTP", SignalRole::JobControl},     {SIGCONT, "CONT", SignalRole::JobControl},
    {SIGWINCH, "WINCH", SignalRole::JobControl},
};
// clang-format on

std::vector<SignalEntry> BuildTable() {
  std::vector<SignalEntry> table(std::begin(NamedSignals), std::end(NamedSignals));
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) table.push_back({number, "RT", SignalRole::Termination});
  return table;
}

struct Caught {
  int number;
  struct sigaction previous;
};
std::vector<Caught> caught;
std::terminate_handler previousTerminate = nullptr;
bool catching = false;

// Written by the handlers, read by the program's thread.
int wakeRead = -1;
int wakeWrite = -1;
volatile sig_atomic_t terminationSignal = 0;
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
  } else if (terminationSignal == 0) {
    terminationSignal = number;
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

std::span<const SignalEntry> SignalTable() {
  static const std::vector<SignalEntry> table = BuildTable();
  return table;
}

void CatchSignals(const SignalCatching& options) {
  ReleaseSignals();
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  terminationSignal = 0;
  suspendRequested = 0;
  continuedSinceSuspendRequest = 0;
  repaintRequested = 0;
  crashRestore = options.crashRestore;
  catching = true;

  for (const SignalEntry& entry : SignalTable()) {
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
        action.sa_flags = SA_RESTART;
        break;
      case SignalRole::Ignored: action.sa_handler = SIG_IGN; break;
      case SignalRole::Crash:
        action.sa_handler = CrashOnSignal;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        break;
    }
    sigaction(entry.number, &action, nullptr);
    caught.push_back({entry.number, previous});
  }
  previousTerminate = std::set_terminate(TerminateAfterRestore);
}

void ReleaseSignals() {
  if (!catching) return;
  catching = false;
  crashRestore = nullptr;
  for (const Caught& entry : caught) sigaction(entry.number, &entry.previous, nullptr);
  caught.clear();
  std::set_terminate(previousTerminate);
  previousTerminate = nullptr;
  close(wakeRead);
  close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

int TerminationSignal() { return terminationSignal; }

void NoteTermination(int number) {
  if (terminationSignal == 0) terminationSignal = number;
}

int SignalWakeDescriptor() { return wakeRead; }

void DrainSignalWake() {
  char drained[64];
  while (read(wakeRead, drained, sizeof drained) > 0) {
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
