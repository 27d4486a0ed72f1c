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
  const int percent = static_cast<int>(100 * std::min(FDone, FTotal) / FTotal);
  if (percent == FShownPercent) return;
  FShownPercent = percent;
  const int filled = percent * kBarWidth / 100;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), percent);
  std::fflush(stderr);
}
