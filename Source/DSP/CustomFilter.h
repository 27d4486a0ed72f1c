// The abstract filter classes: processing interfaces, frequency-response
// queries, state stack for impulse responses, and the recalculation chains a
// change of sample rate, frequency, gain or order sets off.
#pragma once

#include <cstdint>
#include <span>

#include "DSP/Complex.h"
#include "DSP/DspPersistent.h"
#include "DSP/DspProcessor.h"

class TCustomFilter : public TDspSampleRatePersistent, public IDspProcessor64, public IDspProcessor32 {
 public:
  TCustomFilter();

  float ProcessSample32(float Input) override;
  double ProcessSample64(double Input) override = 0;
  void ProcessBlock32(float* Data, int32_t SampleCount) override;
  void ProcessBlock64(double* Data, int32_t SampleCount) override;

  // Response at Frequency (Hz): |H|^2, |H| in dB, the parts of H and its phase (radians).
  virtual double MagnitudeSquared(double Frequency) = 0;
  virtual double MagnitudeLog10(double Frequency) = 0;
  virtual double Real(double Frequency) = 0;
  virtual double Imaginary(double Frequency) = 0;
  virtual double Phase(double Frequency);
  virtual void Complex(double Frequency, double& Real, double& Imaginary) = 0;
  void Complex(double Frequency, float& Real, float& Imaginary);

  virtual void PushStates() = 0;
  virtual void PopStates() = 0;
  virtual void ResetStates() = 0;
  virtual void Reset() = 0;

  // Fills the array with the impulse response, leaving the running state as it was.
  void GetIR(std::span<double> ImpulseResonse);
  void GetIR(std::span<float> ImpulseResonse);

 protected:
  virtual void CalculateSampleRateReciprocal();
  virtual void UpdateSampleRateDependents();
  void SampleRateChanged() override;
  void AssignTo(TPersistent& Dest) const override;

  double FSRR;  // 1 / sample rate

 private:
  template <typename TSample>
  void FillImpulseResponse(std::span<TSample> ImpulseResonse);
};

class TCustomFilterWithOrder : public TCustomFilter {
 public:
  virtual uint32_t Order() const = 0;
  virtual void SetOrder(uint32_t Value) = 0;

 protected:
  virtual void CalculateCoefficients() = 0;
  virtual void RecalculateCoefficients();
};

class TCustomGainFrequencyFilter : public TCustomFilterWithOrder {
 public:
  TCustomGainFrequencyFilter();

  double Frequency() const { return FFrequency; }
  // Raised to 1e-10 Hz first, so a zero frequency never reaches the design.
  void SetFrequency(double Value);
  double Gain() const { return FGain_dB; }
  void SetGain(double Value);

  double GainFactor() const { return FGainFactor; }
  double GainFactorSquared() const { return FGainFactorSquared; }
  double W0() const { return FW0; }
  TComplex64 ExpW0() const { return FExpW0; }

 protected:
  virtual void CalculateW0();
  virtual void CalculateGainFactor();
  virtual void FrequencyChanged();
  virtual void GainChanged();
  void UpdateSampleRateDependents() override;
  void AssignTo(TPersistent& Dest) const override;

  double FGain_dB = 0;
  double FGainFactor = 1;         // 10^(gain / 40), the square root of the linear gain
  double FGainFactorSquared = 1;  // the linear gain
  double FFrequency = 1000;
  double FW0 = 0;  // radians per sample
  TComplex64 FExpW0;
};

// Base of the IIR designs of the wider library; adds nothing of its own.
class TCustomIIRFilter : public TCustomGainFrequencyFilter {};

class TCustomOrderFilter : public TCustomGainFrequencyFilter {
 public:
  explicit TCustomOrderFilter(uint32_t Order) : FOrder(Order) {}

  uint32_t Order() const override { return FOrder; }
  // Clamped to MaximumOrder.
  void SetOrder(uint32_t Value) override;
  virtual uint32_t MaximumOrder() const = 0;

 protected:
  virtual void OrderChanged();
  void AssignTo(TPersistent& Dest) const override;

  uint32_t FOrder;
};
