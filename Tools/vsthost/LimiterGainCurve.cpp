#include "LimiterGainCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr double kUnit = 1099511627776.0;  // 2^40: the average's resolution is 2^-40

}  // namespace

TLimiterGainCurve::TLimiterGainCurve(int RampFrames, int HoldFrames, double Release)
    : FRampFrames(RampFrames), FHoldFrames(HoldFrames), FRelease(Release) {
  if (RampFrames < 1 || RampFrames > kMostRampFrames || HoldFrames < 0 || !(Release >= 0 && Release < 1))
    throw std::invalid_argument(
        "limiter gain curve: a ramp of 1 to 8191 frames, a hold of 0 or more and a "
        "release coefficient from 0 to below 1 expected");
  FCandidates.resize(static_cast<std::size_t>(RampFrames + 2 * HoldFrames));
  FRamp.assign(static_cast<std::size_t>(RampFrames), static_cast<std::int64_t>(kUnit));
  FRampSum = RampFrames * static_cast<std::int64_t>(kUnit);
}

double TLimiterGainCurve::Step(double Required) {
  const double Minimum = WindowMinimum(Required);
  FReleased = std::min(Minimum, FRelease * FReleased + (1 - FRelease) * Minimum);
  return Average(FReleased);
}

double TLimiterGainCurve::WindowMinimum(double Required) {
  const std::size_t Capacity = FCandidates.size();
  const auto At = [&](std::size_t I) -> TCandidate& { return FCandidates[(FFirst + I) % Capacity]; };
  if (FCount > 0 && At(0).Frame <= FFrame - static_cast<std::int64_t>(Capacity)) {  // left the window
    FFirst = (FFirst + 1) % Capacity;
    --FCount;
  }
  while (FCount > 0 && At(FCount - 1).Required >= Required) --FCount;
  At(FCount++) = {FFrame++, Required};
  return At(0).Required;
}

double TLimiterGainCurve::Average(double Released) {
  const auto Quantised = static_cast<std::int64_t>(std::floor(Released * kUnit));  // rounded down: never above
  FRampSum += Quantised - FRamp[FRampPosition];
  FRamp[FRampPosition] = Quantised;
  FRampPosition = (FRampPosition + 1) % FRamp.size();
  return static_cast<double>(FRampSum) / (FRampFrames * kUnit);
}
