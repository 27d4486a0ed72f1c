// The render plot: its time axis and its picture.
#include <gtest/gtest.h>

#include "GUI/Png.h"
#include "Plot.h"
#include "TestFiles.h"

namespace {

TEST(Plot, TimeAxisTicksAtARoundStepUpToTheEnd) {
  const struct {
    double Duration_s, Step_s;
    std::string First, Last, Title;
  } cases[] = {
      {0.05, 0.01, "0.00", "0.05", "time (s)"},
      {1.0, 0.1, "0.0", "1.0", "time (s)"},
      {10.28, 1, "0", "10", "time (s)"},
      {61, 10, "0", "60", "time (s)"},
      {150, 15, "0:00", "2:30", "time (min:s)"},
      {3700, 600, "0:00:00", "1:00:00", "time (h:min:s)"},
      {86400, 7200, "0:00:00", "24:00:00", "time (h:min:s)"},
  };
  for (const auto& c : cases) {
    const TTimeAxis axis = TimeAxisFor(c.Duration_s);
    EXPECT_EQ(axis.Step_s, c.Step_s) << c.Duration_s;
    ASSERT_FALSE(axis.Labels.empty());
    EXPECT_EQ(axis.Labels.front(), c.First) << c.Duration_s;
    EXPECT_EQ(axis.Labels.back(), c.Last) << c.Duration_s;
    EXPECT_LE(axis.Labels.size(), 13u) << c.Duration_s;
    EXPECT_EQ(axis.Title, c.Title) << c.Duration_s;
  }
}

// A trace that ends on a tick puts that tick's label at the right edge: it
// is drawn whole, clear of the picture's last column.
TEST(Plot, DrawsTheLastTimeLabelWhole) {
  for (const double duration : {10.0, 120.0, 3600.0}) {
    TRenderTrace trace;
    for (int i = 0; i * 0.010 < duration; i += std::max(1, static_cast<int>(duration)))
      trace.Levels.push_back({i * 0.010, -20.0, -14.0, 6.0, true});
    trace.Levels.back().Time_s = duration - 0.010;
    TScratch scratch;
    {
      TPendingFile file(scratch.Path("plot.png"));
      WritePlot(trace, "a title", file);
      file.Commit();
    }
    const TPixelMap picture = LoadPngFile(scratch.Path("plot.png"));
    ASSERT_EQ(picture.Width(), 1280);
    ASSERT_EQ(picture.Height(), 960);
    int rightmost = -1;  // of the ink below the bottom panel
    for (int y = picture.Height() - 70; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        if (picture.Pixel(x, y) != clWhite) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, picture.Width() - 60) << duration;
    EXPECT_LT(rightmost, picture.Width() - 1) << duration;
  }
}

}  // namespace
