// Colours: 32-bit straight (not premultiplied) ARGB, 0xAARRGGBB. In memory on a
// little-endian machine the bytes are blue, green, red, alpha — the row layout
// the editor's pixel maps expose.
#pragma once

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor MakeColor(std::uint8_t R, std::uint8_t G, std::uint8_t B, std::uint8_t A = 255) {
  return (TColor(A) << 24) | (TColor(R) << 16) | (TColor(G) << 8) | TColor(B);
}
constexpr std::uint8_t AlphaOf(TColor C) { return C >> 24; }
constexpr std::uint8_t RedOf(TColor C) { return (C >> 16) & 0xFF; }
constexpr std::uint8_t GreenOf(TColor C) { return (C >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(TColor C) { return C & 0xFF; }
constexpr TColor WithAlpha(TColor C, std::uint8_t A) { return (C & 0x00FFFFFF) | (TColor(A) << 24); }

// A colour as the layout stores it (0x00BBGGRR), made opaque.
constexpr TColor ColorFromStored(std::uint32_t BGR) {
  return MakeColor(BGR & 0xFF, (BGR >> 8) & 0xFF, (BGR >> 16) & 0xFF);
}

constexpr TColor clBlack = MakeColor(0, 0, 0);
constexpr TColor clGray = MakeColor(0x80, 0x80, 0x80);
constexpr TColor clSilver = MakeColor(0xC0, 0xC0, 0xC0);
constexpr TColor clRed = MakeColor(0xFF, 0, 0);
constexpr TColor clWhite = MakeColor(0xFF, 0xFF, 0xFF);
constexpr TColor clTransparent = 0;

// Source-over of a colour with extra coverage (0..1) onto a straight-alpha pixel.
TColor BlendOver(TColor Dst, TColor Src, float Coverage = 1.0f);

// Scales the red, green and blue of a colour by Factor (0..1 darkens, above 1 lightens, saturating).
TColor ScaleColor(TColor C, float Factor);
// Linear mix of two colours, T = 0 gives A, T = 1 gives B.
TColor MixColors(TColor A, TColor B, float T);
