// The editor's layout, artwork and background: every control at its place
// with its colours and fonts, the form's creation, painting and destruction,
// the generated texture and the logo's link to the manual.
#include <cmath>
#include <random>

#include "GUI/Png.h"
#include "GUI/ShellOpen.h"
#include "OmbrelArtwork.h"
#include "OmbrelGUI.h"
#include "OmbrelManual.h"

namespace {

constexpr TColor kCaptionColor = ColorFromStored(14869218);  // #E2E2E2
constexpr TColor kValueBoxColor = ColorFromStored(1118481);  // #111111
constexpr TColor kDarkBorder = ColorFromStored(3355443);     // #333333

const TFont kTitleFont{"Times New Roman", 16, kCaptionColor};
const TFont kSmallCaptionFont{"Arial", 11, kCaptionColor};
const TFont kOnOffFont{"Times New Roman", 13, kCaptionColor};
const TFont kValueFont{"Tahoma", 11, clSilver};
const TFont kNoteFont{"Verdana", 9, clGray};
const TFont kButtonFont{"Times New Roman", 16, kCaptionColor, true};

enum TStrip : int { kAttackKnob, kReleaseKnob, kIOKnob, kRatioKnob, kVUMeterStrip };
constexpr int kGlyphCount = 65;

struct TPlace {
  int Left, Top, Width, Height;
};

template <typename TKind>
TKind* Place(TFmOmbrel* Form, TControl* Parent, const TPlace& At) {
  auto* Control = new TKind(Form);
  Control->SetParent(Parent);
  Control->SetBounds(At.Left, At.Top, At.Width, At.Height);
  return Control;
}

void OnBlack(TControl* Control) {
  Control->SetColor(clBlack);
  Control->SetTransparent(false);
}

TSmoothLabel* Caption(TFmOmbrel* Form, TControl* Parent, const TPlace& At, const char* Text, const TFont& Font) {
  auto* Label = Place<TSmoothLabel>(Form, Parent, At);
  Label->SetFont(Font);
  Label->SetCaption(Text);
  Label->SetAlignment(TAlignment::Center);
  Label->SetFontOversampling(4);
  return Label;
}

TLabel* Note(TFmOmbrel* Form, TControl* Parent, const TPlace& At, const char* Text) {
  auto* Label = Place<TLabel>(Form, Parent, At);
  Label->SetFont(kNoteFont);
  Label->SetCaption(Text);
  return Label;
}

struct TDialSettings {
  int Strip;
  float Min, Max, Default;
  bool Transparent;
};

TStitchedDial* Dial(TFmOmbrel* Form, TControl* Parent, const TPlace& At, const TDialSettings& Settings) {
  auto* D = Place<TStitchedDial>(Form, Parent, At);
  D->SetImageList(&Form->GSPL);
  D->SetStitchedIndex(Settings.Strip);
  D->SetMin(Settings.Min);
  D->SetMax(Settings.Max);
  D->SetDefaultValue(Settings.Default);
  D->SetValue(Settings.Default);
  D->SetScrollRange(400);
  D->SetWheelStep(1);
  if (!Settings.Transparent) OnBlack(D);
  return D;
}

void RoundBox(TRoundPanel* Panel, TColor Fill, TColor Border, float Radius) {
  Panel->SetPanelColor(Fill);
  Panel->SetBorderColor(Border);
  Panel->SetBorderWidth(2);
  Panel->SetBorderRadius(Radius);
}

TRoundPanel* MainPanel(TFmOmbrel* Form, const TPlace& At) {
  auto* Panel = Place<TRoundPanel>(Form, Form, At);
  RoundBox(Panel, clBlack, clGray, 4.8f);
  return Panel;
}

// A value box at At in Parent: a dark rounded panel on black with a centred
// read-out at LabelLeft, 2.
TLabel* ValueBox(TFmOmbrel* Form, TControl* Parent, const TPlace& At, TRoundPanel*& Box, int LabelLeft,
                 const char* Text) {
  Box = Place<TRoundPanel>(Form, Parent, At);
  RoundBox(Box, kValueBoxColor, kDarkBorder, 5);
  OnBlack(Box);
  auto* Label = Place<TLabel>(Form, Box, {LabelLeft, 2, 58, 13});
  Label->SetFont(kValueFont);
  Label->SetAlignment(TAlignment::Center);
  Label->SetColor(kValueBoxColor);
  Label->SetTransparent(false);
  Label->SetCaption(Text);
  return Label;
}

TRoundButton* LevelButton(TFmOmbrel* Form, TControl* Parent, const TPlace& At, const char* Text) {
  auto* B = Place<TRoundButton>(Form, Parent, At);
  B->SetCaption(Text);
  B->SetFont(kButtonFont);
  B->SetFontOversampling(3);
  B->SetBorderWidth(2);
  B->SetRadius(5);
  B->SetBorderColor(kDarkBorder);
  B->SetButtonColor(clBlack);
  OnBlack(B);
  return B;
}

TShape* Divider(TFmOmbrel* Form, TControl* Parent, int Top) {
  auto* Shape = Place<TShape>(Form, Parent, {72, Top, 241, 3});
  Shape->SetBrushColor(kDarkBorder);
  return Shape;
}

TPixelMap Decode(TArtworkFile File) { return DecodePng(File.Data, File.Size); }

}  // namespace

TFmOmbrel::TFmOmbrel(TOmbrelDataModule& AOwner) : TForm(&AOwner), FModule(AOwner) {
  SetColor(ColorFromStored(4210752));
  SetClientSize(kClientWidth, kClientHeight);
  LoadArtwork();
  BuildUpperPanel();
  BuildLowerPanel();
  BuildMeterControls();
  CreateNonVisual();
  FormCreate(this);
  BindEvents();
}

TFmOmbrel::~TFmOmbrel() {
  FormDestroy(this);
  DestroyComponents();  // the controls go while the image list they show still exists
}

void TFmOmbrel::LoadArtwork() {
  GSPL.Add("Attack Knob", Decode(ArtworkAttackKnob()), kGlyphCount);
  GSPL.Add("Release Knob", Decode(ArtworkReleaseKnob()), kGlyphCount);
  GSPL.Add("Pan & I/O Knob", Decode(ArtworkIOKnob()), kGlyphCount);
  GSPL.Add("Ratio Knob", Decode(ArtworkRatioKnob()), kGlyphCount);
  GSPL.Add("VU-Meter", Decode(ArtworkVUMeter()), kGlyphCount);
}

void TFmOmbrel::BuildUpperPanel() {
  PnA = MainPanel(this, {8, 8, 321, 117});
  LbInput = Caption(this, PnA, {8, 8, 64, 18}, "Input", kTitleFont);
  LbOutput = Caption(this, PnA, {88, 8, 64, 18}, "Output", kTitleFont);
  LbRatioX = Caption(this, PnA, {168, 8, 64, 18}, "Ratio", kTitleFont);
  LbKnee = Caption(this, PnA, {248, 6, 64, 18}, "Knee", kTitleFont);
  DialInput = Dial(this, PnA, {8, 28, 64, 64}, {kIOKnob, -24, 24, 0, false});
  DialOutput = Dial(this, PnA, {88, 28, 64, 64}, {kIOKnob, -24, 24, 0, false});
  DialRatio = Dial(this, PnA, {168, 28, 64, 64}, {kRatioKnob, 0, 2, 0, false});
  DialKnee = Dial(this, PnA, {248, 28, 64, 64}, {kRatioKnob, 0, 10, 0, false});
  LbInputValue = ValueBox(this, PnA, {8, 90, 64, 17}, PnInputValue, 3, "dB");
  LbOutputValue = ValueBox(this, PnA, {88, 90, 64, 17}, PnOutputValue, 3, "dB");
  LbRatioValue = ValueBox(this, PnA, {168, 90, 64, 17}, PnRatio, 3, "");
  LbKneeValue = ValueBox(this, PnA, {248, 90, 64, 17}, PnKnee, 3, "");
}

void TFmOmbrel::BuildLowerPanel() {
  PnB = MainPanel(this, {8, 132, 321, 170});
  LbAttack = Caption(this, PnB, {8, 10, 48, 18}, "Attack", kTitleFont);
  DialAttack = Dial(this, PnB, {8, 34, 48, 48}, {kAttackKnob, -0.699f, 1.30103f, 0, true});
  LbFast = Caption(this, PnB, {8, 78, 19, 12}, "fast", kSmallCaptionFont);
  LbSlow = Caption(this, PnB, {33, 78, 22, 12}, "slow", kSmallCaptionFont);
  DialRelease = Dial(this, PnB, {8, 88, 48, 48}, {kReleaseKnob, 1, 2.699f, 1, false});
  LbRelease = Caption(this, PnB, {8, 142, 48, 17}, "Release", kTitleFont);

  LEDOnOff = Place<TLED>(this, PnB, {69, 11, 16, 16});
  LEDOnOff->SetLEDColor(clRed);
  LEDOnOff->SetBrightness_Percent(100);
  LEDOnOff->SetBorderStrength_Percent(10);
  LEDOnOff->SetUniformity_Percent(25);
  LEDOnOff->SetBorderWidth(2);
  OnBlack(LEDOnOff);
  LbOnOff = Caption(this, PnB, {86, 12, 44, 15}, "On/Off", kOnOffFont);

  ImgLogo = Place<TImage>(this, PnB, {142, 8, 67, 20});
  ImgLogo->SetPicture(Decode(ArtworkLogo()));
  LbLevelingAmplifier = Note(this, PnB, {219, 14, 90, 12}, "Leveling Amplifier");
  SpDivide1 = Divider(this, PnB, 33);
  SpDivide2 = Divider(this, PnB, 35);

  LbMix = Caption(this, PnB, {248, 46, 64, 18}, "Mix", kTitleFont);
  DialMix = Dial(this, PnB, {246, 74, 64, 64}, {kIOKnob, 0, 100, 0, false});
  LbMixValue = ValueBox(this, PnB, {248, 142, 64, 17}, PnMix, 2, "");
}

void TFmOmbrel::BuildMeterControls() {
  VUMeter = Place<TStitchedDisplay>(this, PnB, {72, 47, 168, 72});
  VUMeter->SetImageList(&GSPL);
  VUMeter->SetStitchedIndex(kVUMeterStrip);
  LbVUMeterDisplay = Note(this, PnB, {87, 93, 105, 12}, "Input");
  LbVUMeterDisplay->SetAlignment(TAlignment::Center);
  BtIn = LevelButton(this, PnB, {72, 134, 52, 25}, "In");
  BtIn->SetButtonColor(ColorFromStored(2105376));
  BtGR = LevelButton(this, PnB, {130, 134, 52, 25}, "GR");
  BtOut = LevelButton(this, PnB, {188, 134, 52, 25}, "Out");
  for (TRoundButton* B : {BtGR, BtOut}) B->SetFont({kButtonFont.Name, kButtonFont.Height, clGray, true});
}

void TFmOmbrel::CreateNonVisual() {
  Timer = new TTimer(this, Timers());
  Timer->SetInterval(30);
  PopupVUMeterSpeed = new TPopupMenu(this);
  MIFast = PopupVUMeterSpeed->Add("&Fast", TNotifyEvent::Bind<&TFmOmbrel::MIFastClick>(this), true);
  MIMedium = PopupVUMeterSpeed->Add("&Medium", TNotifyEvent::Bind<&TFmOmbrel::MIMediumClick>(this), true);
  MISlow = PopupVUMeterSpeed->Add("&Slow", TNotifyEvent::Bind<&TFmOmbrel::MISlowClick>(this), true);
  MIMedium->SetChecked(true);
  VUMeter->SetPopupMenu(PopupVUMeterSpeed);
}

// Bound last, so building the layout raises no change events.
void TFmOmbrel::BindEvents() {
  OnPaint = TNotifyEvent::Bind<&TFmOmbrel::FormPaint>(this);
  OnResize = TNotifyEvent::Bind<&TFmOmbrel::FormResize>(this);
  OnShow = TNotifyEvent::Bind<&TFmOmbrel::FormShow>(this);
  DialInput->OnChange = TNotifyEvent::Bind<&TFmOmbrel::DialInputChange>(this);
  DialOutput->OnChange = TNotifyEvent::Bind<&TFmOmbrel::DialOutputChange>(this);
  DialAttack->OnChange = TNotifyEvent::Bind<&TFmOmbrel::DialAttackChange>(this);
  DialRelease->OnChange = TNotifyEvent::Bind<&TFmOmbrel::DialReleaseChange>(this);
  DialRatio->OnChange = TNotifyEvent::Bind<&TFmOmbrel::DialRatioChange>(this);
  DialKnee->OnChange = TNotifyEvent::Bind<&TFmOmbrel::DialKneeChange>(this);
  DialMix->OnChange = TNotifyEvent::Bind<&TFmOmbrel::DialMixChange>(this);
  for (TStitchedDial* D : {DialInput, DialOutput, DialAttack, DialRelease, DialRatio, DialKnee, DialMix}) {
    D->OnBeginEdit = TNotifyEvent::Bind<&TFmOmbrel::DialBeginEdit>(this);
    D->OnEndEdit = TNotifyEvent::Bind<&TFmOmbrel::DialEndEdit>(this);
  }
  LEDOnOff->OnClick = TNotifyEvent::Bind<&TFmOmbrel::LEDOnOffClick>(this);
  LbOnOff->OnClick = TNotifyEvent::Bind<&TFmOmbrel::LEDOnOffClick>(this);
  BtIn->OnClick = TNotifyEvent::Bind<&TFmOmbrel::BtInClick>(this);
  BtGR->OnClick = TNotifyEvent::Bind<&TFmOmbrel::BtGRClick>(this);
  BtOut->OnClick = TNotifyEvent::Bind<&TFmOmbrel::BtOutClick>(this);
  ImgLogo->OnClick = TNotifyEvent::Bind<&TFmOmbrel::ImgLogoClick>(this);
  Timer->OnTimer = TNotifyEvent::Bind<&TFmOmbrel::VUMeterTimerTimer>(this);
  PopupVUMeterSpeed->OnPopup = TNotifyEvent::Bind<&TFmOmbrel::PopupVUMeterSpeedPopup>(this);
}

void TFmOmbrel::EmbedInParent(void* ParentWindow) { ShowInParent(reinterpret_cast<std::uintptr_t>(ParentWindow)); }

// Keys reach the focused control as its key-down; the rest is the window system's.
void TFmOmbrel::SendKeyMessage(TEditorKeyMessage Message, int Key, long) {
  if (Message == TEditorKeyMessage::KeyDown || Message == TEditorKeyMessage::SysKeyDown) NativeKeyDown(Key, 0);
}

// The form's own pieces

void TFmOmbrel::FormCreate(TObject*) { FBackground = std::make_unique<TPixelMap>(); }

void TFmOmbrel::FormDestroy(TObject*) { FBackground.reset(); }

void TFmOmbrel::FormPaint(TObject*) {
  if (FBackground) Canvas()->Draw(*FBackground, {0, 0}, TDrawMode::Opaque);
}

// A fine dark-gray grain: a running average of random steps around a base
// brightness drawn anew at every resize. The running value carries over from
// row to row.
void TFmOmbrel::FormResize(TObject*) {
  if (!FBackground) return;
  std::mt19937& Random = Module().RandomGenerator();
  const int Base = std::uniform_int_distribution<int>(0, 63)(Random) + 15;
  std::uniform_real_distribution<double> Unit(0.0, 1.0);
  FBackground->SetSize(Width(), Height());
  float s = 0;
  for (int y = 0; y < FBackground->Height(); ++y) {
    TColor* Row = FBackground->ScanLine(y);
    for (int x = 0; x < FBackground->Width(); ++x) {
      const double r = Unit(Random);
      s = static_cast<float>(s * 0.9 + (r * 2 - 1) * 0.1);
      const auto v = static_cast<std::uint8_t>((Base + static_cast<int>(std::nearbyint(s * 15.0))) & 0xFF);
      Row[x] = MakeColor(v, v, v, 0);
    }
  }
  Invalidate();
}

// The logo opens the manual installed with the plug-in. Without one the address
// is empty and the opener refuses it; the shell's result is of no further
// interest either: a page that does not open changes nothing.
void TFmOmbrel::ImgLogoClick(TObject*) { OpenUrl(OmbrelManualAddress()); }
