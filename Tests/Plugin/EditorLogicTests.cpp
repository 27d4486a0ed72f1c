// The editor's logic without a display: the module opens its editor, which
// then has no window, and the editor's idle runs the follow-ups and timers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "../CommaLocale.h"
#include "DSP/FloatFormat.h"
#include "OmbrelGUI.h"
#include "OmbrelValues.h"
#include "PluginFixture.h"

namespace {

class EditorLogic : public PluginFixture {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    PluginFixture::SetUp();
    ASSERT_EQ(Effect.EditOpen(reinterpret_cast<void*>(1)), 1);
    ASSERT_NE(Form(), nullptr);
    Form()->FormShow(nullptr);  // what showing does, which needs a window
    Host.Calls.clear();
  }
  void TearDown() override {
    FormatSettings().DecimalSeparator = '.';
    PluginFixture::TearDown();
  }
  TFmOmbrel* Form() { return dynamic_cast<TFmOmbrel*>(Module().EditorForm()); }
  // A host's change: the normalised value of Value, as automation from the host arrives.
  void HostSets(int Index, float Value) {
    Effect.SetParameter(Index, Module().ParameterProperties().Items(Index).Parameter2VSTParameter(Value));
    Effect.EditIdle();
  }
  int Automations(int Index) const {
    int n = 0;
    for (const THostCall& Call : Host.Calls) n += Call.Opcode == amAutomate && Call.Index == Index;
    return n;
  }
  // The meter's timer, ticked with a clock of the test's own well past the real one.
  void TimerTicks(int Count) {
    for (int i = 0; i < Count; ++i) Form()->Timers().Tick(FClock += 30);
  }
  std::int64_t FClock = std::int64_t{1} << 50;
};

}  // namespace

TEST(EditorMeterScale, LevelToGlyphIndex) {
  const double Infinity = std::numeric_limits<double>::infinity();
  const struct {
    double Level_dB;
    int Glyph;
  } Cases[] = {{-41, 0}, {-40, 0},   {-25, 11},      {-20, 15},      {-10, 22},        {-8, 25}, {-7, 28},
               {-6, 30}, {-4, 36},   {-2, 40},       {-0.5, 46},     {0, 48},          {1, 53},  {1.5, 56},
               {3, 64},  {3.01, 64}, {-Infinity, 0}, {Infinity, 64}, {std::nan(""), 0}};
  for (const auto& c : Cases) EXPECT_EQ(TFmOmbrel::LevelToGlyphIndex(c.Level_dB, 65), c.Glyph) << c.Level_dB;
}

TEST_F(EditorLogic, OpensShowingTheParametersWithoutWritingAny) {
  EXPECT_EQ(Form()->LEDOnOff->Brightness_Percent(), 100);
  EXPECT_EQ(Form()->LbInputValue->Caption(), "0.0 dB");
  EXPECT_EQ(Form()->LbOutputValue->Caption(), "0.0 dB");
  EXPECT_EQ(Form()->DialRatio->Value(), 1);
  EXPECT_EQ(Form()->LbRatioValue->Caption(), "1 : 10.0");
  EXPECT_EQ(Form()->LbKneeValue->Caption(), "5.0");
  EXPECT_EQ(Form()->LbMixValue->Caption(), "100.0%");
  EXPECT_EQ(Form()->DialAttack->Value(), 0);
  EXPECT_EQ(Form()->DialRelease->Value(), 2);
  EXPECT_EQ(Form()->BtIn->BorderColor(), ColorFromStored(12632256));
  EXPECT_EQ(Form()->LbVUMeterDisplay->Caption(), "Input");
  Effect.EditIdle();
  EXPECT_EQ(Host.Count(amAutomate), 0) << "showing a value is no gesture";
}

TEST_F(EditorLogic, ValueTextsInBothDecimalSeparators) {
  const struct {
    char Separator;
    int Index;
    float Value;
    TLabel* TFmOmbrel::*Text;
    const char* Expected;
  } Cases[] = {
      {'.', kParamInput, -24, &TFmOmbrel::LbInputValue, "-24.0 dB"},
      {'.', kParamInput, 12.34f, &TFmOmbrel::LbInputValue, "12.3 dB"},
      {'.', kParamInput, -0.04f, &TFmOmbrel::LbInputValue, "0.0 dB"},
      {'.', kParamOutput, 6, &TFmOmbrel::LbOutputValue, "6.0 dB"},
      {'.', kParamRatio, 100, &TFmOmbrel::LbRatioValue, "1 : 100.0"},
      {'.', kParamRatio, 4.56f, &TFmOmbrel::LbRatioValue, "1 : 4.6"},
      {'.', kParamKnee, 7.26f, &TFmOmbrel::LbKneeValue, "7.3"},
      {'.', kParamMix, 33.3f, &TFmOmbrel::LbMixValue, "33.3%"},
      {',', kParamRatio, 10.5f, &TFmOmbrel::LbRatioValue, "1 : 10,5"},
      {',', kParamInput, -12.34f, &TFmOmbrel::LbInputValue, "-12,3 dB"},
      {',', kParamMix, 100, &TFmOmbrel::LbMixValue, "100,0%"},
  };
  // In the C locale and under a host's comma locale, which must change nothing.
  for (const bool Comma : {false, true}) {
    std::optional<TCommaLocale> German;
    if (Comma) German.emplace();
    ASSERT_EQ(TCommaLocale::Active(), Comma) << TCommaLocale::kName << " is not installed";
    for (const auto& c : Cases) {
      FormatSettings().DecimalSeparator = c.Separator;
      HostSets(c.Index, c.Value);
      EXPECT_EQ((Form()->*c.Text)->Caption(), c.Expected) << c.Index << " at " << c.Value << " comma locale " << Comma;
    }
  }
  EXPECT_EQ(Form()->DialRatio->Value(), Log10F(10.5f)) << "the dial stands at log10 of the ratio";
}

TEST_F(EditorLogic, SpeedMenuChecksByTheFallOffTime) {
  const struct {
    float Speed_ms;
    bool Fast, Medium, Slow;
  } Cases[] = {{1, true, false, false},   {19.9f, true, false, false},  {20, false, true, false},
               {200, false, true, false}, {200.1f, false, false, true}, {1000, false, false, true}};
  for (const auto& c : Cases) {
    Module().SetParameter(kParamVUMeterSpeed, c.Speed_ms);
    Form()->PopupVUMeterSpeed->DoPopup();
    EXPECT_EQ((std::vector<bool>{Form()->MIFast->Checked(), Form()->MIMedium->Checked(), Form()->MISlow->Checked()}),
              (std::vector<bool>{c.Fast, c.Medium, c.Slow}))
        << c.Speed_ms;
  }
}

TEST_F(EditorLogic, MenuItemsSetTheFallOffTime) {
  const struct {
    TMenuItem* TFmOmbrel::*Item;
    float Speed_ms;
  } Cases[] = {{&TFmOmbrel::MISlow, 500}, {&TFmOmbrel::MIFast, 5}, {&TFmOmbrel::MIMedium, 50}};
  for (const auto& c : Cases) {
    (Form()->*c.Item)->Click();
    EXPECT_EQ(Module().GetParameter(kParamVUMeterSpeed), c.Speed_ms);
    EXPECT_EQ(Module().LevelFallOff_ms(), c.Speed_ms);
  }
}

TEST_F(EditorLogic, LogarithmicDialsWriteTheirPowerOfTenExactly) {
  const struct {
    TStitchedDial* TFmOmbrel::*Dial;
    float DialValue;
    int Index;
    float Expected;
  } Cases[] = {{&TFmOmbrel::DialRelease, 1, kParamRelease, 10},
               {&TFmOmbrel::DialRelease, 2, kParamRelease, 100},
               {&TFmOmbrel::DialRatio, 2, kParamRatio, 100},
               {&TFmOmbrel::DialRatio, 0, kParamRatio, 1},
               {&TFmOmbrel::DialAttack, 1, kParamAttack, 10}};
  for (const auto& c : Cases) {
    Host.Calls.clear();
    (Form()->*c.Dial)->SetValue(c.DialValue);
    Effect.EditIdle();
    EXPECT_EQ(Module().GetParameter(c.Index), c.Expected) << c.Index << " from " << c.DialValue;
    EXPECT_EQ(Automations(c.Index), 1);
  }
}

// The exchange between a logarithmic dial and its parameter ends after the
// gesture's one write, whatever 32-bit log10(10^x) returns for the dial value.
TEST_F(EditorLogic, AttackAndReleaseGesturesWriteOnceAndSettle) {
  for (TStitchedDial* Dial : {Form()->DialAttack, Form()->DialRelease}) {
    const int Index = Dial == Form()->DialAttack ? kParamAttack : kParamRelease;
    for (int Step = 0; Step <= 500; ++Step) {
      Host.Calls.clear();
      const float x = Dial->Min() + (Dial->Max() - Dial->Min()) * static_cast<float>(Step) / 500;
      Dial->SetValue(x);
      if (Dial->Value() != x) continue;  // the dial stood there already
      Effect.EditIdle();
      Effect.EditIdle();
      ASSERT_EQ(Automations(Index), 1) << x;
      ASSERT_EQ(Module().GetParameter(Index), Pow10F(x)) << x;
      ASSERT_EQ(Dial->Value(), Log10F(Pow10F(x))) << x;
    }
  }
}

TEST_F(EditorLogic, RatioStepWithinTheToleranceLeavesTheRatioAndTheDial) {
  Form()->DialRatio->SetValue(1.00001f);
  Effect.EditIdle();
  EXPECT_EQ(Module().GetParameter(kParamRatio), 10);
  EXPECT_EQ(Form()->DialRatio->Value(), 1);
  EXPECT_EQ(Host.Count(amAutomate), 0);
}

// Host changes are shown, never echoed back to the host as automation.
TEST_F(EditorLogic, HostChangesMoveTheControlsWithoutWritingBack) {
  HostSets(kParamInput, 6);
  EXPECT_EQ(Form()->DialInput->Value(), 6);
  EXPECT_EQ(Form()->LbInputValue->Caption(), "6.0 dB");
  HostSets(kParamKnee, 3);
  EXPECT_EQ(Form()->DialKnee->Value(), 3);
  HostSets(kParamMix, 50);
  EXPECT_EQ(Form()->LbMixValue->Caption(), "50.0%");
  HostSets(kParamRelease, 250);
  EXPECT_EQ(Form()->DialRelease->Value(), Log10F(250));
  HostSets(kParamOnOff, 1);
  EXPECT_EQ(Form()->LEDOnOff->Brightness_Percent(), 10) << "the lamp shows the host's bypass too";
  HostSets(kParamVUMeterDisplay, 2);
  EXPECT_EQ(Form()->BtOut->ButtonColor(), ColorFromStored(2105376));
  EXPECT_EQ(Form()->BtIn->ButtonColor(), clBlack);
  EXPECT_EQ(Form()->LbVUMeterDisplay->Caption(), "Output");
  EXPECT_EQ(Host.Count(amAutomate), 0);
}

// A change only marks its parameter; the controls follow at the editor's next idle.
TEST_F(EditorLogic, ModuleAndHostChangesReachTheEditorAtItsNextIdle) {
  Module().SetParameter(kParamRatio, 4);
  Effect.SetParameter(kParamInput, 0.75f);
  EXPECT_EQ(Form()->DialRatio->Value(), 1);
  EXPECT_EQ(Form()->LbInputValue->Caption(), "0.0 dB");
  Effect.EditIdle();
  EXPECT_EQ(Form()->DialRatio->Value(), Log10F(4));
  EXPECT_EQ(Form()->LbRatioValue->Caption(), "1 : 4.0");
  EXPECT_EQ(Form()->DialInput->Value(), 12);
  EXPECT_EQ(Form()->LbInputValue->Caption(), "12.0 dB");
}

TEST_F(EditorLogic, GesturesWriteTheirParameterOnce) {
  Form()->DialKnee->SetValue(8);
  Form()->DialInput->SetValue(-3);
  Effect.EditIdle();
  EXPECT_EQ(Module().GetParameter(kParamKnee), 8);
  EXPECT_EQ(Form()->LbInputValue->Caption(), "-3.0 dB");
  EXPECT_EQ(Automations(kParamKnee), 1);
  EXPECT_EQ(Automations(kParamInput), 1);
}

TEST_F(EditorLogic, LampClicksToggleOnOffAndBack) {
  Form()->LEDOnOff->Click();
  EXPECT_EQ(Module().GetParameter(kParamOnOff), 1);
  EXPECT_EQ(Form()->LEDOnOff->Brightness_Percent(), 10);
  Form()->LbOnOff->Click();
  EXPECT_EQ(Module().GetParameter(kParamOnOff), 0);
  EXPECT_EQ(Form()->LEDOnOff->Brightness_Percent(), 100);
  EXPECT_EQ(Automations(kParamOnOff), 2);
}

TEST_F(EditorLogic, SourceButtonsWriteOnlyAChange) {
  Form()->BtGR->Click();
  EXPECT_EQ(Module().GetParameter(kParamVUMeterDisplay), LsGR);
  EXPECT_EQ(Form()->LbVUMeterDisplay->Caption(), "Gain Reduction");
  Form()->BtGR->Click();
  EXPECT_EQ(Automations(kParamVUMeterDisplay), 1);
}

TEST_F(EditorLogic, MeterFollowsTheChosenLevelWithinTwoTicks) {
  TimerTicks(2);
  EXPECT_EQ(Form()->VUMeter->GlyphIndex(), 0) << "no signal yet";
  Run(64, [](int) { return 1.0f; });  // full scale on both channels: +6 dB
  TimerTicks(2);
  EXPECT_EQ(Form()->VUMeter->GlyphIndex(), 64);
  Form()->BtGR->Click();
  TimerTicks(2);
  EXPECT_EQ(Form()->VUMeter->GlyphIndex(), TFmOmbrel::LevelToGlyphIndex(Module().GRReduction_dB(), 65));
  EXPECT_LT(Form()->VUMeter->GlyphIndex(), 48) << "the full-scale block is being reduced";
}

TEST_F(EditorLogic, BackgroundIsAGrayGrainWithoutAlpha) {
  Form()->FormResize(nullptr);
  const TPixelMap& Texture = *Form()->Background();
  ASSERT_EQ(Texture.Width(), 338);
  ASSERT_EQ(Texture.Height(), 310);
  int Low = 255, High = 0;
  for (int y = 0; y < Texture.Height(); ++y)
    for (int x = 0; x < Texture.Width(); ++x) {
      const TColor c = Texture.Pixel(x, y);
      ASSERT_EQ(AlphaOf(c), 0);
      ASSERT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c));
      Low = std::min<int>(Low, RedOf(c));
      High = std::max<int>(High, RedOf(c));
    }
  EXPECT_LE(High, 78 + 15) << "dark gray";
  EXPECT_LE(High - Low, 30) << "around one base level: the running value stays within ±1";
  EXPECT_GT(High, Low) << "a grain, not a flat fill";
  Form()->SetClientSize(0, 0);
  EXPECT_TRUE(Form()->Background()->IsEmpty());
}

// A still meter costs no drawing; a moving one redraws itself only.
TEST_F(EditorLogic, TimerRepaintsOnlyTheMeterAndOnlyWhenItsGlyphChanges) {
  Effect.EditIdle();
  TimerTicks(2);
  EXPECT_TRUE(Form()->InvalidAreas().empty());
  Run(64, [](int) { return 0.25f; });
  TimerTicks(2);
  const TRect Meter{8 + 72, 132 + 47, 168, 72};
  EXPECT_EQ(Form()->InvalidAreas(), std::vector<TRect>{Meter});
}
