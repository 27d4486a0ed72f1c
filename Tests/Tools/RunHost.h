// Runs the vsthost executable as a user does, for the tests of its command line.
#pragma once

#include <string>

#include "TestFiles.h"

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

// Runs vsthost with the arguments (already quoted for the shell); standard
// output and standard error go through files in the scratch directory.
TRun RunHost(const TScratch& Scratch, const std::string& Arguments, const std::string& Environment = "");

// The whole content of a file; empty when it cannot be read.
std::string Slurp(const std::string& Path);
