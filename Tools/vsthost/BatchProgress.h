// The progress of a batch render on standard error. On a terminal: one bar
// for the whole batch (files and frames done, the rate, the time left),
// redrawn by Tick. Otherwise: a plain line as each file is done. A file that
// fails gets its one-line message where it happens (above the bar), and
// nothing more: the batch's table only marks it failed.
// Workers call Done and Finished from their threads.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "FileRenderer.h"

class TBatchProgress {
 public:
  // ExpectedFrames: the frames every file's first renders will take, as far as
  // the files could be read beforehand.
  TBatchProgress(int Files, std::int64_t ExpectedFrames, bool Terminal);
  ~TBatchProgress();  // ends the bar's line
  TBatchProgress(const TBatchProgress&) = delete;
  TBatchProgress& operator=(const TBatchProgress&) = delete;

  // One file's renders; the first Expect was counted beforehand.
  class TFile final : public TRenderProgress {
   public:
    TFile(TBatchProgress& Batch, std::int64_t Counted) : FBatch(Batch), FInBatch(Counted) {}
    void Expect(std::int64_t Frames) override;
    void Done(std::int64_t Frames) override;
    // The frames the batch expects of it and it did not do.
    std::int64_t Undone() const { return FInBatch - FDone; }

   private:
    TBatchProgress& FBatch;
    std::int64_t FInBatch, FDone = 0;
    bool FFirst = true;
  };

  // A file has finished; Error is empty when it succeeded.
  void Finished(const TFile& File, const std::string& Name, const std::string& Error);
  // Redraws the bar on a terminal.
  void Tick();

 private:
  std::string Status() const;
  void DrawBar();

  const bool FTerminal;
  const int FFiles;
  const std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
  std::atomic<std::int64_t> FExpected, FDone{0};
  std::mutex FMutex;  // guards the lines on standard error and the counts below
  int FFinished = 0;
  bool FBarShown = false;
};
