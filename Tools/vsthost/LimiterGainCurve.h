// A limiter's gain from the gain each frame requires: never above the
// requirement of any frame within Hold frames of the one it is applied to,
// reached by a straight ramp of RampFrames frames before it and left by a
// one-pole release after it. The curve lags its requirements by Delay()
// frames, the look-ahead that lets the ramp begin before the peak.
//
// The requirement's moving minimum over RampFrames + 2 Hold frames is
// released (rising no faster than the one-pole, never above the minimum) and
// then averaged over RampFrames: each frame's gain is the mean of values
// that all lie at or below the requirement of the frames it covers.
#pragma once

#include <cstdint>
#include <vector>

class TLimiterGainCurve {
 public:
  // RampFrames from 1 to kMostRampFrames; Release: the one-pole's coefficient, 0 <= Release < 1.
  TLimiterGainCurve(int RampFrames, int HoldFrames, double Release);

  static constexpr int kMostRampFrames = 8191;  // keeps the average's sum exact in a double

  int Delay() const { return FRampFrames - 1 + FHoldFrames; }
  // Takes the gain (0 ... 1) that the next frame requires; returns the gain of the frame Delay() before it.
  double Step(double Required);

 private:
  double WindowMinimum(double Required);
  double Average(double Released);

  int FRampFrames, FHoldFrames;
  double FRelease;
  // The moving minimum: the frames of the window whose requirement no later
  // one undercuts, oldest first, as a ring of (frame, requirement).
  struct TCandidate {
    std::int64_t Frame;
    double Required;
  };
  std::vector<TCandidate> FCandidates;
  std::size_t FFirst = 0, FCount = 0;
  std::int64_t FFrame = 0;
  double FReleased = 1;
  // The average, over whole multiples of 2^-40 so that its running sum is exact.
  std::vector<std::int64_t> FRamp;
  std::size_t FRampPosition = 0;
  std::int64_t FRampSum;
};
