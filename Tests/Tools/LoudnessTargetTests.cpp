// The search for the Output that brings a level onto its target, on levels
// that follow the Output as a limiter lets them: fully up to a knee, by a
// fraction of each dB beyond it.
#include <gtest/gtest.h>

#include <cmath>

#include "Host/HostError.h"
#include "LoudnessTarget.h"

namespace {

TEST(LoudnessTarget, FollowsASlopeThatALimiterFlattens) {
  constexpr double kKnee_dB = 10, kTarget = -18;
  for (const double slope : {1.0, 0.3, 0.08}) {
    const auto level = [&](double Output_dB) {
      return -30 + std::min(Output_dB, kKnee_dB) + slope * std::max(Output_dB - kKnee_dB, 0.0);
    };
    TLoudnessTarget target({TTargetMeasure::Rms, kTarget});
    double output = 0;
    try {
      while (!target.Reached(output, level(output), "in.wav")) output = target.NextOutput_dB();
    } catch (const EHostError& E) {
      ADD_FAILURE() << "slope " << slope << ": " << E.what();
    }
    EXPECT_NEAR(level(output), kTarget, 0.1) << "slope " << slope;
  }
}

}  // namespace
