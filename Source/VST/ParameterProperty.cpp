#include "VST/ParameterProperty.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "VST/HostText.h"
#include "VST/VSTModuleWithPrograms.h"

namespace {

float ClampUnit(float r) {
  if (r < 0.0f) return 0.0f;
  if (r > 1.0f) return 1.0f;
  return r;  // NaN passes
}

// A curve with no finite value for its configuration (Max = Min, a curve factor
// of 0 or below -1, a frequency scale starting at 0 Hz) maps linearly instead.
double FiniteOr(double Shaped, double Linear) { return std::isfinite(Shaped) ? Shaped : Linear; }

}  // namespace

TCustomVstParameterProperty::TCustomVstParameterProperty(TVSTModuleWithPrograms& Module, int Index)
    : FVSTModule(Module), FDisplayName("Parameter " + std::to_string(Index + 1)) {}

void TCustomVstParameterProperty::Assign(const TCustomVstParameterProperty& Source) {
  FCanBeAutomated = Source.FCanBeAutomated;
  FCC = Source.FCC;
  SetCurve(Source.FCurve);
  SetCurveFactor(Source.FCurveFactor);
  FFlags = Source.FFlags;
  for (int i = 0; i < 2; ++i)
    FSmoothStates[i].store(Source.FSmoothStates[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
  FLargeStepFloat = Source.FLargeStepFloat;
  FLargeStepInteger = Source.FLargeStepInteger;
  SetMax(Source.FMax);
  FMaxInteger = Source.FMaxInteger;
  SetMin(Source.FMin);
  FMinInteger = Source.FMinInteger;
  FReportVST2Properties = Source.FReportVST2Properties;
  SetShortLabel(Source.FShortLabel);
  FSmallStepFloat = Source.FSmallStepFloat;
  SetSmoothingFactor(Source.FSmoothingFactor);
  FStepFloat = Source.FStepFloat;
  FStepInteger = Source.FStepInteger;
  SetUnits(Source.FUnits);
  FDesignation = Source.FDesignation;
  FLongName = Source.FLongName;
  FComment = Source.FComment;
  FLogarithmicScale = Source.FLogarithmicScale;
  SetDisplayName(Source.FDisplayName);
}

// Mapping

double TCustomVstParameterProperty::ShapeFromNormalised(double v) const {
  const double Factor = FCurveFactor;
  double r = v;
  switch (FCurve) {
    case ctLinear: break;
    case ctLogarithmic: r = (std::exp(v * std::log(Factor + 1.0)) - 1.0) * FInvCurveFactor; break;
    case ctExponential: r = std::log2(Factor * v + 1.0) / std::log2(Factor + 1.0); break;
    case ctFrequencyScale: {
      if (FMin == 0.0f) {  // the inverse of the real-to-normalised rule for a scale from 0
        r = (std::pow(static_cast<double>(FMax), v) - 1.0) / FMax;
        break;
      }
      const double q = static_cast<double>(FMax) / FMin;
      r = (std::exp(v * std::log(q + 1.0)) - 1.0) / q;
      break;
    }
  }
  return FiniteOr(r, v);
}

double TCustomVstParameterProperty::ShapeToNormalised(double n) const {
  // A logarithm of a value far below Min reads as the bottom of the range.
  auto Log2Ratio = [n](double Argument, double Base) {
    return Argument < 0.0 ? 0.0 : FiniteOr(std::log2(Argument) / std::log2(Base), n);
  };
  const double Factor = FCurveFactor;
  switch (FCurve) {
    case ctLinear: return n;
    case ctLogarithmic: return Log2Ratio(Factor * n + 1.0, Factor + 1.0);
    case ctExponential: return FiniteOr((std::exp(n * std::log(Factor + 1.0)) - 1.0) * FInvCurveFactor, n);
    case ctFrequencyScale: {
      if (FMin == 0.0f) return Log2Ratio(static_cast<double>(FMax) * n + 1.0, FMax);
      const double q = static_cast<double>(FMax) / FMin;
      return Log2Ratio(q * n + 1.0, q + 1.0);
    }
  }
  return n;
}

float TCustomVstParameterProperty::VSTParameter2Parameter(float Value) {
  double v = Value;
  if (v < 0.0)
    v = 0.0;
  else if (v > 1.0)
    v = 1.0;
  const float r = static_cast<float>(ShapeFromNormalised(v));
  const float x = static_cast<float>(static_cast<double>(r) * (static_cast<double>(FMax) - FMin) + FMin);
  return Smooth(x);
}

float TCustomVstParameterProperty::Parameter2VSTParameter(float Value) const {
  const float n = FMax == FMin
                      ? 0.0f
                      : static_cast<float>((static_cast<double>(Value) - FMin) / (static_cast<double>(FMax) - FMin));
  return ClampUnit(static_cast<float>(ShapeToNormalised(n)));
}

// Without smoothing the value passes as it is: a state that once took a NaN
// must not turn every later value into NaN through 0 * NaN. Each step is one
// read-modify-write of the state: writers on several threads each take a step
// from the state another left, and none is lost.
float TCustomVstParameterProperty::Smooth(float Value) {
  float State = FSmoothStates[0].load(std::memory_order_relaxed);
  float y;
  do {
    y = FSmoothingFactor == 0.0f ? Value
                                 : static_cast<float>(Value + static_cast<double>(FSmoothingFactor) * (State - Value));
  } while (!FSmoothStates[0].compare_exchange_weak(State, y, std::memory_order_relaxed));
  return y;
}

// A value equal to what the host reads for Current keeps Current: the mapping
// and its inverse are not exact inverses in 32 bits, and a host that sets what
// it saved (a session being loaded) must find the parameter as it left it.
float TCustomVstParameterProperty::HostValue2Parameter(float Value, float Current) {
  const float Real = Value == Parameter2HostValue(Current) ? Current : VSTParameter2Parameter(Value);
  const auto Normalised = std::bit_cast<std::uint32_t>(std::clamp(Value, 0.0f, 1.0f));
  FHostValue.store(std::uint64_t{Normalised} << 32 | std::bit_cast<std::uint32_t>(Real), std::memory_order_relaxed);
  return Real;
}

// Compared bit for bit: the word and the value may come from different stores,
// and the host's value is only given back with the real value it belongs to.
float TCustomVstParameterProperty::Parameter2HostValue(float Value) const {
  const std::uint64_t Word = FHostValue.load(std::memory_order_relaxed);
  if (Word != kNoHostValue && static_cast<std::uint32_t>(Word) == std::bit_cast<std::uint32_t>(Value))
    return std::bit_cast<float>(static_cast<std::uint32_t>(Word >> 32));
  return Parameter2VSTParameter(Value);
}

void TCustomVstParameterProperty::ForgetHostValue() { FHostValue.store(kNoHostValue, std::memory_order_relaxed); }

// Setters

void TCustomVstParameterProperty::SetCurve(TCurveType Value) {
  if (Value == FCurve) return;
  FCurve = Value;
  ForgetHostValue();
  if (FCurve == ctLogarithmic && FMin != 0.0f) SetCurveFactor(FMax / FMin);
}

void TCustomVstParameterProperty::SetCurveFactor(float Value) {
  if (Value == FCurveFactor) return;
  FCurveFactor = Value;
  ForgetHostValue();
  AfterCurveFactorChange();
}

void TCustomVstParameterProperty::UpdateInverseCurveFactor() { FInvCurveFactor = 1.0f / FCurveFactor; }
void TCustomVstParameterProperty::AfterCurveFactorChange() { UpdateInverseCurveFactor(); }

void TCustomVstParameterProperty::SetMax(float Value) {
  if (Value == FMax) return;
  FMax = Value;
  ForgetHostValue();
  AfterMaxChange();
}

void TCustomVstParameterProperty::SetMin(float Value) {
  if (Value == FMin) return;
  FMin = Value;
  ForgetHostValue();
  AfterMinChange();
}

void TCustomVstParameterProperty::SetSmoothingFactor(float Value) {
  FSmoothingFactor = Value >= 0.0f && Value < 1.0f ? Value : 0.0f;
}

void TCustomVstParameterProperty::SetDisplayName(const std::string& Value) {
  const std::string Name = TruncateText(Value, kParameterDisplayNameMaxLength);
  if (Name == FDisplayName) return;
  // A short label that merely followed the old name follows the new one.
  if (FShortLabel.empty() || FShortLabel == FDisplayName) SetShortLabel(Name);
  FDisplayName = Name;
}

void TCustomVstParameterProperty::SetShortLabel(const std::string& Value) {
  if (Value == FShortLabel) return;
  FShortLabel = Value;
  AfterShortLabelChange();
}

void TCustomVstParameterProperty::AfterShortLabelChange() {
  FShortLabel = TruncateText(FShortLabel, kParameterShortLabelMaxLength);
}

void TCustomVstParameterProperty::SetUnits(const std::string& Value) {
  if (Value == FUnits) return;
  FUnits = Value;
  AfterUnitsChange();
}

// Categories count their parameters by name, so naming one is all it takes;
// a name no category has yet creates that category.
void TCustomVstParameterProperty::SetCategory(const std::string& Value) {
  if (Value == FCategory) return;
  FCategory = Value;
  AfterCategoryChange();
  TCustomVstParameterCategories& Categories = FVSTModule.ParameterCategories();
  if (!FCategory.empty() && !Categories.CategoryExists(FCategory)) Categories.Add().SetDisplayName(FCategory);
}

void TCustomVstParameterProperty::AfterCategoryChange() {
  FCategory = TruncateText(FCategory, kParameterCategoryMaxLength);
}

int TCustomVstParameterProperty::CategoryIndex() const {
  return FCategory.empty() ? 0 : FVSTModule.ParameterCategories().CategoryIndex(FCategory) + 1;
}

void TCustomVstParameterProperty::SetCategoryIndex(int Value) {
  TCustomVstParameterCategories& Categories = FVSTModule.ParameterCategories();
  SetCategory(Value >= 1 && Value <= Categories.Count() ? Categories.Items(Value - 1).DisplayName() : "");
}

// Collection

void TCustomVstParameterProperties::ItemAdded(TCustomVstParameterProperty&) { VSTModule().ParameterAdded(); }
void TCustomVstParameterProperties::ItemRemoved() { VSTModule().ParameterRemoved(); }
