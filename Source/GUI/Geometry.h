// Integer rectangles and points of the control kit, and the float point of paths.
#pragma once

#include <algorithm>

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TPointF {
  double X = 0;
  double Y = 0;
};

// Left, top, width and height, as the layout gives positions and sizes.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool IsEmpty() const { return Width <= 0 || Height <= 0; }
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right() && P.Y >= Top && P.Y < Bottom(); }
  TRect Offset(int DX, int DY) const { return {Left + DX, Top + DY, Width, Height}; }
  TRect Inflate(int D) const { return {Left - D, Top - D, Width + 2 * D, Height + 2 * D}; }
  bool operator==(const TRect&) const = default;
};

inline TRect Intersect(const TRect& A, const TRect& B) {
  int L = std::max(A.Left, B.Left), T = std::max(A.Top, B.Top);
  int R = std::min(A.Right(), B.Right()), Bo = std::min(A.Bottom(), B.Bottom());
  if (R <= L || Bo <= T) return {};
  return {L, T, R - L, Bo - T};
}

// The smallest rectangle holding both; an empty rectangle adds nothing.
inline TRect Union(const TRect& A, const TRect& B) {
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  int L = std::min(A.Left, B.Left), T = std::min(A.Top, B.Top);
  return {L, T, std::max(A.Right(), B.Right()) - L, std::max(A.Bottom(), B.Bottom()) - T};
}
