// Opcode dispatch and the identity, capability and stream handlers.
#include <cstring>

#include "ModuleFixture.h"

namespace {

using DispatcherTests = ModuleFixture;

// No handler runs for them, but OnDispatcher hears every opcode, known or not.
TEST_F(DispatcherTests, OpcodesOutsideTheTableAnswerZeroAndReachOnlyOnDispatcher) {
  Module().OnDispatcher = TDispatcherEvent::Bind<&TTestModule::Dispatched>(&Module());
  TTestModule::Log.clear();
  for (TVstInt32 Opcode : {-1, 80, 1000, INT32_MIN}) EXPECT_EQ(Effect.Dispatch(Opcode), 0);
  Effect.Dispatch(effGetVstVersion);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"dispatch:-1", "dispatch:80", "dispatch:1000",
                                                        "dispatch:-2147483648", "dispatch:58"}));
}

struct TFixedAnswer {
  TVstInt32 Opcode;
  TVstIntPtr Value;
  TVstIntPtr Expected;
};

TEST_F(DispatcherTests, FixedAnswers) {
  const TFixedAnswer Cases[] = {
      {effGetVstVersion, 0, 2400},
      {effIdentify, 0, 0x4E764566},
      {effGetCurrentMidiProgram, 0, -1},
      {effSetProcessPrecision, 1, 0},
      {effKeysRequired, 0, 1},
      {effGetPlugCategory, 0, vpcUnknown},
      {effGetTailSize, 0, 0},
      {effGetVendorVersion, 0, 1000},
      {effSetTotalSampleToProcess, 777, 777},
      {effGetVu, 0, 0},
      {effConnectInput, 1, 1},
      {effConnectOutput, 0, 1},
      {effSetBypass, 1, 0},
      {effStartProcess, 0, 0},
      {effStopProcess, 0, 0},
      {effSetPanLaw, 1, 0},
      {effOfflineNotify, 0, 0},
      {effOfflinePrepare, 0, 0},
      {effProcessVarIo, 0, 0},
      {effGetSpeakerArrangement, 0, 0},
      {effShellGetNextPlugin, 0, 0},
      {effEditDraw, 0, 0},
      {effGetErrorText, 0, 0},
      {effGetNumMidiOutputChannels, 0, 0},
      {effVendorSpecific, 0, 0},
  };
  for (const TFixedAnswer& c : Cases)
    EXPECT_EQ(Effect.Dispatch(c.Opcode, 0, c.Value), c.Expected) << "opcode " << c.Opcode;
  Module().SetKeysRequired(true);
  Module().SetPlugCategory(vpcEffect);
  EXPECT_EQ(Effect.Dispatch(effKeysRequired), 0);
  EXPECT_EQ(Effect.Dispatch(effGetPlugCategory), 1);
}

TEST_F(DispatcherTests, MainsChangedSuspendsOrResumesAndAsksForMidiOnResume) {
  Module().OnSuspend = TNotifyEvent::Bind<&TTestModule::Suspended>(&Module());
  Module().OnResume = TNotifyEvent::Bind<&TTestModule::Resumed>(&Module());
  TTestModule::Log.clear();
  EXPECT_EQ(Effect.Suspend(), 0);
  EXPECT_EQ(Host.Count(amWantMidi), 0);
  EXPECT_EQ(Effect.Resume(), 0);
  EXPECT_EQ(Effect.Resume(), 0);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"suspend", "resume", "resume"}));
  ASSERT_EQ(Host.Count(amWantMidi), 2);
  EXPECT_EQ(Host.Last(amWantMidi)->Value, 1);
}

TEST_F(DispatcherTests, SampleRateAndBlockSizeRaiseTheirEventsOnlyOnChange) {
  Module().OnSampleRateChange = TSampleRateChangeEvent::Bind<&TTestModule::RateChanged>(&Module());
  Module().OnBlockSizeChange = TBlockSizeChangeEvent::Bind<&TTestModule::SizeChanged>(&Module());
  TTestModule::Log.clear();
  EXPECT_EQ(Effect.SetSampleRate(44100.0f), 1);
  EXPECT_EQ(Effect.SetBlockSize(1024), 0);
  EXPECT_TRUE(TTestModule::Log.empty());
  EXPECT_EQ(Effect.SetSampleRate(96000.0f), 1);
  EXPECT_EQ(Effect.SetBlockSize((TVstIntPtr{1} << 32) + 64), 0);  // the low 32 bits count
  EXPECT_EQ(Effect.Dispatch(effSetBlockSizeAndSampleRate, 0, 128, nullptr, 48000.0f), 1);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"rate:96000", "size:64", "rate:48000", "size:128"}));
  EXPECT_EQ(Module().SampleRate(), 48000.0f);
  EXPECT_EQ(Module().BlockSize(), 128);
}

TEST_F(DispatcherTests, CanDoAnswersCaseSensitivelyFromTheCanDoSet) {
  Module().OnCanDo = TCanDoEvent::Bind<&TTestModule::CanDoAsked>(&Module());
  const std::pair<const char*, TVstIntPtr> Cases[] = {
      {"plugAsChannelInsert", 1}, {"plugAsSend", 1}, {"2in2out", 1},  {"bypass", -1}, {"receiveVstEvents", -1},
      {"hasCockosExtensions", 0}, {"Bypass", 0},     {"2in2out ", 0}, {"", 0},        {"somethingElse", 0}};
  for (auto& [Text, Expected] : Cases) {
    char Buffer[64];
    std::strcpy(Buffer, Text);
    EXPECT_EQ(Effect.Dispatch(effCanDo, 0, 0, Buffer), Expected) << Text;
  }
  EXPECT_TRUE(Logged("cando:Bypass"));
  EXPECT_EQ(Effect.Dispatch(effCanDo, 0, 0, nullptr), 0);

  TVstCanDos All = Module().CanDos();
  All.Include(vcdCockosExtension);
  All.Include(vcdBypass);
  Module().SetCanDos(All);
  char Cockos[] = "hasCockosExtensions";
  char Bypass[] = "bypass";
  EXPECT_EQ(Effect.Dispatch(effCanDo, 0, 0, Cockos), static_cast<TVstIntPtr>(static_cast<TVstInt32>(0xBEEF0000u)));
  EXPECT_EQ(Effect.Dispatch(effCanDo, 0, 0, Bypass), 1);
}

TEST_F(DispatcherTests, NamesAreCopiedWithinTheHostBuffers) {
  Module().SetVendorName("Brannoch");
  char Buffer[256];
  std::memset(Buffer, 'x', sizeof(Buffer));
  EXPECT_EQ(Effect.Dispatch(effGetEffectName, 0, 0, Buffer), 1);
  EXPECT_STREQ(Buffer, "Test Effect");
  EXPECT_EQ(Effect.Dispatch(effGetProductString, 0, 0, Buffer), 1);
  EXPECT_STREQ(Buffer, "Test Effect");  // no product name: the effect name
  Module().SetProductName("Tarnwick Example");
  EXPECT_EQ(Effect.Dispatch(effGetProductString, 0, 0, Buffer), 1);
  EXPECT_STREQ(Buffer, "Tarnwick Example");
  EXPECT_EQ(Effect.Dispatch(effGetVendorString, 0, 0, Buffer), 1);
  EXPECT_STREQ(Buffer, "Brannoch");
  for (TVstInt32 Opcode : {effGetEffectName, effGetVendorString, effGetProductString})
    EXPECT_EQ(Effect.Dispatch(Opcode, 0, 0, nullptr), 0);

  // A name longer than the host's buffer is cut to fit it, terminator included.
  Module().SetEffectName(std::string(100, 'n'));
  std::memset(Buffer, 'x', sizeof(Buffer));
  Effect.Dispatch(effGetEffectName, 0, 0, Buffer);
  EXPECT_EQ(std::strlen(Buffer), 31u);
  EXPECT_EQ(Buffer[32], 'x');
  Module().SetVendorName(std::string(100, 'v'));
  Effect.Dispatch(effGetVendorString, 0, 0, Buffer);
  EXPECT_EQ(std::strlen(Buffer), 63u);
}

TEST_F(DispatcherTests, TruncateStringsCutsNamesWhenTheyAreSet) {
  Module().SetTruncateStrings(true);
  Module().SetEffectName(std::string(40, 'e'));
  Module().SetVendorName(std::string(70, 'v'));
  Module().SetProductName(std::string(70, 'p'));
  EXPECT_EQ(Module().EffectName().size(), 32u);
  EXPECT_EQ(Module().VendorName().size(), 64u);
  EXPECT_EQ(Module().ProductName().size(), 64u);
}

TEST_F(DispatcherTests, PinPropertiesDescribeExistingPinsOnly) {
  TVstPinProperties Pin;
  std::memset(&Pin, 0xAB, sizeof(Pin));
  EXPECT_EQ(Effect.Dispatch(effGetInputProperties, 1, 0, &Pin), 1);
  EXPECT_STREQ(Pin.Caption, "Input #2");
  EXPECT_STREQ(Pin.ShortLabel, "In2");
  EXPECT_EQ(Pin.ArrangementType, 1);
  EXPECT_EQ(Pin.Flags & 0xFF, 3);
  EXPECT_EQ(static_cast<std::uint32_t>(Pin.Flags) >> 8, 0xABABABu);  // upper bytes untouched

  EXPECT_EQ(Effect.Dispatch(effGetOutputProperties, 0, 0, &Pin), 1);
  EXPECT_STREQ(Pin.Caption, "Output #1");
  EXPECT_STREQ(Pin.ShortLabel, "Out1");

  TVstPinProperties Untouched;
  std::memset(&Untouched, 0xCD, sizeof(Untouched));
  TVstPinProperties Copy = Untouched;
  for (TVstInt32 Index : {2, 3, -1}) {
    EXPECT_EQ(Effect.Dispatch(effGetInputProperties, Index, 0, &Copy), 0);
    EXPECT_EQ(Effect.Dispatch(effGetOutputProperties, Index, 0, &Copy), 0);
  }
  EXPECT_EQ(std::memcmp(&Copy, &Untouched, sizeof(Copy)), 0);
  EXPECT_EQ(Effect.Dispatch(effGetInputProperties, 0, 0, nullptr), 0);
}

TEST_F(DispatcherTests, BoundEventsTurnZeroAnswersIntoOne) {
  Module().OnSoftBypass = TSoftBypassEvent::Bind<&TTestModule::Bypassed>(&Module());
  Module().OnStartProcess = TNotifyEvent::Bind<&TTestModule::Notify>(&Module());
  TTestModule::Log.clear();
  EXPECT_EQ(Effect.Dispatch(effSetBypass, 0, 1), 1);
  EXPECT_EQ(Effect.Dispatch(effSetBypass, 0, 0), 1);
  EXPECT_EQ(Effect.StartProcess(), 1);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"bypass:1", "bypass:0", "notify"}));
}

TEST(Identity, UniqueIDPacksBigEndian) {
  TFakeHost Host;
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  auto& Module = *static_cast<TTestModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  const std::pair<std::string, TVstInt32> Cases[] = {
      {"OMBL", 0x4F4D424C}, {"AB", 0x41420000}, {"OMBLX", 0x4F4D424C}, {"", 0}};
  for (auto& [Text, Packed] : Cases) {
    Module.SetUniqueID(Text);
    EXPECT_EQ(Effect->UniqueID, Packed) << Text;
  }
  Module.SetUniqueID("AB");
  EXPECT_EQ(Module.UniqueID(), std::string("AB\0\0", 4));
  Effect.Close();
}

TEST(Identity, VersionNumberAndFlags) {
  TFakeHost Host;
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  auto& Module = *static_cast<TTestModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  struct {
    int Major, Minor, Release;
    TVstInt32 Number;
  } Cases[] = {{1, 0, 0, 1000}, {1, 2, 3, 1203}, {2, 1, 100, 131428}, {2, 1, 99, 2199}};
  for (auto& c : Cases) {
    Module.SetVersionMajor(c.Major);
    Module.SetVersionMinor(c.Minor);
    Module.SetVersionRelease(c.Release);
    EXPECT_EQ(Effect->Version, c.Number);
    EXPECT_EQ(Effect.Dispatch(effGetVendorVersion), c.Number);
  }
  TEffFlags Flags{effFlagsHasEditor, effFlagsCanMono, effFlagsCanReplacing, effFlagsCanDoubleReplacing};
  Module.SetFlags(Flags);
  EXPECT_EQ(Effect->EffectFlags, 4121);
  Effect->EffectFlags = 0;  // a store of the same set must not rewrite the field
  Module.SetFlags(Flags);
  EXPECT_EQ(Effect->EffectFlags, 0);
  Effect.Close();
}

}  // namespace
