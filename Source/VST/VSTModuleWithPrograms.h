// The module layer for parameters, programs, chunks and parameter texts. It
// owns the parameter descriptions, their categories and the programs, keeps
// the current value of every parameter, runs the change handlers on every
// store, tells the host about changes the plug-in makes itself, and answers
// the host's parameter, program, chunk and parameter-text requests.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "Core/MemoryStream.h"
#include "VST/ParameterCategory.h"
#include "VST/ParameterProperty.h"
#include "VST/Program.h"
#include "VST/VSTModuleWithMidi.h"

using TGetChunkParameterEvent = TEvent<float(TObject* Sender, int Index)>;
using TOnBeginLoadBankEvent = TEvent<void(TObject* Sender, const TVstPatchChunkInfo& PatchChunkInfo)>;
using TOnBeginLoadProgramEvent = TEvent<void(TObject* Sender, const TVstPatchChunkInfo& PatchChunkInfo)>;

class TVSTModuleWithPrograms : public TVSTModuleWithMidi {
 public:
  explicit TVSTModuleWithPrograms(TComponent* AOwner);

  TCustomVstParameterProperties& ParameterProperties() { return FParameterProperties; }
  const TCustomVstParameterProperties& ParameterProperties() const { return FParameterProperties; }
  TCustomVstParameterCategories& ParameterCategories() { return FParameterCategories; }
  TCustomVstPrograms& Programs() { return FPrograms; }
  // The last bank image handed to the host.
  TMemoryStream& Chunk() { return FChunk; }

  // Chunk mode (effFlagsProgramChunks): the plug-in keeps its values, the framework moves state blocks.
  bool ChunkMode() const { return Flags().Contains(effFlagsProgramChunks); }
  // The current program's chunk as effGetChunk hands it out (valid until the next), and its load as effSetChunk
  // does it; empty and false in parameter mode or without a program.
  std::span<const std::uint8_t> ProgramChunk();
  bool LoadProgramChunk(std::span<const std::uint8_t> Chunk);

  // The record's counts follow the collections whatever value is written.
  TVstInt32 numParams() const { return FEffect.numParams; }
  virtual void SetnumParams(TVstInt32 Value);
  TVstInt32 numPrograms() const { return FEffect.numPrograms; }
  virtual void SetnumPrograms(TVstInt32 Value);
  TVstInt32 numCategories() const { return FnumCategories; }
  void SetnumCategories(TVstInt32 Value) { FnumCategories = Value; }

  // Value storage, in real units, on any thread. The change handlers run on the storing thread: the host's
  // setParameter (any; the audio thread when it automates), the editor's for gestures, the dispatcher's otherwise.
  virtual float GetParameter(int Index);
  // Stores, runs the handlers and, when the parameter can be automated, tells the host.
  virtual void SetParameter(int Index, float Value);
  // The step every change passes: store, parameter handler, module handler, store what they left,
  // mark the parameter for the editor.
  virtual void StoreParameter(int Index, float Value);
  float GetVSTParameter(int Index);
  void SetVSTParameter(int Index, float Value);
  float GetParameterByName(const std::string& ParameterName);
  void SetParameterByName(const std::string& ParameterName, float Value);
  // Overwrites one program's values; runs no handler and tells nobody.
  virtual void SetProgramParameters(int ProgramIndex, std::span<const float> Parameters);
  // The module's own values, used while there is no program.
  void SetParameterCount(int Value);

  // Programs.
  int CurrentProgram() const { return FCurrentProgram; }
  virtual void SetCurrentProgram(int Value);
  virtual std::string CurrentProgramName();
  virtual void SetCurrentProgramName(const std::string& Value);
  TVstProgram& GetVstProgramByName(const std::string& ProgramName);
  void SetVstProgramByName(const std::string& ProgramName, const TVstProgram& Value);
  // Runs every parameter's handlers with the current program's values.
  virtual void ApplyCurrentProgram();

  // Parameter texts ("undefined" for an index outside the parameters).
  std::string GetParameterName(int Index);
  std::string GetParameterLabel(int Index);
  std::string GetParameterDisplay(int Index);
  // Display text, a space, label text.
  std::string GetParameterString(int Index);
  // Converts Text and sets the parameter; true when a converter is configured.
  bool StringToParameter(int Index, const std::string& Text);

  // OnParameterChange, OnParameterSizeFailed and OnGetChunkParameter on the thread of the parameter call; the
  // program and bank events on the dispatcher call's thread.
  TParameterChangeEvent OnParameterChange;
  TNotifyEvent OnBeforeProgramChange, OnAfterProgramChange;
  TNotifyEvent OnBeginSetProgram, OnEndSetProgram;
  TNotifyEvent OnParameterSizeFailed;
  TGetChunkParameterEvent OnGetChunkParameter;
  TOnBeginLoadBankEvent OnBeginLoadBank;
  TOnBeginLoadProgramEvent OnBeginLoadProgram;

  // The parameter entries' handlers on any thread; the program, chunk and text handlers on the dispatcher call's.
  float HostCallGetParameter(TVstInt32 Index) override;
  void HostCallSetParameter(TVstInt32 Index, float Value) override;
  TVstIntPtr HostCallSetProgram(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetProgram(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetProgramName(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetProgramName(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetProgramNameIndexed(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetNumProgramCategories(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallBeginSetProgram(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEndSetProgram(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallEditOpen(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetChunk(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallSetChunk(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallBeginLoadBank(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallBeginLoadProgram(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetParamLabel(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetParamDisplay(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetParamName(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallString2Parameter(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallCanBeAutomated(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallGetParameterProperties(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;
  TVstIntPtr HostCallVendorSpecific(TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) override;

 protected:
  // Runs once the configuration has been applied: each program's OnInitialize, in order.
  virtual void Loaded();
  // After an editor opened: the module-level handler sees every current value.
  void ParametersToEditor();

 private:
  friend class TCustomVstParameterProperties;
  friend class TCustomVstPrograms;
  void ParameterAdded();
  void ParameterRemoved();
  void ProgramAdded();
  void ProgramRemoved();

  TCustomVstParameterProperty& Property(int Index) { return FParameterProperties.Items(Index); }
  bool IsParameterIndex(TVstIntPtr Index) const { return Index >= 0 && Index < FParameterProperties.Count(); }
  TVstProgram* CurrentProgramItem();
  void RunChangeHandlers(int Index, float& Value);
  int ParameterIndexByName(const std::string& ParameterName);
  std::string HostParameterText(std::string Text) const;
  std::string BuildParameterDisplay(int Index);
  TVstIntPtr CopyParameterText(void* Ptr, const std::string& Text);
  TVstIntPtr CopyProgramName(void* Ptr, const std::string& Name);
  TVstIntPtr CockosParameterDisplay(int Index, void* Ptr, float Value);
  TVstIntPtr BeginLoad(const void* Ptr, const TOnBeginLoadBankEvent& Event);
  bool ChunksAvailable(bool Bank);
  std::span<std::uint8_t> StoreProgramChunk();
  void ChunkLoaded();
  TVstIntPtr GetBankChunk(void** Data);
  TVstIntPtr SetBankChunk(const std::uint8_t* Data, TVstIntPtr Size);

  int FCurrentProgram = -1;
  TMemoryStream FChunk;
  TCustomVstParameterProperties FParameterProperties{*this};
  TCustomVstParameterCategories FParameterCategories{*this};
  TCustomVstPrograms FPrograms{*this};
  std::vector<float> FParameter;
  TVstInt32 FnumCategories = 1;
};
