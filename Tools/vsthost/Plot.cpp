#include "Plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "Figures.h"
#include "GUI/Canvas.h"
#include "GUI/Font.h"
#include "GUI/Png.h"
#include "HostError.h"

namespace {

constexpr int kWidth = 1280, kHeight = 960;
constexpr int kLeft = 86, kRight = 28, kTop = 88, kGap = 38, kBottom = 70;
constexpr int kPlotWidth = kWidth - kLeft - kRight;
constexpr double kLineWidth = 1.6;

constexpr TColor kBackground = clWhite, kGrid = MakeColor(230, 230, 230), kAxis = MakeColor(120, 120, 120);
constexpr TColor kText = MakeColor(35, 35, 35), kFaint = MakeColor(95, 95, 95);
constexpr TColor kInput = MakeColor(50, 105, 190), kOutput = MakeColor(226, 115, 25), kGain = MakeColor(165, 40, 60);

const TFont kLabelFont{"Arial", 14, kFaint};
const TFont kAxisTitleFont{"Arial", 15, kText};
const TFont kTitleFont{"Arial", 19, kText, false};
const TFont kFiguresFont{"Arial", 15, kText};

// A value range drawn into a band of the picture.
struct TPanel {
  int Top, Height;
  double Low, High, Step;  // grid every Step
  std::string AxisTitle;
  double Y(double Value) const { return Top + (High - std::clamp(Value, Low, High)) / (High - Low) * Height; }
  TRect Area() const { return {kLeft, Top, kPlotWidth, Height}; }
};

struct TSeries {
  TColor Color;
  std::string Name;
  bool Dashed = false;
};

double X(double Time, double Duration) { return kLeft + std::clamp(Time / Duration, 0.0, 1.0) * kPlotWidth; }

std::string Format(const char* Pattern, double Value) {
  char text[64];
  std::snprintf(text, sizeof text, Pattern, Value);
  return text;
}

// Text turned a quarter to the left, for a vertical axis title centred on (X, Y).
void DrawVerticalText(TCanvas& Canvas, int X, int Y, const TFont& Font, const std::string& Text) {
  const TAlphaMask flat = RenderText(Font, Text, 2);
  TAlphaMask turned(flat.Height, flat.Width);
  for (int y = 0; y < flat.Height; ++y)
    for (int x = 0; x < flat.Width; ++x) turned.At(y, flat.Width - 1 - x) = flat.At(x, y);
  Canvas.FillMask(turned, {X - turned.Width / 2, Y - turned.Height / 2}, Font.Color);
}

// Text whose box is centred on X but kept inside the picture.
void DrawCentredLabel(TCanvas& Canvas, int X, int Top, const TFont& Font, const std::string& Text) {
  const TTextExtent extent = MeasureText(Font, Text);
  const int left = std::clamp(X - extent.Width / 2, 0, kWidth - extent.Width - 1);
  DrawText(Canvas, {left, Top, extent.Width + 2, extent.Height}, Font, Text, TAlignment::Left, TTextLayout::Top, 2);
}

// How a series with many points to a pixel column keeps them: its lowest and
// highest point (a gain), or only the highest (a level, whose envelope is
// what a reader looks for; every pause would otherwise fill the column).
enum class TColumnKeeps { Range, Highest };

// Points in pixels as a stroke, at most two to a pixel column.
void StrokePolyline(TCanvas Canvas, const std::vector<TPointF>& Points, TColor Color,
                    TColumnKeeps Keeps = TColumnKeeps::Range) {
  std::vector<TPointF> kept;
  for (std::size_t i = 0; i < Points.size();) {
    std::size_t end = i, low = i, high = i;
    while (end < Points.size() && std::floor(Points[end].X) == std::floor(Points[i].X)) {
      if (Points[end].Y > Points[low].Y) low = end;
      if (Points[end].Y < Points[high].Y) high = end;
      ++end;
    }
    const auto keep = [&](std::size_t k) {
      if (kept.empty() || kept.back().X != Points[k].X || kept.back().Y != Points[k].Y) kept.push_back(Points[k]);
    };
    if (end - i <= 2) {
      keep(i), keep(end - 1);
    } else if (Keeps == TColumnKeeps::Highest) {
      keep(high);
    } else {
      keep(std::min(low, high)), keep(std::max(low, high));
    }
    i = end;
  }
  TPath path;
  for (std::size_t i = 1; i < kept.size(); ++i) path.AddLine(kept[i - 1], kept[i], kLineWidth, true);
  if (kept.size() == 1) path.AddLine(kept[0], kept[0], kLineWidth, true);
  Canvas.FillPath(path, Color);
}

// A horizontal dashed line across the panel.
void DashedLine(TCanvas Canvas, double Y, TColor Color) {
  TPath path;
  for (double x = kLeft; x < kLeft + kPlotWidth; x += 14)
    path.AddLine({x, Y}, {std::min<double>(x + 8, kLeft + kPlotWidth), Y}, kLineWidth, false);
  Canvas.FillPath(path, Color);
}

void DrawPanelFrame(TCanvas& Canvas, const TPanel& Panel, const TTimeAxis& Axis, double Duration) {
  for (double t = 0; t <= Duration + 1e-9; t += Axis.Step_s)
    Canvas.FillRect({static_cast<int>(X(t, Duration)), Panel.Top, 1, Panel.Height}, kGrid);
  for (double v = Panel.Low; v <= Panel.High + 1e-9; v += Panel.Step) {
    const int y = static_cast<int>(std::lround(Panel.Y(v)));
    Canvas.FillRect({kLeft, y, kPlotWidth, 1}, kGrid);
    const std::string label = Format("%.0f", v);
    const TTextExtent extent = MeasureText(kLabelFont, label);
    DrawText(Canvas, {kLeft - 8 - extent.Width - 2, y - extent.Height / 2, extent.Width + 2, extent.Height}, kLabelFont,
             label, TAlignment::Right, TTextLayout::Top, 2);
  }
  Canvas.FillRect({kLeft, Panel.Top, 1, Panel.Height + 1}, kAxis);
  Canvas.FillRect({kLeft, Panel.Top + Panel.Height, kPlotWidth, 1}, kAxis);
  DrawVerticalText(Canvas, 20, Panel.Top + Panel.Height / 2, kAxisTitleFont, Panel.AxisTitle);
}

void DrawTimeAxis(TCanvas& Canvas, const TPanel& Bottom, const TTimeAxis& Axis, double Duration) {
  const int top = Bottom.Top + Bottom.Height;
  for (std::size_t i = 0; i < Axis.Labels.size(); ++i) {
    const int x = static_cast<int>(X(i * Axis.Step_s, Duration));
    Canvas.FillRect({x, top, 1, 5}, kAxis);
    DrawCentredLabel(Canvas, x, top + 8, kLabelFont, Axis.Labels[i]);
  }
  DrawCentredLabel(Canvas, kLeft + kPlotWidth / 2, top + 34, kAxisTitleFont, Axis.Title);
}

// The series' names, each after a sample of its line, in a row above the panel's right end.
void DrawLegend(TCanvas& Canvas, const TPanel& Panel, const std::vector<TSeries>& Series) {
  constexpr int kSwatch = 28, kBeforeText = 7, kBetween = 22, kRow = 20;
  int width = 0;
  for (const TSeries& s : Series) width += kSwatch + kBeforeText + MeasureText(kLabelFont, s.Name).Width + kBetween;
  int x = kLeft + kPlotWidth - (width - kBetween);
  const int top = Panel.Top - kRow - 4;
  for (const TSeries& s : Series) {
    const double mid = top + kRow / 2.0;
    TPath swatch;
    if (s.Dashed)
      swatch.AddLine({x + 0.0, mid}, {x + 11.0, mid}, kLineWidth).AddLine({x + 17.0, mid}, {x + 28.0, mid}, kLineWidth);
    else
      swatch.AddLine({x + 0.0, mid}, {x + 28.0, mid}, kLineWidth, true);
    Canvas.FillPath(swatch, s.Color);
    const int textWidth = MeasureText(kLabelFont, s.Name).Width;
    DrawText(Canvas, {x + kSwatch + kBeforeText, top, textWidth + 2, kRow}, {kLabelFont.Name, 14, kText}, s.Name,
             TAlignment::Left, TTextLayout::Center, 2);
    x += kSwatch + kBeforeText + textWidth + kBetween;
  }
}

template <typename Value>
void DrawLevelSeries(TCanvas& Canvas, const TPanel& Panel, const std::vector<TLevelPoint>& Points, double Duration,
                     TColor Color, TColumnKeeps Keeps, Value Of) {
  std::vector<TPointF> line;
  for (const TLevelPoint& p : Points) line.push_back({X(p.Time_s, Duration), Panel.Y(Of(p))});
  StrokePolyline(Canvas.Clipped(Panel.Area().Inflate(1)), line, Color, Keeps);
}

// Short-term readings as a line, broken where there is no loudness.
void DrawShortTerm(TCanvas& Canvas, const TPanel& Panel, const std::vector<std::optional<double>>& Readings,
                   double Duration, TColor Color) {
  TCanvas inside = Canvas.Clipped(Panel.Area().Inflate(1));
  std::vector<TPointF> line;
  for (std::size_t i = 0; i <= Readings.size(); ++i) {
    if (i < Readings.size() && Readings[i]) {
      line.push_back({X((i + 1) * kShortTermInterval_s, Duration), Panel.Y(*Readings[i])});
      continue;
    }
    StrokePolyline(inside, line, Color);
    line.clear();
  }
}

// The gain panel spans the gain in 6 dB steps, at least -12 to 0 dB.
TPanel GainPanel(int Top, int Height, const std::vector<TLevelPoint>& Points) {
  double low = -12.0, high = 0.0;
  for (const TLevelPoint& p : Points) low = std::min(low, p.Gain_dB), high = std::max(high, p.Gain_dB);
  return {Top, Height,     std::floor(std::max(low, -60.0) / 6) * 6, std::ceil(std::min(high, 24.0) / 6) * 6,
          6.0, "gain (dB)"};
}

// The loudness panel reaches 24 LU below the quieter integrated loudness and
// a little above the loudest reading, in 6 LU steps.
TPanel LoudnessPanel(int Top, int Height, const TRenderTrace& Trace) {
  double low = 0, high = -60;
  for (const TLoudness* l : {&Trace.Input, &Trace.Output})
    if (l->Integrated_LUFS) low = std::min(low, *l->Integrated_LUFS - 24), high = std::max(high, *l->Integrated_LUFS);
  for (const auto* readings : {&Trace.InputShortTerm, &Trace.OutputShortTerm})
    for (const std::optional<double>& r : *readings)
      if (r) high = std::max(high, *r);
  low = std::clamp(std::floor(low / 6) * 6, -72.0, -12.0);
  high = std::clamp(std::ceil((high + 1) / 6) * 6, low + 12, 12.0);
  return {Top, Height, low, high, 6.0, "loudness (LUFS)"};
}

std::string LoudnessName(const char* Which, const std::optional<double>& Integrated) {
  return std::string(Which) + " integrated, " + (Integrated ? Format("%.1f LUFS", *Integrated) : "no loudness");
}

// "before → after unit".
std::string Change(const std::optional<double>& Before, const std::optional<double>& After, const char* Unit) {
  return FigureText(Before, 1) + " \u2192 " + FigureText(After, 1) + " " + Unit;
}

void DrawTitle(TCanvas& Canvas, const std::string& Title, const TRenderTrace& Trace) {
  DrawText(Canvas, {kLeft, 16, kPlotWidth, 26}, kTitleFont, Title, TAlignment::Left, TTextLayout::Top, 2);
  const TLoudness &in = Trace.Input, &out = Trace.Output;
  const std::string figures = "integrated " + Change(in.Integrated_LUFS, out.Integrated_LUFS, "LUFS") + "     range " +
                              Change(in.Range_LU, out.Range_LU, "LU") + "     true peak " +
                              Change(in.TruePeak_dBTP, out.TruePeak_dBTP, "dBTP");
  DrawText(Canvas, {kLeft, 42, kPlotWidth, 24}, kFiguresFont, figures, TAlignment::Left, TTextLayout::Top, 2);
}

enum class TTimeFormat { Seconds, Minutes, Hours };

// A time as the axis shows it: seconds with the step's decimals, m:ss or h:mm:ss.
std::string TimeLabel(double Time_s, double Step_s, TTimeFormat Style) {
  if (Style == TTimeFormat::Seconds) return Format(Step_s >= 1 ? "%.0f" : Step_s >= 0.1 ? "%.1f" : "%.2f", Time_s);
  const long long total = std::llround(Time_s);
  char text[32];
  if (Style == TTimeFormat::Hours)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  return text;
}

}  // namespace

TTimeAxis TimeAxisFor(double Duration_s) {
  constexpr std::array<double, 19> kSteps = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,   2,    5,   10,
                                             15,   30,   60,   120, 300, 600, 900, 1800, 3600};
  constexpr int kMostTicks = 12;
  TTimeAxis axis;
  axis.Step_s = kSteps.back();
  for (double step : kSteps)
    if (Duration_s / step <= kMostTicks) {
      axis.Step_s = step;
      break;
    }
  while (Duration_s / axis.Step_s > kMostTicks) axis.Step_s *= 2;
  const TTimeFormat format = Duration_s >= 3600  ? TTimeFormat::Hours
                             : Duration_s >= 120 ? TTimeFormat::Minutes
                                                 : TTimeFormat::Seconds;
  const int ticks = static_cast<int>(std::floor(Duration_s / axis.Step_s + 1e-9));
  for (int i = 0; i <= ticks; ++i) axis.Labels.push_back(TimeLabel(i * axis.Step_s, axis.Step_s, format));
  axis.Title = format == TTimeFormat::Hours     ? "time (h:min:s)"
               : format == TTimeFormat::Minutes ? "time (min:s)"
                                                : "time (s)";
  return axis;
}

void WritePlot(const TRenderTrace& Trace, const std::string& Title, const TPendingFile& File) {
  TPixelMap picture(kWidth, kHeight, kBackground);
  TCanvas canvas(picture);
  const double levelsEnd = Trace.Levels.empty() ? 0 : Trace.Levels.back().Time_s + kLevelWindow_s;
  const double duration = std::max(levelsEnd, 1e-3);
  const TTimeAxis axis = TimeAxisFor(duration);

  constexpr int kPanels = kHeight - kTop - kBottom - 2 * kGap;
  const TPanel levels{kTop, kPanels * 3 / 8, -60.0, 0.0, 10.0, "level (dBFS)"};
  const TPanel gain = GainPanel(levels.Top + levels.Height + kGap, kPanels / 4, Trace.Levels);
  const TPanel loudness = LoudnessPanel(gain.Top + gain.Height + kGap, kPanels * 3 / 8, Trace);

  DrawTitle(canvas, Title, Trace);
  for (const TPanel* panel : {&levels, &gain, &loudness}) DrawPanelFrame(canvas, *panel, axis, duration);
  DrawTimeAxis(canvas, loudness, axis, duration);

  const TColumnKeeps highest = TColumnKeeps::Highest, range = TColumnKeeps::Range;
  DrawLevelSeries(canvas, levels, Trace.Levels, duration, kOutput, highest, [](auto& p) { return p.Output_dB; });
  DrawLevelSeries(canvas, levels, Trace.Levels, duration, kInput, highest, [](auto& p) { return p.Input_dB; });
  DrawLegend(canvas, levels, {{kInput, "input (RMS over 10 ms)"}, {kOutput, "output (RMS over 10 ms)"}});

  DrawLevelSeries(canvas, gain, Trace.Levels, duration, kGain, range, [](auto& p) { return p.Gain_dB; });
  DrawLegend(canvas, gain, {{kGain, "gain, output less input"}});

  for (const auto& [l, color] : {std::pair{&Trace.Input, kInput}, std::pair{&Trace.Output, kOutput}})
    if (l->Integrated_LUFS) DashedLine(canvas.Clipped(loudness.Area()), loudness.Y(*l->Integrated_LUFS), color);
  DrawShortTerm(canvas, loudness, Trace.InputShortTerm, duration, kInput);
  DrawShortTerm(canvas, loudness, Trace.OutputShortTerm, duration, kOutput);
  DrawLegend(canvas, loudness,
             {{kInput, "input short-term (3 s)"},
              {kOutput, "output short-term (3 s)"},
              {kInput, LoudnessName("input", Trace.Input.Integrated_LUFS), true},
              {kOutput, LoudnessName("output", Trace.Output.Integrated_LUFS), true}});

  try {
    SavePngFile(picture, File.Path());
  } catch (const EGraphicError&) {
    throw EHostError("cannot write " + File.Target());
  }
}
