// The one place where the VST 3 binding reaches the plug-in's module: every
// call into it, and every fact about its parameters, passes here, through the
// framework's driver (VST/ModuleDriver.h), in VST 3's terms (parameter
// indices, normalised values as doubles, frames, bytes, a parent window):
//  - Setup: the rate and the largest block;
//  - a parameter's info from the driver's parameter table, its default the
//    value it opened with;
//  - NormalisedValue and SetNormalisedValue: the driver's normalised value,
//    with its refusal of a non-finite value and its exact read-back;
//  - a block: the driver's, in pieces at its changes (Driver());
//  - the state: the driver's, the current program's values;
//  - the editor: the driver's (Driver()); its edits reach the listener (the
//    driver's edit listener), on the editor's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VST/ModuleDriver.h"

struct TVST3ParamDescription {
  std::string Title, ShortTitle;
  // Empty when the parameter's label changes with its value: its texts then carry the label.
  std::string Units;
  int StepCount;  // 0: continuous; n: n + 1 values
  double DefaultNormalised;
  TParameterDesignation Designation;
  bool CanAutomate;
};

class TVST3ModuleAdapter {
 public:
  // Builds and opens the module; raises on failure.
  explicit TVST3ModuleAdapter(TModuleEditListener& Listener);

  void Setup(double SampleRate, int MaxFrames);
  void Activate() { FDriver.Activate(); }
  void Deactivate() { FDriver.Deactivate(); }

  int ParameterCount() const { return FDriver.ParameterCount(); }
  TVST3ParamDescription Parameter(int Index) const;
  double NormalisedValue(int Index) const { return FDriver.NormalisedParameter(Index); }
  void SetNormalisedValue(int Index, double Value) { FDriver.SetNormalisedParameter(Index, static_cast<float>(Value)); }
  // Along the parameter's curve, whatever its current value is.
  double PlainOf(int Index, double Normalised) const;
  double NormalisedOf(int Index, double Plain) const;
  // The display text of Normalised, with the label where the parameter's label varies; none for a value that
  // is no finite number.
  std::optional<std::string> ValueText(int Index, double Normalised);

  // For a block, run in pieces at its changes (VST/BlockPieces.h), and for the editor.
  TModuleDriver& Driver() { return FDriver; }

  // The current program's values, and loading them back; false, changing nothing, for a state refused.
  std::vector<std::uint8_t> SaveState() { return FDriver.SaveState(); }
  bool LoadState(std::span<const std::uint8_t> State) { return FDriver.LoadState(State); }

 private:
  bool IsParameter(int Index) const { return Index >= 0 && Index < ParameterCount(); }

  TModuleDriver FDriver;
};
