// Fonts and text. Faces are embedded in the library, metric-compatible with the
// names the editor uses (Times New Roman → Liberation Serif, Arial → Liberation
// Sans, Tahoma and Verdana → DejaVu Sans), so text looks the same on every machine.
#pragma once

#include <string>

#include "GUI/AlphaMask.h"
#include "GUI/Canvas.h"

struct TFont {
  std::string Name = "Tahoma";
  int Height = 11;  // character (em) height in pixels
  TColor Color = clBlack;
  bool Bold = false;
  bool operator==(const TFont&) const = default;
};

enum class TAlignment { Left, Center, Right };
enum class TTextLayout { Top, Center };

struct TTextExtent {
  int Width = 0;
  int Height = 0;  // line height: ascent plus descent
  bool operator==(const TTextExtent&) const = default;
};

// Size of one line of UTF-8 text in Font.
TTextExtent MeasureText(const TFont& Font, const std::string& Text);

// Coverage of the text, rendered Oversampling times larger in each direction
// and reduced by averaging (1 renders directly at size, still anti-aliased).
TAlphaMask RenderText(const TFont& Font, const std::string& Text, int Oversampling = 1);

// Draws Text in Font's colour inside Area, aligned horizontally, from the top or centred vertically.
void DrawText(TCanvas& Canvas, const TRect& Area, const TFont& Font, const std::string& Text, TAlignment Alignment,
              TTextLayout Layout = TTextLayout::Top, int Oversampling = 1);
