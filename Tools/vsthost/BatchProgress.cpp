#include "BatchProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Figures.h"

namespace {

constexpr int kBarWidth = 30;

std::string Duration(double Seconds) {
  const long long S = std::llround(std::max(0.0, Seconds));
  char Text[32];
  if (S >= 3600)
    std::snprintf(Text, sizeof Text, "%lld:%02lld:%02lld", S / 3600, S / 60 % 60, S % 60);
  else
    std::snprintf(Text, sizeof Text, "%lld:%02lld", S / 60, S % 60);
  return Text;
}

std::string Millions(double Count) { return Fixed(Count / 1e6, 1); }

}  // namespace

void TBatchProgress::TFile::Expect(std::int64_t Frames) {
  const std::int64_t More = FFirst ? Frames - FInBatch : Frames;
  FFirst = false;
  FInBatch += More;
  FBatch.FExpected += More;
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
  const double Done = static_cast<double>(FDone), Expected = static_cast<double>(std::max<std::int64_t>(FExpected, 1));
  const double Elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
  const double Rate = Elapsed > 0 ? Done / Elapsed : 0;
  std::string Status = std::to_string(FFinished) + "/" + std::to_string(FFiles) + " files, " + Millions(Done) + "/" +
                       Millions(Expected) + " M frames, " + Millions(Rate) + " M frames/s";
  if (Rate > 0 && FFinished < FFiles) Status += ", " + Duration((Expected - Done) / Rate) + " left";
  return Status;
}

void TBatchProgress::DrawBar() {
  const double Fraction = std::clamp(static_cast<double>(FDone) / std::max<std::int64_t>(FExpected, 1), 0.0, 1.0);
  const int Filled = static_cast<int>(Fraction * kBarWidth);
  const std::string Bar = std::string(Filled, '#') + std::string(kBarWidth - Filled, '.');
  std::fprintf(stderr, "\r[%s] %3d%%  %s\033[K", Bar.c_str(), static_cast<int>(Fraction * 100), Status().c_str());
  std::fflush(stderr);
  FBarShown = true;
}

void TBatchProgress::Finished(const TFile& File, const std::string& Name, const std::string& Error) {
  const std::lock_guard Lock(FMutex);
  FExpected -= File.Undone();
  ++FFinished;
  if (!Error.empty()) std::fprintf(stderr, "%svsthost: %s\n", FTerminal ? "\r\033[K" : "", Error.c_str());
  if (FTerminal)
    DrawBar();
  else if (Error.empty())
    std::fprintf(stderr, "%s done: %s\n", Name.c_str(), Status().c_str());
}

void TBatchProgress::Tick() {
  const std::lock_guard Lock(FMutex);
  if (FTerminal) DrawBar();
}
