#include "Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kBarWidth = 40;

}  // namespace

TProgress::TProgress(std::int64_t Total) : FEnabled(isatty(STDERR_FILENO) == 1 && Total > 0), FTotal(Total) {}

TProgress::~TProgress() {
  if (FEnabled && FShownPercent >= 0) std::fputc('\n', stderr);
}

void TProgress::Update(std::int64_t Done) {
  if (!FEnabled) return;
  const int percent = static_cast<int>(100 * Done / FTotal);
  if (percent == FShownPercent) return;
  FShownPercent = percent;
  const int filled = percent * kBarWidth / 100;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), percent);
  std::fflush(stderr);
}
