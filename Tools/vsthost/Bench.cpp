#include "Bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <type_traits>
#include <vector>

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

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t N = Values.size();
  return N % 2 ? Values[N / 2] : 0.5 * (Values[N / 2 - 1] + Values[N / 2]);
}

using TClock = std::chrono::steady_clock;

// Every input and output channel as long as the signal, the signal on the
// main inputs, so that each block is processed where it lies and a run is
// timed as a whole: a clock read and a clearing of the outputs per block
// would cost more than a small block itself.
template <typename T>
class TWholeSignal {
 public:
  TWholeSignal(const TPlugin& Plugin, const std::vector<double>& Signal)
      : FPlugin(Plugin),
        FInputs(std::max(Plugin->numInputs, kMinChannels), std::vector<T>(Signal.size(), T(0))),
        FOutputs(std::max(Plugin->numOutputs, kMinChannels), std::vector<T>(Signal.size(), T(0))),
        FInputPointers(FInputs.size()),
        FOutputPointers(FOutputs.size()) {
    for (int C = 0; C < Plugin.MainChannels(); ++C) std::copy(Signal.begin(), Signal.end(), FInputs[C].begin());
  }

  // Processes the signal block by block; returns the time spent, in nanoseconds.
  double Feed(int BlockSize) {
    for (std::vector<T>& Channel : FOutputs) std::fill(Channel.begin(), Channel.end(), T(0));
    const std::size_t Frames = FInputs[0].size();
    const TClock::time_point Begin = TClock::now();
    for (std::size_t Start = 0; Start < Frames; Start += BlockSize)
      Process(Start, static_cast<int>(std::min<std::size_t>(BlockSize, Frames - Start)));
    return std::chrono::duration<double, std::nano>(TClock::now() - Begin).count();
  }

 private:
  static constexpr int kMinChannels = 2;

  // A plug-in without the 32-bit replacing entry accumulates into the cleared outputs.
  void Process(std::size_t Start, int Frames) {
    for (std::size_t C = 0; C < FInputs.size(); ++C) FInputPointers[C] = FInputs[C].data() + Start;
    for (std::size_t C = 0; C < FOutputs.size(); ++C) FOutputPointers[C] = FOutputs[C].data() + Start;
    if constexpr (std::is_same_v<T, float>) {
      if (!FPlugin->Process32Replacing) return FPlugin.ProcessAccumulating(In(), Out(), Frames);
    }
    FPlugin.Process(In(), Out(), Frames);
  }
  T** In() { return FInputPointers.data(); }
  T** Out() { return FOutputPointers.data(); }

  const TPlugin& FPlugin;
  std::vector<std::vector<T>> FInputs, FOutputs;
  std::vector<T*> FInputPointers, FOutputPointers;
};

// Median nanoseconds per frame over the runs; silence after a loud passage
// processes as long a loud passage untimed before each timed one.
template <typename T>
double CostPerFrame(const TPlugin& Plugin, const TBenchOptions& Options, const std::vector<double>& Timed,
                    const std::vector<double>& Loud) {
  TWholeSignal<T> TimedSignal(Plugin, Timed), LoudSignal(Plugin, Loud);
  std::vector<double> Costs;
  for (int Run = 0; Run < Options.Runs; ++Run) {
    if (!Loud.empty()) LoudSignal.Feed(Options.BlockSize);
    Costs.push_back(TimedSignal.Feed(Options.BlockSize) / static_cast<double>(Timed.size()));
  }
  return Median(Costs);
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
  Plugin.SetPrecision(Options.Precision);
  const std::size_t Frames =
      std::max<std::size_t>(Options.BlockSize, std::llround(Options.Seconds * Options.SampleRate));
  const std::vector<double> Timed = TimedSignal(Options, Frames);
  const std::vector<double> Loud =
      Options.Signal == TBenchSignal::SilenceAfterLoud ? Noise(Frames, 1.0) : std::vector<double>{};

  Plugin.StartProcessing();
  const double NsPerFrame = Options.Precision == TPrecision::Double ? CostPerFrame<double>(Plugin, Options, Timed, Loud)
                                                                    : CostPerFrame<float>(Plugin, Options, Timed, Loud);
  Plugin.StopProcessing();
  return {Plugin.Text(effGetEffectName), NsPerFrame, 1e9 / (NsPerFrame * Options.SampleRate)};
}
