// Anti-aliased filling of paths by exact area coverage: every pixel receives
// the fraction of its square that the path covers (contours of opposite
// direction cut holes; overlapping ones saturate at full coverage).
#pragma once

#include <vector>

#include "GUI/Path.h"
#include "GUI/PixelMap.h"

// Coverage (0..1) of the pixels of Area, row by row.
class TCoverage {
 public:
  TCoverage(const TPath& Path, const TRect& Area);
  const TRect& Area() const { return FArea; }
  // Coverage of the pixel at X, Y (coordinates of the path); 0 outside Area.
  float At(int X, int Y) const;

 private:
  void AddEdge(TPointF A, TPointF B);
  void AddClippedEdge(TPointF A, TPointF B);
  void Accumulate();

  TRect FArea;
  int FStride = 0;
  std::vector<float> FCells;
};

// Bounding box of the path, in whole pixels.
TRect PathBounds(const TPath& Path);

// Blends C onto Target wherever Path covers it, only inside Clip.
void FillPath(TPixelMap& Target, const TPath& Path, TColor C, const TRect& Clip);
