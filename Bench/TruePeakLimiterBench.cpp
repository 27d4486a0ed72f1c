// The cost per frame of vsthost's true-peak limiter on two channels of a
// loud signal that it limits most of the time, and of one channel's
// true-peak estimate alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "TruePeakLimiter.h"
#include "TruePeakOversampler.h"

namespace {

constexpr int kFrames = 4096;

std::vector<double> Loud(double Phase) {
  std::vector<double> Samples(kFrames);
  for (int I = 0; I < kFrames; ++I) Samples[I] = 1.8 * std::sin(I * 0.031 + Phase) + 0.6 * std::sin(I * 0.71);
  return Samples;
}

void PerFrame(benchmark::State& State) {
  State.counters["s/frame"] = benchmark::Counter(static_cast<double>(State.iterations()) * kFrames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void StereoLimiter(benchmark::State& State) {
  const std::vector<double> In0 = Loud(0), In1 = Loud(1);
  std::vector<double> Out0(kFrames), Out1(kFrames);
  const double* In[] = {In0.data(), In1.data()};
  double* Out[] = {Out0.data(), Out1.data()};
  TTruePeakLimiter Limiter(48000, 2, -1);
  for (auto _ : State) {
    benchmark::DoNotOptimize(Limiter.Process(In, Out, kFrames));
    benchmark::ClobberMemory();
  }
  PerFrame(State);
}
BENCHMARK(StereoLimiter);

void OneChannelTruePeak(benchmark::State& State) {
  const std::vector<double> In = Loud(0);
  TTruePeakOversampler Oversampler;
  for (auto _ : State)
    for (double Sample : In) benchmark::DoNotOptimize(Oversampler.Push(Sample));
  PerFrame(State);
}
BENCHMARK(OneChannelTruePeak);

}  // namespace
