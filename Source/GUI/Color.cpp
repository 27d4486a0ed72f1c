#include "GUI/Color.h"

#include <algorithm>
#include <cmath>

namespace {
std::uint8_t ToByte(float V) { return static_cast<std::uint8_t>(std::clamp(std::lround(V), 0L, 255L)); }
}  // namespace

TColor BlendOver(TColor Dst, TColor Src, float Coverage) {
  float SA = AlphaOf(Src) / 255.0f * Coverage;
  if (SA <= 0) return Dst;
  float DA = AlphaOf(Dst) / 255.0f;
  float OA = SA + DA * (1 - SA);
  auto Channel = [&](std::uint8_t S, std::uint8_t D) { return ToByte((S * SA + D * DA * (1 - SA)) / OA); };
  return MakeColor(Channel(RedOf(Src), RedOf(Dst)), Channel(GreenOf(Src), GreenOf(Dst)),
                   Channel(BlueOf(Src), BlueOf(Dst)), ToByte(OA * 255));
}

TColor ScaleColor(TColor C, float Factor) {
  return MakeColor(ToByte(RedOf(C) * Factor), ToByte(GreenOf(C) * Factor), ToByte(BlueOf(C) * Factor), AlphaOf(C));
}

TColor MixColors(TColor A, TColor B, float T) {
  auto Channel = [&](std::uint8_t X, std::uint8_t Y) { return ToByte(X + (Y - X) * T); };
  return MakeColor(Channel(RedOf(A), RedOf(B)), Channel(GreenOf(A), GreenOf(B)), Channel(BlueOf(A), BlueOf(B)),
                   Channel(AlphaOf(A), AlphaOf(B)));
}
