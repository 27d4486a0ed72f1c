// The Ombrel Leveling Amplifier module: its identity and parameters, the
// handlers that carry parameter changes to the DSP objects, and the per-block
// processing with the detector high-pass, the gain-linked stereo stage, the
// dry/wet mix and the two level followers the VU meter shows.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "Core/CriticalSection.h"
#include "DSP/ButterworthFilter.h"
#include "DSP/LevelingAmplifier.h"
#include "OmbrelParameters.h"
#include "VST/VSTModule.h"

struct TOmbrelParameter;

// What the VU meter shows; the value of the parameter "VUMeterDisplay".
enum TLevelState : int { LsIn = 0, LsGR = 1, LsOut = 2 };

class TOmbrelDataModule final : public TVSTModule {
 public:
  explicit TOmbrelDataModule(TComponent* AOwner);
  ~TOmbrelDataModule() override;

  // Meter read-outs, safe to read from any thread.
  double InLevel() const { return FInLevel.load(std::memory_order_relaxed); }
  double InLevel_dB() const;
  double OutLevel() const { return FOutLevel.load(std::memory_order_relaxed); }
  double OutLevel_dB() const;
  double GRReduction() const { return FGainReduction.load(std::memory_order_relaxed); }
  double GRReduction_dB() const;
  // Levels measured elsewhere, for a module that does not process (the LV2
  // editor's, which shows the plug-in's meter ports): the read-outs give them
  // back until the module writes its own (a processed block, a reset).
  void SetInLevel_dB(double Value);
  void SetGRReduction_dB(double Value);
  void SetOutLevel_dB(double Value);
  double LevelFallOff_ms() const { return FLevelFallOff_ms; }
  void SetLevelFallOff_ms(double Value);

  // The editor's pseudo-random generator (its background grain), seeded from the clock at construction;
  // its 5 KB of state exist from the first use on, so instances without an editor do without.
  std::mt19937& RandomGenerator();

  // Read by tests and benchmarks: the DSP objects between open and close.
  const TLevelingAmplifier* Amplifier() const { return FOmbrels.get(); }
  const TButterworthHighPassFilter* Highpass() const { return FHighpass.get(); }
  // The vector unit the block loops run on: the processor's best unless a test chooses.
  TVectorUnit VectorUnit() const { return FVectorUnit; }
  void SetVectorUnit(TVectorUnit Value) { FVectorUnit = Value; }
  double WetGain() const { return FMix[0]; }
  double DryGain() const { return FMix[1]; }

  // Lifecycle: Create and Destroy on the threads that build and free the module; Open, Close, Reset and
  // SampleRateChange on the user-interface thread, holding the lock while they change the DSP objects.
  void VSTModuleCreate(TObject* Sender);
  void VSTModuleDestroy(TObject* Sender);
  void VSTModuleOpen(TObject* Sender);
  void VSTModuleClose(TObject* Sender);
  void VSTModuleReset(TObject* Sender);
  // Everything that depends on earlier blocks back to an opened module's start:
  // the detector and its gain, the high-pass states, the level followers.
  // For the formats whose activation asks for it; VST 2.4's resume is VSTModuleReset.
  void ClearHistory();
  void VSTModuleSampleRateChange(TObject* Sender, float SampleRate);
  void VSTModuleSoftBypass(TObject* Sender, bool isBypass);

  // On the audio thread: the first two hold the lock for the whole block, the bypasses take none.
  void VSTModuleProcess(const float* const* Inputs, float* const* Outputs, std::uint32_t SampleFrames);
  void VSTModuleProcessDoubleReplacing(const double* const* Inputs, double* const* Outputs, std::uint32_t SampleFrames);
  void VSTModuleProcessBypass(const float* const* Inputs, float* const* Outputs, std::uint32_t SampleFrames);
  void VSTModuleProcessDoubleReplacingBypass(const double* const* Inputs, double* const* Outputs,
                                             std::uint32_t SampleFrames);

  // Holds the lock for the store and its handlers.
  void StoreParameter(int Index, float Value) override;
  // On the thread that stores the value (any), inside StoreParameter and so under the lock.
  void ParamOnOffChange(TObject* Sender, int Index, float& Value);
  void SKLInputChange(TObject* Sender, int Index, float& Value);
  void SKLOutputChange(TObject* Sender, int Index, float& Value);
  void SKLAttackChange(TObject* Sender, int Index, float& Value);
  void SKLReleaseChange(TObject* Sender, int Index, float& Value);
  void SKLRatioChange(TObject* Sender, int Index, float& Value);
  void SKLSKFBChange(TObject* Sender, int Index, float& Value);
  void ParamMixChange(TObject* Sender, int Index, float& Value);
  void ParamVUMeterDisplayChange(TObject* Sender, int Index, float& Value);
  void ParamVUSpeedChange(TObject* Sender, int Index, float& Value);
  void ParamHPFreqChange(TObject* Sender, int Index, float& Value);
  void ParamHPOrderChange(TObject* Sender, int Index, float& Value);

  // On the thread that asks for the text (the user-interface thread); no lock.
  void ParamOnOffDisplay(TObject* Sender, int Index, std::string& PreDefined);
  void ParamAttackLabel(TObject* Sender, int Index, std::string& PreDefined);
  void ParamAttackDisplay(TObject* Sender, int Index, std::string& PreDefined);
  void ParamRatioDisplay(TObject* Sender, int Index, std::string& PreDefined);
  void ParamVUMeterDisplay(TObject* Sender, int Index, std::string& PreDefined);
  void ParamHPOrderDisplay(TObject* Sender, int Index, std::string& PreDefined);

  // The values the parameters take when the module opens, by index.
  static const std::array<float, kParamCount>& OpeningValues();

 protected:
  void ApplyConfiguration() override;

 private:
  // The class of the editor form the host's editor-open request creates
  // (OmbrelEditorClass.cpp, the one unit that knows both the module and its editor).
  static TEditorFormClass EditorClass();
  void DeclareParameter(const TOmbrelParameter& Parameter);
  // Runs Change on the amplifier when it exists.
  template <typename TChange>
  void ChangeAmplifier(TChange Change);
  void UpdateLevelFallOffFactor();

  template <typename TSample>
  void ProcessBlock(const TSample* const* Inputs, TSample* const* Outputs, std::uint32_t SampleFrames);
  // The block with a high-pass of that order (0: any other).
  template <std::uint32_t Order, typename TSample>
  void ProcessWith(const TSample* const* Inputs, TSample* const* Outputs, std::uint32_t SampleFrames);
  template <typename TSample>
  static void CopyThrough(const TSample* const* Inputs, TSample* const* Outputs, std::uint32_t SampleFrames);
  // A non-finite sample must not poison the detector for good: states that
  // are no longer finite after a block are cleared (ProcessWith tests them all at once first).
  void ClearNonFiniteStates(double LastDetectorValue);
  void PublishGainReduction();

  std::unique_ptr<TCriticalSection> FCriticalSection;
  std::unique_ptr<TLevelingAmplifier> FOmbrels;
  std::atomic<double> FOutLevel = 0;
  std::atomic<double> FInLevel = 0;
  double FLevelFallOff_ms = 0;
  double FLevelFallOffFactor = 0;
  double FMix[2] = {0, 0};
  std::unique_ptr<TButterworthHighPassFilter> FHighpass;
  std::atomic<double> FGainReduction = 1;
  TVectorUnit FVectorUnit = BestVectorUnit();
  std::mt19937::result_type FRandomSeed;
  std::unique_ptr<std::mt19937> FRandom;
};
