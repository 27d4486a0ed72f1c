// The manual's picture of the static curve is what the tool draws from the
// plug-in's DSP now, pixel for pixel, so that it cannot drift from the curve.
#include <gtest/gtest.h>

#include <string>

#include "GUI/Png.h"
#include "StaticCurve.h"
#include "StaticCurvePicture.h"

namespace {

TEST(StaticCurvePicture, TheCommittedPictureIsWhatTheToolDrawsNow) {
  const TPixelMap Committed = LoadPngFile(std::string(OMBREL_SOURCE_DIR) + "/docs/static-curve.png");
  const TPixelMap Drawn = DrawStaticCurves();
  ASSERT_EQ(Committed.Width(), 800);
  ASSERT_EQ(Committed.Height(), 600);
  ASSERT_EQ(Drawn.Width(), Committed.Width());
  ASSERT_EQ(Drawn.Height(), Committed.Height());
  int Different = 0;
  for (int Y = 0; Y < Drawn.Height(); ++Y)
    for (int X = 0; X < Drawn.Width(); ++X) Different += Drawn.Pixel(X, Y) != Committed.Pixel(X, Y);
  EXPECT_EQ(Different, 0) << "pixels differ; redraw: cmake --build BUILD --target ombrel_static_curve_redraw";
}

// The curve comes from the module as a host sets it: Ratio 10 and Soft Knee 5
// are the amplifier's 0.1 and 0.5, whose gain at full scale is -3.63 dB; with
// a hard knee nothing changes up to the threshold, and 2:1 halves the rise above it.
TEST(StaticCurvePicture, CurvesAreTheModulesForTheParametersAHostSets) {
  const struct {
    TCurveSetting Setting;
    double Level_dB, Output_dB;
  } Cases[] = {{{10, 5}, 0, -3.63}, {{10, 5}, -20, -20}, {{10, 0}, 0, 0}, {{2, 0}, 12, 6}, {{1, 10}, 12, 12}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.Setting.Ratio << ":1, knee " << C.Setting.Knee << " at " << C.Level_dB
                                      << " dB");
    EXPECT_NEAR(StaticCurve_dB(C.Setting, {C.Level_dB}).at(0), C.Output_dB, 0.01);
  }
}

}  // namespace
