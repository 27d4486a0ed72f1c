#include "BatchProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Figures.h"

namespace {

constexpr int kBarWidth = 30;

std::string Duration(double Seconds) {
  const long long s = std::llround(std::max(0.0, Seconds));
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  return text;
}

std::string Millions(double Count) { return Fixed(Count / 1e6, 1); }

}  // namespace

void TBatchProgress::TFile::Expect(std::int64_t Frames) {
  const std::int64_t more = FFirst ? Frames - FInBatch : Frames;
  FFirst = false;
  FInBatch += more;
  FBatch.FExpected += more;
}

void TBatchProgress::TFile::Done(std::int64_t Frames) {
  FDone += Frames;
  FBatch.FDone += Frames;
}

TBatchProgress::TBatchProgress(int Files, std::int64_t ExpectedFrames, bool Terminal)
    : FTerminal(Terminal), FFiles(Files), FExpected(ExpectedFrames) {}

TBatchProgress::~TBatchProgress() {
  if (FBarShown) std::fputc('\n', stderr);
}

std::string TBatchProgress::Status() const {
  const double done = static_cast<double>(FDone), expected = static_cast<double>(std::max<std::int64_t>(FExpected, 1));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
  const double rate = elapsed > 0 ? done / elapsed : 0;
  std::string status = std::to_string(FFinished) + "/" + std::to_string(FFiles) + " files, " + Millions(done) + "/" +
                       Millions(expected) + " M frames, " + Millions(rate) + " M frames/s";
  if (rate > 0 && FFinished < FFiles) status += ", " + Duration((expected - done) / rate) + " left";
  return status;
}

void TBatchProgress::DrawBar() {
  const double fraction = std::clamp(static_cast<double>(FDone) / std::max<std::int64_t>(FExpected, 1), 0.0, 1.0);
  const int filled = static_cast<int>(fraction * kBarWidth);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
  std::fprintf(stderr, "\r[%s] %3d%%  %s\033[K", bar.c_str(), static_cast<int>(fraction * 100), Status().c_str());
  std::fflush(stderr);
  FBarShown = true;
}

void TBatchProgress::Finished(const TFile& File, const std::string& Name, const std::string& Error) {
  const std::lock_guard lock(FMutex);
  FExpected -= File.Undone();
  ++FFinished;
  if (FTerminal && !Error.empty()) std::fprintf(stderr, "\r\033[K");
  if (!Error.empty()) std::fprintf(stderr, "vsthost: %s\n", Error.c_str());
  if (FTerminal) {
    DrawBar();
  } else {
    std::fprintf(stderr, "%s %s: %s\n", Name.c_str(), Error.empty() ? "done" : "failed", Status().c_str());
  }
}

void TBatchProgress::Tick() {
  const std::lock_guard lock(FMutex);
  if (FTerminal) DrawBar();
}
