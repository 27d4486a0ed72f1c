// A filled shape with an outline: rectangle, rounded rectangle or ellipse over the control's area.
#pragma once

#include "GUI/Control.h"

enum class TShapeType { Rectangle, RoundRect, Ellipse };

class TShape : public TControl {
 public:
  using TControl::TControl;

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType Value) { Change(FShape, Value); }
  TColor BrushColor() const { return FBrushColor; }
  void SetBrushColor(TColor Value) { Change(FBrushColor, Value); }
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor Value) { Change(FPenColor, Value); }
  float PenWidth() const { return FPenWidth; }
  void SetPenWidth(float Value) { Change(FPenWidth, Value); }

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  TShapeType FShape = TShapeType::Rectangle;
  TColor FBrushColor = clWhite;
  TColor FPenColor = clBlack;
  float FPenWidth = 1;
};
