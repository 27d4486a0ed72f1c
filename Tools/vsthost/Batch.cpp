#include "Batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "AudioFile.h"
#include "BatchProgress.h"
#include "FileClaims.h"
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
    Result.Files.OutputPath = (fs::path(Options.OutputDirectory) / Name).string();  // until NameOutput knows its format
    Results.push_back(Result);
  }
  return Results;
}

void MakeDirectory(const std::string& Path) {
  std::error_code Error;
  fs::create_directories(Path, Error);
  if (Error || !fs::is_directory(Path)) throw EHostError("cannot make the output directory " + Path);
}

// An output keeps its input's name, with the extension of the container it is written in.
void NameOutput(TRenderFiles& Files, int InputFormat, const TBatchOptions& Options) {
  const fs::path Input(Files.InputPath);
  TOutputName Output = BatchOutputName(Input.filename().string(), InputFormat, Options.Settings.OutputFormat);
  Files.OutputPath = (fs::path(Options.OutputDirectory) / Output.Name).string();
  Files.FormatNote = std::move(Output.Note);
}

// What the files of one input showed before any work.
struct TChecked {
  std::int64_t Frames = 0;  // its first renders'
  bool Replaces = false;    // its output replaces an existing file
};

// Claims every input, then every output; a file that cannot be rendered gets its error in its result.
std::vector<TChecked> CheckFiles(std::vector<TBatchResult>& Results, const TBatchOptions& Options) {
  TFileClaims Claims(Options.Force, "; choose another --out-dir");
  const auto Check = [](TBatchResult& R, const std::function<void()>& Step) {
    if (!R.Error.empty()) return;
    try {
      Step();
    } catch (const EHostError& E) {
      R.Error = E.what();
    }
  };
  for (TBatchResult& R : Results) Check(R, [&] { Claims.ClaimInput(R.Files.InputPath); });
  std::vector<TChecked> Checked(Results.size());
  for (std::size_t I = 0; I < Results.size(); ++I)
    Check(Results[I], [&, &Files = Results[I].Files] {
      const TAudioFormat Format = TAudioReader(Files.InputPath).Format();
      NameOutput(Files, Format.FileFormat, Options);
      const std::int64_t Frames = Format.Frames;
      Checked[I] = {Frames * (Options.Settings.TargetLoudness_LUFS ? 2 : 1),
                    Claims.ClaimOutput(Files.OutputPath, "output", Files.InputPath)};
    });
  return Checked;
}

// A failure's message, naming the input when it does not already.
std::string NamingInput(const std::string& Message, const std::string& Input) {
  return Message.find(Input) != std::string::npos ? Message : Input + ": " + Message;
}

// Reports the end of a file: done, or its error naming its input.
void Finish(TBatchResult& Result, TBatchProgress& Progress, const TBatchProgress::TFile& File) {
  if (!Result.Error.empty()) Result.Error = NamingInput(Result.Error, Result.Files.InputPath);
  Progress.Finished(File, fs::path(Result.Files.InputPath).filename().string(), Result.Error);
}

void RenderOne(TFileRenderer& Renderer, TBatchResult& Result, TBatchProgress& Progress, const TChecked& Checked) {
  TBatchProgress::TFile File(Progress, Checked.Frames);
  try {
    Result.Summary = Renderer.Render(Result.Files, File);
    if (Checked.Replaces) Result.Summary->Replaced = {Result.Files.OutputPath};
  } catch (const std::exception& E) {
    Result.Error = E.what();
  }
  Finish(Result, Progress, File);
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
  TRenderSettings Settings = Options.Settings;
  Settings.InputTruePeak = Options.Json;  // the table leaves it out
  const TFileRenderer Prepared(Settings);
  MakeDirectory(Options.OutputDirectory);
  const std::vector<TChecked> Checked = CheckFiles(Results, Options);
  std::int64_t Expected = 0;
  for (const TChecked& C : Checked) Expected += C.Frames;

  TBatchProgress Progress(static_cast<int>(Results.size()), Expected, isatty(STDERR_FILENO) == 1);
  for (TBatchResult& R : Results)  // the files that failed their checks, before any work
    if (!R.Error.empty()) Finish(R, Progress, TBatchProgress::TFile(Progress, 0));
  std::atomic<std::size_t> Next{0};
  const auto Work = [&] {
    TFileRenderer Renderer = Prepared;
    for (std::size_t I; (I = Next++) < Results.size();)
      if (Results[I].Error.empty()) RenderOne(Renderer, Results[I], Progress, Checked[I]);
  };
  OnWorkers(JobsFor(Options), Work, [&] { Progress.Tick(); });
  return Results;
}
