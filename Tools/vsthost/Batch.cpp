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
#include "HostError.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kRedraw = std::chrono::milliseconds(200);

std::vector<TBatchResult> Outputs(const TBatchOptions& Options) {
  std::vector<TBatchResult> results;
  std::map<std::string, std::string> byName;
  for (const std::string& input : Options.InputPaths) {
    const std::string name = fs::path(input).filename().string();
    const auto [earlier, fresh] = byName.emplace(name, input);
    if (!fresh) throw EHostError("two inputs are named " + name + " (" + earlier->second + " and " + input + ")");
    TBatchResult result;
    result.Files.InputPath = input;
    result.Files.OutputPath = (fs::path(Options.OutputDirectory) / name).string();
    results.push_back(result);
  }
  return results;
}

void MakeDirectory(const std::string& Path) {
  std::error_code error;
  fs::create_directories(Path, error);
  if (error || !fs::is_directory(Path)) throw EHostError("cannot make the output directory " + Path);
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
  std::error_code error;
  if (fs::equivalent(Files.InputPath, Files.OutputPath, error))
    throw EHostError(Files.InputPath + " would be replaced by its own output; choose another --out-dir");
}

// A failure's message, naming the input when it does not already.
std::string NamingInput(const std::string& Message, const std::string& Input) {
  return Message.find(Input) != std::string::npos ? Message : Input + ": " + Message;
}

void RenderOne(TFileRenderer& Renderer, TBatchResult& Result, TBatchProgress& Progress, std::int64_t Expected) {
  TBatchProgress::TFile file(Progress, Expected);
  try {
    RefuseToReplaceInput(Result.Files);
    Result.Summary = Renderer.Render(Result.Files, file);
  } catch (const std::exception& e) {
    Result.Error = NamingInput(e.what(), Result.Files.InputPath);
  }
  Progress.Finished(file, fs::path(Result.Files.InputPath).filename().string(), Result.Error);
}

// Runs Work on Jobs threads at once, calling Tick now and then until all have returned.
void OnWorkers(int Jobs, const std::function<void()>& Work, const std::function<void()>& Tick) {
  std::mutex mutex;
  std::condition_variable finished;
  int running = Jobs;
  std::vector<std::thread> workers;
  for (int j = 0; j < Jobs; ++j)
    workers.emplace_back([&] {
      Work();
      const std::lock_guard lock(mutex);
      --running;
      finished.notify_one();
    });
  {
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, kRedraw, [&] { return running == 0; })) Tick();
  }
  for (std::thread& worker : workers) worker.join();
}

int JobsFor(const TBatchOptions& Options) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(Options.Jobs > 0 ? Options.Jobs : cores, 1, static_cast<int>(Options.InputPaths.size()));
}

}  // namespace

std::vector<TBatchResult> RenderBatch(const TBatchOptions& Options) {
  std::vector<TBatchResult> results = Outputs(Options);
  const TFileRenderer checked(Options.Settings);
  MakeDirectory(Options.OutputDirectory);
  std::vector<std::int64_t> expected;
  for (const TBatchResult& r : results) expected.push_back(ExpectedFrames(r.Files.InputPath, Options.Settings));

  TBatchProgress progress(static_cast<int>(results.size()), std::accumulate(expected.begin(), expected.end(), 0LL),
                          isatty(STDERR_FILENO) == 1);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    TFileRenderer renderer = checked;
    for (std::size_t i; (i = next++) < results.size();) RenderOne(renderer, results[i], progress, expected[i]);
  };
  OnWorkers(JobsFor(Options), work, [&] { progress.Tick(); });
  return results;
}
