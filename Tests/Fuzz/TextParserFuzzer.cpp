// The reader of values typed by the user, alone: any text, any units, either
// decimal separator. A value it gives is a finite 32-bit float.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "FuzzHost.h"
#include "VST/ParameterTextParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  FuzzedDataProvider In(Data, Size);
  const char Separator = In.ConsumeBool() ? ',' : '.';
  const std::string Units = In.ConsumeRandomLengthString(8);
  const std::string Text = In.ConsumeRemainingBytesAsString();
  if (const std::optional<float> Value = ParseParameterText(Text, Units, Separator))
    fuzzhost::Check(std::isfinite(*Value), "a parsed value is finite");
  return 0;
}
