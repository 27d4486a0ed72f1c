// The one place where the CLAP binding reaches the plug-in's module: every
// call into it, and every fact about its parameters, passes here, through
// the framework's driver (VST/ModuleDriver.h), in CLAP's terms (parameter
// indices, real values as doubles, frames, bytes, a parent window):
//  - Activate: the rate, the largest block, then the driver's Activate;
//    Reset: Deactivate and Activate, so that the detector starts afresh;
//  - a parameter's range, default and designation from the driver's
//    parameter table; its value stored as the driver stores it (refused when
//    no finite number, else held within the range);
//  - a block: the driver's, in pieces at its events (Driver());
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

struct TClapParamDescription {
  std::string Name;
  std::string Group;  // the category; empty for none
  double Min, Max, Default;
  TParameterDesignation Designation;
};

class TClapModule {
 public:
  // Builds and opens the module; raises on failure.
  explicit TClapModule(TModuleEditListener& Listener);

  void Activate(double SampleRate, std::uint32_t MaxFrames);
  void Deactivate() { FDriver.Deactivate(); }
  void Reset();

  int ParameterCount() const { return FDriver.ParameterCount(); }
  TClapParamDescription Parameter(int Index) const;
  double ParameterValue(int Index) const { return FDriver.ParameterValue(Index); }
  void SetParameter(int Index, double Value) { FDriver.SetParameter(Index, static_cast<float>(Value)); }
  // The display text and the unit of Value, whatever the current value is; none for a value that is no finite number.
  std::optional<std::string> ValueText(int Index, double Value);

  // For a block, run in pieces at its events (VST/BlockPieces.h), and for the editor.
  TModuleDriver& Driver() { return FDriver; }

  // The current program's values, and loading them back; false, changing nothing, for a state refused.
  std::vector<std::uint8_t> SaveState() { return FDriver.SaveState(); }
  bool LoadState(std::span<const std::uint8_t> State) { return FDriver.LoadState(State); }

 private:
  TModuleDriver FDriver;
};
