#include "RunHost.h"

#include <sys/wait.h>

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
