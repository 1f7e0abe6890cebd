// Runs part of a test in a child process: for changes that must not reach
// the test binary (the environment, limits, mounts, a user without root's
// powers, as root permission bits stop nothing). What the child returns
// comes back as text.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace quorblix {

// The body's result; "child failed" when the child did not end by itself.
inline std::string InChild(bool unprivileged, const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string result = "could not give up root";
    if (!unprivileged || geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0)) result = body();
    const bool sent = write(pipeEnds[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
    _exit(sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string result;
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
  return result;
}

}  // namespace quorblix
