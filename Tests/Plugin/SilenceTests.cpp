// Silence after a loud passage, reached through a fade that runs through the
// denormal range: the plug-in runs with denormals flushed whatever the host's
// floating-point mode, so its output holds zeros and normal numbers only, and
// a host thread that flushes already gets the same bits as one that does not.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "PluginFixture.h"

namespace {

// The opening state, the ends of every range (a mix of 0 passes the fade itself), the quietest output.
const std::pair<std::string, TSettings> kSettings[] = {
    {"open", {}},
    {"lows", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}}},
    {"highs", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}},
    {"quiet", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 1}, {7, 1}, {11, 1}}},
};

// The calling thread's MXCSR with flush-to-zero and denormals-are-zero on or off, while it exists.
class THostMode {
 public:
  explicit THostMode(bool Flushes) : FSaved(_mm_getcsr()) {
    _mm_setcsr(Flushes ? FSaved | 0x8040u : FSaved & ~0x8040u);
  }
  ~THostMode() { _mm_setcsr(FSaved); }

 private:
  unsigned FSaved;
};

class Silence : public PluginFixture {
 protected:
  // One second of full-scale noise, then Seconds of a fade into silence, in blocks of 64; returns the
  // output from the fade on.
  template <typename T>
  std::vector<T> AfterLoud(const TSettings& Settings, double Seconds) {
    Reopen(Settings);
    uint32_t Seed = 1;
    std::vector<T> Result;
    const int Loud = 44100, Quiet = static_cast<int>(Seconds * 44100);
    double Level = 1;
    for (int Start = 0; Start < Loud + Quiet; Start += 64) {
      T In[2][64], Out[2][64];
      for (int i = 0; i < 64; ++i) {
        Seed = Seed * 1664525u + 1013904223u;
        const double Noise = static_cast<double>(Seed >> 8) / 8388608.0 - 1.0;
        if (Start >= Loud) Level *= 0.995;  // below the smallest double after 3.4 s
        In[0][i] = static_cast<T>(Level * Noise);
        In[1][i] = static_cast<T>(-Level * Noise);
      }
      T* I[2] = {In[0], In[1]};
      T* O[2] = {Out[0], Out[1]};
      Effect.Process(I, O, 64);
      if (Start >= Loud)
        for (int c = 0; c < 2; ++c) Result.insert(Result.end(), O[c], O[c] + 64);
    }
    return Result;
  }

  template <typename T>
  void Check() {
    for (const auto& [Name, Settings] : kSettings) {
      std::vector<T> Plain, Flushing;
      {
        THostMode Mode(false);
        Plain = AfterLoud<T>(Settings, 5);
      }
      {
        THostMode Mode(true);
        Flushing = AfterLoud<T>(Settings, 5);
      }
      int Subnormal = 0;
      for (T x : Plain) Subnormal += std::fpclassify(x) == FP_SUBNORMAL;
      EXPECT_EQ(Subnormal, 0) << Name << (sizeof(T) == 4 ? " 32" : " 64");
      EXPECT_TRUE(Plain == Flushing) << Name << (sizeof(T) == 4 ? " 32" : " 64");
    }
  }
};

TEST_F(Silence, AfterALoudPassageHoldsNoSubnormalAndIgnoresTheHostsMode) {
  Check<float>();
  Check<double>();
}

}  // namespace
