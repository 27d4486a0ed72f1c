// The editor of the leveling amplifier: a borderless 338 × 310 form with the
// upper panel (input, output, ratio and knee dials with their read-outs) and
// the lower panel (attack and release, the on/off lamp, the logo, the VU meter
// with its source buttons and speed menu, the mix dial). Its dials and texts
// are views of the module's parameters; it reaches the module only through
// GetParameter, SetParameter, the edits that frame a dial's gestures and the
// meter read-outs.
//
// Every routine here runs on the thread that opened the editor. Whichever
// thread changes a parameter, the framework tells the form at its next idle
// tick (ParameterChanged), which runs the parameter's update routine below.
#pragma once

#include <cstdint>
#include <memory>

#include "GUI/Form.h"
#include "GUI/ImageList.h"
#include "GUI/Image.h"
#include "GUI/LED.h"
#include "GUI/Label.h"
#include "GUI/PopupMenu.h"
#include "GUI/RoundButton.h"
#include "GUI/RoundPanel.h"
#include "GUI/Shape.h"
#include "GUI/StitchedDial.h"
#include "GUI/StitchedDisplay.h"
#include "GUI/Timer.h"
#include "OmbrelDM.h"
#include "VST/EditorForm.h"

class TFmOmbrel final : public TForm, public TVSTEditorForm {
 public:
  static constexpr int kClientWidth = 338;
  static constexpr int kClientHeight = 310;

  explicit TFmOmbrel(TOmbrelDataModule& AOwner);
  ~TFmOmbrel() override;

  // The module's side of the editor.
  void EmbedInParent(void* ParentWindow) override;
  int ClientWidth() const override { return Width(); }
  int ClientHeight() const override { return Height(); }
  void Idle() override { TForm::Idle(); }
  // Shows a parameter the module changed through its update routine.
  void ParameterChanged(int Index) override;
  void SendKeyMessage(TEditorKeyMessage Message, int Key, long Parameter) override;

  // Update routines: each shows its parameter's current value.
  void UpdateOnOff();
  void UpdateInput();
  void UpdateOutput();
  void UpdateAttack();
  void UpdateRelease();
  void UpdateRatio();
  void UpdateKnee();
  void UpdateMix();
  void UpdateLevelState();

  // The meter's source, stored in "VUMeterDisplay".
  TLevelState LevelState() const;
  void SetLevelState(TLevelState Value);
  // The meter glyph of a level in dB on the meter's piecewise-linear scale.
  static int LevelToGlyphIndex(double Level_dB, int GlyphCount);

  // Handlers bound to the form, its controls, timer and menu.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);
  void DialInputChange(TObject* Sender);
  void DialOutputChange(TObject* Sender);
  void DialAttackChange(TObject* Sender);
  void DialReleaseChange(TObject* Sender);
  void DialRatioChange(TObject* Sender);
  void DialKneeChange(TObject* Sender);
  void DialMixChange(TObject* Sender);
  // A gesture on any dial begins and ends: the module's edit of the dial's parameter.
  void DialBeginEdit(TObject* Sender);
  void DialEndEdit(TObject* Sender);
  void LEDOnOffClick(TObject* Sender);
  void BtInClick(TObject* Sender);
  void BtGRClick(TObject* Sender);
  void BtOutClick(TObject* Sender);
  void ImgLogoClick(TObject* Sender);
  void VUMeterTimerTimer(TObject* Sender);
  void PopupVUMeterSpeedPopup(TObject* Sender);
  void MIFastClick(TObject* Sender);
  void MIMediumClick(TObject* Sender);
  void MISlowClick(TObject* Sender);

  // The background texture, regenerated at every resize.
  const TPixelMap* Background() const { return FBackground.get(); }

  TImageList GSPL;
  TRoundPanel* PnA;
  TSmoothLabel *LbInput, *LbOutput, *LbRatioX, *LbKnee;
  TStitchedDial *DialInput, *DialOutput, *DialRatio, *DialKnee;
  TRoundPanel *PnInputValue, *PnOutputValue, *PnRatio, *PnKnee;
  TLabel *LbInputValue, *LbOutputValue, *LbRatioValue, *LbKneeValue;

  TRoundPanel* PnB;
  TSmoothLabel *LbAttack, *LbFast, *LbSlow, *LbRelease;
  TStitchedDial *DialAttack, *DialRelease;
  TLED* LEDOnOff;
  TSmoothLabel* LbOnOff;
  TImage* ImgLogo;
  TLabel* LbLevelingAmplifier;
  TShape *SpDivide1, *SpDivide2;
  TStitchedDisplay* VUMeter;
  TLabel* LbVUMeterDisplay;
  TSmoothLabel* LbMix;
  TStitchedDial* DialMix;
  TRoundPanel* PnMix;
  TLabel* LbMixValue;
  TRoundButton *BtIn, *BtGR, *BtOut;

  TTimer* Timer;
  TPopupMenu* PopupVUMeterSpeed;
  TMenuItem *MIFast, *MIMedium, *MISlow;

 private:
  TOmbrelDataModule& Module() const { return FModule; }
  float Parameter(int Index) const;
  void SetParameter(int Index, float Value);
  // The parameter a dial shows.
  int DialParameter(const TObject* Dial) const;

  // Layout (OmbrelGUILayout.cpp).
  void LoadArtwork();
  void BuildUpperPanel();
  void BuildLowerPanel();
  void BuildMeterControls();
  void CreateNonVisual();
  void BindEvents();

  // Moves Dial to Target, if it stands elsewhere, to show a parameter. Its
  // change handler then runs as following, so it writes nothing back: only
  // gestures write parameters, and no exchange between the two sides repeats.
  void ShowOnDial(TStitchedDial& Dial, float Target);
  void PaintLevelStateButton(TRoundButton& Button, bool Current);

  TOmbrelDataModule& FModule;
  std::unique_ptr<TPixelMap> FBackground;
  bool FFollowing = false;
};
