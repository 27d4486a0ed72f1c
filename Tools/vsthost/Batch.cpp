#include "Batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "AudioFile.h"
#include "BatchProgress.h"
#include "FileClaims.h"
#include "FileRenderer.h"
#include "InputTree.h"
#include "Host/HostError.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kRedraw = std::chrono::milliseconds(200);

// Runs a step before any work; its failure fails every file planned (EBatchFailure).
template <typename TStep>
auto BeforeWork(const std::vector<TBatchResult>& Planned, const TStep& Step) {
  try {
    return Step();
  } catch (const std::exception& E) {
    throw EBatchFailure(E.what(), Planned);
  }
}

// The inputs as given, for a failure before they are listed.
std::vector<TBatchResult> Given(const TBatchOptions& Options) {
  std::vector<TBatchResult> Results(Options.InputPaths.size());
  for (std::size_t I = 0; I < Results.size(); ++I) Results[I].Files.InputPath = Options.InputPaths[I];
  return Results;
}

// Two inputs of one name would write one output.
void RefuseSharedNames(const std::vector<TBatchResult>& Results) {
  std::map<std::string, std::string> ByName;
  for (const TBatchResult& R : Results) {
    const auto [Earlier, Fresh] = ByName.emplace(R.Name, R.Files.InputPath);
    if (!Fresh)
      throw EBatchFailure("two inputs are named " + R.Name + " (" + Earlier->second + " and " + R.Files.InputPath + ")",
                          Results);
  }
}

std::vector<TBatchResult> Outputs(const TBatchOptions& Options) {
  const std::vector<TBatchInput> Inputs = BeforeWork(
      Given(Options), [&] { return BatchInputs(Options.InputPaths, Options.Recursive, Options.OutputDirectory); });
  std::vector<TBatchResult> Results;
  for (const TBatchInput& Input : Inputs) {
    TBatchResult Result;
    Result.Files.InputPath = Input.Path;
    Result.Files.OutputPath = (fs::path(Options.OutputDirectory) / Input.Relative).string();  // until NameOutput
    Result.Name = Input.Relative;
    Results.push_back(Result);
  }
  RefuseSharedNames(Results);
  return Results;
}

// The output folder and every folder under it that an output goes into.
void MakeDirectories(const std::vector<TBatchResult>& Results, const TBatchOptions& Options) {
  std::set<fs::path> Folders{Options.OutputDirectory};
  for (const TBatchResult& R : Results) Folders.insert(fs::path(R.Files.OutputPath).parent_path());
  for (const fs::path& Folder : Folders) {
    std::error_code Error;
    fs::create_directories(Folder, Error);
    if (Error || !fs::is_directory(Folder)) throw EHostError("cannot make the output directory " + Folder.string());
  }
}

// An output keeps its input's name, with the extension of the container it is written in.
void NameOutput(TRenderFiles& Files, int InputFormat, const TBatchOptions& Options) {
  const fs::path Input(Files.InputPath);
  TOutputName Output = BatchOutputName(Input.filename().string(), InputFormat, Options.Settings.OutputFormat);
  Files.OutputPath = (fs::path(Files.OutputPath).parent_path() / Output.Name).string();
  Files.FormatNote = std::move(Output.Note);
}

// What the files of one input showed before any work.
struct TChecked {
  std::int64_t Frames = 0;  // its first renders'
  bool Replaces = false;    // its output replaces an existing file
};

// One check of a file that has passed the others; its failure goes into the file's result.
void Check(TBatchResult& R, const std::function<void()>& Step) {
  if (!R.Error.empty()) return;
  try {
    Step();
  } catch (const EHostError& E) {
    R.Error = E.what();
  }
}

// Claims every input, then every output; a file that cannot be rendered gets its error in its result.
std::vector<TChecked> CheckFiles(std::vector<TBatchResult>& Results, const TBatchOptions& Options) {
  TFileClaims Claims(Options.Force, "; choose another --out-dir", Options.DryRun);
  for (TBatchResult& R : Results) Check(R, [&] { Claims.ClaimInput(R.Files.InputPath); });
  std::vector<TChecked> Checked(Results.size());
  for (std::size_t I = 0; I < Results.size(); ++I)
    Check(Results[I], [&, &Files = Results[I].Files] {
      const TAudioFormat Format = TAudioReader(Files.InputPath).Format();
      NameOutput(Files, Format.FileFormat, Options);
      Results[I].PlannedFormat =
          OutputFormatFor(Files.OutputPath, Format.FileFormat, Options.Settings.OutputFormat).Name;
      const std::int64_t Frames = Format.Frames;
      Checked[I] = {Frames * (Options.Settings.Target() ? 2 : 1),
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
  Progress.Finished(File, Result.Name, Result.Error);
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

int JobsFor(const TBatchOptions& Options, std::size_t Files) {
  const int Cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::clamp(Options.Jobs > 0 ? Options.Jobs : Cores, 1, std::max(1, static_cast<int>(Files)));
}

}  // namespace

EBatchFailure::EBatchFailure(const std::string& Message, std::vector<TBatchResult> Planned)
    : EHostError(Message), FResults(std::move(Planned)) {
  for (TBatchResult& R : FResults) R.Error = Message;
}

std::vector<TBatchResult> RenderBatch(const TBatchOptions& Options) {
  std::vector<TBatchResult> Results = Outputs(Options);
  TRenderSettings Settings = Options.Settings;
  Settings.InputTruePeak = Options.Json;  // the table leaves it out
  const TFileRenderer Prepared = BeforeWork(Results, [&] { return TFileRenderer(Settings); });
  if (!Options.DryRun) BeforeWork(Results, [&] { MakeDirectories(Results, Options); });
  const std::vector<TChecked> Checked = CheckFiles(Results, Options);
  if (Options.DryRun) {
    for (TBatchResult& R : Results) {
      Check(R, [&] { Prepared.Check(R.Files); });  // what its render checks before the first block
      if (!R.Error.empty()) R.Error = NamingInput(R.Error, R.Files.InputPath);
    }
    return Results;
  }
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
  OnWorkers(JobsFor(Options, Results.size()), Work, [&] { Progress.Tick(); });
  return Results;
}
