// The description of one parameter the module offers to the host: range and
// mapping curve between the host's normalised value and the real value, the
// texts the host shows, the steps and flags it is told, and the parameter's
// own events. Its position in the module's ParameterProperties is the
// parameter index the host uses.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "Core/Component.h"
#include "Core/Event.h"
#include "VST/ModuleCollection.h"
#include "VST/VSTEffect.h"

using TParameterChangeEvent = TEvent<void(TObject* Sender, int Index, float& Value)>;
using TCustomParameterLabelEvent = TEvent<void(TObject* Sender, int Index, std::string& PreDefined)>;
using TCustomParameterDisplayEvent = TEvent<void(TObject* Sender, int Index, std::string& PreDefined)>;
using TString2ParameterEvent =
    TEvent<void(TObject* Sender, int Index, const std::string& ParameterString, float& Value)>;

enum TCurveType : int { ctLinear = 0, ctLogarithmic = 1, ctExponential = 2, ctFrequencyScale = 3 };

// What a parameter's real value means to a host beyond its range; the formats
// that describe their parameters (LV2, VST 3, CLAP) mark it from this.
enum TParameterDesignation : int {
  pdPlain = 0,        // a value in its range
  pdEnumeration = 1,  // an integer, each value with a display text of its own
  pdBypass = 2,       // the host's bypass switch: 1 bypasses, 0 processes
  pdEnable = 3,       // the host's bypass switch the other way round: 1 processes, 0 bypasses
};

constexpr bool IsBypassSwitch(TParameterDesignation Designation) {
  return Designation == pdBypass || Designation == pdEnable;
}
// A switch's real value while the plug-in processes, and whether a real value
// (the switch's handler tests against one half) is that state.
constexpr float ProcessingValue(TParameterDesignation Designation) { return Designation == pdEnable ? 1.0f : 0.0f; }
constexpr bool Processes(TParameterDesignation Designation, float Value) {
  return Designation == pdEnable ? Value >= 0.5f : Value < 0.5f;
}

// The flags reported to the host; the members carry their bit in the host's flags value.
class TVstParameterPropertiesFlags {
 public:
  constexpr TVstParameterPropertiesFlags() = default;
  constexpr TVstParameterPropertiesFlags(std::initializer_list<TVstParameterPropertiesFlag> Members) {
    for (TVstParameterPropertiesFlag m : Members) FBits |= m;
  }
  constexpr bool Contains(TVstParameterPropertiesFlag Member) const { return (FBits & Member) != 0; }
  constexpr TVstInt32 Bits() const { return FBits; }
  constexpr bool operator==(const TVstParameterPropertiesFlags&) const = default;

 private:
  TVstInt32 FBits = 0;
};

inline constexpr size_t kParameterDisplayNameMaxLength = 64;
inline constexpr size_t kParameterShortLabelMaxLength = 7;
inline constexpr size_t kParameterCategoryMaxLength = 23;

class TCustomVstParameterProperty : public TObject {
 public:
  // Index is the item's position when it is created; it names it "Parameter <Index + 1>".
  TCustomVstParameterProperty(TVSTModuleWithPrograms& Module, int Index);

  TVSTModuleWithPrograms& VSTModule() const { return FVSTModule; }

  // Copies everything but Category, Symbol, UseDefaultString2ParameterHandler, the module and the events.
  void Assign(const TCustomVstParameterProperty& Source);

  // Normalised (0...1) to real and back, along the curve; only the first passes the smoother.
  float VSTParameter2Parameter(float Value);
  float Parameter2VSTParameter(float Value) const;
  float Smooth(float Value);
  // The same for the host's own calls. The host reads back exactly the
  // normalised value it set (clamped to 0...1) for as long as the parameter
  // holds the real value that value mapped to; any other real value reads as
  // its mapping. A host that sets what it read for the current real value
  // Current keeps that value, so reading and setting back changes nothing.
  float HostValue2Parameter(float Value, float Current);
  float Parameter2HostValue(float Value) const;

  bool CanBeAutomated() const { return FCanBeAutomated; }
  void SetCanBeAutomated(bool Value) { FCanBeAutomated = Value; }
  int CC() const { return FCC; }
  void SetCC(int Value) { FCC = Value; }
  TCurveType Curve() const { return FCurve; }
  void SetCurve(TCurveType Value);
  float CurveFactor() const { return FCurveFactor; }
  void SetCurveFactor(float Value);
  const std::string& Category() const { return FCategory; }
  void SetCategory(const std::string& Value);
  // 1-based index of Category among the module's categories; 0 = none.
  int CategoryIndex() const;
  void SetCategoryIndex(int Value);
  const std::string& DisplayName() const { return FDisplayName; }
  void SetDisplayName(const std::string& Value);
  TVstParameterPropertiesFlags Flags() const { return FFlags; }
  void SetFlags(TVstParameterPropertiesFlags Value) { FFlags = Value; }
  float LargeStepFloat() const { return FLargeStepFloat; }
  void SetLargeStepFloat(float Value) { FLargeStepFloat = Value; }
  int LargeStepInteger() const { return FLargeStepInteger; }
  void SetLargeStepInteger(int Value) { FLargeStepInteger = Value; }
  float Max() const { return FMax; }
  void SetMax(float Value);
  int MaxInteger() const { return FMaxInteger; }
  void SetMaxInteger(int Value) { FMaxInteger = Value; }
  float Min() const { return FMin; }
  void SetMin(float Value);
  // The range's ends in order (Min may lie above Max), and a real value held within them.
  float Lowest() const { return std::min(FMin, FMax); }
  float Highest() const { return std::max(FMin, FMax); }
  float InRange(float Value) const { return std::clamp(Value, Lowest(), Highest()); }
  int MinInteger() const { return FMinInteger; }
  void SetMinInteger(int Value) { FMinInteger = Value; }
  bool ReportVST2Properties() const { return FReportVST2Properties; }
  void SetReportVST2Properties(bool Value) { FReportVST2Properties = Value; }
  const std::string& ShortLabel() const { return FShortLabel; }
  void SetShortLabel(const std::string& Value);
  float SmallStepFloat() const { return FSmallStepFloat; }
  void SetSmallStepFloat(float Value) { FSmallStepFloat = Value; }
  float SmoothingFactor() const { return FSmoothingFactor; }
  // A factor outside [0, 1) turns smoothing off.
  void SetSmoothingFactor(float Value);
  float StepFloat() const { return FStepFloat; }
  void SetStepFloat(float Value) { FStepFloat = Value; }
  int StepInteger() const { return FStepInteger; }
  void SetStepInteger(int Value) { FStepInteger = Value; }
  const std::string& Units() const { return FUnits; }
  void SetUnits(const std::string& Value);
  // The parameter's name in the formats that identify parameters by text (LV2's port symbol): a C identifier
  // that hosts store in their sessions, so it never changes; empty for none.
  const std::string& Symbol() const { return FSymbol; }
  void SetSymbol(const std::string& Value) { FSymbol = Value; }
  TParameterDesignation Designation() const { return FDesignation; }
  void SetDesignation(TParameterDesignation Value) { FDesignation = Value; }
  // What the formats that describe parameters (LV2, VST 3, CLAP) show beside
  // the value: the name in full ("Input Gain"; empty: the display name), a
  // sentence or two on what the parameter does (empty: none), and whether a
  // host's control moves on a logarithmic scale (a logarithmic curve does; a
  // parameter with a linear curve may ask for one, as a ratio does).
  const std::string& LongName() const { return FLongName.empty() ? FDisplayName : FLongName; }
  void SetLongName(const std::string& Value) { FLongName = Value; }
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value) { FComment = Value; }
  bool LogarithmicScale() const { return FLogarithmicScale || FCurve == ctLogarithmic; }
  void SetLogarithmicScale(bool Value) { FLogarithmicScale = Value; }
  bool UseDefaultString2ParameterHandler() const { return FUseDefaultString2ParameterHandler; }
  void SetUseDefaultString2ParameterHandler(bool Value) { FUseDefaultString2ParameterHandler = Value; }

  TParameterChangeEvent OnParameterChange;
  TCustomParameterLabelEvent OnCustomParameterLabel;
  TCustomParameterDisplayEvent OnCustomParameterDisplay;
  TString2ParameterEvent OnStringToParameter;

 protected:
  virtual void UpdateInverseCurveFactor();
  virtual void AfterCurveFactorChange();
  virtual void AfterMaxChange() {}
  virtual void AfterMinChange() {}
  virtual void AfterShortLabelChange();
  virtual void AfterCategoryChange();
  virtual void AfterUnitsChange() {}

 private:
  // The curve's shape on the unit interval, both ways.
  double ShapeFromNormalised(double v) const;
  double ShapeToNormalised(double n) const;
  // A changed range or curve maps the host's value elsewhere.
  void ForgetHostValue();

  // The host's last normalised value (high half) and the real value it mapped
  // to (low half) as bits of one word: the host may set on one thread while it
  // reads on another.
  static constexpr std::uint64_t kNoHostValue = ~std::uint64_t{0};
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
  static_assert(std::atomic<float>::is_always_lock_free);

  TVSTModuleWithPrograms& FVSTModule;
  bool FCanBeAutomated = true;
  int FCC = -1;
  TCurveType FCurve = ctLinear;
  float FCurveFactor = 1.0f;
  float FInvCurveFactor = 1.0f;
  std::string FCategory;
  std::string FDisplayName;
  TVstParameterPropertiesFlags FFlags;
  float FLargeStepFloat = 2.0f;
  int FLargeStepInteger = 10;
  float FMax = 1.0f;
  int FMaxInteger = 100;
  float FMin = 0.0f;
  int FMinInteger = 0;
  bool FReportVST2Properties = false;
  std::string FShortLabel;
  float FSmallStepFloat = 0.5f;
  float FSmoothingFactor = 0.0f;
  // The smoother's state: any thread that maps a host value steps it.
  std::atomic<float> FSmoothStates[2] = {0.0f, 0.0f};
  float FStepFloat = 1.0f;
  int FStepInteger = 1;
  std::string FUnits;
  std::string FSymbol;
  TParameterDesignation FDesignation = pdPlain;
  std::string FLongName, FComment;
  bool FLogarithmicScale = false;
  bool FUseDefaultString2ParameterHandler = false;
  std::atomic<std::uint64_t> FHostValue{kNoHostValue};
};

// The module's parameter descriptions; its count is the module's numParams.
class TCustomVstParameterProperties : public TModuleCollection<TCustomVstParameterProperty> {
 public:
  using TModuleCollection::TModuleCollection;

 protected:
  void ItemAdded(TCustomVstParameterProperty& Item) override;
  void ItemRemoved() override;
};
