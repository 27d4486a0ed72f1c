// The detector path as the plug-in runs it per frame: the mono sum through the
// Butterworth high-pass into Sidechain, then ProcessSample64 for both
// channels. Each piece is also measured alone, and beside the object version
// runs the same arithmetic as one flat loop over local variables. The static
// curve alone, frame by frame and as the block loop on each vector unit.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "DSP/ButterworthFilter.h"
#include "DSP/LevelConversion.h"
#include "DSP/LevelingAmplifier.h"

namespace {

constexpr int Frames = 4096;

// Two channels of a loud, busy signal, so the gain computer works above its knee.
struct TStereoBlock {
  std::vector<double> In0, In1, Out0, Out1;
  TStereoBlock() : In0(Frames), In1(Frames), Out0(Frames), Out1(Frames) {
    for (int i = 0; i < Frames; ++i) {
      In0[i] = 0.9 * std::sin(i * 0.031) + 0.3 * std::sin(i * 0.71);
      In1[i] = 0.8 * std::sin(i * 0.027 + 1) + 0.3 * std::sin(i * 0.53);
    }
  }
};

// The plug-in's opening settings: 10 Hz high-pass, +6 dB in, 10:1, knee 0.5.
struct TDetector {
  static constexpr double Input_dB = 6;
  TButterworthHighPassFilter HighPass{0};
  TLevelingAmplifier Amplifier;
  explicit TDetector(uint32_t Order) {
    HighPass.SetOrder(Order);
    HighPass.SetFilterValues(5, 0);
    HighPass.SetFrequency(10);
    Amplifier.SetInput_dB(Input_dB);
    Amplifier.SetOutput_dB(0);
    Amplifier.SetAttack_ms(1);
    Amplifier.SetRelease_ms(50);
    Amplifier.SetRatio(0.1);
    Amplifier.SetKnee(0.5);
  }
};

void ObjectPath(TDetector& D, TStereoBlock& B) {
  for (int i = 0; i < Frames; ++i) {
    D.Amplifier.Sidechain(D.HighPass.ProcessSample64(B.In0[i] + B.In1[i]));
    B.Out0[i] = D.Amplifier.ProcessSample64(B.In0[i]);
    B.Out1[i] = D.Amplifier.ProcessSample64(B.In1[i]);
  }
}

// The same arithmetic written out with local copies of every coefficient and state.
template <uint32_t Order>
struct TFlatPath {
  double FilterGain;
  std::array<double, Order> Coeffs, State{};
  double InputLevel, OutputLevel, AttackFactor, ReleaseFactor, Knee, Ratio, ThresholdReci;
  double OldInput = 0, Peak = 0, Gain = 0;

  explicit TFlatPath(const TDetector& D)
      : FilterGain(D.HighPass.FilterGain()),
        InputLevel(DecibelToLinear(TDetector::Input_dB)),
        OutputLevel(1),
        AttackFactor(D.Amplifier.AttackFactor()),
        ReleaseFactor(D.Amplifier.ReleaseFactor()),
        Knee(D.Amplifier.Knee()),
        Ratio(D.Amplifier.Ratio()),
        ThresholdReci(1 / D.Amplifier.Threshold()) {
    for (uint32_t k = 0; k < Order; ++k) Coeffs[k] = D.HighPass.Coefficients()[k];
  }

  void Run(TStereoBlock& B) {
    constexpr float A = 1.4092749722749431e-07f, Bc = -7.516661639783706e-07f, C = 1.152393906522775e-06f,
                    Dc = -6.311748848020216e-07f;
    auto s = State;
    double Old = OldInput, Pk = Peak, G = Gain;
    for (int i = 0; i < Frames; ++i) {
      double y = FilterGain * (B.In0[i] + B.In1[i]);
      for (uint32_t k = 0; k + 1 < Order; k += 2) {
        const double u = y;
        y = u + s[k];
        s[k] = -2 * u + Coeffs[k] * y + s[k + 1];
        s[k + 1] = u + Coeffs[k + 1] * y;
      }
      if constexpr (Order % 2 != 0) {
        const double u = y;
        y = u + s[Order - 1];
        s[Order - 1] = -u + Coeffs[Order - 1] * y;
      }
      const double Level = std::fabs(y * InputLevel);
      Old = Level + (Old - Level) * AttackFactor;
      Pk = Pk * ReleaseFactor;
      Pk = Pk + PositivePart(Old - Pk);
      const double t = PositivePart(Pk * ThresholdReci - (1 - Knee) * (1 - Knee));
      const double g = t * (t * 2.665590974740278 - 0.5469934844005947) + 1.2617566758998824;
      const double u = static_cast<float>(g * t / (g * t + 1));
      const double v = static_cast<float>(t - Knee * Knee * u);
      G = FastPower2(static_cast<float>(FastLog2(static_cast<float>(v + 1)) * (Ratio - 1)));
      const double Scale = OutputLevel * G;
      for (auto [In, Out] : {std::pair{&B.In0, &B.Out0}, std::pair{&B.In1, &B.Out1}}) {
        const double x = (*In)[i], x2 = x * x;
        (*Out)[i] = (InputLevel * (A + x * (1 + x * (Bc + x2 * (C + x2 * Dc))))) * Scale;
      }
    }
    State = s;
    OldInput = Old, Peak = Pk, Gain = G;
  }
};

void Report(benchmark::State& State) {
  const double FramesRun = static_cast<double>(State.iterations()) * Frames;
  State.counters["s/frame"] = benchmark::Counter(FramesRun, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  State.counters["frames/s"] = benchmark::Counter(FramesRun, benchmark::Counter::kIsRate);
}

template <uint32_t Order>
void BM_DetectorPathObjects(benchmark::State& State) {
  TDetector D(Order);
  TStereoBlock B;
  for (auto _ : State) {
    ObjectPath(D, B);
    benchmark::DoNotOptimize(B.Out0.data());
    benchmark::DoNotOptimize(B.Out1.data());
  }
  Report(State);
}

template <uint32_t Order>
void BM_DetectorPathFlatLoop(benchmark::State& State) {
  TDetector D(Order);
  TStereoBlock B, Check;
  TFlatPath<Order> Flat(D);
  ObjectPath(D, Check);
  Flat.Run(B);
  if (B.Out0 != Check.Out0 || B.Out1 != Check.Out1) State.SkipWithError("flat loop differs from the objects");
  for (auto _ : State) {
    Flat.Run(B);
    benchmark::DoNotOptimize(B.Out0.data());
    benchmark::DoNotOptimize(B.Out1.data());
  }
  Report(State);
}

template <uint32_t Order>
void BM_HighPassAlone(benchmark::State& State) {
  TDetector D(Order);
  TStereoBlock B;
  for (auto _ : State) {
    for (int i = 0; i < Frames; ++i) B.Out0[i] = D.HighPass.ProcessSample64(B.In0[i] + B.In1[i]);
    benchmark::DoNotOptimize(B.Out0.data());
  }
  Report(State);
}

void BM_SidechainAlone(benchmark::State& State) {
  TDetector D(1);
  TStereoBlock B;
  for (auto _ : State) {
    for (int i = 0; i < Frames; ++i) D.Amplifier.Sidechain(B.In0[i]);
    benchmark::DoNotOptimize(D.Amplifier.GainReductionFactor());
  }
  Report(State);
}

void BM_ProcessSample64TwoChannelsAlone(benchmark::State& State) {
  TDetector D(1);
  TStereoBlock B;
  D.Amplifier.Sidechain(1);
  for (auto _ : State) {
    for (int i = 0; i < Frames; ++i) {
      B.Out0[i] = D.Amplifier.ProcessSample64(B.In0[i]);
      B.Out1[i] = D.Amplifier.ProcessSample64(B.In1[i]);
    }
    benchmark::DoNotOptimize(B.Out0.data());
    benchmark::DoNotOptimize(B.Out1.data());
  }
  Report(State);
}

// The static curve alone over a block of peaks: frame by frame, and as the
// block loop on each vector unit.
std::vector<double> LoudPeaks() {
  std::vector<double> Peaks(Frames);
  for (int i = 0; i < Frames; ++i) Peaks[i] = 0.6 + 0.5 * std::sin(i * 0.031);
  return Peaks;
}

void BM_CurveFrameByFrame(benchmark::State& State) {
  TDetector D(1);
  const std::vector<double> Peaks = LoudPeaks();
  std::vector<double> Gains(Frames);
  for (auto _ : State) {
    for (int i = 0; i < Frames; ++i) Gains[i] = D.Amplifier.TranslatePeakToGain(Peaks[i]);
    benchmark::DoNotOptimize(Gains.data());
  }
  Report(State);
}

template <TVectorUnit Unit>
void BM_CurveGains(benchmark::State& State) {
  if (!HasVectorUnit(Unit)) return State.SkipWithError("this processor lacks the unit");
  TDetector D(1);
  const std::vector<double> Peaks = LoudPeaks();
  std::vector<double> Gains(Frames);
  for (auto _ : State) {
    D.Amplifier.CurveGains(Peaks.data(), Gains.data(), Frames, Unit);
    benchmark::DoNotOptimize(Gains.data());
  }
  Report(State);
}

BENCHMARK(BM_DetectorPathObjects<1>);
BENCHMARK(BM_DetectorPathFlatLoop<1>);
BENCHMARK(BM_DetectorPathObjects<4>);
BENCHMARK(BM_DetectorPathFlatLoop<4>);
BENCHMARK(BM_HighPassAlone<1>);
BENCHMARK(BM_HighPassAlone<4>);
BENCHMARK(BM_SidechainAlone);
BENCHMARK(BM_ProcessSample64TwoChannelsAlone);
BENCHMARK(BM_CurveFrameByFrame);
BENCHMARK(BM_CurveGains<TVectorUnit::Sse2>);
BENCHMARK(BM_CurveGains<TVectorUnit::Avx2>);

}  // namespace
