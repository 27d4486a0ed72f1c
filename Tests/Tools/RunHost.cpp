#include "RunHost.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

std::string Slurp(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TRun RunHost(const TScratch& Scratch, const std::string& Arguments, const std::string& Environment) {
  const std::string out = Scratch.Path(".stdout"), err = Scratch.Path(".stderr");
  const std::string command =
      Environment + " " + VSTHOST_EXE + " " + Arguments + " >" + out + " 2>" + err + " </dev/null";
  const int status = std::system(command.c_str());
  TRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

TRunningHost::TRunningHost(const TScratch& Scratch, const std::string& Arguments)
    : FOut(Scratch.Path(".stdout")), FErr(Scratch.Path(".stderr")) {
  const std::string command = std::string("exec ") + VSTHOST_EXE + " " + Arguments;
  FPid = fork();
  if (FPid != 0) return;
  const int in = open("/dev/null", O_RDONLY), out = open(FOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
            err = open(FErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) std::signal(number, SIG_DFL);
  execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

TRunningHost::~TRunningHost() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  waitpid(FPid, nullptr, 0);
}

void TRunningHost::Signal(int Number) const { kill(FPid, Number); }

TRun TRunningHost::Wait() {
  int status = 0;
  waitpid(FPid, &status, 0);
  FPid = -1;
  TRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(FOut), Slurp(FErr)};
  std::remove(FOut.c_str());
  std::remove(FErr.c_str());
  return run;
}

bool AwaitCondition(const std::function<bool()>& Ready) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!Ready()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::vector<double> JsonNumbers(const std::string& Json, const std::string& Key) {
  std::vector<double> numbers;
  const std::string label = "\"" + Key + "\": ";
  for (std::size_t at = Json.find(label); at != std::string::npos; at = Json.find(label, at + 1))
    numbers.push_back(std::strtod(Json.c_str() + at + label.size(), nullptr));
  return numbers;
}
