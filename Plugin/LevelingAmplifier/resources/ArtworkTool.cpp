// Draws the editor's artwork with our own renderer and writes it as PNG files:
// the four knob strips, the VU-meter strip (65 glyphs each, side by side) and
// the logo. The committed PNGs are this tool's output; run it again after a
// change here (see resources/README.md) and commit the files it rewrites.
//
//   ombrel_artwork_tool OUTPUT_DIRECTORY
//   ombrel_artwork_tool --preview FILE.png ZOOM   (a mock of some glyphs on the panel)
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "GUI/Canvas.h"
#include "GUI/Font.h"
#include "GUI/Path.h"
#include "GUI/Png.h"
#include "GUI/Rasterizer.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int GlyphCount = 65;

double Rad(double Degrees) { return Degrees * Pi / 180; }
double Clamp01(double V) { return std::clamp(V, 0.0, 1.0); }
std::uint8_t Byte(double V) { return static_cast<std::uint8_t>(std::lround(std::clamp(V, 0.0, 255.0))); }

TColor Rgb(double R, double G, double B, double A = 255) { return MakeColor(Byte(R), Byte(G), Byte(B), Byte(A)); }
TColor Gray(double V) { return Rgb(V, V, V); }
TColor Mix(TColor A, TColor B, double T) { return MixColors(A, B, static_cast<float>(Clamp01(T))); }

// A repeatable pseudo-random value in [0, 1) per integer pair (grain of brushed metal).
double Hash(int X, int Y) {
  std::uint32_t H = static_cast<std::uint32_t>(X) * 374761393u + static_cast<std::uint32_t>(Y) * 668265263u;
  H = (H ^ (H >> 13)) * 1274126177u;
  return ((H ^ (H >> 16)) & 0xFFFFFF) / double(0x1000000);
}

// Direction of a dial angle: degrees clockwise from straight up.
TPointF Polar(TPointF Centre, double Radius, double Degrees) {
  return {Centre.X + Radius * std::sin(Rad(Degrees)), Centre.Y - Radius * std::cos(Rad(Degrees))};
}
// Path angles count clockwise from the positive x axis.
double PathAngle(double Degrees) { return Rad(Degrees - 90); }

void Fill(TPixelMap& Map, const TPath& Path, TColor C) { FillPath(Map, Path, C, Map.Bounds()); }

// Fills Path with a colour computed per pixel: Shade is sampled 3 × 3 times
// inside each pixel and averaged, the edge is anti-aliased by the path's coverage.
template <class TShade>
void FillShaded(TPixelMap& Map, const TPath& Path, TShade Shade) {
  TRect Area = Intersect(PathBounds(Path).Inflate(1), Map.Bounds());
  if (Area.IsEmpty()) return;
  TCoverage Coverage(Path, Area);
  for (int Y = Area.Top; Y < Area.Bottom(); ++Y)
    for (int X = Area.Left; X < Area.Right(); ++X) {
      float A = Coverage.At(X, Y);
      if (A <= 0) continue;
      double R = 0, G = 0, B = 0, Alpha = 0;
      for (int SY = 0; SY < 3; ++SY)
        for (int SX = 0; SX < 3; ++SX) {
          TColor C = Shade(X + (SX + 0.5) / 3, Y + (SY + 0.5) / 3);
          R += RedOf(C), G += GreenOf(C), B += BlueOf(C), Alpha += AlphaOf(C);
        }
      Map.BlendPixel(X, Y, Rgb(R / 9, G / 9, B / 9, Alpha / 9), A);
    }
}

// Text centred on a point by its ink (not its line box), so digits sit where the scale wants them.
void DrawTextCentred(TPixelMap& Map, const TFont& Font, const std::string& Text, TPointF At) {
  TAlphaMask Mask = RenderText(Font, Text, 4);
  int L = Mask.Width, T = Mask.Height, R = -1, B = -1;
  for (int Y = 0; Y < Mask.Height; ++Y)
    for (int X = 0; X < Mask.Width; ++X)
      if (Mask.At(X, Y) > 24) L = std::min(L, X), R = std::max(R, X), T = std::min(T, Y), B = std::max(B, Y);
  if (R < 0) return;
  int X0 = static_cast<int>(std::lround(At.X - (L + R + 1) / 2.0));
  int Y0 = static_cast<int>(std::lround(At.Y - (T + B + 1) / 2.0));
  TCanvas Canvas(Map);
  Canvas.FillMask(Mask, {X0, Y0}, Font.Color);
}

// Glyph I of a strip goes to columns I × W … (I + 1) × W − 1.
void PutGlyph(TPixelMap& Strip, const TPixelMap& Glyph, int Index) {
  for (int Y = 0; Y < Glyph.Height(); ++Y)
    for (int X = 0; X < Glyph.Width(); ++X) Strip.SetPixel(Index * Glyph.Width() + X, Y, Glyph.Pixel(X, Y));
}

// ---------------------------------------------------------------------------
// Knobs: a scale of ticks around a knurled skirt with a cap and a pointer.
// The light comes from the upper left; the pointer sweeps −135° … +135°.

struct TKnobStyle {
  int Size = 48;
  int Ticks = 11;
  bool Bipolar = false;     // the centre tick is marked as the zero
  double TickOuter = 23;    // radius where the ticks end
  double TickLength = 3.5;  // minor ticks; major ones are longer
  double TickWidth = 1.2;
  double Body = 16.5;          // radius of the skirt
  double Cap = 12.5;           // radius of the cap
  int Knurls = 28;             // ridges around the skirt
  double SkirtLevel = 70;      // brightness of the skirt
  double CapLevel = 50;        // brightness of the cap
  double Sheen = 45;           // strength of the cap's conic reflection
  TColor CapTint = Gray(255);  // multiplies the cap colour
  TColor Pointer = Gray(240);
  double PointerWidth = 2.0;
  bool PointerOnCap = true;  // the line runs over the cap (else only a notch in the skirt)
  TColor Notch = Gray(235);  // marking of the pointer on the skirt
  bool Arc = false;          // a lit arc from the minimum to the pointer
  TColor ArcColor = Gray(230);
};

TPixelMap DrawKnob(const TKnobStyle& S, double Position) {
  TPixelMap G(S.Size, S.Size, clTransparent);
  const TPointF C{S.Size / 2.0, S.Size / 2.0};
  const double Angle = -135 + 270 * Position;
  const double LightAngle = -45;  // upper left

  // Scale.
  for (int K = 0; K < S.Ticks; ++K) {
    double A = -135 + 270.0 * K / (S.Ticks - 1);
    bool Ends = K == 0 || K == S.Ticks - 1;
    bool Centre = 2 * K == S.Ticks - 1;
    bool Major = Ends || Centre;
    double Length = Major ? S.TickLength + 1.5 : S.TickLength;
    TColor Colour = Major ? Gray(215) : Gray(130);
    if (S.Bipolar && Centre) Length += 1, Colour = Gray(235);
    TPath Tick;
    Tick.AddLine(Polar(C, S.TickOuter - Length, A), Polar(C, S.TickOuter, A), Major ? S.TickWidth * 1.2 : S.TickWidth);
    Fill(G, Tick, Colour);
  }
  if (S.Arc) {
    double R = (S.Body + S.TickOuter - S.TickLength) / 2;
    TPath Track;
    Track.AddArc(C.X, C.Y, R, PathAngle(-135), PathAngle(135), 1.6);
    Fill(G, Track, Gray(34));
    if (Position > 0.002) {
      TPath Lit;
      Lit.AddArc(C.X, C.Y, R, PathAngle(-135), PathAngle(Angle), 1.6);
      Fill(G, Lit, S.ArcColor);
    }
  }

  // A dark ring that parts the knob from the panel.
  TPath Rim;
  Rim.AddEllipse(C.X, C.Y, S.Body + 1.0, S.Body + 1.0);
  Fill(G, Rim, Gray(8));

  // Skirt: a cone lit from the upper left, with ridges that turn with the knob.
  TPath Skirt;
  Skirt.AddEllipse(C.X, C.Y, S.Body, S.Body);
  FillShaded(G, Skirt, [&](double X, double Y) {
    double DX = X - C.X, DY = Y - C.Y, R = std::hypot(DX, DY);
    double Phi = std::atan2(DX, -DY) * 180 / Pi;
    double Facing = std::cos(Rad(Phi - LightAngle));  // 1 towards the light
    double Ridge = 0.5 + 0.5 * std::cos(Rad((Phi - Angle) * S.Knurls));
    double Edge = Clamp01((R - S.Cap) / (S.Body - S.Cap));
    double V = S.SkirtLevel * (0.62 + 0.38 * Facing) * (0.72 + 0.28 * Ridge);
    V *= 1.0 - 0.25 * Edge * Edge;  // rolls off towards the outer edge
    return Gray(V);
  });

  // The skirt's outer edge catches the light on the upper left and outlines the knob.
  TPath Edge;
  Edge.AddEllipseBorder(C.X, C.Y, S.Body, S.Body, 1.0);
  FillShaded(G, Edge, [&](double X, double Y) {
    double Phi = std::atan2(X - C.X, -(Y - C.Y)) * 180 / Pi;
    double Facing = std::cos(Rad(Phi - LightAngle));
    return Gray(S.SkirtLevel * 0.5 + 75 * std::max(0.0, Facing));
  });

  // Cap: a chamfer ring, then the face with a conic reflection and fine concentric grain.
  TPath Chamfer;
  Chamfer.AddEllipse(C.X, C.Y, S.Cap + 1.0, S.Cap + 1.0);
  FillShaded(G, Chamfer, [&](double X, double Y) {
    double Phi = std::atan2(X - C.X, -(Y - C.Y)) * 180 / Pi;
    double Facing = std::cos(Rad(Phi - LightAngle));
    return Gray(S.CapLevel * 0.7 + 45 + 65 * Facing);
  });
  TPath Face;
  Face.AddEllipse(C.X, C.Y, S.Cap, S.Cap);
  FillShaded(G, Face, [&](double X, double Y) {
    double DX = X - C.X, DY = Y - C.Y, R = std::hypot(DX, DY);
    double Phi = std::atan2(DX, -DY) * 180 / Pi;
    double Cone = std::pow(std::fabs(std::cos(Rad(Phi - LightAngle))), 6.0);
    double Soft = 0.5 + 0.5 * std::cos(Rad(Phi - LightAngle));
    double Grain = Hash(static_cast<int>(R * 4), 17) - 0.5;
    double V = S.CapLevel + S.Sheen * Cone + 0.25 * S.Sheen * Soft + 10 * Grain;
    V *= 1.0 - 0.12 * (R / S.Cap) * (R / S.Cap);
    return Rgb(V * RedOf(S.CapTint) / 255, V * GreenOf(S.CapTint) / 255, V * BlueOf(S.CapTint) / 255);
  });

  // Pointer.
  if (S.PointerOnCap) {
    TPath Shadow;
    TPointF A = Polar(C, S.Cap * 0.30, Angle), B = Polar(C, S.Body - 1.2, Angle);
    Shadow.AddLine({A.X + 0.6, A.Y + 0.8}, {B.X + 0.6, B.Y + 0.8}, S.PointerWidth + 0.6, true);
    Fill(G, Shadow, WithAlpha(clBlack, 110));
    TPath Line;
    Line.AddLine(A, B, S.PointerWidth, true);
    Fill(G, Line, S.Pointer);
  } else {
    TPath Line;
    Line.AddLine(Polar(C, S.Cap * 0.28, Angle), Polar(C, S.Cap - 1.6, Angle), S.PointerWidth, true);
    Fill(G, Line, S.Pointer);
    TPath Notch;
    Notch.AddLine(Polar(C, S.Cap + 1.8, Angle), Polar(C, S.Body - 1.0, Angle), S.PointerWidth * 0.9, true);
    Fill(G, Notch, S.Notch);
  }
  return G;
}

TPixelMap KnobStrip(const TKnobStyle& S) {
  TPixelMap Strip(S.Size * GlyphCount, S.Size, clTransparent);
  for (int I = 0; I < GlyphCount; ++I) PutGlyph(Strip, DrawKnob(S, I / double(GlyphCount - 1)), I);
  return Strip;
}

// The small black knobs of the time constants, a white line for a pointer.
TKnobStyle TimeKnob() {
  TKnobStyle S;
  S.Size = 48;
  S.TickOuter = 23;
  S.TickLength = 3.0;
  S.TickWidth = 1.1;
  S.Body = 17.5;
  S.Cap = 12.5;
  S.Knurls = 24;
  S.SkirtLevel = 74;
  S.CapLevel = 30;
  S.Sheen = 48;
  S.Pointer = Gray(242);
  S.PointerWidth = 2.0;
  return S;
}

// The large brushed-aluminium knob of the levels and the mix: a dark engraved
// line on the cap and a white notch in the black skirt; the zero at the top.
TKnobStyle LevelKnob() {
  TKnobStyle S;
  S.Size = 64;
  S.Bipolar = true;
  S.TickOuter = 31;
  S.TickLength = 4.0;
  S.TickWidth = 1.3;
  S.Body = 22.5;
  S.Cap = 17.0;
  S.Knurls = 36;
  S.SkirtLevel = 56;
  S.CapLevel = 150;
  S.Sheen = 80;
  S.CapTint = Rgb(250, 250, 255);
  S.Pointer = Gray(28);
  S.PointerWidth = 2.2;
  S.PointerOnCap = false;
  S.Notch = Gray(240);
  return S;
}

// The large black knob of ratio and knee: an orange pointer and a lit arc.
TKnobStyle RatioKnob() {
  TKnobStyle S = LevelKnob();
  S.Bipolar = false;
  S.SkirtLevel = 74;
  S.CapLevel = 32;
  S.Sheen = 54;
  S.CapTint = Gray(255);
  S.Pointer = Rgb(255, 128, 40);
  S.PointerWidth = 2.4;
  S.PointerOnCap = true;
  S.Arc = true;
  S.ArcColor = Rgb(230, 110, 35);
  return S;
}

// ---------------------------------------------------------------------------
// The VU meter: a warm, backlit cream face behind a dark bezel, a scale in dB
// with the red zone above 0, and a black needle whose pivot lies below the
// window. Glyph I puts the needle at I / 64 of its swing; the scale is marked
// where the editor's level-to-glyph mapping puts each level.

constexpr int MeterW = 168, MeterH = 72;
const TPointF Pivot{84, 104};
constexpr double ScaleRadius = 80;
constexpr double Swing = 42;  // degrees either side of straight up

double NeedleAngle(double Glyph) { return -Swing + 2 * Swing * Glyph / (GlyphCount - 1); }

struct TMark {
  double Glyph;
  const char* Text;  // nullptr: a minor tick
};

// Glyph positions of the levels: −40 dB … −10 dB over glyphs 0 … 22, then the
// steps of the mapping, 0 dB at 48 and +3 dB at 64.
// Minor ticks at −30, −15, −6, −4 and −2 dB.
const TMark Marks[] = {{0, "40"},
                       {22 * 10 / 30.0, nullptr},
                       {15, "20"},
                       {22 * 25 / 30.0, nullptr},
                       {22, "10"},
                       {28, "7"},
                       {30.5, nullptr},
                       {33, "5"},
                       {35.5, nullptr},
                       {38, "3"},
                       {40.5, nullptr},
                       {43, "1"},
                       {48, "0"},
                       {48 + 16 / 3.0, "1"},
                       {48 + 32 / 3.0, "2"},
                       {64, "3"}};

TPixelMap DrawMeterBase() {
  TPixelMap G(MeterW, MeterH, clTransparent);
  const TRectF Outer{0, 0, double(MeterW), double(MeterH)};
  const TColor Cream = Rgb(247, 236, 203), Amber = Rgb(214, 186, 128);

  // Face, lit from behind and below the centre.
  TPath Face;
  Face.AddRoundRect(Outer.Inset(1), 5);
  FillShaded(G, Face, [&](double X, double Y) {
    double DX = (X - 84) / 100, DY = (Y - 52) / 60;
    double D = DX * DX + DY * DY;
    TColor C = Mix(Cream, Amber, D * 1.3);
    double Top = Clamp01((6 - Y) / 6);  // the bezel's shadow along the top
    double Side = Clamp01((3.5 - std::min(X, MeterW - X)) / 2.5);
    return ScaleColor(C, static_cast<float>((1 - 0.35 * Top * Top) * (1 - 0.18 * Side)));
  });

  // Scale: the arc, the red zone above 0 dB, ticks and figures.
  const TColor Ink = Rgb(38, 32, 26), Red = Rgb(200, 34, 26);
  TPath Arc;
  Arc.AddArc(Pivot.X, Pivot.Y, ScaleRadius, PathAngle(NeedleAngle(0)), PathAngle(NeedleAngle(48)), 1.1);
  Fill(G, Arc, Ink);
  TPath RedArc;
  RedArc.AddArc(Pivot.X, Pivot.Y, ScaleRadius, PathAngle(NeedleAngle(48)), PathAngle(NeedleAngle(64)), 1.1);
  Fill(G, RedArc, Red);
  TPath Zone;
  Zone.AddArc(Pivot.X, Pivot.Y, ScaleRadius + 2.6, PathAngle(NeedleAngle(48)), PathAngle(NeedleAngle(64) + 0.4), 3.6);
  Fill(G, Zone, Red);

  TFont Figures{"Arial", 9, Ink, false};
  for (const TMark& M : Marks) {
    double A = NeedleAngle(M.Glyph);
    bool Positive = M.Glyph > 48.01;
    double Length = M.Text ? 5.5 : 3.2;
    TPath Tick;
    Tick.AddLine(Polar(Pivot, ScaleRadius - 0.5, A), Polar(Pivot, ScaleRadius + Length, A), M.Text ? 1.3 : 1.0);
    Fill(G, Tick, Positive ? Red : Ink);
    if (M.Text) {
      TFont F = Figures;
      F.Color = Positive ? Red : Ink;
      DrawTextCentred(G, F, M.Text, Polar(Pivot, ScaleRadius + 12, A));
    }
  }
  TFont Sign{"Arial", 12, Ink, true};
  DrawTextCentred(G, Sign, "\xE2\x80\x93", {13, 13});
  Sign.Color = Red;
  DrawTextCentred(G, Sign, "+", {155, 13});

  // The legend on the right; the editor writes the meter's source under the arc.
  TFont Legend{"Times New Roman", 15, Rgb(92, 78, 58), true};
  DrawTextCentred(G, Legend, "VU", {150, 53});
  return G;
}

void DrawMeterFront(TPixelMap& G, double Glyph) {
  double A = NeedleAngle(Glyph);
  TPointF Tip = Polar(Pivot, ScaleRadius + 8, A);
  TPath Shadow;
  Shadow.AddLine({Pivot.X + 2.2, Pivot.Y + 1.2}, {Tip.X + 2.2, Tip.Y + 1.2}, 1.4);
  Fill(G, Shadow, WithAlpha(Rgb(60, 40, 10), 50));
  TPath Needle;
  Needle.AddLine(Pivot, Tip, 1.25);
  Fill(G, Needle, Rgb(20, 18, 16));

  // The housing over the pivot, a low dark dome at the bottom edge.
  TPath Dome;
  Dome.AddEllipse(84, 97, 36, 33);
  FillShaded(G, Dome, [&](double X, double Y) {
    double DX = (X - 84) / 36, DY = (Y - 97) / 33;
    double Rim = Clamp01((std::hypot(DX, DY) - 0.93) / 0.07);  // a lit edge along the top
    double V = 26 + 30 * Clamp01((72 - Y) / 9) + 70 * Rim * Clamp01(-DY);
    return Rgb(V, V * 0.96, V * 0.9);
  });

  // Glass: a soft reflection across the upper left.
  TPath Glass;
  Glass.AddPolygon({{2, 2}, {96, 2}, {44, 70}, {2, 70}});
  FillShaded(G, Glass, [&](double X, double Y) {
    double Fade = Clamp01(1 - (X + Y * 0.76) / 96);
    return Rgb(255, 255, 250, 38 * Fade);
  });

  // Bezel.
  TPath Bezel;
  Bezel.AddRoundRectBorder({0, 0, double(MeterW), double(MeterH)}, 6, 2.0);
  FillShaded(G, Bezel, [&](double, double Y) { return Gray(120 - 60 * Y / MeterH); });
}

TPixelMap MeterStrip() {
  TPixelMap Base = DrawMeterBase();
  TPixelMap Strip(MeterW * GlyphCount, MeterH, clTransparent);
  for (int I = 0; I < GlyphCount; ++I) {
    TPixelMap G = Base;
    DrawMeterFront(G, I);
    PutGlyph(Strip, G, I);
  }
  return Strip;
}

// ---------------------------------------------------------------------------
// The logo: an orange canopy over the "Ombrel" wordmark, on transparent ground.

TPixelMap Logo() {
  TPixelMap G(67, 20, clTransparent);
  // The canopy: a half disc whose lower edge is three scallops.
  const double CX = 7.5, CY = 11, R = 7;
  TPath::TContour Canopy;
  for (int K = 0; K <= 48; ++K) Canopy.push_back({CX - R * std::cos(Pi * K / 48), CY - R * std::sin(Pi * K / 48)});
  for (int Scallop = 2; Scallop >= 0; --Scallop) {
    double SX = CX - R + R / 3 * (2 * Scallop + 1);
    for (int K = 1; K <= 12; ++K) {
      double T = Pi * K / 12;
      Canopy.push_back({SX + R / 3 * std::cos(T), CY - 1.6 * std::sin(T)});
    }
  }
  TPath Top;
  Top.AddPolygon(Canopy);
  FillShaded(G, Top, [&](double, double Y) { return Mix(Rgb(255, 150, 60), Rgb(214, 88, 26), (Y - 4) / 7); });
  TPath Shaft;
  Shaft.AddLine({CX, 9.5}, {CX, 16.2}, 1.2);
  Fill(G, Shaft, Gray(226));
  TPath Handle;
  Handle.AddArc(CX + 1.6, 16.2, 1.6, Rad(0), Rad(180), 1.2);
  Fill(G, Handle, Gray(226));
  // The largest wordmark that fits beside it.
  TFont Word{"Times New Roman", 18, Gray(226), true};
  while (Word.Height > 10 && MeasureText(Word, "Ombrel").Width > 67 - 17) --Word.Height;
  DrawTextCentred(G, Word, "Ombrel", {17 + (67 - 17) / 2.0, 10.5});
  return G;
}

// A mock of a few glyphs as the editor shows them, on the black panel with the
// meter's source written under its arc, enlarged Zoom times (for looking at the art).
TPixelMap Preview(int Zoom) {
  const TPixelMap Strips[] = {KnobStrip(TimeKnob()), KnobStrip(LevelKnob()), KnobStrip(RatioKnob())};
  const TPixelMap Meter = MeterStrip(), Mark = Logo();
  TPixelMap P(5 * 72 + 16, 3 * 72 + 2 * 80 + 40, clBlack);
  int Y = 8;
  for (const TPixelMap& S : Strips) {
    int H = S.Height();
    for (int K = 0; K < 5; ++K) P.Draw(S, {K * 16 * H, 0, H, H}, {8 + K * 72, Y}, P.Bounds());
    Y += 72;
  }
  const char* Labels[] = {"Input", "Gain Reduction", "Output", "Input"};
  const int MeterGlyphs[] = {0, 22, 48, 64};
  for (int K = 0; K < 4; ++K) {
    TPoint At{8 + (K % 2) * 184, Y + (K / 2) * 80};
    P.Draw(Meter, {MeterGlyphs[K] * MeterW, 0, MeterW, MeterH}, At, P.Bounds());
    TCanvas C(P);
    DrawText(C, {At.X + 15, At.Y + 46, 105, 12}, TFont{"Verdana", 9, clGray, false}, Labels[K], TAlignment::Center);
  }
  Y += 2 * 80;
  P.Draw(Mark, {8, Y + 8});
  TCanvas C(P);
  DrawText(C, {8 + 77, Y + 14, 90, 12}, TFont{"Verdana", 9, clGray, false}, "Leveling Amplifier", TAlignment::Left);
  TPixelMap Z(P.Width() * Zoom, P.Height() * Zoom);
  for (int YY = 0; YY < Z.Height(); ++YY)
    for (int X = 0; X < Z.Width(); ++X) Z.SetPixel(X, YY, WithAlpha(P.Pixel(X / Zoom, YY / Zoom), 255));
  return Z;
}

}  // namespace

int main(int ArgC, char** ArgV) {
  if (ArgC == 4 && std::string(ArgV[1]) == "--preview") {
    SavePngFile(Preview(std::atoi(ArgV[3])), ArgV[2]);
    return 0;
  }
  if (ArgC != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n       %s --preview FILE.png ZOOM\n", ArgV[0], ArgV[0]);
    return 2;
  }
  std::string Dir = ArgV[1];
  try {
    SavePngFile(KnobStrip(TimeKnob()), Dir + "/AttackKnob.png");
    SavePngFile(KnobStrip(TimeKnob()), Dir + "/ReleaseKnob.png");
    SavePngFile(KnobStrip(LevelKnob()), Dir + "/IOKnob.png");
    SavePngFile(KnobStrip(RatioKnob()), Dir + "/RatioKnob.png");
    SavePngFile(MeterStrip(), Dir + "/VUMeter.png");
    SavePngFile(Logo(), Dir + "/Logo.png");
  } catch (const std::exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
