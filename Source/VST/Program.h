// Programs: named presets. In parameter mode a program holds one real value
// per parameter; in chunk mode it holds a byte stream the plug-in fills and
// reads through its chunk events.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Core/Component.h"
#include "Core/Event.h"
#include "Core/MemoryStream.h"
#include "VST/ModuleCollection.h"

using TChunkEvent = TEvent<void(TObject* Sender, int Index, bool isPreset)>;

inline constexpr size_t kProgramDisplayNameMaxLength = 50;

class TCustomVstProgram : public TObject {
 public:
  TCustomVstProgram(TVSTModuleWithPrograms& Module, int Index);

  TVSTModuleWithPrograms& VSTModule() const { return FVSTModule; }
  const std::string& DisplayName() const { return FDisplayName; }
  void SetDisplayName(const std::string& Value);

  int ParameterCount() const { return static_cast<int>(FParameter.size()); }
  // Resizes the value array; new values are 0.
  void SetParameterCount(int Value);
  // The stored value, 0 for an index outside the parameters.
  float GetParameter(int AIndex) const;
  // Stores the value in parameter mode for an index inside the parameters.
  void SetParameter(int AIndex, float AValue);
  // Stores each value in order; raises "Parameter mismatch (%d)" when there are more values than slots.
  void SetParameters(std::span<const float> Values);
  void CopyParameters(int ProgramNr);
  std::span<const float> Parameters() const { return FParameter; }

  // The state block of chunk mode; null in parameter mode.
  TMemoryStream* Chunk() const { return FChunk.get(); }

  // Values (through SetParameter), a non-empty chunk with its position, the events, then the name.
  void Assign(const TCustomVstProgram& Source);

  TNotifyEvent OnInitialize;
  TChunkEvent OnStoreChunk, OnLoadChunk;

 private:
  bool HoldsIndex(int AIndex) const;

  TVSTModuleWithPrograms& FVSTModule;
  std::string FDisplayName = "Init";
  std::vector<float> FParameter;
  std::unique_ptr<TMemoryStream> FChunk;
};

class TVstProgram : public TCustomVstProgram {
 public:
  using TCustomVstProgram::TCustomVstProgram;
};

// The module's programs; its count is the module's numPrograms. The first
// program added becomes the current one.
class TCustomVstPrograms : public TModuleCollection<TVstProgram> {
 public:
  using TModuleCollection::TModuleCollection;

 protected:
  void ItemAdded(TVstProgram& Item) override;
  void ItemRemoved() override;
};
