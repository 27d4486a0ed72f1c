#include "Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "HostError.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#include <stb_easy_font.h>

namespace {

constexpr int kWidth = 1200, kHeight = 640;
constexpr int kLeft = 70, kRight = 20, kTop = 30, kGap = 50, kBottom = 40;
constexpr int kPanelHeight = (kHeight - kTop - kGap - kBottom) / 2;
constexpr int kTextScale = 2;

struct TColour {
  std::uint8_t R, G, B;
};
constexpr TColour kBackground{255, 255, 255}, kGrid{225, 225, 225}, kAxis{90, 90, 90}, kText{30, 30, 30};
constexpr TColour kInput{70, 110, 200}, kOutput{40, 160, 80}, kGain{210, 60, 50};

// A value range drawn into one panel, top edge at Top pixels.
struct TPanel {
  int Top;
  double Low, High, Step;  // dB, grid every Step
  int Y(double Value) const {
    const double clamped = std::clamp(Value, Low, High);
    return Top + static_cast<int>(std::lround((High - clamped) / (High - Low) * (kPanelHeight - 1)));
  }
};

class TCanvas {
 public:
  TCanvas() : FPixels(static_cast<std::size_t>(kWidth) * kHeight * 3) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Set(x, y, kBackground);
  }

  void Set(int X, int Y, TColour C) {
    if (X < 0 || Y < 0 || X >= kWidth || Y >= kHeight) return;
    std::uint8_t* p = &FPixels[(static_cast<std::size_t>(Y) * kWidth + X) * 3];
    p[0] = C.R, p[1] = C.G, p[2] = C.B;
  }

  void Fill(int X0, int Y0, int X1, int Y1, TColour C) {
    for (int y = Y0; y < Y1; ++y)
      for (int x = X0; x < X1; ++x) Set(x, y, C);
  }

  // A line two pixels thick.
  void Line(int X0, int Y0, int X1, int Y1, TColour C) {
    const int steps = std::max({std::abs(X1 - X0), std::abs(Y1 - Y0), 1});
    for (int i = 0; i <= steps; ++i) {
      const int x = X0 + (X1 - X0) * i / steps, y = Y0 + (Y1 - Y0) * i / steps;
      Fill(x, y, x + 2, y + 2, C);
    }
  }

  // Text in the easy-font's block letters; its quads are axis-aligned rectangles.
  void Text(int X, int Y, const std::string& Text, TColour C) {
    std::vector<char> vertices(64 * 1024);  // 64 bytes a quad
    std::string copy = Text;
    const int quads =
        stb_easy_font_print(0, 0, copy.data(), nullptr, vertices.data(), static_cast<int>(vertices.size()));
    for (int q = 0; q < quads; ++q) {
      const float* v0 = reinterpret_cast<const float*>(&vertices[q * 64]);
      const float* v2 = reinterpret_cast<const float*>(&vertices[q * 64 + 32]);
      Fill(X + static_cast<int>(v0[0]) * kTextScale, Y + static_cast<int>(v0[1]) * kTextScale,
           X + static_cast<int>(v2[0]) * kTextScale, Y + static_cast<int>(v2[1]) * kTextScale, C);
    }
  }

  const std::uint8_t* Pixels() const { return FPixels.data(); }

 private:
  std::vector<std::uint8_t> FPixels;
};

int X(double Time, double Duration) {
  return kLeft + static_cast<int>(std::lround(Time / Duration * (kWidth - kLeft - kRight - 1)));
}

void DrawFrame(TCanvas& Canvas, const TPanel& Panel, const std::string& Title) {
  for (double v = Panel.Low; v <= Panel.High + 1e-9; v += Panel.Step) {
    Canvas.Fill(kLeft, Panel.Y(v), kWidth - kRight, Panel.Y(v) + 1, kGrid);
    char label[16];
    std::snprintf(label, sizeof label, "%4.0f", v);
    Canvas.Text(8, Panel.Y(v) - 6, label, kText);
  }
  Canvas.Fill(kLeft, Panel.Top, kLeft + 1, Panel.Top + kPanelHeight, kAxis);
  Canvas.Fill(kLeft, Panel.Top + kPanelHeight, kWidth - kRight, Panel.Top + kPanelHeight + 1, kAxis);
  Canvas.Text(kLeft + 4, Panel.Top - 22, Title, kText);
}

void DrawTimeAxis(TCanvas& Canvas, double Duration) {
  const double step = Duration > 60 ? 10 : Duration > 10 ? 2 : Duration > 2 ? 0.5 : 0.1;
  for (double t = 0; t <= Duration + 1e-9; t += step) {
    char label[16];
    std::snprintf(label, sizeof label, step < 1 ? "%.1f" : "%.0f", t);
    Canvas.Text(X(t, Duration) - 8, kHeight - kBottom + 8, label, kText);
  }
  Canvas.Text(kWidth - kRight - 20, kHeight - kBottom + 8, "s", kText);
}

template <typename Value>
void DrawTrace(TCanvas& Canvas, const std::vector<TLevelPoint>& Points, const TPanel& Panel, double Duration,
               TColour C, Value Of) {
  for (std::size_t i = 1; i < Points.size(); ++i)
    Canvas.Line(X(Points[i - 1].Time_s, Duration), Panel.Y(Of(Points[i - 1])), X(Points[i].Time_s, Duration),
                Panel.Y(Of(Points[i])), C);
}

// The gain panel spans the largest reduction, in 6 dB steps, and at least 12 dB.
TPanel GainPanel(const std::vector<TLevelPoint>& Points) {
  double low = -12.0, high = 0.0;
  for (const TLevelPoint& p : Points) low = std::min(low, p.Gain_dB), high = std::max(high, p.Gain_dB);
  return {kTop + kPanelHeight + kGap, std::floor(std::max(low, -60.0) / 6) * 6, std::ceil(std::min(high, 24.0) / 6) * 6,
          6.0};
}

}  // namespace

void WritePlot(const TRenderTrace& Trace, const TPendingFile& File) {
  const std::vector<TLevelPoint>& Points = Trace.Levels;
  TCanvas canvas;
  const double duration = Points.empty() ? 1.0 : std::max(Points.back().Time_s, 1e-3);
  const TPanel levels{kTop, -60.0, 0.0, 10.0};
  const TPanel gain = GainPanel(Points);
  DrawFrame(canvas, levels, "level dBFS: input (blue), output (green)");
  DrawFrame(canvas, gain, "gain dB (red)");
  DrawTimeAxis(canvas, duration);
  DrawTrace(canvas, Points, levels, duration, kInput, [](const TLevelPoint& p) { return p.Input_dB; });
  DrawTrace(canvas, Points, levels, duration, kOutput, [](const TLevelPoint& p) { return p.Output_dB; });
  DrawTrace(canvas, Points, gain, duration, kGain, [](const TLevelPoint& p) { return p.Gain_dB; });
  if (!stbi_write_png(File.Path().c_str(), kWidth, kHeight, 3, canvas.Pixels(), kWidth * 3))
    throw EHostError("cannot write " + File.Target());
}
