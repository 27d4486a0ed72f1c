#include "Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kBarWidth = 40;

}  // namespace

TProgress::TProgress() : FEnabled(isatty(STDERR_FILENO) == 1) {}

TProgress::~TProgress() {
  if (FEnabled && FShownPercent >= 0) std::fputc('\n', stderr);
}

void TProgress::Done(std::int64_t Frames) {
  FDone += Frames;
  if (!FEnabled || FTotal <= 0) return;
  const int Percent = static_cast<int>(100 * std::min(FDone, FTotal) / FTotal);
  if (Percent == FShownPercent) return;
  FShownPercent = Percent;
  const int Filled = Percent * kBarWidth / 100;
  const std::string Bar = std::string(Filled, '#') + std::string(kBarWidth - Filled, '.');
  std::fprintf(stderr, "\r[%s] %3d%%", Bar.c_str(), Percent);
  std::fflush(stderr);
}
