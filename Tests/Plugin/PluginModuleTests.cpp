// The plug-in module: its declaration, opening state, handlers and texts.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "../CommaLocale.h"
#include "DSP/FloatFormat.h"
#include "PluginFixture.h"
#include "VST/HostText.h"

namespace {

using PluginModule = PluginFixture;

TEST_F(PluginModule, DeclaresItsIdentity) {
  EXPECT_EQ(Effect->EffectFlags, 4121);
  EXPECT_EQ(Effect->UniqueID, 0x4F4D424C);
  EXPECT_EQ(Effect->Version, 1000);
  EXPECT_EQ(Effect->numParams, kParamCount);
  EXPECT_EQ(Effect->numPrograms, 1);
  EXPECT_EQ(Effect->numInputs, 2);
  EXPECT_EQ(Effect->numOutputs, 2);
  EXPECT_EQ(Effect->IORatio, 1.0f);
  EXPECT_EQ(Effect.Text(effGetEffectName, 0), "Ombrel Leveling Amplifier");
  EXPECT_EQ(Effect.Text(effGetVendorString, 0), "Brannoch");
  EXPECT_EQ(Effect.Text(effGetProductString, 0), "Tarnwick Example");
  EXPECT_EQ(Effect.Text(effGetProgramName, 0), "Default");
  EXPECT_EQ(Effect.Dispatch(effGetPlugCategory), vpcEffect);
  EXPECT_EQ(Module().Version(), "1.0");
}

TEST_F(PluginModule, OpensWithTheTableValuesAndTheirDspSettings) {
  const float Expected[kParamCount] = {0, 0, 0, 1, 100, 10, 5, 100, 0, 50, 10, 1};
  for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(Module().GetParameter(i), Expected[i]) << i;
  ASSERT_NE(Module().Amplifier(), nullptr);
  EXPECT_DOUBLE_EQ(Module().Amplifier()->Ratio(), 0.1);
  EXPECT_DOUBLE_EQ(Module().Amplifier()->Knee(), 0.5);
  EXPECT_DOUBLE_EQ(Module().Amplifier()->Attack_ms(), 1);
  EXPECT_DOUBLE_EQ(Module().Amplifier()->Release_ms(), 100);
  EXPECT_EQ(Module().WetGain(), 1.0);
  EXPECT_EQ(Module().DryGain(), 0.0);
  EXPECT_EQ(Module().Highpass()->Order(), 1);
  EXPECT_EQ(Module().Highpass()->Frequency(), 10.0f);
  EXPECT_EQ(Module().LevelFallOff_ms(), 50);
}

struct TTextCase {
  int Index;
  float Value;
  const char* Display;
  const char* Label;
};

TEST_F(PluginModule, DisplaysAndLabels) {
  FormatSettings().DecimalSeparator = '.';
  const std::string Micro = ToHostCodePage("\xC2\xB5s");  // "µs" as the host's code page spells it
  const TTextCase Cases[] = {
      {kParamOnOff, 0.49f, "On", ""},
      {kParamOnOff, 0.5f, "Off", ""},
      {kParamAttack, 0.5f, "500.0", Micro.c_str()},
      {kParamAttack, 0.2f, "200.0", Micro.c_str()},
      {kParamAttack, 1, "1.0", "ms"},
      {kParamAttack, 20, "20.0", "ms"},
      {kParamAttack, 12.34f, "12.3", "ms"},
      {kParamVUMeterDisplay, 0, "Input", ""},
      {kParamVUMeterDisplay, 1, "Gain Reduction", ""},
      {kParamVUMeterDisplay, 2, "Output", ""},
      {kParamHighpassOrder, 2.5f, "2", ""},
      {kParamHighpassOrder, 3.5f, "4", ""},
      {kParamInput, 0, "0", "dB"},
      {kParamMix, 100, "100", "%"},
  };
  for (const TTextCase& c : Cases) {
    Module().SetParameter(c.Index, c.Value);
    EXPECT_EQ(Effect.Text(effGetParamDisplay, c.Index), c.Display) << c.Index << " at " << c.Value;
    EXPECT_EQ(Effect.Text(effGetParamLabel, c.Index), c.Label) << c.Index << " at " << c.Value;
  }
  Module().SetParameter(kParamRatio, 4);
  Module().SetParameter(kParamAttack, 1);
  const std::string Ratio = Effect.Text(effGetParamDisplay, kParamRatio);
  EXPECT_EQ(Ratio.substr(0, 2), "1:");
  EXPECT_EQ(std::strtod(Ratio.c_str() + 2, nullptr), 4.0);
  FormatSettings().DecimalSeparator = ',';
  Module().SetParameter(kParamAttack, 0.5f);
  EXPECT_EQ(Effect.Text(effGetParamDisplay, kParamAttack), "500,0");
  FormatSettings().DecimalSeparator = '.';
}

// Every parameter's display under a host's comma locale: the separator is the setting's alone.
TEST_F(PluginModule, DisplaysIgnoreTheProcessLocale) {
  const TCommaLocale German;
  ASSERT_TRUE(German.Active()) << TCommaLocale::kName << " is not installed";
  const std::pair<int, float> Values[] = {{kParamOnOff, 0},
                                          {kParamInput, -24},
                                          {kParamOutput, 6.5f},
                                          {kParamAttack, 0.5f},
                                          {kParamAttack, 12.34f},
                                          {kParamRelease, 500},
                                          {kParamRelease, 123.4f},
                                          {kParamRatio, 50.5f},
                                          {kParamKnee, 7.25f},
                                          {kParamMix, 33.3f},
                                          {kParamVUMeterDisplay, 1},
                                          {kParamVUMeterSpeed, 2.5f},
                                          {kParamHighpassFrequency, 20},
                                          {kParamHighpassFrequency, 1.5f},
                                          {kParamHighpassOrder, 3}};
  const char* Displays[] = {"On",    "-24",    "6.5",  "500.0", "12.3",           "500",
                            "123.4", "1:50.5", "7.25", "33.3",  "Gain Reduction", "2.5",
                            "20",    "1.5",    "3"};
  for (const char Separator : {'.', ','}) {
    FormatSettings().DecimalSeparator = Separator;
    for (size_t i = 0; i < std::size(Values); ++i) {
      const auto [Index, Value] = Values[i];
      std::string Expected = Displays[i];
      std::replace(Expected.begin(), Expected.end(), '.', Separator);
      Module().SetParameter(Index, Value);
      EXPECT_EQ(Effect.Text(effGetParamDisplay, Index), Expected) << Index << " at " << Value;
    }
  }
  FormatSettings().DecimalSeparator = '.';
}

// A host saves what it reads and sets it again when it loads a session: that
// must leave every real value as it was, whether the host, the module's opening
// values or the plug-in itself (the editor) put it there.
TEST_F(PluginModule, AHostThatSetsWhatItReadChangesNoRealValue) {
  auto ReadAndSetBack = [&](int Index) {
    const float Real = Module().GetParameter(Index);
    for (int Round = 0; Round < 100; ++Round) Effect.SetParameter(Index, Effect.Parameter(Index));
    EXPECT_EQ(Module().GetParameter(Index), Real) << "parameter " << Index;
  };
  for (int i = 0; i < kParamCount; ++i) ReadAndSetBack(i);  // the opening values
  const float EditorValues[kParamCount] = {1, -7.3f, 3.3f, 0.37f, 37.3f, 3.7f, 3.3f, 73.3f, 2, 7.7f, 3.7f, 3};
  for (int i = 0; i < kParamCount; ++i) {
    Module().SetParameter(i, EditorValues[i]);
    ReadAndSetBack(i);
  }
}

TEST_F(PluginModule, HandlersCarryValuesToTheDsp) {
  Module().SetParameter(kParamMix, 50);
  EXPECT_NEAR(Module().WetGain(), 0.70710678, 1e-8);
  EXPECT_NEAR(Module().DryGain(), 0.29289322, 1e-8);
  Module().SetParameter(kParamMix, 0);
  EXPECT_EQ(Module().WetGain(), 0.0);
  EXPECT_EQ(Module().DryGain(), 1.0);
  Module().SetParameter(kParamRatio, 4);
  EXPECT_DOUBLE_EQ(Module().Amplifier()->Ratio(), 0.25);
  Module().SetParameter(kParamKnee, 10);
  EXPECT_DOUBLE_EQ(Module().Amplifier()->Knee(), 1.0);
  Module().SetParameter(kParamInput, -6);
  EXPECT_NEAR(Module().Amplifier()->Input_dB(), -6, 1e-12);
  Module().SetParameter(kParamHighpassOrder, 2.5f);
  EXPECT_EQ(Module().Highpass()->Order(), 2);
  Module().SetParameter(kParamHighpassOrder, 3.5f);
  EXPECT_EQ(Module().Highpass()->Order(), 4);
  Module().SetParameter(kParamHighpassFrequency, 20);
  EXPECT_EQ(Module().Highpass()->Frequency(), 20.0f);
}

// That both reach the editor is the editor's test (EditorLogicTests.cpp).
TEST_F(PluginModule, ParameterChangesOfThePlugInAreAnnouncedAndTheHostsAreNot) {
  Host.Calls.clear();
  Module().SetParameter(kParamRatio, 4);
  ASSERT_EQ(Host.Count(amAutomate), 1);
  EXPECT_EQ(Host.Last(amAutomate)->Index, kParamRatio);
  EXPECT_NEAR(Host.Last(amAutomate)->Opt, 3.0f / 99.0f, 1e-7);
  Effect.SetParameter(kParamInput, 0.75f);
  EXPECT_FLOAT_EQ(Module().GetParameter(kParamInput), 12);
  EXPECT_EQ(Host.Count(amAutomate), 1);
}

TEST_F(PluginModule, FallOffFactorFollowsTimeAndRate) {
  const std::pair<float, double> Cases[] = {{5, 0.99686141}, {50, 0.99968570}, {500, 0.99996857}};
  for (auto [Time, Factor] : Cases) {
    Module().SetParameter(kParamVUMeterSpeed, Time);
    Run(1, [](int) { return 0.5f; });
    const double Before = Module().InLevel();
    Run(1, [](int) { return 0.0f; });
    EXPECT_NEAR(Module().InLevel() / Before, Factor, 1e-8) << Time;
  }
}

TEST_F(PluginModule, SampleRateZeroChangesNothing) {
  Effect.SetSampleRate(0.0f);
  EXPECT_EQ(Module().Highpass()->SampleRate(), 44100);
  EXPECT_EQ(Module().Amplifier()->SampleRate(), 44100);
  Effect.SetSampleRate(96000.0f);
  EXPECT_EQ(Module().Highpass()->SampleRate(), 96000);
  EXPECT_EQ(Module().Amplifier()->SampleRate(), 96000);
}

TEST(PluginLifecycle, ARateSetBeforeOpenReachesBothDspObjects) {
  TFakeHost Host;
  TEffectProxy Effect(CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  auto& Module = *static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  Effect.SetSampleRate(48000.0f);
  Effect.Open();
  EXPECT_EQ(Module.Amplifier()->SampleRate(), 48000);
  EXPECT_EQ(Module.Highpass()->SampleRate(), 48000);
  EXPECT_EQ(Effect.Close(), 1);
}

TEST(PluginLifecycle, ParameterChangesOutsideOpenAndCloseOnlyStore) {
  TFakeHost Host;
  TEffectProxy Effect(CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  auto& Module = *static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  EXPECT_EQ(Module.GRReduction(), 1.0);
  EXPECT_EQ(Module.GRReduction_dB(), 0.0);
  for (int i = 0; i < kParamCount; ++i) Module.SetParameter(i, 1);
  Effect.SetSampleRate(48000.0f);
  Effect.Resume();
  EXPECT_EQ(Module.GetParameter(kParamRatio), 1);
  EXPECT_EQ(Module.Amplifier(), nullptr);
  EXPECT_EQ(Effect.Close(), 1);
}

}  // namespace
