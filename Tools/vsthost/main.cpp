// vsthost: a command-line host for Linux VST 2.4 plug-ins.
#include <cstdio>
#include <exception>
#include <iostream>

#include "CommandLine.h"
#include "InfoFormat.h"
#include "RenderReport.h"

namespace {

struct TRunner {
  void operator()(const THelpCommand&) const { std::cout << kUsage; }

  void operator()(const TInfoCommand& Command) const {
    const TPlugin plugin(Command.PluginPath);
    const TPluginInfo info = ReadInfo(plugin);
    Command.Json ? PrintInfoJson(info, std::cout) : PrintInfoTable(info, std::cout);
  }

  void operator()(const TRenderOptions& Options) const {
    const TRenderSummary summary = Render(Options);
    if (Options.Json) {
      PrintRenderJson(summary, Options, std::cout);
      std::cout << "\n";
    } else {
      PrintRenderSummary(summary, Options, std::cout);
    }
  }

  void operator()(const TBenchOptions& Options) const {
    const TBenchResult r = Bench(Options);
    std::printf("%s: %.2f ns/frame, realtime factor %.0f (median of %d runs, %.0f Hz, block %d, %d-bit)\n",
                r.EffectName.c_str(), r.NsPerFrame, r.RealtimeFactor, Options.Runs, Options.SampleRate,
                Options.BlockSize, Options.Precision == TPrecision::Double ? 64 : 32);
  }

  void operator()(const TEditOptions& Options) const {
    const TEditSummary s = Edit(Options);
    std::printf("%s: editor %d x %d, %d idle ticks", s.EffectName.c_str(), s.Width, s.Height, s.IdleTicks);
    std::printf(Options.ScreenshotPath.empty() ? "\n" : ", screenshot %s\n", Options.ScreenshotPath.c_str());
  }
};

}  // namespace

int main(int Argc, char** Argv) {
  try {
    std::visit(TRunner{}, ParseCommandLine(Argc, Argv, VSTHOST_DEFAULT_PLUGIN));
    return 0;
  } catch (const EUsageError& e) {
    std::fprintf(stderr, "vsthost: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vsthost: %s\n", e.what());
    return 1;
  }
}
