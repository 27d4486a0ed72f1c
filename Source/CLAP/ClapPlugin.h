// One CLAP plug-in instance: the plug-in record the host holds, and the
// translation of the host's calls into the module's (ClapModule.h).
//  - A block runs in pieces split at its parameter events' sample offsets
//    (VST/BlockPieces.h), each event applied between two pieces.
//  - A parameter's id is its index; its value is the parameter's real value.
//  - The editor's edits go to the host as output events of the next process
//    call, or of a flush the plug-in asks for while it is not processing.
//  - The state is the module's (the current program's values).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "CLAP/ClapInterfaces.h"
#include "ClapEditQueue.h"
#include "ClapEditor.h"
#include "ClapModule.h"
#include "ClapThreadCheck.h"

class TClapPluginInstance final : public TModuleEditListener {
 public:
  TClapPluginInstance(const TClapPluginDescriptor& Descriptor, const TClapHost& Host, const TClapPlugin& EntryTable);
  TClapPluginInstance(const TClapPluginInstance&) = delete;
  TClapPluginInstance& operator=(const TClapPluginInstance&) = delete;

  static TClapPluginInstance& Of(const TClapPlugin* Plugin) {
    return *static_cast<TClapPluginInstance*>(Plugin->PluginData);
  }
  const TClapPlugin* Record() const { return &FRecord; }
  // The check of each entry's thread, in builds that check them.
  void CheckThread(TClapEntry Entry);

  bool Init();
  bool Activate(double SampleRate, std::uint32_t MaxFrames);
  void Deactivate();
  bool StartProcessing();
  void StopProcessing();
  void Reset() { FModule->Reset(); }
  TClapProcessStatus Process(const TClapProcess& Block);

  std::uint32_t ParamCount() const { return static_cast<std::uint32_t>(FModule->ParameterCount()); }
  bool ParamInfo(std::uint32_t Index, TClapParamInfo& Info) const;
  bool ParamValue(TClapId Id, double& Value) const;
  bool ValueToText(TClapId Id, double Value, char* Buffer, std::uint32_t Capacity);
  void Flush(const TClapInputEvents* In, const TClapOutputEvents* Out);

  bool SaveState(const TClapOStream& Stream) const;
  bool LoadState(const TClapIStream& Stream);

  TClapEditor& Editor() { return *FEditor; }

  // The editor's edits, on the editor's thread.
  void BeginEdit(int Index) override { Edited(TClapEdit::GestureBegin, Index); }
  void Automate(int Index) override { Edited(TClapEdit::Value, Index); }
  void EndEdit(int Index) override { Edited(TClapEdit::GestureEnd, Index); }

 private:
  template <typename TSample>
  void RunPieces(TSample* const* Inputs, TSample* const* Outputs, std::uint32_t Frames, const TClapInputEvents* Events);
  void Edited(TClapEdit Edit, int Index);
  void SendEdits(const TClapOutputEvents* Out);
  bool IsParam(TClapId Id) const { return Id < ParamCount(); }

  TClapPlugin FRecord;
  const TClapHost& FHost;
  const TClapHostParams* FHostParams = nullptr;
  TClapThreadCheck FThreadCheck;
  // Declared before the module and the editor, so that the end of a gesture that closing the editor
  // announces as the instance goes still finds them.
  TClapEditQueue FEdits;
  std::atomic<bool> FProcessing{false};
  std::unique_ptr<TClapModule> FModule;
  std::unique_ptr<TClapEditor> FEditor;
};
