// A progress bar for one file on standard error, drawn only when that is a terminal.
#pragma once

#include <cstdint>

#include "FileRenderer.h"

class TProgress : public TRenderProgress {
 public:
  TProgress();
  ~TProgress() override;  // ends the bar's line
  void Expect(std::int64_t Frames) override { FTotal += Frames; }
  void Done(std::int64_t Frames) override;

 private:
  bool FEnabled;
  std::int64_t FTotal = 0, FDone = 0;
  int FShownPercent = -1;
};
