#include "GUI/Font.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

extern const unsigned char LiberationSerifRegular[];
extern const unsigned char LiberationSerifBold[];
extern const unsigned char LiberationSansRegular[];
extern const unsigned char DejaVuSans[];

namespace {

class TFontFace {
 public:
  explicit TFontFace(const unsigned char* Data) { stbtt_InitFont(&FInfo, Data, stbtt_GetFontOffsetForIndex(Data, 0)); }
  const stbtt_fontinfo& Info() const { return FInfo; }

 private:
  stbtt_fontinfo FInfo;
};

// The embedded face standing in for a font name; unknown names get the form's default (Tahoma's).
const TFontFace& FaceFor(const TFont& Font) {
  static const TFontFace Serif(LiberationSerifRegular), SerifBold(LiberationSerifBold), Sans(LiberationSansRegular),
      DejaVu(DejaVuSans);
  if (Font.Name == "Times New Roman") return Font.Bold ? SerifBold : Serif;
  if (Font.Name == "Arial") return Sans;
  return DejaVu;
}

std::vector<int> DecodeUtf8(const std::string& Text) {
  std::vector<int> Result;
  for (std::size_t I = 0; I < Text.size();) {
    unsigned char C = Text[I];
    int Length = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 1;
    int Code = Length == 1 ? C : C & (0x7F >> Length);
    for (int K = 1; K < Length && I + K < Text.size(); ++K) Code = (Code << 6) | (Text[I + K] & 0x3F);
    Result.push_back(Code);
    I += Length;
  }
  return Result;
}

// One line of text laid out at a pixel size: pen positions and vertical metrics.
struct TLayout {
  float Scale = 0;
  float Ascent = 0;
  float Descent = 0;  // positive, below the baseline
  std::vector<int> Codes;
  std::vector<float> PenX;  // before each glyph; one more entry for the end
};

TLayout LayoutText(const stbtt_fontinfo& Info, const std::string& Text, float PixelHeight) {
  TLayout L;
  L.Scale = stbtt_ScaleForMappingEmToPixels(&Info, PixelHeight);
  int Ascent, Descent, Gap;
  stbtt_GetFontVMetrics(&Info, &Ascent, &Descent, &Gap);
  L.Ascent = Ascent * L.Scale;
  L.Descent = -Descent * L.Scale;
  L.Codes = DecodeUtf8(Text);
  float X = 0;
  for (std::size_t I = 0; I < L.Codes.size(); ++I) {
    if (I > 0) X += stbtt_GetCodepointKernAdvance(&Info, L.Codes[I - 1], L.Codes[I]) * L.Scale;
    L.PenX.push_back(X);
    int Advance, Bearing;
    stbtt_GetCodepointHMetrics(&Info, L.Codes[I], &Advance, &Bearing);
    X += Advance * L.Scale;
  }
  L.PenX.push_back(X);
  return L;
}

// Adds the glyphs of a layout into a mask, saturating where glyphs overlap.
void RasterizeLayout(const stbtt_fontinfo& Info, const TLayout& L, TAlphaMask& Mask) {
  for (std::size_t I = 0; I < L.Codes.size(); ++I) {
    float Shift = L.PenX[I] - std::floor(L.PenX[I]);
    int X0, Y0, X1, Y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&Info, L.Codes[I], L.Scale, L.Scale, Shift, 0, &X0, &Y0, &X1, &Y1);
    int W = X1 - X0, H = Y1 - Y0;
    if (W <= 0 || H <= 0) continue;
    std::vector<unsigned char> Glyph(static_cast<std::size_t>(W) * H);
    stbtt_MakeCodepointBitmapSubpixel(&Info, Glyph.data(), W, H, W, L.Scale, L.Scale, Shift, 0, L.Codes[I]);
    int Left = static_cast<int>(std::floor(L.PenX[I])) + X0, Top = static_cast<int>(std::lround(L.Ascent)) + Y0;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        int MX = Left + X, MY = Top + Y;
        if (MX < 0 || MY < 0 || MX >= Mask.Width || MY >= Mask.Height) continue;
        Mask.At(MX, MY) = static_cast<std::uint8_t>(std::min(255, Mask.At(MX, MY) + Glyph[Y * W + X]));
      }
  }
}

TAlphaMask Reduce(const TAlphaMask& Big, int Factor, int Width, int Height) {
  TAlphaMask Small(Width, Height);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      int Sum = 0;
      for (int DY = 0; DY < Factor; ++DY)
        for (int DX = 0; DX < Factor; ++DX) Sum += Big.At(X * Factor + DX, Y * Factor + DY);
      Small.At(X, Y) = static_cast<std::uint8_t>((Sum + Factor * Factor / 2) / (Factor * Factor));
    }
  return Small;
}

}  // namespace

TTextExtent MeasureText(const TFont& Font, const std::string& Text) {
  TLayout L = LayoutText(FaceFor(Font).Info(), Text, static_cast<float>(Font.Height));
  return {static_cast<int>(std::ceil(L.PenX.back())), static_cast<int>(std::ceil(L.Ascent + L.Descent))};
}

TAlphaMask RenderText(const TFont& Font, const std::string& Text, int Oversampling) {
  int K = std::max(1, Oversampling);
  const stbtt_fontinfo& Info = FaceFor(Font).Info();
  TLayout L = LayoutText(Info, Text, static_cast<float>(Font.Height * K));
  // One spare pixel on the right holds glyph parts that overhang their advance.
  int Width = static_cast<int>(std::ceil(L.PenX.back() / K)) + 1;
  int Height = static_cast<int>(std::ceil((L.Ascent + L.Descent) / K));
  TAlphaMask Big(Width * K, Height * K);
  RasterizeLayout(Info, L, Big);
  return K == 1 ? Big : Reduce(Big, K, Width, Height);
}

void DrawText(TCanvas& Canvas, const TRect& Area, const TFont& Font, const std::string& Text, TAlignment Alignment,
              TTextLayout Layout, int Oversampling) {
  if (Text.empty()) return;
  TAlphaMask Mask = RenderText(Font, Text, Oversampling);
  TTextExtent Extent = MeasureText(Font, Text);
  int X = Area.Left;
  if (Alignment == TAlignment::Center) X += (Area.Width - Extent.Width) / 2;
  if (Alignment == TAlignment::Right) X += Area.Width - Extent.Width;
  int Y = Layout == TTextLayout::Center ? Area.Top + (Area.Height - Extent.Height) / 2 : Area.Top;
  TCanvas Inside = Canvas.Sub(Area);
  Inside.FillMask(Mask, {X - Area.Left, Y - Area.Top}, Font.Color);
}
