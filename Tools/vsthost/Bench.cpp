#include "Bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BlockProcessor.h"
#include "Host/HostError.h"
#include "Signal.h"

namespace {

std::vector<double> TimedSignal(const TBenchOptions& Options, std::size_t Frames) {
  switch (Options.Signal) {
    case TBenchSignal::Noise: return Noise(Frames, 0.5);
    case TBenchSignal::Sine: return Sine(Options.SampleRate, Frames);
    case TBenchSignal::SilenceAfterLoud: return std::vector<double>(Frames, 0.0);
  }
  return {};
}

// Processes the signal on the main inputs block by block; returns the time
// spent inside the plug-in, in nanoseconds.
double Feed(TBlockProcessor& Processor, int MainChannels, const std::vector<double>& Signal) {
  using TClock = std::chrono::steady_clock;
  TClock::duration Spent{};
  for (std::size_t Start = 0; Start < Signal.size(); Start += Processor.MaxFrames()) {
    const int Frames = static_cast<int>(std::min<std::size_t>(Processor.MaxFrames(), Signal.size() - Start));
    for (int C = 0; C < MainChannels; ++C)
      for (int Frame = 0; Frame < Frames; ++Frame) Processor.SetInput(C, Frame, Signal[Start + Frame]);
    const TClock::time_point Begin = TClock::now();
    Processor.Process(Frames);
    Spent += TClock::now() - Begin;
  }
  return std::chrono::duration<double, std::nano>(Spent).count();
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t N = Values.size();
  return N % 2 ? Values[N / 2] : 0.5 * (Values[N / 2 - 1] + Values[N / 2]);
}

}  // namespace

TBenchSignal BenchSignalNamed(const std::string& Name) {
  if (Name == "noise") return TBenchSignal::Noise;
  if (Name == "sine") return TBenchSignal::Sine;
  if (Name == "silence-after-loud") return TBenchSignal::SilenceAfterLoud;
  throw EHostError("unknown signal \"" + Name + "\"; use noise, sine or silence-after-loud");
}

TBenchResult Bench(const TBenchOptions& Options) {
  TPlugin Plugin(Options.PluginPath);
  Plugin.SetStream(Options.SampleRate, Options.BlockSize);
  for (const TParameterAssignment& Setting : Options.Settings) ApplyAssignment(Plugin, Setting);
  TBlockProcessor Processor(Plugin, Options.Precision, Options.BlockSize);
  const std::size_t Frames =
      std::max<std::size_t>(Options.BlockSize, std::llround(Options.Seconds * Options.SampleRate));
  const std::vector<double> Timed = TimedSignal(Options, Frames);
  const std::vector<double> Loud =
      Options.Signal == TBenchSignal::SilenceAfterLoud ? Noise(Frames, 1.0) : std::vector<double>{};

  std::vector<double> Costs;
  Plugin.StartProcessing();
  for (int Run = 0; Run < Options.Runs; ++Run) {
    Feed(Processor, Plugin.MainChannels(), Loud);
    Costs.push_back(Feed(Processor, Plugin.MainChannels(), Timed) / static_cast<double>(Frames));
  }
  Plugin.StopProcessing();

  const double NsPerFrame = Median(Costs);
  return {Plugin.Text(effGetEffectName), NsPerFrame, 1e9 / (NsPerFrame * Options.SampleRate)};
}
