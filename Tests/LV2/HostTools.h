// What the host tests share: a scratch directory, commands run through the
// shell under a time limit, and 32-bit float WAV files.
#pragma once

#include <string>
#include <vector>

#include "LV2Plugin.h"

// A fresh directory, removed with everything in it at the end of the test.
class TScratch {
 public:
  TScratch();
  ~TScratch();
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  std::string Path(const std::string& Name) const { return FDirectory + "/" + Name; }

 private:
  std::string FDirectory;
};

// The text in single quotes for the shell.
std::string Quoted(const std::string& Text);

struct TCommandResult {
  int Status = -1;     // 124 when the time ran out
  std::string Output;  // standard output and standard error
};
// Runs a shell command line with no input, killed after Seconds.
TCommandResult RunCommand(const std::string& CommandLine, int Seconds);

std::string FileBytes(const std::string& Path);

void WriteWav(const std::string& Path, const std::vector<std::vector<float>>& Channels, int SampleRate);
// Each channel of a WAV file; empty when it cannot be read.
std::vector<std::vector<float>> ReadWav(const std::string& Path, int* SampleRate = nullptr);
