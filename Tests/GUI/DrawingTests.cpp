// The drawing layer without a display: pixel maps, shape coverage, PNG, text, strips.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "GUI/Canvas.h"
#include "GUI/Font.h"
#include "GUI/ImageList.h"
#include "GUI/Png.h"
#include "GUI/Rasterizer.h"

namespace {

float CoverageAt(const TPath& Path, int X, int Y) { return TCoverage(Path, {X, Y, 1, 1}).At(X, Y); }

// Coverage of a pixel estimated by sampling a fine grid of points inside it.
template <typename TInside>
float SampledCoverage(TInside Inside, int X, int Y) {
  constexpr int N = 64;
  int Hits = 0;
  for (int I = 0; I < N; ++I)
    for (int J = 0; J < N; ++J) Hits += Inside(X + (I + 0.5) / N, Y + (J + 0.5) / N);
  return float(Hits) / (N * N);
}

}  // namespace

TEST(PixelMap, SizeFillAndRows) {
  TPixelMap Map;
  EXPECT_THROW(Map.SetSize(-1, 4), EGraphicError);
  Map.SetSize(3, 2);
  Map.FillRect({1, 0, 5, 1}, clRed);
  EXPECT_EQ(Map.Pixel(0, 0), clTransparent);
  EXPECT_EQ(Map.Pixel(2, 0), clRed);
  EXPECT_EQ(Map.Pixel(2, 1), clTransparent);
  // Row bytes are blue, green, red, alpha.
  Map.SetPixel(0, 1, MakeColor(0x11, 0x22, 0x33, 0x44));
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Map.ScanLine(1));
  EXPECT_EQ((std::vector<int>{Bytes[0], Bytes[1], Bytes[2], Bytes[3]}), (std::vector<int>{0x33, 0x22, 0x11, 0x44}));
  Map.SetSize(0, 0);
  EXPECT_TRUE(Map.IsEmpty());
}

TEST(PixelMap, DrawBlendsClipsAndCopies) {
  TPixelMap Dst(4, 4, clBlack);
  TPixelMap Src(2, 2, MakeColor(255, 255, 255, 128));
  Dst.Draw(Src, Src.Bounds(), {3, 3}, Dst.Bounds());  // only one pixel lands
  EXPECT_EQ(Dst.Pixel(3, 3), MakeColor(128, 128, 128));
  EXPECT_EQ(Dst.Pixel(2, 2), clBlack);
  Dst.Draw(Src, Src.Bounds(), {0, 0}, {0, 0, 1, 4}, TDrawMode::Opaque);
  EXPECT_EQ(Dst.Pixel(0, 0), clWhite);
  EXPECT_EQ(Dst.Pixel(1, 0), clBlack);
  TPixelMap Part = Dst.Copy({2, 2, 10, 10});
  EXPECT_EQ(Part.Width(), 2);
  EXPECT_EQ(Part.Pixel(1, 1), MakeColor(128, 128, 128));
  // Blending onto a transparent pixel keeps the source colour.
  TPixelMap Clear(1, 1);
  Clear.BlendPixel(0, 0, clRed, 0.5f);
  EXPECT_EQ(Clear.Pixel(0, 0), WithAlpha(clRed, 128));
}

TEST(Shapes, CoverageMatchesTheGeometry) {
  constexpr double Pi = std::numbers::pi;
  auto InCircle = [](double X, double Y) { return std::hypot(X - 10, Y - 10) < 7.3; };
  auto InRing = [](double X, double Y) {
    // Rounded rectangle 2..18 × 2..14, radius 4, border 2: test at a corner.
    auto InRound = [](double X, double Y, double L, double T, double R, double B, double Rad) {
      double CX = std::clamp(X, L + Rad, R - Rad), CY = std::clamp(Y, T + Rad, B - Rad);
      return X >= L && X <= R && Y >= T && Y <= B && std::hypot(X - CX, Y - CY) <= Rad;
    };
    return InRound(X, Y, 2, 2, 18, 14, 4) && !InRound(X, Y, 4, 4, 16, 12, 2);
  };
  auto InLine = [](double X, double Y) { return std::abs(Y - X) / std::sqrt(2.0) < 1.5 && X > 2 && X < 16; };
  struct TCase {
    const char* Name;
    TPath Path;
    std::function<bool(double, double)> Inside;
    std::vector<TPoint> Pixels;
  };
  std::vector<TCase> Cases{
      {"circle", TPath().AddEllipse(10, 10, 7.3, 7.3), InCircle, {{10, 10}, {16, 10}, {15, 5}, {4, 14}, {17, 10}}},
      {"border ring",
       TPath().AddRoundRectBorder({2, 2, 16, 12}, 4, 2),
       InRing,
       {{2, 2}, {3, 3}, {4, 4}, {10, 2}, {10, 6}, {17, 13}}},
      {"wide line", TPath().AddLine({2, 2}, {16, 16}, 3), InLine, {{8, 8}, {9, 7}, {10, 8}, {8, 10}}},
  };
  for (const auto& C : Cases)
    for (TPoint P : C.Pixels)
      EXPECT_NEAR(CoverageAt(C.Path, P.X, P.Y), SampledCoverage(C.Inside, P.X, P.Y), 0.03)
          << C.Name << " at " << P.X << "," << P.Y;
  // A pie from 12 o'clock clockwise to 3 o'clock fills only the upper right quarter.
  TPath Pie = TPath().AddPie(10, 10, 8, -Pi / 2, 0);
  EXPECT_FLOAT_EQ(CoverageAt(Pie, 12, 6), 1.0f);
  EXPECT_FLOAT_EQ(CoverageAt(Pie, 6, 6), 0.0f);
  EXPECT_FLOAT_EQ(CoverageAt(Pie, 12, 12), 0.0f);
}

// An edge that ends on the area's left side within the first row: the walk
// along it must not step a rounding error left of the cells (the editor's
// partial repaints produce such edges).
TEST(Shapes, EdgeEndingOnTheLeftSideStaysInsideTheCells) {
  TPath Sliver = TPath().AddPolygon(
      {{0.0025677114433985482, -0.51622786465501314}, {0, 0.13860285954610921}, {6, 0.13860285954610921}, {6, -1}});
  const TCoverage Coverage(Sliver, {0, 0, 8, 4});
  EXPECT_NEAR(Coverage.At(2, 0), 0.1386f, 1e-4);
  EXPECT_FLOAT_EQ(Coverage.At(2, 1), 0.0f);
}

TEST(Shapes, PixelAlignedRectanglesAreCrispAndClipped) {
  TPixelMap Map(6, 6, clBlack);
  TCanvas Canvas(Map);
  TCanvas Inner = Canvas.Sub({1, 1, 3, 3});
  Inner.FillPath(TPath().AddRect({-5, -5, 20, 20}), clWhite);
  EXPECT_EQ(Map.Pixel(0, 0), clBlack);
  EXPECT_EQ(Map.Pixel(1, 1), clWhite);
  EXPECT_EQ(Map.Pixel(3, 3), clWhite);
  EXPECT_EQ(Map.Pixel(4, 4), clBlack);
  TPath Half = TPath().AddRect({0.5, 0, 2, 1});
  EXPECT_FLOAT_EQ(CoverageAt(Half, 0, 0), 0.5f);
  EXPECT_FLOAT_EQ(CoverageAt(Half, 1, 0), 1.0f);
  EXPECT_FLOAT_EQ(CoverageAt(Half, 2, 0), 0.5f);
}

TEST(Png, RoundTripKeepsEveryChannel) {
  TPixelMap Map(3, 2);
  Map.SetPixel(0, 0, MakeColor(1, 2, 3, 4));
  Map.SetPixel(2, 1, MakeColor(250, 128, 0, 255));
  std::vector<std::uint8_t> Bytes = EncodePng(Map);
  TPixelMap Back = DecodePng(Bytes.data(), Bytes.size());
  ASSERT_EQ(Back.Width(), 3);
  ASSERT_EQ(Back.Height(), 2);
  for (int Y = 0; Y < 2; ++Y)
    for (int X = 0; X < 3; ++X) EXPECT_EQ(Back.Pixel(X, Y), Map.Pixel(X, Y));
  std::uint8_t NotPng[] = {1, 2, 3};
  EXPECT_THROW(DecodePng(NotPng, sizeof NotPng), EGraphicError);
}

TEST(Text, MetricsFollowTheStandInFaces) {
  // Liberation keeps the advance widths of the faces it stands in for (Times: I 333, n p u 500,
  // t 278 per 1000 em; Arial: f t 278, a 556, s 500) and their line height (ascent plus descent).
  struct TCase {
    TFont Font;
    std::string Text;
    TTextExtent Extent;
  };
  std::vector<TCase> Cases{
      {{"Times New Roman", 16}, "Input", {34, 18}},
      {{"Arial", 11}, "fast", {18, 13}},
  };
  for (const auto& C : Cases) EXPECT_EQ(MeasureText(C.Font, C.Text), C.Extent) << C.Font.Name << " " << C.Text;
  EXPECT_GT(MeasureText({"Times New Roman", 16, clBlack, true}, "GR").Width,
            MeasureText({"Times New Roman", 16}, "GR").Width);
}

TEST(Text, OversampledAndDirectRenderingAgree) {
  TFont Font{"Times New Roman", 16};
  TAlphaMask Direct = RenderText(Font, "Knee", 1), Smooth = RenderText(Font, "Knee", 4);
  ASSERT_EQ(Direct.Width, Smooth.Width);
  ASSERT_EQ(Direct.Height, Smooth.Height);
  long Ink1 = 0, Ink4 = 0;
  for (std::size_t I = 0; I < Direct.Alpha.size(); ++I) Ink1 += Direct.Alpha[I], Ink4 += Smooth.Alpha[I];
  EXPECT_GT(Ink1, 0);
  EXPECT_NEAR(double(Ink4) / Ink1, 1.0, 0.1);
  bool Partial = false;
  for (auto A : Smooth.Alpha) Partial |= A > 0 && A < 255;
  EXPECT_TRUE(Partial) << "edges are anti-aliased";
}

TEST(Text, AlignmentPlacesTheInk) {
  auto InkColumns = [](TAlignment Alignment) {
    TPixelMap Map(60, 14, clBlack);
    TCanvas Canvas(Map);
    DrawText(Canvas, {0, 0, 60, 14}, {"Tahoma", 11, clWhite}, "ab", Alignment);
    int First = 60, Last = -1;
    for (int X = 0; X < 60; ++X)
      for (int Y = 0; Y < 14; ++Y)
        if (Map.Pixel(X, Y) != clBlack) First = std::min(First, X), Last = std::max(Last, X);
    return std::pair{First, Last};
  };
  EXPECT_LE(InkColumns(TAlignment::Left).first, 1);
  auto [L, R] = InkColumns(TAlignment::Center);
  EXPECT_NEAR((L + R) / 2.0, 30, 2);
  EXPECT_GE(InkColumns(TAlignment::Right).second, 57);
}

TEST(ImageList, GlyphsOfAStrip) {
  TPixelMap Strip(30, 4);
  for (int I = 0; I < 3; ++I) Strip.FillRect({I * 10, 0, 10, 4}, MakeColor(I * 100, 0, 0));
  TImageList List;
  EXPECT_EQ(List.Add("three", Strip, 3), 0);
  EXPECT_THROW(List.Add("uneven", Strip, 4), EGraphicError);
  EXPECT_THROW(List.Item(1), EGraphicError);
  const TStitchedImage& Item = List.Item(0);
  EXPECT_EQ(Item.GlyphWidth(), 10);
  TPixelMap Target(10, 4);
  TCanvas Canvas(Target);
  for (int I : {0, 1, 2, 7}) {
    Item.DrawGlyph(Canvas, I, {0, 0});
    EXPECT_EQ(Target.Pixel(9, 3), MakeColor(std::min(I, 2) * 100, 0, 0)) << I;
  }
}
