// vsthost: a command-line host for Linux VST 2.4 plug-ins.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include "CommandLine.h"
#include "InfoFormat.h"
#include "Interruption.h"
#include "MeasureReport.h"
#include "RenderReport.h"
#include "SettingsLine.h"

namespace {

// The report for a program, on standard output.
void PrintReport(const TRenderSettings& Settings, const std::vector<TBatchResult>& Results) {
  PrintReportJson(Settings, Results, std::cout);
  std::cout << "\n";
}

// Prints what a --dry-run would write, its failures on standard error; the exit status.
int Planned(const std::vector<TBatchResult>& Results, const TRenderSettings& Settings, bool Json) {
  for (const TBatchResult& R : Results)
    if (!R.Error.empty()) std::fprintf(stderr, "vsthost: %s\n", R.Error.c_str());
  Json ? PrintReport(Settings, Results) : PrintPlan(Results, std::cout);
  return std::all_of(Results.begin(), Results.end(), [](auto& R) { return R.Error.empty(); }) ? 0 : 1;
}

// A single render's files, reported as a batch's are.
TBatchResult SingleResult(const TRenderOptions& Options) {
  TBatchResult Result;
  Result.Files = Options;
  Result.Name = std::filesystem::path(Options.InputPath).filename().string();
  return Result;
}

// A single render's --dry-run: its checks, and what it would write.
int DryRun(const TRenderOptions& Options) {
  TBatchResult Result = SingleResult(Options);
  try {
    Result.PlannedFormat = PlanRender(Options).OutputFormat;
  } catch (const EUsageError&) {
    throw;
  } catch (const std::exception& E) {
    Result.Error = E.what();
  }
  return Planned({Result}, Options, Options.Json);
}

// Runs a command; returns the exit status.
struct TRunner {
  int operator()(const TPrintCommand& Command) const {
    std::cout << Command.Text;
    return 0;
  }

  int operator()(const TInfoCommand& Command) const {
    const TPlugin Plugin(Command.PluginPath);
    const TPluginInfo Info = ReadInfo(Plugin);
    Command.Json ? PrintInfoJson(Info, std::cout) : PrintInfoTable(Info, std::cout);
    return 0;
  }

  // With --json a failure, too, is reported on standard output, in the report a batch gives.
  int operator()(const TRenderOptions& Options) const {
    if (Options.DryRun) return DryRun(Options);
    const TInterruption Interruption;
    if (!Options.Json) {
      const TRenderSummary Summary = Render(Options);
      PrintRenderWarnings(Summary, Options, std::cerr);
      PrintRenderSummary(Summary, Options, std::cout);
      return 0;
    }
    TBatchResult Result = SingleResult(Options);
    try {
      Result.Summary = Render(Options);
      PrintRenderWarnings(*Result.Summary, Options, std::cerr);
    } catch (const std::exception& E) {
      Result.Error = E.what();
      std::fprintf(stderr, "vsthost: %s\n", E.what());
    }
    PrintReport(Options, {Result});
    return Result.Summary ? 0 : 1;
  }

  // The failed files were reported as they failed; the status says that some did. With --json a
  // failure before any work, too, is reported on standard output, as a single render's is.
  int operator()(const TBatchOptions& Options) const {
    const TInterruption Interruption;
    std::vector<TBatchResult> Results;
    try {
      Results = RenderBatch(Options);
    } catch (const EBatchFailure& E) {
      if (!Options.Json) throw;
      std::fprintf(stderr, "vsthost: %s\n", E.what());
      PrintReport(Options.Settings, E.Results());
      return 1;
    }
    if (Options.DryRun) return Planned(Results, Options.Settings, Options.Json);
    for (const TBatchResult& R : Results)
      if (R.Summary) PrintRenderWarnings(*R.Summary, R.Files, std::cerr);
    if (Options.Json) {
      PrintReport(Options.Settings, Results);
    } else {
      PrintBatchTable(Results, Options.OutputDirectory, std::cout);
    }
    const auto Failed = std::count_if(Results.begin(), Results.end(), [](auto& R) { return !R.Summary; });
    if (Failed) std::fprintf(stderr, "vsthost: %d of %zu files failed\n", static_cast<int>(Failed), Results.size());
    return Failed ? 1 : 0;
  }

  // Each file that fails is told on standard error and marked in the table.
  int operator()(const TMeasureOptions& Options) const {
    std::vector<TMeasureResult> Results;
    for (const std::string& Path : Options.InputPaths) {
      TMeasureResult& Result = Results.emplace_back(TMeasureResult{Path, std::nullopt, ""});
      try {
        Result.Measurement = Measure(Path);
      } catch (const std::exception& E) {
        Result.Error = E.what();
        std::fprintf(stderr, "vsthost: %s\n", E.what());
      }
    }
    Options.Json ? PrintMeasureJson(Results, std::cout) : PrintMeasureTable(Results, std::cout);
    if (Options.Json) std::cout << "\n";
    return std::all_of(Results.begin(), Results.end(), [](auto& R) { return R.Measurement.has_value(); }) ? 0 : 1;
  }

  int operator()(const TBenchOptions& Options) const {
    const TBenchResult R = Bench(Options);
    std::printf("%s: %.2f ns/frame, realtime factor %.0f (median of %d runs, %.0f Hz, block %d, %d-bit)\n",
                R.EffectName.c_str(), R.NsPerFrame, R.RealtimeFactor, Options.Runs, Options.SampleRate,
                Options.BlockSize, Options.Precision == TPrecision::Double ? 64 : 32);
    return 0;
  }

  int operator()(const TEditOptions& Options) const {
    const TEditSummary S = Edit(Options);
    std::printf("%s: editor %d x %d, %d idle ticks", S.EffectName.c_str(), S.Width, S.Height, S.IdleTicks);
    if (!Options.ScreenshotPath.empty())
      std::printf(", screenshot %s%s", Options.ScreenshotPath.c_str(), S.Replaced ? " (--force: replaced)" : "");
    std::printf("\n");
    if (!S.Settings.empty()) std::printf("%s\n", SetArguments(S.Settings).c_str());
    return 0;
  }
};

}  // namespace

int main(int Argc, char** Argv) {
  try {
    return std::visit(TRunner{}, ParseCommandLine(Argc, Argv, TDefaultPlugin(ThisProcessPlaces())));
  } catch (const EUsageError& E) {
    std::fprintf(stderr, "vsthost: %s\n", E.what());
    return 2;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "vsthost: %s\n", E.what());
    return 1;
  }
}
