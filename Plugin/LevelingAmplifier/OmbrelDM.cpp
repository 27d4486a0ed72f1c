#include "OmbrelDM.h"

#include <chrono>
#include <cmath>
#include <mutex>

#include "DSP/DspErrors.h"
#include "DSP/LevelConversion.h"
#include "OmbrelParameters.h"
#include "OmbrelValues.h"
#include "Core/Rounding.h"

TOmbrelDataModule::TOmbrelDataModule(TComponent* AOwner)
    : TVSTModule(AOwner),
      FRandomSeed(static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

TOmbrelDataModule::~TOmbrelDataModule() = default;

std::mt19937& TOmbrelDataModule::RandomGenerator() {
  if (!FRandom) FRandom = std::make_unique<std::mt19937>(FRandomSeed);
  return *FRandom;
}

// Lifecycle

void TOmbrelDataModule::VSTModuleCreate(TObject*) { FCriticalSection = std::make_unique<TCriticalSection>(); }

void TOmbrelDataModule::VSTModuleDestroy(TObject*) { FCriticalSection.reset(); }

// The DSP objects are built and freed outside the lock, which covers only
// taking them into use and out of it.
void TOmbrelDataModule::VSTModuleOpen(TObject*) {
  auto Amplifier = std::make_unique<TLevelingAmplifier>();
  auto Highpass = std::make_unique<TButterworthHighPassFilter>(0);
  // A rate the host set before open reaches both DSP objects, under the same test as a later change.
  if (std::fabs(SampleRate()) > 0) {
    Amplifier->SetSampleRate(SampleRate());
    Highpass->SetSampleRate(SampleRate());
  }
  Highpass->SetOrder(1);
  Highpass->SetFilterValues(5, 0);
  {
    std::lock_guard Guard(*FCriticalSection);
    FOmbrels = std::move(Amplifier);
    FHighpass = std::move(Highpass);
    PublishGainReduction();
  }
  for (int i = 0; i < static_cast<int>(OpeningValues().size()); ++i) SetParameter(i, OpeningValues()[i]);
  SetEditorFormClass(EditorClass());
}

void TOmbrelDataModule::VSTModuleClose(TObject*) {
  std::unique_ptr<TLevelingAmplifier> Amplifier;
  std::unique_ptr<TButterworthHighPassFilter> Highpass;
  {
    std::lock_guard Guard(*FCriticalSection);
    Amplifier = std::move(FOmbrels);
    Highpass = std::move(FHighpass);
    PublishGainReduction();
  }
  Amplifier.reset();
  Highpass.reset();
}

void TOmbrelDataModule::VSTModuleReset(TObject*) {
  std::lock_guard Guard(*FCriticalSection);
  if (!FOmbrels) return;
  FOmbrels->Reset();
  PublishGainReduction();
}

// An amplifier gets its gain from its first frame on; until then a new one holds 0.
void TOmbrelDataModule::ClearHistory() {
  std::lock_guard Guard(*FCriticalSection);
  if (FOmbrels) {
    FOmbrels->Reset();
    FOmbrels->EndBlock(FOmbrels->Detector(), 0);
  }
  if (FHighpass) FHighpass->ResetStates();
  FInLevel.store(0, std::memory_order_relaxed);
  FOutLevel.store(0, std::memory_order_relaxed);
  PublishGainReduction();
}

void TOmbrelDataModule::VSTModuleSampleRateChange(TObject*, float Rate) {
  if (!(std::fabs(Rate) > 0)) return;
  std::lock_guard Guard(*FCriticalSection);
  if (FOmbrels) FOmbrels->SetSampleRate(Rate);
  if (FHighpass) FHighpass->SetSampleRate(Rate);
  UpdateLevelFallOffFactor();
}

// The host's soft bypass is acknowledged and changes nothing; "On/Off" bypasses.
void TOmbrelDataModule::VSTModuleSoftBypass(TObject*, bool) {}

// Levels from outside

void TOmbrelDataModule::SetInLevel_dB(double Value) {
  FInLevel.store(DecibelToLinear(Value), std::memory_order_relaxed);
}

void TOmbrelDataModule::SetGRReduction_dB(double Value) {
  FGainReduction.store(DecibelToLinear(Value), std::memory_order_relaxed);
}

void TOmbrelDataModule::SetOutLevel_dB(double Value) {
  FOutLevel.store(DecibelToLinear(Value), std::memory_order_relaxed);
}

// Parameter handlers

// Every store of a value runs under the lock, from the value's first store to
// its last: two threads that write parameters at once (a host's user edits
// and its automation) cannot leave the DSP objects or the bound process events
// on the one's value and the parameter on the other's. The handlers run inside.
void TOmbrelDataModule::StoreParameter(int Index, float Value) {
  std::lock_guard Guard(*FCriticalSection);
  TVSTModule::StoreParameter(Index, Value);
}

template <typename TChange>
void TOmbrelDataModule::ChangeAmplifier(TChange Change) {
  if (FOmbrels) Change(*FOmbrels);
}

void TOmbrelDataModule::ParamOnOffChange(TObject*, int, float& Value) {
  if (Value < 0.5f) {
    SetOnProcess(TProcessAudio32Event::Bind<&TOmbrelDataModule::VSTModuleProcess>(this));
    SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TOmbrelDataModule::VSTModuleProcess>(this));
    SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TOmbrelDataModule::VSTModuleProcessDoubleReplacing>(this));
  } else {
    SetOnProcess(TProcessAudio32Event::Bind<&TOmbrelDataModule::VSTModuleProcessBypass>(this));
    SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TOmbrelDataModule::VSTModuleProcessBypass>(this));
    SetOnProcess64Replacing(
        TProcessAudio64Event::Bind<&TOmbrelDataModule::VSTModuleProcessDoubleReplacingBypass>(this));
  }
}

void TOmbrelDataModule::SKLInputChange(TObject*, int, float& Value) {
  ChangeAmplifier([&](TLevelingAmplifier& a) { a.SetInput_dB(Value); });
}

void TOmbrelDataModule::SKLOutputChange(TObject*, int, float& Value) {
  ChangeAmplifier([&](TLevelingAmplifier& a) { a.SetOutput_dB(Value); });
}

void TOmbrelDataModule::SKLAttackChange(TObject*, int, float& Value) {
  ChangeAmplifier([&](TLevelingAmplifier& a) { a.SetAttack_ms(Value); });
}

void TOmbrelDataModule::SKLReleaseChange(TObject*, int, float& Value) {
  ChangeAmplifier([&](TLevelingAmplifier& a) { a.SetRelease_ms(Value); });
}

void TOmbrelDataModule::SKLRatioChange(TObject*, int, float& Value) {
  ChangeAmplifier([&](TLevelingAmplifier& a) { a.SetRatio(1 / static_cast<double>(Value)); });
}

void TOmbrelDataModule::SKLSKFBChange(TObject*, int, float& Value) {
  ChangeAmplifier([&](TLevelingAmplifier& a) { a.SetKnee(Value * 0.1); });
}

void TOmbrelDataModule::ParamMixChange(TObject*, int, float& Value) {
  FMix[0] = std::sqrt(Value * 0.01);
  FMix[1] = 1 - FMix[0];
}

// The meter's source lives in the parameter alone; the framework brings it to the editor.
void TOmbrelDataModule::ParamVUMeterDisplayChange(TObject*, int, float&) {}

void TOmbrelDataModule::ParamVUSpeedChange(TObject*, int, float& Value) { SetLevelFallOff_ms(Value); }

void TOmbrelDataModule::ParamHPFreqChange(TObject*, int, float& Value) {
  if (FHighpass) FHighpass->SetFrequency(Value);
}

void TOmbrelDataModule::ParamHPOrderChange(TObject*, int, float& Value) {
  const int Order = RoundToInt32(Value);
  if (Order < 0) throw EAssertionFailed("Highpass order below zero");
  if (FHighpass) FHighpass->SetOrder(Order);
}

// Label and display texts

void TOmbrelDataModule::ParamOnOffDisplay(TObject*, int Index, std::string& PreDefined) {
  PreDefined = GetParameter(Index) < 0.5f ? "On" : "Off";
}

void TOmbrelDataModule::ParamAttackLabel(TObject*, int Index, std::string& PreDefined) {
  if (GetParameter(Index) < 1) PreDefined = "\xC2\xB5s";  // µs
}

void TOmbrelDataModule::ParamAttackDisplay(TObject*, int Index, std::string& PreDefined) {
  const float Value = GetParameter(Index);
  PreDefined = ValueText(Value < 1 ? Value * 1000.0 : Value);
}

void TOmbrelDataModule::ParamRatioDisplay(TObject*, int, std::string& PreDefined) { PreDefined = "1:" + PreDefined; }

void TOmbrelDataModule::ParamVUMeterDisplay(TObject*, int Index, std::string& PreDefined) {
  switch (RoundToInt32(GetParameter(Index))) {
    case LsIn: PreDefined = "Input"; break;
    case LsGR: PreDefined = "Gain Reduction"; break;
    case LsOut: PreDefined = "Output"; break;
    default: break;
  }
}

void TOmbrelDataModule::ParamHPOrderDisplay(TObject*, int Index, std::string& PreDefined) {
  PreDefined = std::to_string(RoundToInt32(GetParameter(Index)));
}
