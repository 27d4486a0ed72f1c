#include "Batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <mutex>
#include <thread>

#include "AudioFile.h"
#include "BatchProgress.h"
#include "FileRenderer.h"
#include "Host/HostError.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kRedraw = std::chrono::milliseconds(200);

std::vector<TBatchResult> Outputs(const TBatchOptions& Options) {
  std::vector<TBatchResult> Results;
  std::map<std::string, std::string> ByName;
  for (const std::string& Input : Options.InputPaths) {
    const std::string Name = fs::path(Input).filename().string();
    const auto [Earlier, Fresh] = ByName.emplace(Name, Input);
    if (!Fresh) throw EHostError("two inputs are named " + Name + " (" + Earlier->second + " and " + Input + ")");
    TBatchResult Result;
    Result.Files.InputPath = Input;
    Result.Files.OutputPath = (fs::path(Options.OutputDirectory) / Name).string();
    Results.push_back(Result);
  }
  return Results;
}

void MakeDirectory(const std::string& Path) {
  std::error_code Error;
  fs::create_directories(Path, Error);
  if (Error || !fs::is_directory(Path)) throw EHostError("cannot make the output directory " + Path);
}

// The frames each file's first renders will take, 0 for a file that cannot be read now.
std::int64_t ExpectedFrames(const std::string& Input, const TRenderSettings& Settings) {
  try {
    return TAudioReader(Input).Format().Frames * (Settings.TargetLoudness_LUFS ? 2 : 1);
  } catch (const EHostError&) {
    return 0;
  }
}

void RefuseToReplaceInput(const TRenderFiles& Files) {
  std::error_code Error;
  if (fs::equivalent(Files.InputPath, Files.OutputPath, Error))
    throw EHostError(Files.InputPath + " would be replaced by its own output; choose another --out-dir");
}

// A failure's message, naming the input when it does not already.
std::string NamingInput(const std::string& Message, const std::string& Input) {
  return Message.find(Input) != std::string::npos ? Message : Input + ": " + Message;
}

void RenderOne(TFileRenderer& Renderer, TBatchResult& Result, TBatchProgress& Progress, std::int64_t Expected) {
  TBatchProgress::TFile File(Progress, Expected);
  try {
    RefuseToReplaceInput(Result.Files);
    Result.Summary = Renderer.Render(Result.Files, File);
  } catch (const std::exception& E) {
    Result.Error = NamingInput(E.what(), Result.Files.InputPath);
  }
  Progress.Finished(File, fs::path(Result.Files.InputPath).filename().string(), Result.Error);
}

// Runs Work on Jobs threads at once, calling Tick now and then until all have returned.
void OnWorkers(int Jobs, const std::function<void()>& Work, const std::function<void()>& Tick) {
  std::mutex Mutex;
  std::condition_variable Finished;
  int Running = Jobs;
  std::vector<std::thread> Workers;
  for (int J = 0; J < Jobs; ++J)
    Workers.emplace_back([&] {
      Work();
      const std::lock_guard Lock(Mutex);
      --Running;
      Finished.notify_one();
    });
  {
    std::unique_lock Lock(Mutex);
    while (!Finished.wait_for(Lock, kRedraw, [&] { return Running == 0; })) Tick();
  }
  for (std::thread& Worker : Workers) Worker.join();
}

int JobsFor(const TBatchOptions& Options) {
  const int Cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(Options.Jobs > 0 ? Options.Jobs : Cores, 1, static_cast<int>(Options.InputPaths.size()));
}

}  // namespace

std::vector<TBatchResult> RenderBatch(const TBatchOptions& Options) {
  std::vector<TBatchResult> Results = Outputs(Options);
  const TFileRenderer Checked(Options.Settings);
  MakeDirectory(Options.OutputDirectory);
  std::vector<std::int64_t> Expected;
  for (const TBatchResult& R : Results) Expected.push_back(ExpectedFrames(R.Files.InputPath, Options.Settings));

  TBatchProgress Progress(static_cast<int>(Results.size()), std::accumulate(Expected.begin(), Expected.end(), 0LL),
                          isatty(STDERR_FILENO) == 1);
  std::atomic<std::size_t> Next{0};
  const auto Work = [&] {
    TFileRenderer Renderer = Checked;
    for (std::size_t I; (I = Next++) < Results.size();) RenderOne(Renderer, Results[I], Progress, Expected[I]);
  };
  OnWorkers(JobsFor(Options), Work, [&] { Progress.Tick(); });
  return Results;
}
