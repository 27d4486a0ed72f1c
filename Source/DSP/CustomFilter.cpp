#include "DSP/CustomFilter.h"

#include <algorithm>

#include "DSP/LevelConversion.h"

TCustomFilter::TCustomFilter() { TCustomFilter::CalculateSampleRateReciprocal(); }

float TCustomFilter::ProcessSample32(float Input) { return static_cast<float>(ProcessSample64(Input)); }

void TCustomFilter::ProcessBlock32(float* Data, int32_t SampleCount) {
  for (int32_t i = 0; i < SampleCount; ++i) Data[i] = ProcessSample32(Data[i]);
}

void TCustomFilter::ProcessBlock64(double* Data, int32_t SampleCount) {
  for (int32_t i = 0; i < SampleCount; ++i) Data[i] = ProcessSample64(Data[i]);
}

double TCustomFilter::Phase(double Frequency) {
  double Re, Im;
  Complex(Frequency, Re, Im);
  return ComplexArgument(Re, Im);
}

void TCustomFilter::Complex(double Frequency, float& Real, float& Imaginary) {
  double Re, Im;
  Complex(Frequency, Re, Im);
  Real = static_cast<float>(Re);
  Imaginary = static_cast<float>(Im);
}

template <typename TSample>
void TCustomFilter::FillImpulseResponse(std::span<TSample> ImpulseResonse) {
  if (ImpulseResonse.empty()) return;
  PushStates();
  ImpulseResonse[0] = static_cast<TSample>(ProcessSample64(1.0));
  for (size_t i = 1; i < ImpulseResonse.size(); ++i) ImpulseResonse[i] = static_cast<TSample>(ProcessSample64(0.0));
  PopStates();
}

void TCustomFilter::GetIR(std::span<double> ImpulseResonse) { FillImpulseResponse(ImpulseResonse); }
void TCustomFilter::GetIR(std::span<float> ImpulseResonse) { FillImpulseResponse(ImpulseResonse); }

void TCustomFilter::CalculateSampleRateReciprocal() { FSRR = 1 / FSampleRate; }

void TCustomFilter::UpdateSampleRateDependents() { CalculateSampleRateReciprocal(); }

void TCustomFilter::SampleRateChanged() {
  UpdateSampleRateDependents();
  Changed();
}

void TCustomFilter::AssignTo(TPersistent& Dest) const {
  TDspSampleRatePersistent::AssignTo(Dest);
  if (auto* Target = dynamic_cast<TCustomFilter*>(&Dest)) Target->FSRR = FSRR;
}

void TCustomFilterWithOrder::RecalculateCoefficients() { CalculateCoefficients(); }

TCustomGainFrequencyFilter::TCustomGainFrequencyFilter() { TCustomGainFrequencyFilter::CalculateW0(); }

void TCustomGainFrequencyFilter::SetFrequency(double Value) {
  const double Frequency = Value < 1e-10 ? 1e-10 : Value;
  if (Frequency == FFrequency) return;
  FFrequency = Frequency;
  FrequencyChanged();
}

void TCustomGainFrequencyFilter::SetGain(double Value) {
  if (Value == FGain_dB) return;
  FGain_dB = Value;
  GainChanged();
}

void TCustomGainFrequencyFilter::CalculateW0() {
  constexpr double TwoPi = 6.283185307179586, MaxW0 = 3.141;
  FW0 = TwoPi * FFrequency * FSRR;
  FExpW0 = ComplexFromAngle(FW0);  // keeps the unclamped angle
  if (FW0 > MaxW0) FW0 = MaxW0;
}

void TCustomGainFrequencyFilter::CalculateGainFactor() {
  FGainFactor = DecibelToLinear(0.5 * FGain_dB);
  FGainFactorSquared = FGainFactor * FGainFactor;
}

void TCustomGainFrequencyFilter::FrequencyChanged() {
  CalculateW0();
  RecalculateCoefficients();
  Changed();
}

void TCustomGainFrequencyFilter::GainChanged() {
  CalculateGainFactor();
  RecalculateCoefficients();
  Changed();
}

void TCustomGainFrequencyFilter::UpdateSampleRateDependents() {
  TCustomFilterWithOrder::UpdateSampleRateDependents();
  CalculateW0();
  RecalculateCoefficients();
}

void TCustomGainFrequencyFilter::AssignTo(TPersistent& Dest) const {
  TCustomFilterWithOrder::AssignTo(Dest);
  auto* Target = dynamic_cast<TCustomGainFrequencyFilter*>(&Dest);
  if (!Target) return;
  Target->FGain_dB = FGain_dB;
  Target->FGainFactor = FGainFactor;
  Target->FGainFactorSquared = FGainFactorSquared;
  Target->FFrequency = FFrequency;
  Target->FW0 = FW0;
  Target->FExpW0 = FExpW0;
}

void TCustomOrderFilter::SetOrder(uint32_t Value) {
  const uint32_t Order = std::min(Value, MaximumOrder());
  if (Order == FOrder) return;
  FOrder = Order;
  OrderChanged();
}

void TCustomOrderFilter::OrderChanged() {
  RecalculateCoefficients();
  Changed();
}

void TCustomOrderFilter::AssignTo(TPersistent& Dest) const {
  TCustomGainFrequencyFilter::AssignTo(Dest);
  if (auto* Target = dynamic_cast<TCustomOrderFilter*>(&Dest)) Target->FOrder = FOrder;
}
