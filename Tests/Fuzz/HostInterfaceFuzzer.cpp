// The plug-in driven through its effect record as a careless host drives it:
// the input decodes into a sequence of dispatcher calls (every opcode -1...80,
// null, garbage-filled and well-formed buffers of the size the interface gives
// each opcode), parameter reads and writes with any index and any float,
// process calls in both precisions with any frame count and any samples,
// chunks, texts and can-do queries, all on one instance.
//
// Checks beyond the sanitizers: nothing is written past a host buffer, texts
// arrive zero-terminated, a finite normalised value stores a finite real value,
// process calls with no frames or no arrays write nothing, and a block of
// finite samples gives finite output whenever every parameter holds a finite
// value inside its range and the DSP runs at a sample rate it is made for.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "Host/EffectProxy.h"
#include "OmbrelDM.h"

using fuzzhost::Check;
using fuzzhost::TGuardedBuffer;

namespace {

constexpr int kMaxSteps = 48;
constexpr int kMaxFrames = 4096;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float AnyFloat(FuzzedDataProvider& In) {
  static constexpr float kSpecial[] = {0.0f,
                                       1.0f,
                                       0.5f,
                                       -1.0f,
                                       2.0f,
                                       kNaN,
                                       kInf,
                                       -kInf,
                                       1e-40f,
                                       -1e-45f,
                                       std::numeric_limits<float>::max(),
                                       44100.0f,
                                       48000.0f,
                                       -48000.0f,
                                       1e7f,
                                       96000.0f,
                                       0.49f,
                                       0.25f};
  if (In.ConsumeBool()) return In.PickValueInArray(kSpecial);
  return In.ConsumeFloatingPoint<float>();
}

TVstIntPtr AnyValue(FuzzedDataProvider& In) {
  static constexpr TVstIntPtr kSpecial[] = {0,
                                            1,
                                            -1,
                                            2,
                                            64,
                                            512,
                                            4096,
                                            65536,
                                            1 << 30,
                                            -(1 << 30),
                                            std::numeric_limits<TVstInt32>::max(),
                                            std::numeric_limits<TVstIntPtr>::min()};
  if (In.ConsumeBool()) return In.PickValueInArray(kSpecial);
  return In.ConsumeIntegral<TVstIntPtr>();
}

TVstInt32 AnyIndex(FuzzedDataProvider& In) {
  if (In.ConsumeBool()) return In.ConsumeIntegralInRange<TVstInt32>(-1, 13);
  return In.ConsumeIntegral<TVstInt32>();
}

// A zero-terminated text of random bytes, in an allocation of exactly its size.
std::unique_ptr<char[]> AnyText(FuzzedDataProvider& In, size_t MaxLength) {
  const std::string Text = In.ConsumeRandomLengthString(MaxLength);
  auto Buffer = std::make_unique<char[]>(Text.size() + 1);
  std::memcpy(Buffer.get(), Text.c_str(), Text.size() + 1);
  return Buffer;
}

float AnySample(FuzzedDataProvider& In, bool Sane) {
  static constexpr float kSpecial[] = {0.0f, 1.0f, -1.0f, 1e-40f, -1e-42f, 0.999f, -0.5f};
  static constexpr float kGarbage[] = {kNaN, kInf, -kInf, std::numeric_limits<float>::max(), -3e38f};
  if (!Sane && In.ConsumeIntegralInRange(0, 7) == 0) return In.PickValueInArray(kGarbage);
  if (In.ConsumeBool()) return In.PickValueInArray(kSpecial);
  const float x = In.ConsumeFloatingPointInRange<float>(-1.0f, 1.0f);
  return Sane ? x : x * In.ConsumeFloatingPointInRange<float>(0.0f, 4.0f);
}

// Byte sizes the interface gives the records behind ptr; 0 means the opcode passes no buffer.
size_t RecordSize(TVstInt32 Opcode) {
  switch (Opcode) {
    case effGetProgramName:
    case effGetProgramNameIndexed: return kHostProgramNameCapacity;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName: return kHostParamTextCapacity;
    case effGetEffectName: return kHostEffectNameCapacity;
    case effGetVendorString: return kHostVendorCapacity;
    case effGetProductString: return kHostProductCapacity;
    case effGetErrorText: return 256;
    case effEditGetRect:
    case effGetChunk: return sizeof(void*);
    case effGetInputProperties:
    case effGetOutputProperties: return sizeof(TVstPinProperties);
    case effGetParameterProperties: return sizeof(TVstParameterProperties);
    case effBeginLoadBank:
    case effBeginLoadProgram: return sizeof(TVstPatchChunkInfo);
    case effProcessVarIo: return 64;
    case effVendorSpecific:
    case effGetMidiProgramName:
    case effGetMidiProgramCategory:
    case effGetMidiKeyName:
    case effGetCurrentPosition:
    case effGetDestinationBuffer:
    case effGetIcon: return 256;
    default: return 0;
  }
}

bool IsTextOutput(TVstInt32 Opcode) {
  switch (Opcode) {
    case effGetProgramName:
    case effGetProgramNameIndexed:
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
    case effGetEffectName:
    case effGetVendorString:
    case effGetProductString:
    case effGetErrorText: return true;
    default: return false;
  }
}

class TSession {
 public:
  TSession(TEffectProxy Effect, FuzzedDataProvider& In) : FEffect(Effect), FIn(In) {}

  bool Alive() const { return static_cast<bool>(FEffect); }

  void Close() {
    if (FEffect) FEffect.Close();
  }

  TVstIntPtr Dispatch(TVstInt32 Opcode, TVstInt32 Index, TVstIntPtr Value, void* Ptr, float Opt) {
    if (Opcode == effSetSampleRate || Opcode == effSetBlockSizeAndSampleRate) NoteRate(Opt);
    const TVstIntPtr Result = FEffect.Dispatch(Opcode, Index, Value, Ptr, Opt);
    if (Opcode == effClose) FEffect = TEffectProxy();  // the record went with the module
    return Result;
  }

  void Step() {
    switch (FIn.ConsumeIntegralInRange(0, 9)) {
      case 0: DispatchAnything(); break;
      case 1: SetParameter(); break;
      case 2: FEffect.Parameter(AnyIndex(FIn)); break;
      case 3: Process<float>(&TEffectProxy::Process, false); break;
      case 4: Process<double>(&TEffectProxy::Process, false); break;
      case 5: Process<float>(&TEffectProxy::ProcessAccumulating, false); break;
      case 6: SetChunk(); break;
      case 7: {
        auto Text = AnyText(FIn, 300);
        Dispatch(effString2Parameter, AnyIndex(FIn), 0, Text.get(), 0.0f);
        break;
      }
      case 8: {
        auto Text = AnyText(FIn, 64);
        Dispatch(effCanDo, 0, 0, Text.get(), 0.0f);
        break;
      }
      default:
        if (FIn.ConsumeBool())
          Process<float>(&TEffectProxy::Process, true);
        else
          Process<double>(&TEffectProxy::Process, true);
    }
  }

 private:
  void NoteRate(float Rate) {
    if (std::fabs(Rate) > 0) FDspRate = std::fabs(static_cast<double>(Rate));
  }

  // The module behind the record, in either record mode.
  TOmbrelDataModule* Module() {
    void* Pointer = FEffect->User ? FEffect->User : FEffect->AudioEffectPtr;
    return static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Pointer));
  }

  // Every value finite and inside its range, at a rate the filters are made for.
  bool SaneSettings() {
    if (!(FDspRate >= 8000 && FDspRate <= 1e7)) return false;
    TOmbrelDataModule& M = *Module();
    for (int i = 0; i < M.numParams(); ++i) {
      const float v = M.GetParameter(i);
      if (!(v >= M.ParameterProperties().Items(i).Min() && v <= M.ParameterProperties().Items(i).Max())) return false;
    }
    return true;
  }

  void SetParameter() {
    const TVstInt32 Index = AnyIndex(FIn);
    const float Value = AnyFloat(FIn);
    FEffect.SetParameter(Index, Value);
    if (Index >= 0 && Index < FEffect->numParams && !std::isnan(Value))
      Check(std::isfinite(Module()->GetParameter(Index)), "a finite normalised value stores a finite real value");
  }

  void SetChunk() {
    const std::vector<std::uint8_t> Bytes = FIn.ConsumeBytes<std::uint8_t>(FIn.ConsumeIntegralInRange(0, 64));
    auto Copy = std::make_unique<std::uint8_t[]>(Bytes.size() + 1);
    if (!Bytes.empty()) std::memcpy(Copy.get(), Bytes.data(), Bytes.size());
    Dispatch(effSetChunk, FIn.ConsumeIntegralInRange(0, 1), static_cast<TVstIntPtr>(Bytes.size()), Copy.get(), 0.0f);
  }

  void DispatchAnything() {
    const TVstInt32 Opcode = FIn.ConsumeIntegralInRange<TVstInt32>(-1, 80);
    const TVstInt32 Index = AnyIndex(FIn);
    TVstIntPtr Value = AnyValue(FIn);
    const float Opt = AnyFloat(FIn);
    const bool Null = FIn.ConsumeIntegralInRange(0, 3) == 0;
    if (Null) {
      Dispatch(Opcode, Index, Opcode == effSetChunk ? 0 : Value, nullptr, Opt);
      return;
    }
    switch (Opcode) {
      case effSetProgramName:
      case effString2Parameter:
      case effCanDo: {
        auto Text = AnyText(FIn, 300);
        Dispatch(Opcode, Index, Value, Text.get(), Opt);
        return;
      }
      case effEditOpen: {
        // A window id, not a buffer; there is no display to find it on.
        Dispatch(Opcode, Index, Value,
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(FIn.ConsumeIntegralInRange(1, 1 << 20))), Opt);
        return;
      }
      case effSetChunk: SetChunk(); return;
      case effProcessEvents: ProcessEvents(); return;
      case effOfflinePrepare:
      case effOfflineRun: {
        const int Count = FIn.ConsumeIntegralInRange(0, 2);
        std::vector<TVstOfflineTaskRecord> Tasks(static_cast<size_t>(Count == 0 ? 1 : Count));
        Dispatch(Opcode, Index, Count, Tasks.data(), Opt);
        return;
      }
      case effSetSpeakerArrangement:
      case effGetSpeakerArrangement: {
        // Two records, or two pointers to records: value and ptr both point somewhere real.
        std::vector<std::uint8_t> Input(1024), Output(1024);
        Dispatch(Opcode, Index, reinterpret_cast<TVstIntPtr>(Input.data()), Output.data(), Opt);
        return;
      }
      default: break;
    }
    const size_t Size = RecordSize(Opcode);
    if (Size == 0) {
      Dispatch(Opcode, Index, Value, nullptr, Opt);
      return;
    }
    TGuardedBuffer Buffer(Size);
    if (FIn.ConsumeBool()) {
      const std::vector<std::uint8_t> Garbage = FIn.ConsumeBytes<std::uint8_t>(Size);
      Buffer.Fill(Garbage.data(), Garbage.size());
    }
    if (Opcode == effVendorSpecific) Value = FIn.ConsumeIntegralInRange<TVstIntPtr>(-1, 13);
    const std::vector<std::uint8_t> Before = Buffer.Contents();
    Dispatch(Opcode, Index, Value, Buffer.Data(), Opt);
    Check(Buffer.CanaryIntact(), "nothing is written past a host buffer");
    if (IsTextOutput(Opcode))
      Check(Buffer.UntouchedOrTerminated(Before), "a text arrives zero-terminated in its buffer");
  }

  void ProcessEvents() {
    const int Count = FIn.ConsumeIntegralInRange(0, 6);
    std::vector<TVstMidiSysExEvent> Storage(static_cast<size_t>(Count));
    std::vector<std::vector<char>> Dumps(static_cast<size_t>(Count));
    std::vector<std::uint8_t> List(sizeof(TVstEvents) + sizeof(TVstEvent*) * static_cast<size_t>(Count));
    auto* Events = reinterpret_cast<TVstEvents*>(List.data());
    Events->NumEvents = Count;
    TVstEvent** Slots = Events->Events;  // the published list runs on past its two declared slots
    for (int i = 0; i < Count; ++i) {
      TVstMidiSysExEvent& Event = Storage[static_cast<size_t>(i)];
      const std::vector<std::uint8_t> Fields = FIn.ConsumeBytes<std::uint8_t>(sizeof(Event));
      if (!Fields.empty()) std::memcpy(&Event, Fields.data(), Fields.size());
      Event.EventType = FIn.ConsumeIntegralInRange<TVstInt32>(0, 7);
      if (Event.EventType == etSysEx) {
        Dumps[static_cast<size_t>(i)].resize(static_cast<size_t>(FIn.ConsumeIntegralInRange(0, 32)));
        Event.DumpBytes = static_cast<TVstInt32>(Dumps[static_cast<size_t>(i)].size());
        Event.SysExDump = Dumps[static_cast<size_t>(i)].data();
      }
      Slots[i] = FIn.ConsumeIntegralInRange(0, 7) == 0 ? nullptr : reinterpret_cast<TVstEvent*>(&Event);
    }
    Dispatch(effProcessEvents, 0, 0, Events, 0.0f);
  }

  // Entry is the proxy's call of one process entry.
  template <typename TSample>
  void Process(void (TEffectProxy::*Entry)(TSample**, TSample**, TVstInt32) const, bool Sane) {
    int Frames = Sane ? FIn.ConsumeIntegralInRange(1, 256) : FIn.ConsumeIntegralInRange(-2, kMaxFrames);
    const bool InPlace = FIn.ConsumeBool();
    const bool NullArrays = !Sane && FIn.ConsumeIntegralInRange(0, 15) == 0;
    const size_t n = static_cast<size_t>(std::max(Frames, 1));
    constexpr TSample kUntouched = static_cast<TSample>(12345.0);
    std::vector<TSample> In0(n), In1(n), Out0(n, kUntouched), Out1(n, kUntouched);
    // Only a few distinct samples are drawn, so long blocks cost little input.
    TSample Pattern[16];
    for (TSample& x : Pattern) x = static_cast<TSample>(AnySample(FIn, Sane));
    const unsigned Stride = FIn.ConsumeIntegralInRange(1u, 15u);
    for (size_t i = 0; i < n; ++i) {
      In0[i] = Pattern[(i * Stride) % 16];
      In1[i] = Pattern[(i * Stride + 7) % 16];
    }
    TSample* Inputs[2] = {In0.data(), In1.data()};
    TSample* Outputs[2] = {Out0.data(), Out1.data()};
    if (InPlace) {
      Outputs[0] = In0.data();
      Outputs[1] = In1.data();
    } else if (!NullArrays && Frames > 0) {
      std::fill(Out0.begin(), Out0.end(), TSample(0));
      std::fill(Out1.begin(), Out1.end(), TSample(0));
    }
    const bool Checked = Sane && SaneSettings();
    (FEffect.*Entry)(NullArrays ? nullptr : Inputs, NullArrays ? nullptr : Outputs, Frames);
    if (Frames <= 0 || NullArrays) {
      if (!InPlace)
        for (size_t i = 0; i < n; ++i)
          Check(Out0[i] == kUntouched && Out1[i] == kUntouched, "an empty call writes nothing");
      return;
    }
    if (!Checked) return;
    for (int i = 0; i < Frames; ++i)
      Check(std::isfinite(Outputs[0][i]) && std::isfinite(Outputs[1][i]), "finite samples give finite output");
  }

  TEffectProxy FEffect;
  FuzzedDataProvider& FIn;
  double FDspRate = 44100;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The editor opens without a display: its form is built, its embedding refused.
  unsetenv("DISPLAY");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, size_t Size) {
  FuzzedDataProvider In(Data, Size);
  const std::uint8_t Setup = In.ConsumeIntegral<std::uint8_t>();
  fuzzhost::Product = (Setup & 1) ? "energyXT" : "Ombrel Fuzz Host";
  const TEffectProxy Effect(CreateVSTEffect<TOmbrelDataModule>(&fuzzhost::Callback));
  Check(static_cast<bool>(Effect), "the entry gives a record");
  TSession Session(Effect, In);
  if ((Setup & 6) != 0) Session.Dispatch(effOpen, 0, 0, nullptr, 0.0f);  // now and then a host that never opens
  for (int Step = 0; Step < kMaxSteps && In.remaining_bytes() > 0 && Session.Alive(); ++Step) Session.Step();
  Session.Close();
  return 0;
}
