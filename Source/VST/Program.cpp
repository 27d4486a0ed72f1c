#include "VST/Program.h"

#include <atomic>

#include "VST/HostText.h"
#include "VST/VSTError.h"
#include "VST/VSTModuleWithPrograms.h"

TCustomVstProgram::TCustomVstProgram(TVSTModuleWithPrograms& Module, int) : FVSTModule(Module) {
  if (FVSTModule.ChunkMode())
    FChunk = std::make_unique<TMemoryStream>();
  else
    FParameter.resize(static_cast<size_t>(FVSTModule.numParams()));
}

void TCustomVstProgram::SetDisplayName(const std::string& Value) {
  FDisplayName = TruncateText(Value, kProgramDisplayNameMaxLength);
}

void TCustomVstProgram::SetParameterCount(int Value) { FParameter.resize(static_cast<size_t>(std::max(Value, 0))); }

// An index must name a parameter of the module and a slot of this program.
bool TCustomVstProgram::HoldsIndex(int AIndex) const {
  return AIndex >= 0 && AIndex < FVSTModule.numParams() && AIndex < ParameterCount();
}

// The host may set a value on its audio thread while the editor reads it on
// its own: each value is one atomic word (the array itself only changes size
// while the module is configured).
float TCustomVstProgram::GetParameter(int AIndex) const {
  if (!HoldsIndex(AIndex)) return 0.0f;
  return std::atomic_ref(const_cast<float&>(FParameter[static_cast<size_t>(AIndex)])).load(std::memory_order_relaxed);
}

void TCustomVstProgram::SetParameter(int AIndex, float AValue) {
  if (!FVSTModule.ChunkMode() && HoldsIndex(AIndex))
    std::atomic_ref(FParameter[static_cast<size_t>(AIndex)]).store(AValue, std::memory_order_relaxed);
}

void TCustomVstProgram::SetParameters(std::span<const float> Values) {
  if (Values.empty()) return;
  if (ParameterCount() < static_cast<int>(Values.size()))
    throw EVstError("Parameter mismatch (" + std::to_string(Values.size()) + ")");
  for (size_t i = 0; i < Values.size(); ++i) SetParameter(static_cast<int>(i), Values[i]);
}

void TCustomVstProgram::CopyParameters(int ProgramNr) {
  const std::span<const float> Source = FVSTModule.Programs().Items(ProgramNr).Parameters();
  SetParameters(std::vector<float>(Source.begin(), Source.end()));
}

void TCustomVstProgram::Assign(const TCustomVstProgram& Source) {
  SetParameterCount(Source.ParameterCount());
  for (int i = 0; i < Source.ParameterCount(); ++i) SetParameter(i, Source.FParameter[static_cast<size_t>(i)]);
  if (Source.FChunk && Source.FChunk->Size() > 0 && FChunk && FChunk.get() != Source.FChunk.get()) {
    FChunk->Clear();
    FChunk->Write(Source.FChunk->Memory(), Source.FChunk->Size());
    FChunk->SetPosition(Source.FChunk->Position());
  }
  OnInitialize = Source.OnInitialize;
  OnStoreChunk = Source.OnStoreChunk;
  OnLoadChunk = Source.OnLoadChunk;
  SetDisplayName(Source.FDisplayName);
}

void TCustomVstPrograms::ItemAdded(TVstProgram&) { VSTModule().ProgramAdded(); }
void TCustomVstPrograms::ItemRemoved() { VSTModule().ProgramRemoved(); }
