// Runs the vsthost executable as a user does, for the tests of its command line.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFiles.h"

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs vsthost with the arguments (already quoted for the shell); standard
// output and standard error go through files in the scratch directory.
TRun RunHost(const TScratch& Scratch, const std::string& Arguments, const std::string& Environment = "");

// vsthost started in the background, for tests that signal it while it runs.
class TRunningHost {
 public:
  TRunningHost(const TScratch& Scratch, const std::string& Arguments);
  ~TRunningHost();  // kills it when it was not waited for
  TRunningHost(const TRunningHost&) = delete;
  TRunningHost& operator=(const TRunningHost&) = delete;

  void Signal(int Number) const;
  TRun Wait();

 private:
  pid_t FPid = -1;
  std::string FOut, FErr;
};

// Waits, looking every few milliseconds, until Ready returns true; false
// when it has not after a minute (the test then fails instead of hanging).
bool AwaitCondition(const std::function<bool()>& Ready);

// The whole content of a file; empty when it cannot be read.
std::string Slurp(const std::string& Path);

// Every number that follows "Key": in a JSON text, in order.
std::vector<double> JsonNumbers(const std::string& Json, const std::string& Key);
