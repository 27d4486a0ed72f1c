#include "GUI/LED.h"

#include <algorithm>

void TLED::Paint(TCanvas& Canvas) {
  PaintBackground(Canvas);
  float Lit = std::clamp(FBrightness, 0.0f, 100.0f) / 100;
  float Even = std::clamp(FUniformity, 0.0f, 100.0f) / 100;
  double R = std::min(Width(), Height()) / 2.0, CX = Width() / 2.0, CY = Height() / 2.0;
  TColor Body = ScaleColor(FLEDColor, 0.15f + 0.85f * Lit);
  TColor Rim = MixColors(Body, clBlack, 0.6f * (1 - Even));
  TColor Glow = MixColors(Body, clWhite, 0.45f * Lit * (1 - Even));
  // The glass: rings from the rim colour at the edge to the glow at the centre.
  constexpr int Rings = 12;
  double Glass = R - FBorderWidth;
  for (int I = 0; I < Rings; ++I) {
    float T = float(I) / (Rings - 1);
    double Radius = Glass * (1 - 0.85 * T);
    Canvas.FillPath(TPath().AddEllipse(CX, CY, Radius, Radius), MixColors(Rim, Glow, T * T));
  }
  // A small reflection above the centre makes it read as glass.
  Canvas.FillPath(TPath().AddEllipse(CX - Glass * 0.25, CY - Glass * 0.35, Glass * 0.35, Glass * 0.22),
                  WithAlpha(clWhite, static_cast<std::uint8_t>(40 + 60 * Lit)));
  float Strength = std::clamp(FBorderStrength, 0.0f, 100.0f) / 100;
  TColor Border = MixColors(ScaleColor(FLEDColor, 0.35f), clBlack, 0.5f + 0.5f * Strength);
  Canvas.FillPath(TPath().AddEllipseBorder(CX, CY, R, R, FBorderWidth), Border);
}
