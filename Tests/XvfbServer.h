// A private X server for tests: Xvfb on a display number it picks itself
// (-displayfd), stopped with the object or, to play a server that died under
// the editor, killed outright by the test that owns it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
      execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
             nullptr);
      _exit(127);
    }
    close(Pipe[1]);
    // Xvfb writes the number and the newline apart, and dies if the pipe is
    // gone before the newline: read up to it.
    std::string Number;
    char C = 0;
    while (FPid > 0 && read(Pipe[0], &C, 1) == 1 && C != '\n') Number += C;
    close(Pipe[0]);
    if (!Number.empty() && C == '\n') FDisplayName = ":" + Number;
  }
  ~TXvfbServer() { Stop(SIGTERM); }
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;

  // Empty when the server did not start.
  const std::string& DisplayName() const { return FDisplayName; }

  // A server that has not gone two seconds after Signal is killed: Xvfb
  // can miss a SIGTERM and then sit out a long timeout of its own.
  void Stop(int Signal) {
    if (FPid <= 0) return;
    kill(FPid, Signal);
    for (int Tick = 0; Tick < 200 && waitpid(FPid, nullptr, WNOHANG) == 0; ++Tick) usleep(10000);
    if (waitpid(FPid, nullptr, WNOHANG) == 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
    FPid = -1;
  }

 private:
  pid_t FPid = -1;
  std::string FDisplayName;
};
