// Butterworth low-pass and high-pass filters of order 1 to 64: bilinear design
// with prewarping, run as a cascade of second-order sections (plus a trailing
// first-order section for odd orders) in transposed direct form II.
#pragma once

#include <algorithm>
#include <array>
#include <complex>
#include <cstdint>
#include <vector>

#include "DSP/CustomFilter.h"

class TCustomButterworthFilter : public TCustomOrderFilter {
 public:
  static constexpr uint32_t MaxOrder = 64;
  using TStates = std::array<double, MaxOrder>;

  // Order 0 to 64 (outside that range it is clamped); order 0 leaves an overall gain of 0.
  explicit TCustomButterworthFilter(int32_t Order);

  uint32_t MaximumOrder() const override { return MaxOrder; }

  // Stores frequency (Hz, without the 1e-10 floor) and gain (dB) and updates the
  // angle; the coefficients follow at the next recalculation, no notification.
  virtual void SetFilterValues(float AFrequency, float AGain);
  int32_t DownsampleAmount() const { return FDownsamplePow; }
  // Negative counts as 0; the coefficients follow at the next recalculation.
  void SetDownsampleAmount(int32_t Value);
  int32_t DownsampleFaktor() const { return FDownsampleFak; }

  double MagnitudeLog10(double Frequency) override;
  double Real(double Frequency) override;
  double Imaginary(double Frequency) override;
  void PushStates() override;
  void PopStates() override;
  // Clears every state; an order change does the same.
  void ResetStates() override;
  // Gain back to 0 dB; the states are kept.
  void Reset() override;

  double FilterGain() const { return FFilterGain; }
  double TanW0() const { return FTanW0; }
  const TStates& Coefficients() const { return FCoeffs; }
  const TStates& States() const { return FState; }

 protected:
  void CalculateW0() override;
  void OrderChanged() override;
  void AssignTo(TPersistent& Dest) const override;

  double DownsampledW0() const;  // angle of the cut-off at the down-sampled rate
  double Omega(double Frequency) const;

  int32_t FDownsamplePow = 0;
  int32_t FDownsampleFak = 1;
  double FFilterGain = 1;  // applied to the input before the first section
  double FOrderInv = 0;
  double FPiHalfOrderInv = 0;  // angle of the first pole pair
  TComplex64 FExpOrdPiHalf;
  double FTanW0 = 0;  // prewarped frequency
  TStates FCoeffs{};  // -a1/a0, -a2/a0 per second-order section; -a1/a0 last for odd orders
  TStates FState{};
  std::vector<TStates> FStateStack;  // most recent at the back

 private:
  static uint32_t ValidOrder(int32_t Order);
  void CalculateOrderDependents();
};

enum class TFilterPass { LowPass, HighPass };

// The design, processing and response shared by the two passes; they differ
// only in the numerators, (1, 2, 1) and (1, 1) or (1, -2, 1) and (1, -1), and in
// the overall gain.
template <TFilterPass Pass>
class TButterworthPassFilter : public TCustomButterworthFilter {
 public:
  explicit TButterworthPassFilter(int32_t Order) : TCustomButterworthFilter(Order) {
    TButterworthPassFilter::CalculateCoefficients();
  }

  double ProcessSample64(double Input) override { return RunSections(Input, FFilterGain, FOrder, FCoeffs, FState); }
  // The value passed between sections is rounded to 32 bits; the states stay 64-bit.
  float ProcessSample32(float Input) override { return RunSections(Input, FFilterGain, FOrder, FCoeffs, FState); }

  // The cascade of a fixed order with its gain, coefficients and states as
  // values a caller holds, so that a loop over a block keeps them in
  // registers; Process is ProcessSample64's arithmetic.
  template <uint32_t Order>
  struct TCascade {
    double FilterGain;
    std::array<double, Order> Coeffs, State;
    double Process(double Input) { return RunSections(Input, FilterGain, Order, Coeffs, State); }
  };
  // For the filter's current order, which must be Order.
  template <uint32_t Order>
  TCascade<Order> Cascade() const {
    TCascade<Order> Result{FFilterGain, {}, {}};
    std::copy_n(FCoeffs.begin(), Order, Result.Coeffs.begin());
    std::copy_n(FState.begin(), Order, Result.State.begin());
    return Result;
  }
  // Takes back the states a block ended with.
  template <uint32_t Order>
  void EndBlock(const TCascade<Order>& Cascade) {
    std::copy_n(Cascade.State.begin(), Order, FState.begin());
  }

  using TCustomFilter::Complex;
  void Complex(double Frequency, double& Real, double& Imaginary) override;
  double Phase(double Frequency) override;
  // |H|^2 + 1e-34, so that its logarithm stays finite at the zeros.
  double MagnitudeSquared(double Frequency) override;

 protected:
  void CalculateCoefficients() override;
  double MagnitudeSquaredAt(double CosOmega) const;

 private:
  static constexpr double NumeratorSign = Pass == TFilterPass::HighPass ? -1 : 1;

  // One second-order section in transposed direct form II; u is its input.
  template <typename TSample>
  static TSample SecondOrderSection(TSample u, double c0, double c1, double& s0, double& s1) {
    const TSample y = static_cast<TSample>(u + s0);
    s0 = 2 * NumeratorSign * u + c0 * y + s1;
    s1 = u + c1 * y;
    return y;
  }
  template <typename TSample>
  static TSample FirstOrderSection(TSample u, double c, double& s) {
    const TSample y = static_cast<TSample>(u + s);
    s = NumeratorSign * u + c * y;
    return y;
  }
  // The overall gain, then the sections of the order in turn (the first-order one last).
  template <typename TSample, typename TCoeffs, typename TState>
  static TSample RunSections(TSample Input, double Gain, uint32_t Order, const TCoeffs& Coeffs, TState& State) {
    TSample y = static_cast<TSample>(Gain * Input);
    for (uint32_t k = 0; k + 1 < Order; k += 2)
      y = SecondOrderSection(y, Coeffs[k], Coeffs[k + 1], State[k], State[k + 1]);
    if (Order % 2 != 0) y = FirstOrderSection(y, Coeffs[Order - 1], State[Order - 1]);
    return y;
  }

  std::complex<double> SectionProduct(double Frequency) const;
};

extern template class TButterworthPassFilter<TFilterPass::LowPass>;
extern template class TButterworthPassFilter<TFilterPass::HighPass>;

class TCustomButterworthLowPassFilter : public TButterworthPassFilter<TFilterPass::LowPass> {
 public:
  using TButterworthPassFilter::TButterworthPassFilter;
};

class TCustomButterworthHighPassFilter : public TButterworthPassFilter<TFilterPass::HighPass> {
 public:
  using TButterworthPassFilter::TButterworthPassFilter;
};

class TButterworthLowPassFilter final : public TCustomButterworthLowPassFilter {
 public:
  using TCustomButterworthLowPassFilter::TCustomButterworthLowPassFilter;
};

class TButterworthHighPassFilter final : public TCustomButterworthHighPassFilter {
 public:
  using TCustomButterworthHighPassFilter::TCustomButterworthHighPassFilter;
};

// For filters whose cut-off is swept: the prewarping tangent, the response's
// cosine and its logarithm use the approximations of FastApproximation.h.
template <class TPassFilter>
class TButterworthFilterAutomatable : public TPassFilter {
 public:
  explicit TButterworthFilterAutomatable(int32_t Order) : TPassFilter(Order) {
    TButterworthFilterAutomatable::CalculateW0();
    this->CalculateCoefficients();
  }

  double MagnitudeSquared(double Frequency) override;
  double MagnitudeLog10(double Frequency) override;

 protected:
  void CalculateW0() override;
};

class TButterworthLowPassFilterAutomatable final
    : public TButterworthFilterAutomatable<TCustomButterworthLowPassFilter> {
 public:
  using TButterworthFilterAutomatable::TButterworthFilterAutomatable;
};

class TButterworthHighPassFilterAutomatable final
    : public TButterworthFilterAutomatable<TCustomButterworthHighPassFilter> {
 public:
  using TButterworthFilterAutomatable::TButterworthFilterAutomatable;
};

extern template class TButterworthFilterAutomatable<TCustomButterworthLowPassFilter>;
extern template class TButterworthFilterAutomatable<TCustomButterworthHighPassFilter>;
