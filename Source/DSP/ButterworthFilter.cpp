#include "DSP/ButterworthFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DSP/DspRegistry.h"
#include "DSP/FastApproximation.h"

namespace {
constexpr double TwoPi = 6.283185307179586;
constexpr int32_t MaxDownsamplePow = 30;  // 2^30 is the largest factor an int32 holds
}  // namespace

// --- TCustomButterworthFilter ---

TCustomButterworthFilter::TCustomButterworthFilter(int32_t Order) : TCustomOrderFilter(ValidOrder(Order)) {
  if (FOrder > 0)
    CalculateOrderDependents();
  else
    FFilterGain = 0;
  TCustomButterworthFilter::CalculateW0();
}

uint32_t TCustomButterworthFilter::ValidOrder(int32_t Order) {
  return static_cast<uint32_t>(std::clamp<int32_t>(Order, 0, MaxOrder));
}

void TCustomButterworthFilter::CalculateOrderDependents() {
  FOrderInv = 1.0 / FOrder;
  FPiHalfOrderInv = 0.5 * std::numbers::pi * FOrderInv;
  FExpOrdPiHalf = ComplexFromAngle(FPiHalfOrderInv);
}

void TCustomButterworthFilter::SetFilterValues(float AFrequency, float AGain) {
  constexpr double Ln10Over40 = 0.057564627325;
  FFrequency = AFrequency;
  FGain_dB = AGain;
  FGainFactor = std::exp(AGain * Ln10Over40);
  FGainFactorSquared = FGainFactor * FGainFactor;
  CalculateW0();
}

void TCustomButterworthFilter::SetDownsampleAmount(int32_t Value) {
  const int32_t Pow = std::clamp(Value, 0, MaxDownsamplePow);
  if (Pow == FDownsamplePow) return;
  FDownsamplePow = Pow;
  FDownsampleFak = int32_t{1} << Pow;
  CalculateW0();
}

double TCustomButterworthFilter::MagnitudeLog10(double Frequency) {
  return 10 * std::log10(MagnitudeSquared(Frequency));
}

double TCustomButterworthFilter::Real(double Frequency) {
  double Re, Im;
  Complex(Frequency, Re, Im);
  return Re;
}

double TCustomButterworthFilter::Imaginary(double Frequency) {
  double Re, Im;
  Complex(Frequency, Re, Im);
  return Im;
}

void TCustomButterworthFilter::PushStates() { FStateStack.push_back(FState); }

void TCustomButterworthFilter::PopStates() {
  if (FStateStack.empty()) return;
  FState = FStateStack.back();
  FStateStack.pop_back();
}

void TCustomButterworthFilter::ResetStates() { FState.fill(0); }

void TCustomButterworthFilter::Reset() { SetGain(0); }

void TCustomButterworthFilter::CalculateW0() {
  FW0 = DownsampledW0();
  FTanW0 = std::tan(0.5 * FW0);
}

// The sections of the new order start at rest: the entries they use held other sections' states (or stale
// ones of an earlier order), which would ring up on the new coefficients.
void TCustomButterworthFilter::OrderChanged() {
  TCustomButterworthFilter::ResetStates();
  if (FOrder == 0) {
    FFilterGain = FGainFactor;
    return;
  }
  CalculateOrderDependents();
  TCustomOrderFilter::OrderChanged();
}

void TCustomButterworthFilter::AssignTo(TPersistent& Dest) const {
  TCustomOrderFilter::AssignTo(Dest);
  auto* Target = dynamic_cast<TCustomButterworthFilter*>(&Dest);
  if (!Target) return;
  Target->FDownsamplePow = FDownsamplePow;
  Target->FDownsampleFak = FDownsampleFak;
  Target->FFilterGain = FFilterGain;
  Target->FOrderInv = FOrderInv;
  Target->FPiHalfOrderInv = FPiHalfOrderInv;
  Target->FExpOrdPiHalf = FExpOrdPiHalf;
  Target->FTanW0 = FTanW0;
  Target->FCoeffs = FCoeffs;
  Target->FState = FState;
  Target->FStateStack = FStateStack;
}

double TCustomButterworthFilter::DownsampledW0() const { return FSRR * TwoPi * (FFrequency * FDownsampleFak); }

double TCustomButterworthFilter::Omega(double Frequency) const { return TwoPi * Frequency * FSRR; }

// --- TButterworthPassFilter ---

template <TFilterPass Pass>
void TButterworthPassFilter<Pass>::CalculateCoefficients() {
  constexpr bool LowPass = Pass == TFilterPass::LowPass;
  const uint32_t N = FOrder;
  if (N == 0) return;
  const double t = FTanW0, t2 = t * t;
  FFilterGain = FGainFactorSquared;
  TComplex64 c = FExpOrdPiHalf;  // e^(j theta) of the current pole pair
  uint32_t i = 0;
  for (; i + 1 < N; i += 2) {
    const double K = 2 * t * c.Im;  // damping 2 t sin(theta)
    ComplexMultiply2(c, FExpOrdPiHalf);
    const double n = 1 / (t2 + K + 1);
    FFilterGain = FFilterGain * (LowPass ? n * t2 : n);
    FCoeffs[i] = -2 * (t2 - 1) * n;
    FCoeffs[i + 1] = (K - t2 - 1) * n;
  }
  if (i < N) {
    const double n = 1 / (t + 1);
    FFilterGain = FFilterGain * (LowPass ? n * t : n);
    FCoeffs[i] = (1 - t) * n;
  }
}

template <TFilterPass Pass>
std::complex<double> TButterworthPassFilter<Pass>::SectionProduct(double Frequency) const {
  const double w = Omega(Frequency);
  const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;  // z^-1, z^-2
  std::complex<double> Product = 1;
  uint32_t i = 0;
  for (; i + 1 < FOrder; i += 2)
    Product *= (1.0 + 2 * NumeratorSign * z1 + z2) / (1.0 - FCoeffs[i] * z1 - FCoeffs[i + 1] * z2);
  if (i < FOrder) Product *= (1.0 + NumeratorSign * z1) / (1.0 - FCoeffs[i] * z1);
  return Product;
}

template <TFilterPass Pass>
void TButterworthPassFilter<Pass>::Complex(double Frequency, double& Real, double& Imaginary) {
  const std::complex<double> H = FFilterGain * SectionProduct(Frequency);
  Real = H.real();
  Imaginary = H.imag();
}

template <TFilterPass Pass>
double TButterworthPassFilter<Pass>::Phase(double Frequency) {
  const std::complex<double> H = SectionProduct(Frequency);
  return ComplexArgument(H.real(), H.imag());
}

template <TFilterPass Pass>
double TButterworthPassFilter<Pass>::MagnitudeSquared(double Frequency) {
  return MagnitudeSquaredAt(std::cos(Omega(Frequency)));
}

// In terms of x = 1 - cos w, which keeps the response accurate far below the
// cut-off, where the denominators nearly vanish:
// |1 - c0 z^-1 - c1 z^-2|^2 = (1 - c0 - c1)^2 + x (2 c0 (1 - c1) + 8 c1) - 4 c1 x^2,
// |1 - c z^-1|^2 = (1 - c)^2 + 2 c x, and the numerators give, per section,
// 4 x^2 and 2 x (high-pass) or (4 - 2 x)^2 and 4 - 2 x (low-pass).
// The magnitude is accumulated unsquared, so that the tiny overall gain of a
// high-order low-pass and its large section gains stay in range.
template <TFilterPass Pass>
double TButterworthPassFilter<Pass>::MagnitudeSquaredAt(double CosOmega) const {
  constexpr bool LowPass = Pass == TFilterPass::LowPass;
  const double x = 1 - CosOmega;
  const double FirstOrderNumerator = LowPass ? 4 - 2 * x : 2 * x;
  double Magnitude = FFilterGain;
  uint32_t i = 0;
  for (; i + 1 < FOrder; i += 2) {
    const double c0 = FCoeffs[i], c1 = FCoeffs[i + 1], Dc = 1 - c0 - c1;
    const double Denominator = Dc * Dc + x * (2 * c0 * (1 - c1) + 8 * c1) - 4 * c1 * x * x;
    Magnitude *= FirstOrderNumerator / std::sqrt(Denominator);
  }
  if (i < FOrder) {
    const double c = FCoeffs[i];
    Magnitude *= std::sqrt(FirstOrderNumerator / ((1 - c) * (1 - c) + 2 * c * x));
  }
  return Magnitude * Magnitude + 1e-34;
}

template class TButterworthPassFilter<TFilterPass::LowPass>;
template class TButterworthPassFilter<TFilterPass::HighPass>;

// --- TButterworthFilterAutomatable ---

template <class TPassFilter>
double TButterworthFilterAutomatable<TPassFilter>::MagnitudeSquared(double Frequency) {
  return this->MagnitudeSquaredAt(FastCosine(this->Omega(Frequency)));
}

template <class TPassFilter>
double TButterworthFilterAutomatable<TPassFilter>::MagnitudeLog10(double Frequency) {
  return 10 * FastLog10(MagnitudeSquared(Frequency));
}

template <class TPassFilter>
void TButterworthFilterAutomatable<TPassFilter>::CalculateW0() {
  this->FW0 = this->DownsampledW0();
  this->FTanW0 = FastTangent(0.5 * this->FW0);
}

template class TButterworthFilterAutomatable<TCustomButterworthLowPassFilter>;
template class TButterworthFilterAutomatable<TCustomButterworthHighPassFilter>;

// --- registration at load ---

namespace {
[[maybe_unused]] const bool Registered = [] {
  for (TDspProcessorClassList* List : {&DspProcessors32(), &DspProcessors64()}) {
    List->Add<TButterworthHighPassFilter>("TButterworthHighPassFilter");
    List->Add<TButterworthLowPassFilter>("TButterworthLowPassFilter");
    List->Add<TButterworthLowPassFilterAutomatable>("TButterworthLowPassFilterAutomatable");
    List->Add<TButterworthHighPassFilterAutomatable>("TButterworthHighPassFilterAutomatable");
  }
  return true;
}();
}  // namespace
