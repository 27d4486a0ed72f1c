// A progress bar on standard error, drawn only when that is a terminal.
#pragma once

#include <cstdint>

class TProgress {
 public:
  explicit TProgress(std::int64_t Total);
  ~TProgress();  // ends the bar's line
  void Update(std::int64_t Done);

 private:
  bool FEnabled;
  std::int64_t FTotal;
  int FShownPercent = -1;
};
