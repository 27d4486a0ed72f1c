#include "FakeHost.h"

#include <cstring>

TFakeHost* TFakeHost::FCurrent = nullptr;

TFakeHost::TFakeHost() { FCurrent = this; }
TFakeHost::~TFakeHost() {
  if (FCurrent == this) FCurrent = nullptr;
}

int TFakeHost::Count(TAudioMasterOpcode Opcode) const {
  int n = 0;
  for (const THostCall& c : Calls) n += c.Opcode == Opcode;
  return n;
}

const THostCall* TFakeHost::Last(TAudioMasterOpcode Opcode) const {
  for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
    if (it->Opcode == Opcode) return &*it;
  return nullptr;
}

std::vector<std::string> TFakeHost::Edits() const {
  std::vector<std::string> Result;
  for (const THostCall& c : Calls) {
    const char* Name = c.Opcode == amBeginEdit ? "begin " : c.Opcode == amAutomate ? "automate " : "end ";
    if (c.Opcode == amBeginEdit || c.Opcode == amAutomate || c.Opcode == amEndEdit)
      Result.push_back(Name + std::to_string(c.Index));
  }
  return Result;
}

TVstIntPtr VST_CALL TFakeHost::Callback(TVSTEffect*, TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value, void* Ptr,
                                        float Opt) {
  TFakeHost* Host = FCurrent;
  if (!Host) return 0;
  std::string Text = Opcode == amCanDo && Ptr ? static_cast<const char*>(Ptr) : "";
  Host->Calls.push_back({Opcode, Index, Value, Ptr, Opt, Text});
  if (Opcode == amProcessEvents && Ptr) Host->RecordEvents(*static_cast<const TVstEvents*>(Ptr));
  return Host->Answer(Opcode, Ptr);
}

void TFakeHost::RecordEvents(const TVstEvents& Events) {
  std::vector<TSentEvent>& List = SentEvents.emplace_back();
  for (TVstInt32 i = 0; i < Events.NumEvents; ++i) {
    const TVstEvent* Event = Events.Events[i];
    TSentEvent& Sent = List.emplace_back();
    std::memcpy(&Sent.Midi, Event, sizeof(Sent.Midi));
    if (Event->EventType == etSysEx) {
      const auto* SysEx = reinterpret_cast<const TVstMidiSysExEvent*>(Event);
      Sent.SysExDump.assign(SysEx->SysExDump, static_cast<size_t>(SysEx->DumpBytes));
    }
  }
}

TVstIntPtr TFakeHost::Answer(TVstInt32 Opcode, void* Ptr) {
  auto CopyIdentity = [&](const std::string& Text) -> TVstIntPtr {
    if (!AnswersIdentity) return 0;
    std::memcpy(Ptr, Text.data(), Text.size());  // the buffer is 256 bytes, zero-filled
    return 1;
  };
  switch (Opcode) {
    case amVersion: return VersionAnswer;
    case amGetProductString: return CopyIdentity(Product);
    case amGetVendorString: return CopyIdentity(Vendor);
    case amGetSampleRate: return SampleRateAnswer;
    case amGetBlockSize: return BlockSizeAnswer;
    case amPinConnected: return PinConnectedAnswer;
    case amProcessEvents: return ProcessEventsAnswer;
    case amUpdateDisplay: return UpdateDisplayAnswer;
    case amCanDo: {
      auto it = CanDoAnswers.find(static_cast<const char*>(Ptr));
      return it == CanDoAnswers.end() ? 0 : it->second;
    }
    default: return 0;
  }
}
