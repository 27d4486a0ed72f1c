#include "StaticCurvePicture.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "GUI/Canvas.h"
#include "GUI/Font.h"
#include "StaticCurve.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kLeft = 76, kRight = 24, kTop = 96, kBottom = 64;
constexpr int kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;
// Both axes, in dB: the detector level in and the output level out.
constexpr double kLow_dB = -36, kHigh_dB = 24, kStep_dB = 0.1;
constexpr int kLabelStep_dB = 6, kGridStep_dB = 3;
constexpr double kLineWidth = 2.2;

constexpr TColor kGrid = MakeColor(232, 232, 232), kAxis = MakeColor(120, 120, 120);
constexpr TColor kText = MakeColor(35, 35, 35), kFaint = MakeColor(95, 95, 95), kUnity = MakeColor(150, 150, 150);

const TFont kTitleFont{"Arial", 19, kText};
const TFont kSubtitleFont{"Arial", 14, kFaint};
const TFont kLabelFont{"Arial", 14, kFaint};
const TFont kAxisTitleFont{"Arial", 15, kText};
const TFont kLegendFont{"Arial", 14, kText};

struct TCurve {
  TCurveSetting Setting;
  TColor Color;
  std::string Name;
};

// Ratio 2, 4 and 10 at the default knee, and 10:1 with a hard knee.
const std::vector<TCurve> kCurves = {{{2, 5}, MakeColor(50, 105, 190), "2:1, Soft Knee 5"},
                                     {{4, 5}, MakeColor(40, 150, 80), "4:1, Soft Knee 5"},
                                     {{10, 5}, MakeColor(226, 115, 25), "10:1, Soft Knee 5 (the default)"},
                                     {{10, 0}, MakeColor(165, 40, 60), "10:1, Soft Knee 0 (hard knee)"}};

double X(double Level_dB) { return kLeft + (Level_dB - kLow_dB) / (kHigh_dB - kLow_dB) * kPlotWidth; }
double Y(double Level_dB) { return kTop + (kHigh_dB - Level_dB) / (kHigh_dB - kLow_dB) * kPlotHeight; }

// A level as the axes show it, with a real minus sign and a plus for gains above 0 dB.
std::string LevelText(int Level_dB) {
  std::string Text = Level_dB < 0 ? "\u2212" : Level_dB > 0 ? "+" : "";
  return Text.append(std::to_string(std::abs(Level_dB)));
}

void DrawLabel(TCanvas& Canvas, int CentreX, int Top, const TFont& Font, const std::string& Text) {
  const TTextExtent Extent = MeasureText(Font, Text);
  DrawText(Canvas, {CentreX - Extent.Width / 2, Top, Extent.Width + 2, Extent.Height}, Font, Text, TAlignment::Left,
           TTextLayout::Top, 2);
}

void DrawGridAndAxes(TCanvas& Canvas) {
  for (int Level = static_cast<int>(kLow_dB); Level <= kHigh_dB; Level += kGridStep_dB) {
    Canvas.FillRect({static_cast<int>(X(Level)), kTop, 1, kPlotHeight}, kGrid);
    Canvas.FillRect({kLeft, static_cast<int>(Y(Level)), kPlotWidth, 1}, kGrid);
  }
  for (int Level = static_cast<int>(kLow_dB); Level <= kHigh_dB; Level += kLabelStep_dB) {
    const std::string Text = LevelText(Level);
    const TTextExtent Extent = MeasureText(kLabelFont, Text);
    DrawLabel(Canvas, static_cast<int>(X(Level)), kTop + kPlotHeight + 8, kLabelFont, Text);
    DrawText(
        Canvas,
        {kLeft - 10 - Extent.Width, static_cast<int>(Y(Level)) - Extent.Height / 2, Extent.Width + 2, Extent.Height},
        kLabelFont, Text, TAlignment::Left, TTextLayout::Top, 2);
  }
  Canvas.FillRect({kLeft, kTop, 1, kPlotHeight + 1}, kAxis);
  Canvas.FillRect({kLeft, kTop + kPlotHeight, kPlotWidth, 1}, kAxis);
  DrawLabel(Canvas, kLeft + kPlotWidth / 2, kTop + kPlotHeight + 32, kAxisTitleFont,
            "detector level (dB, 0 = full scale): input level + Input gain, both channels summed");
  DrawText(Canvas, {12, kTop - 28, kPlotWidth, 20}, kAxisTitleFont, "output level (dB, before the Output gain)",
           TAlignment::Left, TTextLayout::Top, 2);
}

// The threshold at full scale, a faint vertical line with its name.
void DrawThreshold(TCanvas& Canvas) {
  const int At = static_cast<int>(X(0));
  Canvas.FillRect({At, kTop, 1, kPlotHeight}, kUnity);
  DrawText(Canvas, {At + 6, kTop + kPlotHeight - 24, 120, 20}, kLabelFont, "threshold", TAlignment::Left,
           TTextLayout::Top, 2);
}

// The 1:1 line, dashed: output level equal to the detector level, no gain change.
void DrawUnity(TCanvas Canvas) {
  TPath Path;
  for (double Level = kLow_dB; Level < kHigh_dB; Level += 3)
    Path.AddLine({X(Level), Y(Level)}, {X(Level + 1.8), Y(Level + 1.8)}, 1.6);
  Canvas.FillPath(Path, kUnity);
}

void DrawCurve(TCanvas Canvas, const TCurve& Curve) {
  std::vector<double> Levels;
  for (int i = 0; kLow_dB + i * kStep_dB <= kHigh_dB + 1e-9; ++i) Levels.push_back(kLow_dB + i * kStep_dB);
  const std::vector<double> Output = StaticCurve_dB(Curve.Setting, Levels);
  TPath Path;
  for (std::size_t i = 1; i < Levels.size(); ++i)
    Path.AddLine({X(Levels[i - 1]), Y(Output[i - 1])}, {X(Levels[i]), Y(Output[i])}, kLineWidth, true);
  Canvas.FillPath(Path, Curve.Color);
}

// The curves' names, each after a sample of its line, in the empty upper left of the plot.
void DrawLegend(TCanvas& Canvas) {
  constexpr int kSwatch = 30, kRow = 22;
  int Top = kTop + 12;
  const int Left = kLeft + 16;
  auto Entry = [&](const std::string& Name, TColor Color, bool Dashed) {
    const double Mid = Top + kRow / 2.0;
    TPath Swatch;
    if (Dashed)
      Swatch.AddLine({Left + 0.0, Mid}, {Left + 12.0, Mid}, 1.6).AddLine({Left + 18.0, Mid}, {Left + 30.0, Mid}, 1.6);
    else
      Swatch.AddLine({Left + 0.0, Mid}, {Left + 30.0, Mid}, kLineWidth, true);
    Canvas.FillPath(Swatch, Color);
    DrawText(Canvas, {Left + kSwatch + 8, Top, 320, kRow}, kLegendFont, Name, TAlignment::Left, TTextLayout::Center, 2);
    Top += kRow;
  };
  for (const TCurve& Curve : kCurves) Entry("Ratio " + Curve.Name, Curve.Color, false);
  Entry("1:1, no gain change", kUnity, true);
}

}  // namespace

TPixelMap DrawStaticCurves() {
  TPixelMap Picture(kWidth, kHeight, clWhite);
  TCanvas Canvas(Picture);
  DrawText(Canvas, {kLeft, 14, kPlotWidth, 26}, kTitleFont, "Ombrel Leveling Amplifier: the static curve",
           TAlignment::Left, TTextLayout::Top, 2);
  DrawText(Canvas, {kLeft, 40, kPlotWidth, 20}, kSubtitleFont,
           "the output level for a steady level; the gain is its distance below the 1:1 line", TAlignment::Left,
           TTextLayout::Top, 2);
  DrawGridAndAxes(Canvas);
  const TCanvas Plot = Canvas.Clipped({kLeft + 1, kTop, kPlotWidth, kPlotHeight});
  DrawThreshold(Canvas);
  DrawUnity(Plot);
  for (const TCurve& Curve : kCurves) DrawCurve(Plot, Curve);
  DrawLegend(Canvas);
  return Picture;
}
