// The render plot: its time axis and its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GUI/Png.h"
#include "Plot.h"
#include "Render.h"
#include "TestFiles.h"

namespace {

int Distance(TColor a, TColor b) {
  return std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
}

using TMatch = std::function<bool(TColor)>;

// A line's pixel: closer to its ink than to any other colour the plot paints
// (an anti-aliased edge more than half-way to the paper is not).
TMatch Showing(TColor ink) {
  return [ink](TColor pixel) {
    const TColor others[] = {clWhite,
                             kPlotGrid,
                             kPlotInput,
                             kPlotOutput,
                             kPlotGain,
                             kPlotHeldGain,
                             kPlotFixedGain,
                             kPlotTarget,
                             kPlotSilence,
                             MakeColor(35, 35, 35),
                             MakeColor(95, 95, 95),
                             MakeColor(120, 120, 120)};  // the last three: text and axes
    for (const TColor other : others)
      if (other != ink && Distance(pixel, other) <= Distance(pixel, ink)) return false;
    return true;
  };
}

// A pixel of a flat fill.
TMatch Exactly(TColor fill) {
  return [fill](TColor pixel) { return pixel == fill; };
}

// The pixels of one column, or one row, that match.
int InColumn(const TPixelMap& picture, int x, const TMatch& matches) {
  int count = 0;
  for (int y = 0; y < picture.Height(); ++y) count += matches(picture.Pixel(x, y));
  return count;
}
int InRow(const TPixelMap& picture, int y, const TMatch& matches) {
  int count = 0;
  for (int x = 0; x < picture.Width(); ++x) count += matches(picture.Pixel(x, y));
  return count;
}

TPixelMap Plotted(const TRenderTrace& trace, const TPlotNotes& notes = {"a title"}) {
  TScratch scratch;
  {
    TPendingFile file(scratch.Path("plot.png"));
    WritePlot(trace, notes, file);
    file.Commit();
  }
  return LoadPngFile(scratch.Path("plot.png"));
}

// Ten seconds of trace, whose level and gain each window's function gives.
TRenderTrace TenSeconds(const std::function<TLevelPoint(double)>& at) {
  TRenderTrace trace;
  for (int i = 0; i < 1000; ++i) trace.Levels.push_back(at(i * 0.010));
  return trace;
}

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
      WritePlot(trace, {"a title"}, file);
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

// Digital silence from 3 to 6 s is shaded in every panel, and the gain held
// through it is drawn faint: a reader sees no frozen meter there.
TEST(Plot, ShadesDigitalSilenceAndDrawsTheHeldGainFaint) {
  const TPixelMap picture = Plotted(TenSeconds([](double t) {
    const bool silent = t >= 3 && t < 6;
    return silent ? TLevelPoint{t, -120.0, -120.0, 6.0, false} : TLevelPoint{t, -20.0, -14.0, 6.0, true};
  }));
  const int silent = picture.Width() / 2, sounding = picture.Width() / 5;  // at 4.6 s and 1.4 s
  EXPECT_GT(InColumn(picture, silent, Exactly(kPlotSilence)), picture.Height() * 2 / 3);
  EXPECT_EQ(InColumn(picture, sounding, Exactly(kPlotSilence)), 0);
  EXPECT_EQ(InColumn(picture, silent, Showing(kPlotGain)), 0);
  EXPECT_GT(InColumn(picture, silent, Showing(kPlotHeldGain)), 0);
  EXPECT_GT(InColumn(picture, sounding, Showing(kPlotGain)), 0);
}

// Output equal to input (a bypass) leaves both lines in sight.
TEST(Plot, KeepsTheOutputInSightWhereItEqualsTheInput) {
  const TPixelMap picture = Plotted(TenSeconds([](double t) {
    const double level = -30.0 + 10.0 * std::sin(t);
    return TLevelPoint{t, level, level, 0.0, true};
  }));
  int input = 0, output = 0;
  for (int y = 0; y < picture.Height(); ++y)
    input += InRow(picture, y, Showing(kPlotInput)), output += InRow(picture, y, Showing(kPlotOutput));
  EXPECT_GT(input, picture.Width() / 2);
  EXPECT_GT(output, picture.Width() / 2);
}

// The row from top down in which most pixels show ink; -1 for none.
int BusiestRow(const TPixelMap& picture, TColor ink, int top = 0) {
  int busiest = -1, most = 0;
  for (int y = top; y < picture.Height(); ++y)
    if (const int count = InRow(picture, y, Showing(ink)); count > most) busiest = y, most = count;
  return busiest;
}

// Whether ink draws a horizontal line: a hundred pixels or more in one row.
bool DrawsALine(const TPixelMap& picture, TColor ink) {
  const int row = BusiestRow(picture, ink);
  return row >= 0 && InRow(picture, row, Showing(ink)) >= 100;
}

// The target is a line of its own at its loudness: -29 LUFS lies half-way
// between integrated lines at -35 and -23; without a target there is none.
TEST(Plot, DrawsTheTargetAtItsLoudness) {
  TRenderTrace trace = TenSeconds([](double t) { return TLevelPoint{t, -20.0, -14.0, 6.0, true}; });
  trace.Input.Integrated_LUFS = -35.0;
  trace.Output.Integrated_LUFS = -23.0;
  const TPixelMap plain = Plotted(trace), targeted = Plotted(trace, {"a title", -29.0});
  const int loudness = plain.Height() * 2 / 3;  // the bottom third: the loudness panel
  const int input = BusiestRow(plain, kPlotInput, loudness), output = BusiestRow(plain, kPlotOutput, loudness);
  ASSERT_GT(input, output + 20);
  EXPECT_TRUE(DrawsALine(targeted, kPlotTarget));
  EXPECT_NEAR(BusiestRow(targeted, kPlotTarget), (input + output) / 2.0, 1.0);
  EXPECT_EQ(BusiestRow(plain, kPlotTarget), -1);
}

// With the fixed gain known, a gain of 9 dB with 6 dB fixed is drawn where a
// gain of 3 dB is drawn without: the gain reduction is apart from the fixed gain.
TEST(Plot, DrawsTheGainReductionApartFromTheFixedGain) {
  const auto gain = [](double of) {
    return TenSeconds([of](double t) { return TLevelPoint{t, -20.0, -20.0 + of, of, true}; });
  };
  const int apart = BusiestRow(Plotted(gain(9.0), {"a title", std::nullopt, 6.0}), kPlotGain);
  EXPECT_EQ(apart, BusiestRow(Plotted(gain(3.0)), kPlotGain));
  EXPECT_NE(apart, BusiestRow(Plotted(gain(9.0)), kPlotGain));
}

// A render onto a loudness through the plug-in shows the target and the
// fixed gain its Input and Output make.
TEST(Plot, ShowsTheRendersTargetAndFixedGain) {
  TScratch scratch;
  WriteTestTone(scratch.Path("in.wav"), 2);
  TRenderOptions options;
  options.PluginPath = OMBREL_PLUGIN;
  options.InputPath = scratch.Path("in.wav");
  options.OutputPath = scratch.Path("out.wav");
  options.PlotPath = scratch.Path("plot.png");
  options.Settings = {{"Input", "9"}};
  options.TargetLoudness_LUFS = -23.0;
  Render(options);
  const TPixelMap picture = LoadPngFile(options.PlotPath);
  EXPECT_TRUE(DrawsALine(picture, kPlotTarget));
  EXPECT_TRUE(DrawsALine(picture, kPlotFixedGain));
}

}  // namespace
