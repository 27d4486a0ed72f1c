// The embedded artwork: every PNG decodes to the size the editor's image list
// expects, the knobs' pointers turn across their strips, the meter's needle
// swings one way from rest to full deflection.
#include <gtest/gtest.h>

#include <string>

#include "GUI/Png.h"
#include "OmbrelArtwork.h"

namespace {

constexpr int Glyphs = 65;

TPixelMap Decode(TArtworkFile File) {
  EXPECT_NE(File.Data, nullptr);
  EXPECT_GT(File.Size, 8u);
  return DecodePng(File.Data, File.Size);
}

bool SameGlyph(const TPixelMap& Strip, int W, int A, int B) {
  for (int Y = 0; Y < Strip.Height(); ++Y)
    for (int X = 0; X < W; ++X)
      if (Strip.Pixel(A * W + X, Y) != Strip.Pixel(B * W + X, Y)) return false;
  return true;
}

int Luminance(TColor C) { return (RedOf(C) * 3 + GreenOf(C) * 6 + BlueOf(C)) * AlphaOf(C) / 2550; }

struct TStripCase {
  const char* Name;
  TArtworkFile (*File)();
  int GlyphWidth, GlyphHeight;
};

const TStripCase Strips[] = {{"AttackKnob", ArtworkAttackKnob, 48, 48},
                             {"ReleaseKnob", ArtworkReleaseKnob, 48, 48},
                             {"IOKnob", ArtworkIOKnob, 64, 64},
                             {"RatioKnob", ArtworkRatioKnob, 64, 64},
                             {"VUMeter", ArtworkVUMeter, 168, 72}};

TEST(Artwork, StripsHaveSixtyFiveGlyphsOfTheirSize) {
  for (const TStripCase& S : Strips) {
    SCOPED_TRACE(S.Name);
    TPixelMap Strip = Decode(S.File());
    EXPECT_EQ(Strip.Width(), S.GlyphWidth * Glyphs);
    EXPECT_EQ(Strip.Height(), S.GlyphHeight);
  }
}

TEST(Artwork, LogoIsSixtySevenByTwenty) {
  TPixelMap Logo = Decode(ArtworkLogo());
  EXPECT_EQ(Logo.Width(), 67);
  EXPECT_EQ(Logo.Height(), 20);
}

// RGBA with 8 bits per channel: colour type 6, bit depth 8 in the header chunk.
TEST(Artwork, EveryFileIsAnRgbaPngOfEightBitsPerChannel) {
  const TArtworkFile Files[] = {ArtworkAttackKnob(), ArtworkReleaseKnob(), ArtworkIOKnob(),
                                ArtworkRatioKnob(),  ArtworkVUMeter(),     ArtworkLogo()};
  for (const TArtworkFile& F : Files) {
    ASSERT_GT(F.Size, 33u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(F.Data) + 12, 4), "IHDR");
    EXPECT_EQ(F.Data[24], 8);  // bit depth
    EXPECT_EQ(F.Data[25], 6);  // colour type: truecolour with alpha
  }
}

TEST(Artwork, KnobPointersMoveFromGlyphToGlyph) {
  for (const TStripCase& S : Strips) {
    if (S.GlyphWidth == 168) continue;
    SCOPED_TRACE(S.Name);
    TPixelMap Strip = Decode(S.File());
    EXPECT_FALSE(SameGlyph(Strip, S.GlyphWidth, 0, Glyphs - 1));
    for (int I = 1; I < Glyphs; ++I) EXPECT_FALSE(SameGlyph(Strip, S.GlyphWidth, I - 1, I)) << "glyph " << I;
  }
}

// The knobs stand on the black panel: their corners are left transparent, their centre is opaque.
TEST(Artwork, KnobsAreOpaqueInsideAndClearInTheCorners) {
  for (const TStripCase& S : Strips) {
    if (S.GlyphWidth == 168) continue;
    SCOPED_TRACE(S.Name);
    TPixelMap Strip = Decode(S.File());
    for (int I = 0; I < Glyphs; I += 16) {
      EXPECT_EQ(AlphaOf(Strip.Pixel(I * S.GlyphWidth, 0)), 0);
      EXPECT_EQ(AlphaOf(Strip.Pixel(I * S.GlyphWidth + S.GlyphWidth / 2, S.GlyphHeight / 2)), 255);
    }
  }
}

// The darkest column of a row below the scale follows the needle: it moves
// rightwards with the glyph index and from the left half to the right half.
TEST(Artwork, MeterNeedleSwingsMonotonically) {
  TPixelMap Strip = Decode(ArtworkVUMeter());
  const int W = 168, Row = 52;
  int Previous = -1, First = 0, Last = 0;
  for (int I = 0; I < Glyphs; ++I) {
    int Best = 0, BestLuminance = 1 << 30;
    for (int X = 8; X < 132 + 8; ++X) {
      int L = Luminance(Strip.Pixel(I * W + X, Row));
      if (L < BestLuminance) BestLuminance = L, Best = X;
    }
    EXPECT_GE(Best, Previous) << "glyph " << I;
    EXPECT_LT(BestLuminance, 140) << "glyph " << I;
    Previous = Best;
    if (I == 0) First = Best;
    Last = Best;
  }
  EXPECT_LT(First, W / 2 - 20);
  EXPECT_GT(Last, W / 2 + 20);
}

// The meter's face is opaque where the editor writes its source under the arc.
TEST(Artwork, MeterFaceIsOpaqueUnderTheLabel) {
  TPixelMap Strip = Decode(ArtworkVUMeter());
  for (int I : {0, 32, 64})
    for (int Y = 46; Y < 58; Y += 3)
      for (int X = 15; X < 120; X += 7) EXPECT_EQ(AlphaOf(Strip.Pixel(I * 168 + X, Y)), 255);
}

}  // namespace
