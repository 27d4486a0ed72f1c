// A program the test runs beside itself (a server, a host), with settings of
// its own added to the environment and its output in a log file; ended with
// the object, by its process id.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

class TChildProcess {
 public:
  // Runs Arguments[0], found on the PATH, with Environment's NAME=VALUE settings before the test's own (the
  // first of a name counts).
  TChildProcess(const std::vector<std::string>& Arguments, const std::vector<std::string>& Environment,
                const std::string& LogPath) {
    std::vector<std::string> Settings = Environment;
    for (char** Variable = environ; *Variable; ++Variable) Settings.emplace_back(*Variable);
    const std::vector<char*> Argv = Pointers(Arguments), Envp = Pointers(Settings);
    const int Log = open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FPid = fork();
    if (FPid == 0) {
      dup2(Log, STDOUT_FILENO);
      dup2(Log, STDERR_FILENO);
      execvpe(Argv[0], Argv.data(), Envp.data());
      _exit(127);
    }
    if (Log >= 0) close(Log);
  }
  ~TChildProcess() { Stop(); }
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  bool Running() {
    if (FPid > 0 && waitpid(FPid, nullptr, WNOHANG) != 0) FPid = -1;
    return FPid > 0;
  }
  void Signal(int Number) {
    if (FPid > 0) kill(FPid, Number);
  }
  // SIGTERM, then SIGKILL for a program that has not gone after GraceSeconds.
  void Stop(int GraceSeconds = 10) {
    if (!Running()) return;
    kill(FPid, SIGTERM);
    for (int Tick = 0; Tick < GraceSeconds * 100 && waitpid(FPid, nullptr, WNOHANG) == 0; ++Tick) usleep(10000);
    if (waitpid(FPid, nullptr, WNOHANG) == 0) {
      kill(FPid, SIGKILL);
      waitpid(FPid, nullptr, 0);
    }
    FPid = -1;
  }

 private:
  // The strings as execvpe takes them; they stay the caller's.
  static std::vector<char*> Pointers(const std::vector<std::string>& Strings) {
    std::vector<char*> Result;
    for (const std::string& S : Strings) Result.push_back(const_cast<char*>(S.c_str()));
    Result.push_back(nullptr);
    return Result;
  }

  pid_t FPid = -1;
};
