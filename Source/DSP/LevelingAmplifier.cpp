#include "DSP/LevelingAmplifier.h"

#include "DSP/DspRegistry.h"
#include "DSP/LevelConversion.h"

namespace {

// The block curve, compiled once for each vector unit.
[[gnu::always_inline]] inline void CurveGains(const TCustomLevelingAmplifier& Amplifier, const double* Peaks,
                                              double* Gains, uint32_t Count) {
  const TCustomLevelingAmplifier::TCurve Curve = Amplifier.Curve();  // not reloaded after each store to Gains
  Curve.Gains(Peaks, Gains, Count);
}

void CurveGainsSse2(const TCustomLevelingAmplifier& Amplifier, const double* Peaks, double* Gains, uint32_t Count) {
  CurveGains(Amplifier, Peaks, Gains, Count);
}

#if OMBREL_AVX2_VARIANTS
OMBREL_TARGET_AVX2 void CurveGainsAvx2(const TCustomLevelingAmplifier& Amplifier, const double* Peaks, double* Gains,
                                       uint32_t Count) {
  CurveGains(Amplifier, Peaks, Gains, Count);
}
#endif

}  // namespace

// The curve's values are read here, field by field, rather than handed over
// in a struct the caller builds: the compiler may build such a struct with
// loads wider than a field, and a load that spans the gain, stored at the end
// of the previous block, must wait until that store has left the core, which
// holds back the whole of a short block.
void TCustomLevelingAmplifier::CurveGains(const double* Peaks, double* Gains, uint32_t Count, TVectorUnit Unit) const {
#if OMBREL_AVX2_VARIANTS
  if (Unit == TVectorUnit::Avx2) return CurveGainsAvx2(*this, Peaks, Gains, Count);
#endif
  CurveGainsSse2(*this, Peaks, Gains, Count);
}

TCustomLevelingAmplifier::TCustomLevelingAmplifier() {
  TCustomLevelingAmplifier::CalculateAttackFactor();
  TCustomLevelingAmplifier::CalculateReleaseFactor();
  Reset();
}

void TCustomLevelingAmplifier::ProcessBlock64(double* Data, int32_t SampleCount) {
  for (int32_t i = 0; i < SampleCount; ++i) Data[i] = ProcessSample64(Data[i]);
}

double TCustomLevelingAmplifier::CharacteristicCurve(double InputLevel) {
  return TranslatePeakToGain(InputLevel) * InputLevel;
}

double TCustomLevelingAmplifier::CharacteristicCurve_dB(double InputLevel_dB) {
  const double x = DecibelToLinear(InputLevel_dB);
  return LinearToDecibel(std::fabs(CharacteristicCurve(x)) + 1e-30);
}

void TCustomLevelingAmplifier::Reset() {
  FPeak = 0;
  FOldInput = 0;
}

double TCustomLevelingAmplifier::GainReduction_dB() const { return LinearToDecibel(FGain); }
double TCustomLevelingAmplifier::Input_dB() const { return LinearToDecibel(FInputLevel); }
void TCustomLevelingAmplifier::SetInput_dB(double Value) { FInputLevel = DecibelToLinear(Value); }
double TCustomLevelingAmplifier::Output_dB() const { return LinearToDecibel(FOutputLevel); }
void TCustomLevelingAmplifier::SetOutput_dB(double Value) { FOutputLevel = DecibelToLinear(Value); }

void TCustomLevelingAmplifier::SetAttack_ms(double Value) {
  const double Time = std::fabs(Value);
  if (Time == FAttack_ms) return;
  FAttack_ms = Time;
  CalculateAttackFactor();
}

void TCustomLevelingAmplifier::SetRelease_ms(double Value) {
  const double Time = std::fabs(Value);
  if (Time == FRelease_ms) return;
  FRelease_ms = Time;
  CalculateReleaseFactor();
}

void TCustomLevelingAmplifier::SetRatio(double Value) {
  if (Value != FRatio) FRatio = Value;
}

void TCustomLevelingAmplifier::SetThreshold(double Value) {
  if (Value == FThreshold) return;
  FThreshold = Value;
  FThresholdReci = 1 / Value;
}

void TCustomLevelingAmplifier::SetKnee(double Value) {
  if (Value != FKnee) FKnee = Value;
}

void TCustomLevelingAmplifier::CalculateAttackFactor() { FAttackFactor = HalfLifeFactor(FAttack_ms); }
void TCustomLevelingAmplifier::CalculateReleaseFactor() { FReleaseFactor = HalfLifeFactor(FRelease_ms); }

void TCustomLevelingAmplifier::SampleRateChanged() {
  CalculateAttackFactor();
  CalculateReleaseFactor();
}

double TCustomLevelingAmplifier::HalfLifeFactor(double Time_ms) const {
  constexpr double Ln2 = 0.6931471805599453;
  return Time_ms == 0 ? 0.0 : std::exp(-Ln2 / (Time_ms * 0.001 * FSampleRate));
}

TLevelingAmplifierProgramDependentRelease::TLevelingAmplifierProgramDependentRelease() {
  TLevelingAmplifierProgramDependentRelease::CalculateReleaseFactor();
}

void TLevelingAmplifierProgramDependentRelease::SetProgramDependency(double Value) {
  if (Value == FProgramDependency) return;
  FProgramDependency = Value;
  CalculateReleaseFactor();
}

void TLevelingAmplifierProgramDependentRelease::CalculateReleaseFactor() {
  TCustomLevelingAmplifier::CalculateReleaseFactor();
  FMinReleaseFactor = std::pow(FReleaseFactor, FProgramDependency);
  FMaxReleaseFactor = std::pow(FReleaseFactor, 1 / FProgramDependency);
}

namespace {
[[maybe_unused]] const bool Registered = [] {
  DspProcessors64().Add<TLevelingAmplifier>("TLevelingAmplifier");
  DspProcessors64().Add<TLevelingAmplifierProgramDependentRelease>("TLevelingAmplifierProgramDependentRelease");
  return true;
}();
}  // namespace
