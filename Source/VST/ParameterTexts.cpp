// Parameter texts for the host (names, labels, display strings), text typed
// by the user, the automation and description queries, and the vendor
// extension of hosts that ask for display texts of arbitrary values.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DSP/FloatFormat.h"
#include "VST/HostText.h"
#include "VST/ParameterTextParser.h"
#include "VST/VSTModuleWithPrograms.h"

namespace {

const std::string kUndefinedText = "undefined";
const std::string kErrorText = "error";
constexpr int kDisplayPrecision = 4;
constexpr int kFullPrecision = -1;
constexpr int kCockosDisplayPrecision = 5;
constexpr TVstInt32 kCockosAnswer = 0xBEEF;
constexpr std::uint32_t kCockosParameterRange = 0xDEADBEF0u;

// Steps a host is told when the parameter reports none of its own.
constexpr float kDefaultStepFloat = 0.01f, kDefaultSmallStepFloat = 0.002f, kDefaultLargeStepFloat = 0.05f;
constexpr TVstInt32 kDefaultStepInteger = 1, kDefaultLargeStepInteger = 2;

}  // namespace

std::string TVSTModuleWithPrograms::HostParameterText(std::string Text) const {
  return TruncateStrings() ? TruncateText(Text, kParameterTextTruncation) : Text;
}

std::string TVSTModuleWithPrograms::GetParameterName(int Index) {
  return HostParameterText(IsParameterIndex(Index) ? Property(Index).DisplayName() : kUndefinedText);
}

std::string TVSTModuleWithPrograms::GetParameterLabel(int Index) {
  if (!IsParameterIndex(Index)) return HostParameterText(kUndefinedText);
  std::string Text = Property(Index).Units();
  if (Property(Index).OnCustomParameterLabel) Property(Index).OnCustomParameterLabel(this, Index, Text);
  return HostParameterText(Text);
}

std::string TVSTModuleWithPrograms::GetParameterDisplay(int Index) {
  if (!IsParameterIndex(Index)) return HostParameterText(kUndefinedText);
  try {
    return HostParameterText(BuildParameterDisplay(Index));
  } catch (...) {
    return HostParameterText(kErrorText);
  }
}

std::string TVSTModuleWithPrograms::BuildParameterDisplay(int Index) {
  std::string Text;
  if (ChunkMode() && !OnGetChunkParameter) {
    Text = kErrorText;
  } else {
    const float Value = GetParameter(Index);
    Text = std::isnan(Value) ? kErrorText
                             : FloatToStringWithPrecision(Value, ChunkMode() ? kFullPrecision : kDisplayPrecision);
  }
  if (Property(Index).OnCustomParameterDisplay) Property(Index).OnCustomParameterDisplay(this, Index, Text);
  return Text;
}

std::string TVSTModuleWithPrograms::GetParameterString(int Index) {
  return GetParameterDisplay(Index) + " " + GetParameterLabel(Index);
}

bool TVSTModuleWithPrograms::StringToParameter(int Index, const std::string& Text) {
  if (!IsParameterIndex(Index)) throw IndexOutOfBounds(Index);
  TCustomVstParameterProperty& Parameter = Property(Index);
  const bool Result = Parameter.OnStringToParameter || Parameter.UseDefaultString2ParameterHandler();
  float Value = GetParameter(Index);
  if (Parameter.UseDefaultString2ParameterHandler())
    Value = ParseParameterText(Text, Parameter.Units(), FormatSettings().DecimalSeparator).value_or(Value);
  if (Parameter.OnStringToParameter) Parameter.OnStringToParameter(this, Index, Text, Value);
  // Typed text can name any number; the parameter only takes its own range.
  const float Low = std::min(Parameter.Min(), Parameter.Max()), High = std::max(Parameter.Min(), Parameter.Max());
  SetParameter(Index, std::min(std::max(Value, Low), High));
  return Result;
}

// Host requests

TVstIntPtr TVSTModuleWithPrograms::CopyParameterText(void* Ptr, const std::string& Text) {
  if (Ptr) CopyToHost(Ptr, Text, kHostParamTextCapacity);
  return 0;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetParamLabel(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  return CopyParameterText(Ptr, GetParameterLabel(Index));
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetParamDisplay(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  return CopyParameterText(Ptr, GetParameterDisplay(Index));
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetParamName(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  return CopyParameterText(Ptr, GetParameterName(Index));
}

TVstIntPtr TVSTModuleWithPrograms::HostCallString2Parameter(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  if (!Ptr || !IsParameterIndex(Index)) return 0;
  return StringToParameter(Index, TextFromHost(static_cast<const char*>(Ptr), kHostParameterTextReadLimit)) ? 1 : 0;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallCanBeAutomated(TVstInt32 Index, TVstIntPtr, void*, float) {
  return IsParameterIndex(Index) ? Property(Index).CanBeAutomated() : 1;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetParameterProperties(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  if (!IsParameterIndex(Index) || !Property(Index).ReportVST2Properties()) return 0;
  if (!Ptr) return 1;
  const TCustomVstParameterProperty& Parameter = Property(Index);
  const TVstParameterPropertiesFlags Flags = Parameter.Flags();
  auto& Record = *static_cast<TVstParameterProperties*>(Ptr);
  std::memset(Record.Caption, 0, sizeof(Record.Caption));
  CopyToHost(Record.Caption, Parameter.DisplayName(), sizeof(Record.Caption));
  std::memset(Record.ShortLabel, 0, sizeof(Record.ShortLabel));
  CopyToHost(Record.ShortLabel, Parameter.ShortLabel(), sizeof(Record.ShortLabel));
  Record.Flags = Flags.Bits();
  std::memset(Record.Future, 0, sizeof(Record.Future));
  const bool IntegerRange = Flags.Contains(ppfParameterUsesIntegerMinMax);
  Record.MinInteger = IntegerRange ? Parameter.MinInteger() : 0;
  Record.MaxInteger = IntegerRange ? Parameter.MaxInteger() : 0;
  const bool IntegerSteps = Flags.Contains(ppfParameterUsesIntStep);
  Record.StepInteger = IntegerSteps ? Parameter.StepInteger() : kDefaultStepInteger;
  Record.LargeStepInteger = IntegerSteps ? Parameter.LargeStepInteger() : kDefaultLargeStepInteger;
  // Float steps are told in normalised units, which only a linear curve keeps proportional.
  const bool FloatSteps = Flags.Contains(ppfParameterUsesFloatStep) && Parameter.Curve() == ctLinear;
  Record.StepFloat = FloatSteps ? Parameter.Parameter2VSTParameter(Parameter.StepFloat()) : kDefaultStepFloat;
  Record.SmallStepFloat =
      FloatSteps ? Parameter.Parameter2VSTParameter(Parameter.SmallStepFloat()) : kDefaultSmallStepFloat;
  Record.LargeStepFloat =
      FloatSteps ? Parameter.Parameter2VSTParameter(Parameter.LargeStepFloat()) : kDefaultLargeStepFloat;
  Record.DisplayIndex = static_cast<std::int16_t>(Flags.Contains(ppfParameterSupportsDisplayIndex) ? Index : 0);
  if (Flags.Contains(ppfParameterSupportsDisplayCategory)) {
    std::memset(Record.CategoryLabel, 0, sizeof(Record.CategoryLabel));
    CopyToHost(Record.CategoryLabel, Parameter.Category(), sizeof(Record.CategoryLabel));
    const int Category = Parameter.CategoryIndex();
    Record.Category = static_cast<std::int16_t>(Category);
    Record.NumParametersInCategory =
        static_cast<std::int16_t>(Category >= 1 && Category <= FParameterCategories.Count()
                                      ? FParameterCategories.Items(Category - 1).ParametersInCategory()
                                      : 0);
  }
  return 1;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallVendorSpecific(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
  const TVstIntPtr Result = TVSTModuleWithMidi::HostCallVendorSpecific(Index, Value, Ptr, Opt);
  if (!CanDos().Contains(vcdCockosExtension) || !Ptr || !IsParameterIndex(Value)) return Result;
  const int Parameter = static_cast<int>(Value);
  if (Index == effGetParamDisplay) return CockosParameterDisplay(Parameter, Ptr, Opt);
  if (static_cast<std::uint32_t>(Index) == kCockosParameterRange) {
    const TVstInt32 Minimum = 0;
    const float Maximum = 1.0f;
    std::memcpy(Ptr, &Minimum, sizeof(Minimum));
    std::memcpy(static_cast<char*>(Ptr) + sizeof(Minimum), &Maximum, sizeof(Maximum));
    return kCockosAnswer;
  }
  return Result;
}

// The display text of an arbitrary real value, followed directly by the label.
TVstIntPtr TVSTModuleWithPrograms::CockosParameterDisplay(int Index, void* Ptr, float Value) {
  TCustomVstParameterProperty& Parameter = Property(Index);
  std::string Text = FloatToStringWithPrecision(Value, kCockosDisplayPrecision);
  if (Parameter.OnCustomParameterDisplay) Parameter.OnCustomParameterDisplay(this, Index, Text);
  std::string Label = Parameter.Units();
  if (Parameter.OnCustomParameterLabel) Parameter.OnCustomParameterLabel(this, Index, Label);
  CopyToHost(Ptr, Text + Label, kHostParamTextCapacity);
  return kCockosAnswer;
}
