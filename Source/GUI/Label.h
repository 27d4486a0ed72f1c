// Text labels. TLabel draws its caption in its font, anti-aliased at size;
// TSmoothLabel draws it oversampled (FontOversampling, e.g. 4×) for smoother
// curves. With AutoSize the label takes the size of its caption.
#pragma once

#include <string>

#include "GUI/Control.h"
#include "GUI/Font.h"

class TLabel : public TControl {
 public:
  using TControl::TControl;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value) { Change(FAlignment, Value); }
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value) { Change(FLayout, Value); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

 protected:
  void Paint(TCanvas& Canvas) override;
  int FOversampling = 1;

 private:
  void AdjustSize();

  std::string FCaption;
  TFont FFont;
  TAlignment FAlignment = TAlignment::Left;
  TTextLayout FLayout = TTextLayout::Top;
  bool FAutoSize = false;
};

class TSmoothLabel : public TLabel {
 public:
  explicit TSmoothLabel(TComponent* AOwner) : TLabel(AOwner) { FOversampling = 4; }
  int FontOversampling() const { return FOversampling; }
  void SetFontOversampling(int Value) { Change(FOversampling, Value); }
};
