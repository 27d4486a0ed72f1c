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
#include "Host/HostError.h"
#include "OutputStream.h"

namespace {

constexpr int kWidth = 1280, kHeight = 960;
constexpr int kLeft = 86, kRight = 28, kTop = 88, kGap = 38, kBottom = 70;
constexpr int kPlotWidth = kWidth - kLeft - kRight;
// The input is drawn wide beneath the narrower output, so that both show where they are equal.
constexpr double kLineWidth = 1.6, kInputWidth = 2.4, kOutputWidth = 1.3, kDotWidth = 2.4;

constexpr TColor kBackground = clWhite, kAxis = MakeColor(120, 120, 120);
constexpr TColor kText = MakeColor(35, 35, 35), kFaint = MakeColor(95, 95, 95);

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

enum class TStroke { Solid, Dashed, Dotted, Band };

struct TSeries {
  TColor Color;
  std::string Name;
  TStroke Stroke = TStroke::Solid;
  double Width = kLineWidth;
};

// A stretch of time, in seconds.
struct TSpan {
  double Begin, End;
};

double X(double Time, double Duration) { return kLeft + std::clamp(Time / Duration, 0.0, 1.0) * kPlotWidth; }

std::string Format(const char* Pattern, double Value) {
  char Text[64];
  std::snprintf(Text, sizeof Text, Pattern, Value);
  return Text;
}

// Text turned a quarter to the left, for a vertical axis title centred on (X, Y).
void DrawVerticalText(TCanvas& Canvas, int X, int Y, const TFont& Font, const std::string& Text) {
  const TAlphaMask Flat = RenderText(Font, Text, 2);
  TAlphaMask Turned(Flat.Height, Flat.Width);
  for (int Row = 0; Row < Flat.Height; ++Row)
    for (int Column = 0; Column < Flat.Width; ++Column) Turned.At(Row, Flat.Width - 1 - Column) = Flat.At(Column, Row);
  Canvas.FillMask(Turned, {X - Turned.Width / 2, Y - Turned.Height / 2}, Font.Color);
}

// Text whose box is centred on X but kept inside the picture.
void DrawCentredLabel(TCanvas& Canvas, int X, int Top, const TFont& Font, const std::string& Text) {
  const TTextExtent Extent = MeasureText(Font, Text);
  const int Left = std::clamp(X - Extent.Width / 2, 0, kWidth - Extent.Width - 1);
  DrawText(Canvas, {Left, Top, Extent.Width + 2, Extent.Height}, Font, Text, TAlignment::Left, TTextLayout::Top, 2);
}

// How a series with many points to a pixel column keeps them: its lowest and
// highest point (a gain), or only the highest (a level, whose envelope is
// what a reader looks for; every pause would otherwise fill the column).
enum class TColumnKeeps { Range, Highest };

// Points in pixels as a stroke, at most two to a pixel column.
void StrokePolyline(TCanvas Canvas, const std::vector<TPointF>& Points, TColor Color, double Width = kLineWidth,
                    TColumnKeeps Keeps = TColumnKeeps::Range) {
  std::vector<TPointF> Kept;
  for (std::size_t I = 0; I < Points.size();) {
    std::size_t End = I, Low = I, High = I;
    while (End < Points.size() && std::floor(Points[End].X) == std::floor(Points[I].X)) {
      if (Points[End].Y > Points[Low].Y) Low = End;
      if (Points[End].Y < Points[High].Y) High = End;
      ++End;
    }
    const auto Keep = [&](std::size_t K) {
      if (Kept.empty() || Kept.back().X != Points[K].X || Kept.back().Y != Points[K].Y) Kept.push_back(Points[K]);
    };
    if (End - I <= 2) {
      Keep(I), Keep(End - 1);
    } else if (Keeps == TColumnKeeps::Highest) {
      Keep(High);
    } else {
      Keep(std::min(Low, High)), Keep(std::max(Low, High));
    }
    I = End;
  }
  TPath Path;
  for (std::size_t I = 1; I < Kept.size(); ++I) Path.AddLine(Kept[I - 1], Kept[I], Width, true);
  if (Kept.size() == 1) Path.AddLine(Kept[0], Kept[0], Width, true);
  Canvas.FillPath(Path, Color);
}

// A horizontal line from Left to Right: whole, in dashes of 8 px every 16
// starting Phase px in, or in dots every 6 px.
void HorizontalLine(TCanvas Canvas, double Left, double Right, double Y, TColor Color, TStroke Stroke,
                    double Phase = 0) {
  TPath Path;
  if (Stroke == TStroke::Solid) Path.AddLine({Left, Y}, {Right, Y}, kLineWidth, true);
  if (Stroke == TStroke::Dashed)
    for (double X = Left + Phase; X < Right; X += 16) Path.AddLine({X, Y}, {std::min(X + 8, Right), Y}, kLineWidth);
  if (Stroke == TStroke::Dotted)
    for (double X = Left + kDotWidth / 2 + Phase; X < Right; X += 6) Path.AddLine({X, Y}, {X, Y}, kDotWidth, true);
  Canvas.FillPath(Path, Color);
}

// A horizontal line across the panel.
void PanelLine(TCanvas& Canvas, const TPanel& Panel, double Value, TColor Color, TStroke Stroke, double Phase = 0) {
  HorizontalLine(Canvas.Clipped(Panel.Area()), kLeft, kLeft + kPlotWidth, Panel.Y(Value), Color, Stroke, Phase);
}

// The spans over which the input is digitally silent: its level at the
// trace's floor (all samples zero, or too faint for any word length to hold).
std::vector<TSpan> SilentSpans(const std::vector<TLevelPoint>& Points) {
  std::vector<TSpan> Spans;
  for (const TLevelPoint& P : Points) {
    if (P.Input_dB > kLevelFloor_dB) continue;
    if (!Spans.empty() && Spans.back().End >= P.Time_s - 1e-9)
      Spans.back().End = P.Time_s + kLevelWindow_s;
    else
      Spans.push_back({P.Time_s, P.Time_s + kLevelWindow_s});
  }
  return Spans;
}

void ShadeSpans(TCanvas& Canvas, const TPanel& Panel, const std::vector<TSpan>& Spans, double Duration) {
  for (const TSpan& Span : Spans) {
    const int Left = static_cast<int>(std::lround(X(Span.Begin, Duration)));
    const int Right = static_cast<int>(std::lround(X(Span.End, Duration)));
    Canvas.FillRect({Left, Panel.Top, std::max(1, Right - Left), Panel.Height}, kPlotSilence);
  }
}

void DrawPanelFrame(TCanvas& Canvas, const TPanel& Panel, const TTimeAxis& Axis, double Duration) {
  for (double T = 0; T <= Duration + 1e-9; T += Axis.Step_s)
    Canvas.FillRect({static_cast<int>(X(T, Duration)), Panel.Top, 1, Panel.Height}, kPlotGrid);
  for (double V = Panel.Low; V <= Panel.High + 1e-9; V += Panel.Step) {
    const int Y = static_cast<int>(std::lround(Panel.Y(V)));
    Canvas.FillRect({kLeft, Y, kPlotWidth, 1}, kPlotGrid);
    const std::string Label = Format("%.0f", V);
    const TTextExtent Extent = MeasureText(kLabelFont, Label);
    DrawText(Canvas, {kLeft - 8 - Extent.Width - 2, Y - Extent.Height / 2, Extent.Width + 2, Extent.Height}, kLabelFont,
             Label, TAlignment::Right, TTextLayout::Top, 2);
  }
  Canvas.FillRect({kLeft, Panel.Top, 1, Panel.Height + 1}, kAxis);
  Canvas.FillRect({kLeft, Panel.Top + Panel.Height, kPlotWidth, 1}, kAxis);
  DrawVerticalText(Canvas, 20, Panel.Top + Panel.Height / 2, kAxisTitleFont, Panel.AxisTitle);
}

void DrawTimeAxis(TCanvas& Canvas, const TPanel& Bottom, const TTimeAxis& Axis, double Duration) {
  const int Top = Bottom.Top + Bottom.Height;
  for (std::size_t I = 0; I < Axis.Labels.size(); ++I) {
    const int Tick = static_cast<int>(X(I * Axis.Step_s, Duration));
    Canvas.FillRect({Tick, Top, 1, 5}, kAxis);
    DrawCentredLabel(Canvas, Tick, Top + 8, kLabelFont, Axis.Labels[I]);
  }
  DrawCentredLabel(Canvas, kLeft + kPlotWidth / 2, Top + 34, kAxisTitleFont, Axis.Title);
}

// The series' names, each after a sample of its line, in a row above the panel's right end.
void DrawLegend(TCanvas& Canvas, const TPanel& Panel, const std::vector<TSeries>& Series) {
  constexpr int kSwatch = 28, kBeforeText = 7, kBetween = 22, kRow = 20;
  int Width = 0;
  for (const TSeries& S : Series) Width += kSwatch + kBeforeText + MeasureText(kLabelFont, S.Name).Width + kBetween;
  int X = kLeft + kPlotWidth - (Width - kBetween);
  const int Top = Panel.Top - kRow - 4;
  for (const TSeries& S : Series) {
    const double Mid = Top + kRow / 2.0;
    if (S.Stroke == TStroke::Band)
      Canvas.FillRect({X, Top + 4, kSwatch, kRow - 8}, S.Color);
    else if (S.Stroke == TStroke::Solid)
      StrokePolyline(Canvas, {{X + 0.0, Mid}, {X + 28.0, Mid}}, S.Color, S.Width);
    else
      HorizontalLine(Canvas, X, X + 28.0, Mid, S.Color, S.Stroke);
    const int TextWidth = MeasureText(kLabelFont, S.Name).Width;
    DrawText(Canvas, {X + kSwatch + kBeforeText, Top, TextWidth + 2, kRow}, {kLabelFont.Name, 14, kText}, S.Name,
             TAlignment::Left, TTextLayout::Center, 2);
    X += kSwatch + kBeforeText + TextWidth + kBetween;
  }
}

template <typename Value>
void DrawLevelSeries(TCanvas& Canvas, const TPanel& Panel, const std::vector<TLevelPoint>& Points, double Duration,
                     const TSeries& Series, Value Of) {
  std::vector<TPointF> Line;
  for (const TLevelPoint& P : Points) Line.push_back({X(P.Time_s, Duration), Panel.Y(Of(P))});
  StrokePolyline(Canvas.Clipped(Panel.Area().Inflate(1)), Line, Series.Color, Series.Width, TColumnKeeps::Highest);
}

// The gain less the fixed gain as a line, faint where it holds its last value
// through input too quiet to measure; nothing before the first measurement.
void DrawGain(TCanvas& Canvas, const TPanel& Panel, const std::vector<TLevelPoint>& Points, double Fixed_dB,
              double Duration) {
  TCanvas Inside = Canvas.Clipped(Panel.Area().Inflate(1));
  for (const bool Audible : {false, true})  // the held stretches first, beneath the joins
    for (std::size_t Begin = 0, End = 0; Begin < Points.size(); Begin = End) {
      while (End < Points.size() && Points[End].Audible == Points[Begin].Audible) ++End;
      if (Points[Begin].Audible != Audible || (!Audible && Begin == 0)) continue;
      std::vector<TPointF> Line;
      for (std::size_t I = Begin ? Begin - 1 : 0; I < End; ++I)
        Line.push_back({X(Points[I].Time_s, Duration), Panel.Y(Points[I].Gain_dB - Fixed_dB)});
      StrokePolyline(Inside, Line, Audible ? kPlotGain : kPlotHeldGain);
    }
}

// Short-term readings as a line, broken where there is no loudness.
void DrawShortTerm(TCanvas& Canvas, const TPanel& Panel, const std::vector<std::optional<double>>& Readings,
                   double Duration, const TSeries& Series) {
  TCanvas Inside = Canvas.Clipped(Panel.Area().Inflate(1));
  std::vector<TPointF> Line;
  for (std::size_t I = 0; I <= Readings.size(); ++I) {
    if (I < Readings.size() && Readings[I]) {
      Line.push_back({X((I + 1) * kShortTermInterval_s, Duration), Panel.Y(*Readings[I])});
      continue;
    }
    StrokePolyline(Inside, Line, Series.Color, Series.Width);
    Line.clear();
  }
}

// The gain panel spans the measured gain less the fixed gain, and the fixed
// gain, in 6 dB steps, at least -12 to 0 dB.
TPanel GainPanel(int Top, int Height, const std::vector<TLevelPoint>& Points, const std::optional<double>& Fixed_dB) {
  const double Fixed = Fixed_dB.value_or(0);
  double Low = std::min(-12.0, Fixed), High = std::max(0.0, Fixed);
  for (const TLevelPoint& P : Points)
    if (P.Audible) Low = std::min(Low, P.Gain_dB - Fixed), High = std::max(High, P.Gain_dB - Fixed);
  return {Top, Height,     std::floor(std::max(Low, -60.0) / 6) * 6, std::ceil(std::min(High, 24.0) / 6) * 6,
          6.0, "gain (dB)"};
}

// The loudness panel reaches 24 LU below the quieter integrated loudness (or
// target) and a little above the loudest reading, in 6 LU steps.
TPanel LoudnessPanel(int Top, int Height, const TRenderTrace& Trace, const std::optional<double>& Target_LUFS) {
  double Low = 0, High = -60;
  for (const std::optional<double>& Line : {Trace.Input.Integrated_LUFS, Trace.Output.Integrated_LUFS, Target_LUFS})
    if (Line) Low = std::min(Low, *Line - 24), High = std::max(High, *Line);
  for (const auto* Readings : {&Trace.InputShortTerm, &Trace.OutputShortTerm})
    for (const std::optional<double>& R : *Readings)
      if (R) High = std::max(High, *R);
  Low = std::clamp(std::floor(Low / 6) * 6, -72.0, -12.0);
  High = std::clamp(std::ceil((High + 1) / 6) * 6, Low + 12, 12.0);
  return {Top, Height, Low, High, 6.0, "loudness (LUFS)"};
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
  const TLoudness &In = Trace.Input, &Out = Trace.Output;
  const std::string Figures = "integrated " + Change(In.Integrated_LUFS, Out.Integrated_LUFS, "LUFS") + "     range " +
                              Change(In.Range_LU, Out.Range_LU, "LU") + "     true peak " +
                              Change(In.TruePeak_dBTP, Out.TruePeak_dBTP, "dBTP");
  DrawText(Canvas, {kLeft, 42, kPlotWidth, 24}, kFiguresFont, Figures, TAlignment::Left, TTextLayout::Top, 2);
}

enum class TTimeFormat { Seconds, Minutes, Hours };

// A time as the axis shows it: seconds with the step's decimals, m:ss or h:mm:ss.
std::string TimeLabel(double Time_s, double Step_s, TTimeFormat Style) {
  if (Style == TTimeFormat::Seconds) return Format(Step_s >= 1 ? "%.0f" : Step_s >= 0.1 ? "%.1f" : "%.2f", Time_s);
  const long long Total = std::llround(Time_s);
  char Text[32];
  if (Style == TTimeFormat::Hours)
    std::snprintf(Text, sizeof Text, "%lld:%02lld:%02lld", Total / 3600, Total / 60 % 60, Total % 60);
  else
    std::snprintf(Text, sizeof Text, "%lld:%02lld", Total / 60, Total % 60);
  return Text;
}

// The level panel's lines, the output's on top, and its legend.
void DrawLevels(TCanvas& Canvas, const TPanel& Panel, const std::vector<TLevelPoint>& Points, bool Silence,
                double Duration) {
  const TSeries Input{kPlotInput, "input (RMS over 10 ms)", TStroke::Solid, kInputWidth};
  const TSeries Output{kPlotOutput, "output (RMS over 10 ms)", TStroke::Solid, kOutputWidth};
  DrawLevelSeries(Canvas, Panel, Points, Duration, Input, [](auto& P) { return P.Input_dB; });
  DrawLevelSeries(Canvas, Panel, Points, Duration, Output, [](auto& P) { return P.Output_dB; });
  std::vector<TSeries> Legend{Input, Output};
  if (Silence) Legend.push_back({kPlotSilence, "digital silence", TStroke::Band});
  DrawLegend(Canvas, Panel, Legend);
}

// The gain panel's lines and legend: the gain reduction and the fixed gain
// where that is known, otherwise the gain; and the held stretches.
void DrawGains(TCanvas& Canvas, const TPanel& Panel, const std::vector<TLevelPoint>& Points,
               const std::optional<double>& Fixed_dB, double Duration) {
  std::vector<TSeries> Legend;
  if (Fixed_dB) {
    PanelLine(Canvas, Panel, *Fixed_dB, kPlotFixedGain, TStroke::Dashed);
    Legend.push_back({kPlotGain, "gain reduction"});
    Legend.push_back({kPlotFixedGain, Format("fixed gain (Input + Output), %+.1f dB", *Fixed_dB), TStroke::Dashed});
  } else {
    Legend.push_back({kPlotGain, "gain, output less input"});
  }
  DrawGain(Canvas, Panel, Points, Fixed_dB.value_or(0), Duration);
  if (std::any_of(Points.begin(), Points.end(), [](const TLevelPoint& P) { return !P.Audible; }))
    Legend.push_back({kPlotHeldGain, "held, input too quiet to measure"});
  DrawLegend(Canvas, Panel, Legend);
}

// The loudness panel's lines and legend. The output's integrated dashes fall
// between the input's, so that equal loudness shows both.
void DrawLoudness(TCanvas& Canvas, const TPanel& Panel, const TRenderTrace& Trace,
                  const std::optional<double>& Target_LUFS, double Duration) {
  const TSeries InputShortTerm{kPlotInput, "input short-term (3 s)", TStroke::Solid, kInputWidth};
  const TSeries OutputShortTerm{kPlotOutput, "output short-term (3 s)", TStroke::Solid, kOutputWidth};
  const std::optional<double>&In = Trace.Input.Integrated_LUFS, &Out = Trace.Output.Integrated_LUFS;
  if (In) PanelLine(Canvas, Panel, *In, kPlotInput, TStroke::Dashed);
  if (Out) PanelLine(Canvas, Panel, *Out, kPlotOutput, TStroke::Dashed, 8);
  if (Target_LUFS) PanelLine(Canvas, Panel, *Target_LUFS, kPlotTarget, TStroke::Dotted);
  DrawShortTerm(Canvas, Panel, Trace.InputShortTerm, Duration, InputShortTerm);
  DrawShortTerm(Canvas, Panel, Trace.OutputShortTerm, Duration, OutputShortTerm);
  std::vector<TSeries> Legend{InputShortTerm,
                              OutputShortTerm,
                              {kPlotInput, LoudnessName("input", In), TStroke::Dashed},
                              {kPlotOutput, LoudnessName("output", Out), TStroke::Dashed}};
  if (Target_LUFS) Legend.push_back({kPlotTarget, Format("target %.1f LUFS", *Target_LUFS), TStroke::Dotted});
  DrawLegend(Canvas, Panel, Legend);
}

}  // namespace

TTimeAxis TimeAxisFor(double Duration_s) {
  constexpr std::array<double, 19> kSteps = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1,   2,    5,   10,
                                             15,   30,   60,   120, 300, 600, 900, 1800, 3600};
  constexpr int kMostTicks = 12;
  TTimeAxis Axis;
  Axis.Step_s = kSteps.back();
  for (double Step : kSteps)
    if (Duration_s / Step <= kMostTicks) {
      Axis.Step_s = Step;
      break;
    }
  while (Duration_s / Axis.Step_s > kMostTicks) Axis.Step_s *= 2;
  const TTimeFormat Format = Duration_s >= 3600  ? TTimeFormat::Hours
                             : Duration_s >= 120 ? TTimeFormat::Minutes
                                                 : TTimeFormat::Seconds;
  const int Ticks = static_cast<int>(std::floor(Duration_s / Axis.Step_s + 1e-9));
  for (int I = 0; I <= Ticks; ++I) Axis.Labels.push_back(TimeLabel(I * Axis.Step_s, Axis.Step_s, Format));
  Axis.Title = Format == TTimeFormat::Hours     ? "time (h:min:s)"
               : Format == TTimeFormat::Minutes ? "time (min:s)"
                                                : "time (s)";
  return Axis;
}

void WritePlot(const TRenderTrace& Trace, const TPlotNotes& Notes, const TPendingFile& File) {
  TPixelMap Picture(kWidth, kHeight, kBackground);
  TCanvas Canvas(Picture);
  const double LevelsEnd = Trace.Levels.empty() ? 0 : Trace.Levels.back().Time_s + kLevelWindow_s;
  const double Duration = std::max(LevelsEnd, 1e-3);
  const TTimeAxis Axis = TimeAxisFor(Duration);

  constexpr int kPanels = kHeight - kTop - kBottom - 2 * kGap;
  const TPanel Levels{kTop, kPanels * 3 / 8, -60.0, 0.0, 10.0, "level (dBFS)"};
  const TPanel Gain = GainPanel(Levels.Top + Levels.Height + kGap, kPanels / 4, Trace.Levels, Notes.FixedGain_dB);
  const TPanel Loudness = LoudnessPanel(Gain.Top + Gain.Height + kGap, kPanels * 3 / 8, Trace, Notes.Target_LUFS);
  const std::vector<TSpan> Silence = SilentSpans(Trace.Levels);

  DrawTitle(Canvas, Notes.Title, Trace);
  for (const TPanel* Panel : {&Levels, &Gain, &Loudness}) {
    ShadeSpans(Canvas, *Panel, Silence, Duration);
    DrawPanelFrame(Canvas, *Panel, Axis, Duration);
  }
  DrawTimeAxis(Canvas, Loudness, Axis, Duration);

  DrawLevels(Canvas, Levels, Trace.Levels, !Silence.empty(), Duration);
  DrawGains(Canvas, Gain, Trace.Levels, Notes.FixedGain_dB, Duration);
  DrawLoudness(Canvas, Loudness, Trace, Notes.Target_LUFS, Duration);

  std::vector<std::uint8_t> Png;
  try {
    Png = EncodePng(Picture);
  } catch (const EGraphicError& E) {
    throw EHostError("cannot write " + File.Target() + ": " + E.what());
  }
  WriteWholeFile(File, Png.data(), Png.size());
}
