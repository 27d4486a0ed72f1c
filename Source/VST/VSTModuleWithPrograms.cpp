#include "VST/VSTModuleWithPrograms.h"

#include <algorithm>
#include <cmath>

#include "VST/HostText.h"
#include "VST/VSTError.h"

TVSTModuleWithPrograms::TVSTModuleWithPrograms(TComponent* AOwner) : TVSTModuleWithMidi(AOwner) {}

void TVSTModuleWithPrograms::Loaded() {
  for (int i = 0; i < FPrograms.Count(); ++i) {
    TVstProgram& Program = FPrograms.Items(i);
    if (Program.OnInitialize) Program.OnInitialize(&Program);
  }
  if (FPrograms.Count() > 0) SetCurrentProgram(0);
}

// Collections

void TVSTModuleWithPrograms::SetnumParams(TVstInt32) { FEffect.numParams = FParameterProperties.Count(); }
void TVSTModuleWithPrograms::SetnumPrograms(TVstInt32) { FEffect.numPrograms = FPrograms.Count(); }

void TVSTModuleWithPrograms::ParameterAdded() {
  SetnumParams(FParameterProperties.Count());
  SetMarkedParameterCount(FParameterProperties.Count());
  if (ChunkMode()) return;
  if (FPrograms.Count() == 0) {
    if (static_cast<int>(FParameter.size()) < numParams()) SetParameterCount(numParams());
    return;
  }
  for (int i = 0; i < FPrograms.Count(); ++i) {
    TVstProgram& Program = FPrograms.Items(i);
    if (Program.ParameterCount() < numParams()) Program.SetParameterCount(numParams());
  }
}

// Values are not shifted to follow the removed parameter: the last slot goes.
void TVSTModuleWithPrograms::ParameterRemoved() {
  SetnumParams(FParameterProperties.Count());
  SetMarkedParameterCount(FParameterProperties.Count());
  if (ChunkMode()) return;
  for (int i = 0; i < FPrograms.Count(); ++i) {
    TVstProgram& Program = FPrograms.Items(i);
    Program.SetParameterCount(Program.ParameterCount() - 1);
  }
}

void TVSTModuleWithPrograms::ProgramAdded() {
  SetnumPrograms(FPrograms.Count());
  if (FCurrentProgram < 0) SetCurrentProgram(0);
}

void TVSTModuleWithPrograms::ProgramRemoved() { SetnumPrograms(FPrograms.Count()); }

void TVSTModuleWithPrograms::SetParameterCount(int Value) {
  FParameter.resize(static_cast<size_t>(std::max(Value, 0)));
}

// Value storage

TVstProgram* TVSTModuleWithPrograms::CurrentProgramItem() {
  return FPrograms.ValidIndex(FCurrentProgram) ? &FPrograms.Items(FCurrentProgram) : nullptr;
}

float TVSTModuleWithPrograms::GetParameter(int Index) {
  if (ChunkMode()) return OnGetChunkParameter ? OnGetChunkParameter(this, Index) : 0.0f;
  if (TVstProgram* Program = CurrentProgramItem()) return Program->GetParameter(Index);
  return Index >= 0 && Index < static_cast<int>(FParameter.size()) ? FParameter[static_cast<size_t>(Index)] : 0.0f;
}

void TVSTModuleWithPrograms::RunChangeHandlers(int Index, float& Value) {
  const TParameterChangeEvent& ParameterHandler = Property(Index).OnParameterChange;
  if (ParameterHandler) ParameterHandler(this, Index, Value);
  if (OnParameterChange) OnParameterChange(this, Index, Value);
}

void TVSTModuleWithPrograms::StoreParameter(int Index, float Value) {
  if (!IsParameterIndex(Index)) throw IndexOutOfBounds(Index);
  if (ChunkMode()) {
    RunChangeHandlers(Index, Value);
  } else if (TVstProgram* Program = CurrentProgramItem()) {
    Program->SetParameter(Index, Value);
    Value = Program->GetParameter(Index);
    RunChangeHandlers(Index, Value);
    Program->SetParameter(Index, Value);
  } else {
    // The module's own slot takes the value before and after the handlers.
    if (Index >= static_cast<int>(FParameter.size())) SetParameterCount(Index + 1);
    FParameter[static_cast<size_t>(Index)] = Value;
    RunChangeHandlers(Index, Value);
    if (Index < static_cast<int>(FParameter.size())) FParameter[static_cast<size_t>(Index)] = Value;
  }
  EditorPostUpdate();
  MarkParameterChanged(Index);  // after the last store, so that the editor reads what was stored
}

void TVSTModuleWithPrograms::SetParameter(int Index, float Value) {
  if (!IsParameterIndex(Index)) return;
  StoreParameter(Index, Value);
  if (Property(Index).CanBeAutomated()) Automate(Index, Property(Index).Parameter2VSTParameter(Value));
}

void TVSTModuleWithPrograms::SetVSTParameter(int Index, float Value) {
  if (!IsParameterIndex(Index)) return;
  StoreParameter(Index, Property(Index).VSTParameter2Parameter(Value));
  if (Property(Index).CanBeAutomated()) Automate(Index, Value);
}

float TVSTModuleWithPrograms::GetVSTParameter(int Index) {
  return IsParameterIndex(Index) ? Property(Index).Parameter2VSTParameter(GetParameter(Index)) : 0.0f;
}

int TVSTModuleWithPrograms::ParameterIndexByName(const std::string& ParameterName) {
  if (FParameterProperties.Count() == 0) throw EVstError("No parameter available!");
  const int Index = FParameterProperties.IndexOfName(ParameterName);
  if (Index < 0) throw EVstError("Unknown parameter name: " + ParameterName);
  return Index;
}

float TVSTModuleWithPrograms::GetParameterByName(const std::string& ParameterName) {
  return GetParameter(ParameterIndexByName(ParameterName));
}

void TVSTModuleWithPrograms::SetParameterByName(const std::string& ParameterName, float Value) {
  SetParameter(ParameterIndexByName(ParameterName), Value);
}

void TVSTModuleWithPrograms::SetProgramParameters(int ProgramIndex, std::span<const float> Parameters) {
  if (numParams() < static_cast<int>(Parameters.size()))
    throw EVstError("Parameter mismatch (" + std::to_string(Parameters.size()) + ")");
  TVstProgram& Program = FPrograms.Items(ProgramIndex);
  for (size_t i = 0; i < Parameters.size(); ++i) Program.SetParameter(static_cast<int>(i), Parameters[i]);
}

// The host's entries: normalised values, no announcement back.

float TVSTModuleWithPrograms::HostCallGetParameter(TVstInt32 Index) {
  return IsParameterIndex(Index) ? Property(Index).Parameter2HostValue(GetParameter(Index)) : 0.0f;
}

// A value that is no finite number is refused: the parameter keeps its value and no handler runs.
void TVSTModuleWithPrograms::HostCallSetParameter(TVstInt32 Index, float Value) {
  if (!IsParameterIndex(Index)) {
    if (OnParameterSizeFailed) OnParameterSizeFailed(this);
  } else if (std::isfinite(Value)) {
    StoreParameter(Index, Property(Index).HostValue2Parameter(Value, GetParameter(Index)));
  }
}

// Programs

void TVSTModuleWithPrograms::SetCurrentProgram(int Value) {
  if (!FPrograms.ValidIndex(Value) || Value == FCurrentProgram) return;
  if (OnBeforeProgramChange) OnBeforeProgramChange(this);
  const bool HadProgram = FCurrentProgram >= 0;
  FCurrentProgram = Value;
  if (OnAfterProgramChange) OnAfterProgramChange(this);
  if (HadProgram) ApplyCurrentProgram();
}

void TVSTModuleWithPrograms::ApplyCurrentProgram() {
  try {
    TVstProgram& Program = FPrograms.Items(FCurrentProgram);
    for (int i = 0; i < Program.ParameterCount(); ++i) StoreParameter(i, Program.GetParameter(i));
  } catch (...) {
    // A failing handler ends the pass; the editor and the host still hear of the switch.
  }
  EditorPostUpdate();
  MarkAllParametersChanged();  // every value is the new program's, also where the pass ended early
  UpdateHostDisplay();
}

std::string TVSTModuleWithPrograms::CurrentProgramName() {
  TVstProgram* Program = CurrentProgramItem();
  return Program ? Program->DisplayName() : std::string();
}

void TVSTModuleWithPrograms::SetCurrentProgramName(const std::string& Value) {
  if (TVstProgram* Program = CurrentProgramItem()) {
    Program->SetDisplayName(Value);
    EditorPostUpdate();
  }
  UpdateHostDisplay();
}

TVstProgram& TVSTModuleWithPrograms::GetVstProgramByName(const std::string& ProgramName) {
  if (FPrograms.Count() == 0) throw EVstError("No program available!");
  const int Index = FPrograms.IndexOfName(ProgramName);
  if (Index < 0) throw EVstError("Unknown program name");
  return FPrograms.Items(Index);
}

void TVSTModuleWithPrograms::SetVstProgramByName(const std::string& ProgramName, const TVstProgram& Value) {
  GetVstProgramByName(ProgramName).Assign(Value);
}

TVstIntPtr TVSTModuleWithPrograms::HostCallSetProgram(TVstInt32, TVstIntPtr Value, void*, float) {
  if (Value >= 0 && Value < numPrograms()) SetCurrentProgram(static_cast<int>(Value));
  return 0;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetProgram(TVstInt32, TVstIntPtr, void*, float) { return FCurrentProgram; }

TVstIntPtr TVSTModuleWithPrograms::HostCallSetProgramName(TVstInt32, TVstIntPtr, void* Ptr, float) {
  TVstProgram* Program = CurrentProgramItem();
  if (Ptr && Program) Program->SetDisplayName(TextFromHost(static_cast<const char*>(Ptr), kHostProgramNameReadLimit));
  return 0;
}

TVstIntPtr TVSTModuleWithPrograms::CopyProgramName(void* Ptr, const std::string& Name) {
  CopyToHost(Ptr, TruncateStrings() ? TruncateText(Name, kProgramNameTruncation) : Name, kHostProgramNameCapacity);
  return 1;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetProgramName(TVstInt32, TVstIntPtr, void* Ptr, float) {
  if (Ptr) CopyProgramName(Ptr, CurrentProgramName());
  return 0;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetProgramNameIndexed(TVstInt32 Index, TVstIntPtr, void* Ptr, float) {
  if (!Ptr || !FPrograms.ValidIndex(Index)) return 0;
  return CopyProgramName(Ptr, FPrograms.Items(Index).DisplayName());
}

TVstIntPtr TVSTModuleWithPrograms::HostCallGetNumProgramCategories(TVstInt32, TVstIntPtr, void*, float) {
  return FnumCategories;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallBeginSetProgram(TVstInt32, TVstIntPtr, void*, float) {
  if (!OnBeginSetProgram) return 0;
  OnBeginSetProgram(this);
  return 1;
}

TVstIntPtr TVSTModuleWithPrograms::HostCallEndSetProgram(TVstInt32, TVstIntPtr, void*, float) {
  if (!OnEndSetProgram) return 0;
  OnEndSetProgram(this);
  return 1;
}

// Editor

TVstIntPtr TVSTModuleWithPrograms::HostCallEditOpen(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
  const TVstIntPtr Result = TVSTModuleWithMidi::HostCallEditOpen(Index, Value, Ptr, Opt);
  if (Result != 0 && Flags().Contains(effFlagsHasEditor)) ParametersToEditor();  // a form was opened
  return Result;
}

void TVSTModuleWithPrograms::ParametersToEditor() {
  if (!OnParameterChange || ChunkMode()) return;
  const int Count = std::min(numParams(), FParameterProperties.Count());
  TVstProgram* Program = CurrentProgramItem();
  for (int i = 0; i < Count; ++i) {
    float v = GetParameter(i);
    OnParameterChange(this, i, v);
    if (Program)
      Program->SetParameter(i, v);
    else if (i < static_cast<int>(FParameter.size()))
      FParameter[static_cast<size_t>(i)] = v;
  }
}
