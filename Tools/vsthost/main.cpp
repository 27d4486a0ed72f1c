// vsthost: a command-line host for Linux VST 2.4 plug-ins.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>

#include "CommandLine.h"
#include "InfoFormat.h"
#include "RenderReport.h"

namespace {

// Runs a command; returns the exit status.
struct TRunner {
  int operator()(const THelpCommand&) const {
    std::cout << kUsage;
    return 0;
  }

  int operator()(const TInfoCommand& Command) const {
    const TPlugin plugin(Command.PluginPath);
    const TPluginInfo info = ReadInfo(plugin);
    Command.Json ? PrintInfoJson(info, std::cout) : PrintInfoTable(info, std::cout);
    return 0;
  }

  int operator()(const TRenderOptions& Options) const {
    const TRenderSummary summary = Render(Options);
    if (Options.Json) {
      PrintRenderJson(summary, Options, std::cout);
      std::cout << "\n";
    } else {
      PrintRenderSummary(summary, Options, std::cout);
    }
    return 0;
  }

  // The failed files were reported as they failed; the status says that some did.
  int operator()(const TBatchOptions& Options) const {
    const std::vector<TBatchResult> results = RenderBatch(Options);
    if (Options.Json) {
      PrintBatchJson(results, std::cout);
      std::cout << "\n";
    } else {
      PrintBatchTable(results, Options.OutputDirectory, std::cout);
    }
    const auto failed = std::count_if(results.begin(), results.end(), [](auto& r) { return !r.Summary; });
    if (failed) std::fprintf(stderr, "vsthost: %d of %zu files failed\n", static_cast<int>(failed), results.size());
    return failed ? 1 : 0;
  }

  int operator()(const TBenchOptions& Options) const {
    const TBenchResult r = Bench(Options);
    std::printf("%s: %.2f ns/frame, realtime factor %.0f (median of %d runs, %.0f Hz, block %d, %d-bit)\n",
                r.EffectName.c_str(), r.NsPerFrame, r.RealtimeFactor, Options.Runs, Options.SampleRate,
                Options.BlockSize, Options.Precision == TPrecision::Double ? 64 : 32);
    return 0;
  }

  int operator()(const TEditOptions& Options) const {
    const TEditSummary s = Edit(Options);
    std::printf("%s: editor %d x %d, %d idle ticks", s.EffectName.c_str(), s.Width, s.Height, s.IdleTicks);
    std::printf(Options.ScreenshotPath.empty() ? "\n" : ", screenshot %s\n", Options.ScreenshotPath.c_str());
    return 0;
  }
};

}  // namespace

int main(int Argc, char** Argv) {
  try {
    return std::visit(TRunner{}, ParseCommandLine(Argc, Argv, VSTHOST_DEFAULT_PLUGIN));
  } catch (const EUsageError& e) {
    std::fprintf(stderr, "vsthost: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vsthost: %s\n", e.what());
    return 1;
  }
}
