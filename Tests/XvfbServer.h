// A private X server for tests: Xvfb on a display number it picks itself
// (-displayfd), stopped with the object.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

class TXvfbServer {
 public:
  TXvfbServer() {
    int Pipe[2];
    if (pipe(Pipe) != 0) return;
    FPid = fork();
    if (FPid == 0) {
      close(Pipe[0]);
      const std::string Fd = std::to_string(Pipe[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    close(Pipe[1]);
    char Number[16] = {};
    const ssize_t N = FPid > 0 ? read(Pipe[0], Number, sizeof Number - 1) : 0;
    close(Pipe[0]);
    if (N > 0) FDisplayName = ":" + std::string(Number, strcspn(Number, "\n"));
  }
  ~TXvfbServer() {
    if (FPid <= 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;

  // Empty when the server did not start.
  const std::string& DisplayName() const { return FDisplayName; }

 private:
  pid_t FPid = -1;
  std::string FDisplayName;
};
