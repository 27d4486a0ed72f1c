#include "Bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BlockProcessor.h"
#include "HostError.h"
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
  TClock::duration spent{};
  for (std::size_t start = 0; start < Signal.size(); start += Processor.MaxFrames()) {
    const int frames = static_cast<int>(std::min<std::size_t>(Processor.MaxFrames(), Signal.size() - start));
    for (int c = 0; c < MainChannels; ++c)
      for (int f = 0; f < frames; ++f) Processor.SetInput(c, f, Signal[start + f]);
    const TClock::time_point begin = TClock::now();
    Processor.Process(frames);
    spent += TClock::now() - begin;
  }
  return std::chrono::duration<double, std::nano>(spent).count();
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t n = Values.size();
  return n % 2 ? Values[n / 2] : 0.5 * (Values[n / 2 - 1] + Values[n / 2]);
}

}  // namespace

TBenchSignal BenchSignalNamed(const std::string& Name) {
  if (Name == "noise") return TBenchSignal::Noise;
  if (Name == "sine") return TBenchSignal::Sine;
  if (Name == "silence-after-loud") return TBenchSignal::SilenceAfterLoud;
  throw EHostError("unknown signal \"" + Name + "\"; use noise, sine or silence-after-loud");
}

TBenchResult Bench(const TBenchOptions& Options) {
  TPlugin plugin(Options.PluginPath);
  plugin.SetStream(Options.SampleRate, Options.BlockSize);
  TBlockProcessor processor(plugin, Options.Precision, Options.BlockSize);
  const std::size_t frames =
      std::max<std::size_t>(Options.BlockSize, std::llround(Options.Seconds * Options.SampleRate));
  const std::vector<double> timed = TimedSignal(Options, frames);
  const std::vector<double> loud =
      Options.Signal == TBenchSignal::SilenceAfterLoud ? Noise(frames, 1.0) : std::vector<double>{};

  std::vector<double> costs;
  plugin.Resume();
  for (int run = 0; run < Options.Runs; ++run) {
    Feed(processor, plugin.MainChannels(), loud);
    costs.push_back(Feed(processor, plugin.MainChannels(), timed) / static_cast<double>(frames));
  }
  plugin.Suspend();

  const double nsPerFrame = Median(costs);
  return {plugin.Text(effGetEffectName), nsPerFrame, 1e9 / (nsPerFrame * Options.SampleRate)};
}
