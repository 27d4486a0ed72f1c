#include "OutputGain.h"

#include <cmath>

#include "Figures.h"
#include "Host/HostError.h"
#include "ParameterSetter.h"

namespace {

std::optional<int> OutputParameter(const TPlugin& Plugin) {
  try {
    const int Index = FindParameter(Plugin, "Output");
    if (DisplayedNumber(Plugin, Index)) return Index;
  } catch (const EHostError&) {
  }
  return std::nullopt;
}

}  // namespace

TOutputGain::TOutputGain(const TPlugin& Plugin) : FPlugin(Plugin), FParameter(OutputParameter(Plugin)) {}

void TOutputGain::Set(double Gain_dB) {
  if (FParameter) {
    ApplyAssignment(FPlugin, {"Output", Fixed(Gain_dB, 2)});
    return;
  }
  FHostGain_dB = Gain_dB;
  FHostFactor = std::pow(10.0, Gain_dB / 20.0);
}

double TOutputGain::Gain_dB() const { return FParameter ? *DisplayedNumber(FPlugin, *FParameter) : FHostGain_dB; }

void TOutputGain::Apply(double* Samples, std::int64_t Count) const {
  if (FParameter) return;
  for (std::int64_t I = 0; I < Count; ++I) Samples[I] *= FHostFactor;
}
