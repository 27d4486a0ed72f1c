// A drawing surface: a pixel map seen through an origin and a clip rectangle,
// so that a control paints in its own coordinates and never outside its area.
#pragma once

#include "GUI/AlphaMask.h"
#include "GUI/Path.h"
#include "GUI/PixelMap.h"

class TCanvas {
 public:
  explicit TCanvas(TPixelMap& ATarget) : FTarget(ATarget), FClip(ATarget.Bounds()) {}

  // The same canvas with its clip narrowed to Area (local coordinates).
  TCanvas Clipped(const TRect& Area) const;
  // The canvas of a part of this one: Area in local coordinates becomes the new origin and clip.
  TCanvas Sub(const TRect& Area) const;

  TPoint Origin() const { return FOrigin; }
  // The clip in local coordinates.
  TRect ClipRect() const { return FClip.Offset(-FOrigin.X, -FOrigin.Y); }

  void FillRect(const TRect& Area, TColor C);
  void FillPath(const TPath& Path, TColor C);
  // Blends C where Mask covers, with the mask's top-left at At.
  void FillMask(const TAlphaMask& Mask, TPoint At, TColor C);
  void Draw(const TPixelMap& Src, const TRect& SrcArea, TPoint At, TDrawMode Mode = TDrawMode::Blend);
  void Draw(const TPixelMap& Src, TPoint At, TDrawMode Mode = TDrawMode::Blend) { Draw(Src, Src.Bounds(), At, Mode); }

 private:
  TCanvas(TPixelMap& ATarget, TPoint AOrigin, const TRect& AClip) : FTarget(ATarget), FOrigin(AOrigin), FClip(AClip) {}

  TPixelMap& FTarget;
  TPoint FOrigin;
  TRect FClip;  // in target coordinates
};
