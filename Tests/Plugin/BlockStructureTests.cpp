// However a host cuts its blocks, and on either vector unit, the module's
// output and meters equal the frame-by-frame algorithm run on copies of its
// DSP objects: the mono sum through the high-pass into Sidechain, each
// channel through ProcessSample64 and the mix, the followers on the sums.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "PluginFixture.h"

namespace {

// Quiet, loud, full-scale and silent stretches of noise (left) and a sweep (right).
std::vector<double> Signal(int Channel, int Frames) {
  std::vector<double> Result(Frames);
  uint32_t Seed = 99u + static_cast<uint32_t>(Channel);
  const double Steps[5] = {0.02, 0.6, 1.0, 0.0, 0.3};
  for (int i = 0; i < Frames; ++i) {
    Seed = Seed * 1664525u + 1013904223u;
    const double Noise = static_cast<double>(Seed >> 8) / 8388608.0 - 1.0;
    Result[i] = Steps[(i * 5) / Frames] * (Channel == 0 ? Noise : std::sin(0.002 * i + 1e-6 * i * i));
  }
  return Result;
}

// The block sizes a host might send, in turn, so that short and long blocks,
// whole passes and remainders, pipelines of one pass and of two, follow each other.
constexpr int kBlocks[] = {1, 2, 3, 5, 23, 24, 25, 47, 64, 16, 17, 32, 33, 100, 512, 1000, 1, 4096, 7};
constexpr int kFrames = 20000;

// The opening state, an engaged leveler with every high-pass order, the ends of every range, a half mix.
const std::pair<std::string, TSettings> kSettings[] = {
    {"open", {}},
    {"order1", {{1, 0.75f}, {3, 0.3f}, {4, 0.5f}, {5, 0.2f}, {6, 0.3f}, {10, 0.5f}, {11, 0.0f}}},
    {"order2", {{1, 0.75f}, {3, 0.3f}, {4, 0.5f}, {5, 0.2f}, {6, 0.3f}, {10, 0.5f}, {11, 0.34f}}},
    {"order3", {{1, 0.75f}, {3, 0.3f}, {4, 0.5f}, {5, 0.2f}, {6, 0.3f}, {10, 0.5f}, {11, 0.67f}}},
    {"order4", {{1, 0.75f}, {3, 0.3f}, {4, 0.5f}, {5, 0.2f}, {6, 0.3f}, {10, 0.5f}, {11, 1.0f}}},
    {"lows", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}}},
    {"highs", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}},
    {"halfmix", {{1, 0.9f}, {2, 0.3f}, {5, 0.5f}, {6, 0.0f}, {7, 0.5f}}},
};

struct TRender {
  std::vector<uint8_t> Bytes;  // both channels' output as stored
  double InLevel, OutLevel, Gain;
};

template <typename T>
void Append(std::vector<uint8_t>& Bytes, const std::vector<T>& Channel) {
  const auto* p = reinterpret_cast<const uint8_t*>(Channel.data());
  Bytes.insert(Bytes.end(), p, p + Channel.size() * sizeof(T));
}

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

class BlockStructure : public PluginFixture {
 protected:
  // The signal through the module in the blocks of kBlocks, in turn.
  template <typename T>
  TRender Render(TVectorUnit Unit, bool InPlace) {
    Module().SetVectorUnit(Unit);
    std::vector<T> In[2], Out[2];
    for (int c = 0; c < 2; ++c) {
      const std::vector<double> s = Signal(c, kFrames);
      In[c].assign(s.begin(), s.end());
      Out[c].assign(kFrames, T(0));
    }
    for (int Start = 0, b = 0; Start < kFrames; b = (b + 1) % static_cast<int>(std::size(kBlocks))) {
      const int n = std::min(kBlocks[b], kFrames - Start);
      T* I[2] = {In[0].data() + Start, In[1].data() + Start};
      T* O[2] = {Out[0].data() + Start, Out[1].data() + Start};
      Effect.Process(I, InPlace ? I : O, n);
      Start += n;
    }
    TRender Result{{}, Module().InLevel(), Module().OutLevel(), Module().GRReduction()};
    for (const auto& Channel : InPlace ? In : Out) Append(Result.Bytes, Channel);
    return Result;
  }

  // The same signal through copies of the opened module's DSP objects, frame by frame.
  template <typename T>
  TRender Reference() {
    TLevelingAmplifier Amplifier = *Module().Amplifier();
    TButterworthHighPassFilter Highpass = *Module().Highpass();
    const double Wet = Module().WetGain(), Dry = Module().DryGain();
    const double k = std::exp(-0.6931471805599453 / (Module().LevelFallOff_ms() * 0.001 * 48000));
    auto Follow = [k](double Level, double Value) { return k * (Level + PositivePart(Value - Level)); };
    const std::vector<double> s0 = Signal(0, kFrames), s1 = Signal(1, kFrames);
    std::vector<T> Out[2] = {std::vector<T>(kFrames), std::vector<T>(kFrames)};
    double InLevel = 0, OutLevel = 0;
    for (int i = 0; i < kFrames; ++i) {
      const double x0 = static_cast<T>(s0[i]), x1 = static_cast<T>(s1[i]);
      InLevel = Follow(InLevel, std::fabs(x0 + x1));
      Amplifier.Sidechain(Highpass.ProcessSample64(x0 + x1));
      Out[0][i] = static_cast<T>(Wet * Amplifier.ProcessSample64(x0) + Dry * x0);
      Out[1][i] = static_cast<T>(Wet * Amplifier.ProcessSample64(x1) + Dry * x1);
      OutLevel = Follow(OutLevel, static_cast<double>(Out[0][i]) + static_cast<double>(Out[1][i]));
    }
    TRender Result{{}, InLevel, OutLevel, Amplifier.GainReductionFactor()};
    for (const auto& Channel : Out) Append(Result.Bytes, Channel);
    return Result;
  }

  template <typename T>
  void CheckEveryUnit(const std::string& Name, const TSettings& Settings) {
    for (TVectorUnit Unit : {TVectorUnit::Sse2, TVectorUnit::Avx2}) {
      if (!HasVectorUnit(Unit)) continue;
      for (bool InPlace : {false, true}) {
        const std::string Case = Name + (Unit == TVectorUnit::Avx2 ? " avx2" : " sse2") +
                                 (InPlace ? " in place" : " out of place") + (sizeof(T) == 4 ? " 32" : " 64");
        Reopen(Settings, 48000.0f);
        const TRender Expected = Reference<T>();
        const TRender Actual = Render<T>(Unit, InPlace);
        EXPECT_TRUE(Actual.Bytes == Expected.Bytes) << Case;
        EXPECT_EQ(Bits(Actual.InLevel), Bits(Expected.InLevel)) << Case;
        EXPECT_EQ(Bits(Actual.OutLevel), Bits(Expected.OutLevel)) << Case;
        EXPECT_EQ(Bits(Actual.Gain), Bits(Expected.Gain)) << Case;
      }
    }
  }
};

TEST_F(BlockStructure, EveryBlockSizeAndVectorUnitGivesTheFrameByFrameResult) {
  if (!HasVectorUnit(TVectorUnit::Avx2)) std::cout << "[   NOTE   ] no AVX2 here: the SSE2 loops only\n";
  for (const auto& [Name, Settings] : kSettings) {
    CheckEveryUnit<float>(Name, Settings);
    CheckEveryUnit<double>(Name, Settings);
  }
}

}  // namespace
