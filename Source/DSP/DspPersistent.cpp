#include "DSP/DspPersistent.h"

#include <cmath>

#include "DSP/DspErrors.h"

void TPersistent::AssignTo(TPersistent&) const { throw EConvertError("Cannot assign between unrelated objects"); }

void TNotifiablePersistent::Changed() {
  if (FUpdateCount == 0 && FOnChange) FOnChange(this);
}

void TNotifiablePersistent::BeginUpdate() { ++FUpdateCount; }

void TNotifiablePersistent::EndUpdate() {
  if (FUpdateCount <= 0) throw EAssertionFailed("Unpaired TThreadPersistent.EndUpdate");
  --FUpdateCount;
}

void TNotifiablePersistent::AssignTo(TPersistent& Dest) const {
  auto* Target = dynamic_cast<TNotifiablePersistent*>(&Dest);
  if (!Target) return TPersistent::AssignTo(Dest);
  Target->FUpdateCount = FUpdateCount;
  Target->FOnChange = FOnChange;
}

void TDspSampleRatePersistent::SetSampleRate(double Value) {
  if (Value == 0) throw EDspError("Invalid Samplerate!");
  const double Rate = std::fabs(Value);
  if (Rate == FSampleRate) return;
  FSampleRate = Rate;
  SampleRateChanged();
}

void TDspSampleRatePersistent::SampleRateChanged() { Changed(); }

void TDspSampleRatePersistent::AssignTo(TPersistent& Dest) const {
  if (auto* Target = dynamic_cast<TDspSampleRatePersistent*>(&Dest)) Target->FSampleRate = FSampleRate;
  TNotifiablePersistent::AssignTo(Dest);
}
