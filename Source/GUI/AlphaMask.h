// An 8-bit coverage mask, the shape of a text run before it is coloured.
#pragma once

#include <cstdint>
#include <vector>

struct TAlphaMask {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Alpha;  // row by row

  TAlphaMask() = default;
  TAlphaMask(int W, int H) : Width(W), Height(H), Alpha(static_cast<std::size_t>(W) * H, 0) {}
  std::uint8_t& At(int X, int Y) { return Alpha[static_cast<std::size_t>(Y) * Width + X]; }
  std::uint8_t At(int X, int Y) const { return Alpha[static_cast<std::size_t>(Y) * Width + X]; }
};
