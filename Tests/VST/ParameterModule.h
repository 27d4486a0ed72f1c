// A test module for the parameter, program and chunk layer: it records the
// events it receives in order and can be told to change values, throw, or
// write chunk bytes. Its configuration is whatever the test installs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Host/EffectProxy.h"
#include "VST/HostText.h"
#include "VST/VSTModule.h"

class TParameterModule : public TVSTModule {
 public:
  explicit TParameterModule(TComponent* AOwner) : TVSTModule(AOwner) {}

  static inline std::function<void(TParameterModule&)> Configure;

  std::vector<std::string> Log;
  float Factor = 1.0f;                   // the parameter handler multiplies the value by it
  bool ThrowInHandlers = false;          // change and display handlers raise
  std::vector<std::uint8_t> ChunkBytes;  // what OnStoreChunk writes

  void ParameterChanged(TObject*, int Index, float& Value) {
    Log.push_back("param " + std::to_string(Index) + "=" + Text(Value));
    if (ThrowInHandlers) throw std::runtime_error("handler failure");
    Value *= Factor;
  }
  void ModuleChanged(TObject*, int Index, float& Value) {
    Log.push_back("module " + std::to_string(Index) + "=" + Text(Value));
  }
  void Note(const std::string& Entry) { Log.push_back(Entry); }
  void BeforeChange(TObject*) { Note("before"); }
  void AfterChange(TObject*) { Note("after " + std::to_string(CurrentProgram())); }
  void SizeFailed(TObject*) { Note("size failed"); }
  void BeginSet(TObject*) { Note("begin set"); }
  void ProgramInitialized(TObject* Sender) { Note("init " + static_cast<TVstProgram*>(Sender)->DisplayName()); }
  void Display(TObject*, int Index, std::string& Text) {
    if (ThrowInHandlers) throw std::runtime_error("display failure");
    Text = "<" + Text + ">" + std::to_string(Index);
  }
  void Label(TObject*, int, std::string& Text) { Text += "!"; }
  void Converter(TObject*, int, const std::string& Text, float& Value) {
    Note("convert " + Text + " " + this->Text(Value));
    Value += 1.0f;
  }
  float ChunkParameter(TObject*, int Index) { return static_cast<float>(Index) + 0.123456789f; }
  void StoreChunk(TObject* Sender, int Index, bool isPreset) {
    Note("store " + std::to_string(Index) + (isPreset ? " preset" : " bank"));
    static_cast<TVstProgram*>(Sender)->Chunk()->Write(ChunkBytes.data(), static_cast<int64_t>(ChunkBytes.size()));
  }
  void LoadChunk(TObject* Sender, int Index, bool isPreset) {
    TMemoryStream& Stream = *static_cast<TVstProgram*>(Sender)->Chunk();
    Note("load " + std::to_string(Index) + (isPreset ? " preset " : " bank ") + std::to_string(Stream.Size()) + "@" +
         std::to_string(Stream.Position()));
  }
  void BeginLoad(TObject*, const TVstPatchChunkInfo& Info) { Note("begin load " + std::to_string(Info.NumElements)); }

  static std::string Text(float Value) {
    char Buffer[32];
    std::snprintf(Buffer, sizeof Buffer, "%g", static_cast<double>(Value));
    return Buffer;
  }

 protected:
  void ApplyConfiguration() override {
    if (Configure) Configure(*this);
  }
};

// A parameter module created through the entry sequence against the fake host.
class ParameterFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Effect = TEffectProxy(CreateVSTEffect<TParameterModule>(&TFakeHost::Callback));
    ASSERT_TRUE(Effect);
    Host.Calls.clear();
  }
  void TearDown() override {
    TParameterModule::Configure = nullptr;
    if (Effect) Effect.Close();
  }

  TParameterModule& Module() { return *static_cast<TParameterModule*>(static_cast<TBasicVSTModule*>(Effect->User)); }
  // Adds a parameter with a range and curve (curve before factor, as a configuration lists them).
  TCustomVstParameterProperty& AddParameter(float Min, float Max, TCurveType Curve = ctLinear, float Factor = 0) {
    TCustomVstParameterProperty& p = Module().ParameterProperties().Add();
    p.SetMin(Min);
    p.SetMax(Max);
    p.SetCurve(Curve);
    if (Factor != 0) p.SetCurveFactor(Factor);
    return p;
  }
  // The text the host receives for Opcode, from a buffer filled with '#' beforehand.
  std::string HostText(TVstInt32 Opcode, TVstInt32 Index = 0) {
    std::memset(Buffer, '#', sizeof Buffer);
    Effect.Dispatch(Opcode, Index, 0, Buffer);
    return Buffer;
  }
  // How many bytes of Buffer the last HostText call wrote, terminating zero included.
  size_t BytesWritten() const {
    size_t n = sizeof Buffer;
    while (n > 0 && Buffer[n - 1] == '#') --n;
    return n;
  }

  TFakeHost Host;
  TEffectProxy Effect;
  char Buffer[512] = {};
};
