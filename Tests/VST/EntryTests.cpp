// The entry function, the effect record and its entries over an instance's life.
#include <cstring>

#include "ModuleFixture.h"
#include "VST/RecordEntries.h"

namespace {

using EntryTests = ModuleFixture;

TEST_F(EntryTests, RecordCarriesTheConstructionValues) {
  EXPECT_EQ(Effect->Magic, 0x56737450);
  EXPECT_EQ(Effect->Dispatcher, &UserDispatcherEntry);
  EXPECT_EQ(Effect->Process, &GuardedProcessEntry);
  EXPECT_EQ(Effect->Process32Replacing, &GuardedProcess32ReplacingEntry);
  EXPECT_EQ(Effect->Process64Replacing, &GuardedProcess64ReplacingEntry);
  EXPECT_EQ(Effect->GetParameter, &UserGetParameterEntry);
  EXPECT_EQ(Effect->SetParameter, &UserSetParameterEntry);
  EXPECT_EQ(Effect->numInputs, 2);
  EXPECT_EQ(Effect->numOutputs, 2);
  EXPECT_EQ(Effect->EffectFlags, 16);
  EXPECT_EQ(Effect->UniqueID, 0x4E6F4566);
  EXPECT_EQ(Effect->Version, 1000);
  EXPECT_EQ(Effect->IORatio, 1.0f);
  EXPECT_EQ(Effect->RealQualities, 0);
  EXPECT_EQ(Effect->OffQualities, 0);
  EXPECT_EQ(Effect->AudioEffectPtr, nullptr);
  EXPECT_EQ(Effect->User, static_cast<TBasicVSTModule*>(&Module()));
  EXPECT_FALSE(Module().UseAudioEffectPtr());
}

TEST_F(EntryTests, QualitiesAndIORatioAreModulePropertiesStoredInTheRecord) {
  Module().SetIORatio(0.5f);
  Module().SetRealQualities(3);
  Module().SetOffQualities(7);
  EXPECT_EQ(Effect->IORatio, 0.5f);
  EXPECT_EQ(Effect->RealQualities, 3);
  EXPECT_EQ(Effect->OffQualities, 7);
  EXPECT_EQ(Module().IORatio(), 0.5f);
  EXPECT_EQ(Module().RealQualities(), 3);
  EXPECT_EQ(Module().OffQualities(), 7);
}

TEST_F(EntryTests, ConstructionAppliesConfigurationThenInitializeThenCreate) {
  std::vector<std::string> Expected = {"configure", "initialize:Test Effect", "create"};
  EXPECT_EQ(TTestModule::Log, Expected);
  ASSERT_GE(Host.Calls.size(), 2u);
  EXPECT_EQ(Host.Calls[0].Opcode, amVersion);
  EXPECT_EQ(Host.Calls[1].Opcode, amGetProductString);
}

TEST(EntryFunction, RefusesAHostWithoutCallbackOrVersion) {
  TTestModule::Log.clear();
  EXPECT_EQ(CreateVSTEffect<TTestModule>(nullptr), nullptr);
  TFakeHost Host;
  Host.VersionAnswer = 0;
  EXPECT_EQ(CreateVSTEffect<TTestModule>(&TFakeHost::Callback), nullptr);
  // The refused modules were built and freed again.
  EXPECT_EQ(std::count(TTestModule::Log.begin(), TTestModule::Log.end(), "destroy"), 2);
}

TEST(EntryFunction, ReturnsNullWhenConstructionThrows) {
  TTestModule::Log.clear();
  TTestModule::ThrowEverywhere = true;
  TFakeHost Host;
  EXPECT_EQ(CreateVSTEffect<TTestModule>(&TFakeHost::Callback), nullptr);
  TTestModule::ThrowEverywhere = false;
}

struct TProductCase {
  const char* Product;
  bool ObjectMode;
};

void PrintTo(const TProductCase& Case, std::ostream* Out) { *Out << '"' << Case.Product << '"'; }

class ProductMatching : public ::testing::TestWithParam<TProductCase> {};

TEST_P(ProductMatching, SelectsObjectPointerModeForPiecesOfTheTwoNames) {
  TFakeHost Host;
  Host.Product = GetParam().Product;
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  if (GetParam().ObjectMode) {
    EXPECT_EQ(Effect->User, nullptr);
    EXPECT_NE(Effect->AudioEffectPtr, nullptr);
    EXPECT_EQ(Effect->Dispatcher, &ObjectDispatcherEntry);
    EXPECT_EQ(Effect->GetParameter, &ObjectGetParameterEntry);
    EXPECT_EQ(Effect->SetParameter, &ObjectSetParameterEntry);
    EXPECT_EQ(Effect->Process32Replacing, &GuardedProcess32ReplacingEntry);
  } else {
    EXPECT_NE(Effect->User, nullptr);
    EXPECT_EQ(Effect->AudioEffectPtr, nullptr);
    EXPECT_EQ(Effect->Dispatcher, &UserDispatcherEntry);
  }
  EXPECT_EQ(Effect.Close(), 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ProductMatching,
                         ::testing::Values(TProductCase{"energyXT", true}, TProductCase{"Sound Forge Pro 10.0", true},
                                           TProductCase{"energy", true}, TProductCase{"XT", true},
                                           TProductCase{"Forge Pro 10", true}, TProductCase{"energyXT2", false},
                                           TProductCase{"Sound Forge Pro 11.0", false}, TProductCase{"", false},
                                           TProductCase{"REAPER", false}, TProductCase{"energyxt", false}));

TEST(ObjectPointerMode, ProcessCallsReachTheModuleAfterOpen) {
  TFakeHost Host;
  Host.Product = "energyXT";
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  TProcessAudioFunc Early = Effect->Process32Replacing;
  Effect.Open();
  TStereoBuffers<float> Buffers(8);
  TTestModule::Log.clear();
  Effect.Process(Buffers.InPtr, Buffers.OutPtr, 8);
  Early(Effect.Record(), Buffers.InPtr, Buffers.OutPtr, 8);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"process32", "process32"}));
  EXPECT_EQ(Buffers.Out[1][7], 0.5f);
  EXPECT_EQ(Effect.Parameter(3), 0.25f);
  EXPECT_EQ(Effect.Close(), 1);
}

TEST_F(EntryTests, ProcessBeforeOpenDoesNothingAndACopiedPointerWorksAfterOpen) {
  TStereoBuffers<float> Buffers(16);
  TProcessAudioFunc Copied = Effect->Process32Replacing;
  TProcessDoubleFunc Copied64 = Effect->Process64Replacing;
  TProcessAudioFunc CopiedAccumulating = Effect->Process;
  TTestModule::Log.clear();
  Copied(Effect.Record(), Buffers.InPtr, Buffers.OutPtr, 16);
  CopiedAccumulating(Effect.Record(), Buffers.InPtr, Buffers.OutPtr, 16);
  EXPECT_TRUE(TTestModule::Log.empty());
  EXPECT_EQ(Buffers.Out[0][0], -7.0f);

  Effect.Open();
  EXPECT_EQ(Effect->Process32Replacing, &DirectProcess32ReplacingEntry);
  Copied(Effect.Record(), Buffers.InPtr, Buffers.OutPtr, 16);
  EXPECT_EQ(Buffers.Out[0][15], 0.5f);
  TStereoBuffers<double> Doubles(4);
  Copied64(Effect.Record(), Doubles.InPtr, Doubles.OutPtr, 4);
  EXPECT_EQ(Doubles.Out[1][3], 0.5);
  CopiedAccumulating(Effect.Record(), Buffers.InPtr, Buffers.OutPtr, 16);
  EXPECT_EQ(Buffers.Out[0][3], 1.0f);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"process32", "process64", "process"}));
}

TEST_F(EntryTests, ProcessRefusesEmptyCountsAndNullArrays) {
  Effect.Open();
  TTestModule::Log.clear();
  TStereoBuffers<float> Buffers(4);
  for (TVstInt32 Frames : {0, -1, -1024}) Effect.Process(Buffers.InPtr, Buffers.OutPtr, Frames);
  Effect.Process(nullptr, Buffers.OutPtr, 4);
  Effect.Process(Buffers.InPtr, nullptr, 4);
  Effect->Process32Replacing(nullptr, Buffers.InPtr, Buffers.OutPtr, 4);
  Effect.ProcessAccumulating(Buffers.InPtr, Buffers.OutPtr, 0);
  Effect->Process64Replacing(Effect.Record(), nullptr, nullptr, 4);
  EXPECT_TRUE(TTestModule::Log.empty());
  EXPECT_EQ(Buffers.Out[0][0], -7.0f);
}

TEST_F(EntryTests, EntriesRefuseRecordsWhoseBackPointerIsNoLiveModule) {
  Effect.Open();
  int Foreign = 42;
  TVSTEffect Copy = *Effect.Record();
  TStereoBuffers<float> Buffers(4);
  TTestModule::Log.clear();
  for (void* BackPointer : {static_cast<void*>(nullptr), static_cast<void*>(&Foreign)}) {
    Copy.User = BackPointer;
    EXPECT_EQ(UserDispatcherEntry(&Copy, effGetVstVersion, 0, 0, nullptr, 0), 0);
    EXPECT_EQ(UserGetParameterEntry(&Copy, 0), 0.0f);
    UserSetParameterEntry(&Copy, 0, 0.5f);
    DirectProcess32ReplacingEntry(&Copy, Buffers.InPtr, Buffers.OutPtr, 4);
    GuardedProcess32ReplacingEntry(&Copy, Buffers.InPtr, Buffers.OutPtr, 4);
  }
  EXPECT_EQ(UserDispatcherEntry(nullptr, effGetVstVersion, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(ObjectDispatcherEntry(Effect.Record(), effGetVstVersion, 0, 0, nullptr, 0), 0);  // AudioEffectPtr is null
  EXPECT_EQ(UserGetParameterEntry(nullptr, 0), 0.0f);
  EXPECT_TRUE(TTestModule::Log.empty());
  EXPECT_EQ(Buffers.Out[0][0], -7.0f);
}

TEST(EntryFunction, ADestroyedModuleIsNoLongerReached) {
  TFakeHost Host;
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  TVSTEffect Copy = *Effect.Record();  // keeps the back-pointer of the module about to go
  EXPECT_EQ(Effect.Close(), 1);
  EXPECT_FALSE(TBasicVSTModule::IsLiveModule(Copy.User));
  EXPECT_EQ(UserDispatcherEntry(&Copy, effGetVstVersion, 0, 0, nullptr, 0), 0);
  EXPECT_EQ(UserGetParameterEntry(&Copy, 0), 0.0f);
}

TEST_F(EntryTests, NoExceptionLeavesAnyEntry) {
  Effect.Open();
  TStereoBuffers<float> Buffers(4);
  TStereoBuffers<double> Doubles(4);
  Module().OnSuspend = TNotifyEvent::Bind<&TTestModule::Suspended>(&Module());
  TTestModule::ThrowEverywhere = true;
  EXPECT_EQ(Effect.Suspend(), 0);
  EXPECT_EQ(Effect.Open(), 0);
  EXPECT_EQ(Effect.Parameter(0), 0.0f);
  Effect.SetParameter(0, 0.5f);
  Effect.ProcessAccumulating(Buffers.InPtr, Buffers.OutPtr, 4);
  Effect.Process(Buffers.InPtr, Buffers.OutPtr, 4);
  Effect.Process(Doubles.InPtr, Doubles.OutPtr, 4);
  TTestModule::ThrowEverywhere = false;
  EXPECT_TRUE(Logged("suspend"));
  EXPECT_TRUE(Logged("process64"));
}

TEST_F(EntryTests, CloseMakesEntriesInertAndDestroysTheModule) {
  Effect.Open();
  TBasicVSTModule* Instance = &Module();
  Module().OnClose = TNotifyEvent::Bind<&TTestModule::Closed>(&Module());
  Module().OnDispatcher = TDispatcherEvent::Bind<&TTestModule::Dispatched>(&Module());
  TTestModule::Log.clear();
  EXPECT_EQ(Effect.Close(), 1);
  EXPECT_EQ(TTestModule::Log, (std::vector<std::string>{"close", "destroy"}));
  EXPECT_FALSE(TBasicVSTModule::IsLiveModule(Instance));
}

TEST(EntryFunction, CloseAnswersZeroWhenClosingThrows) {
  TFakeHost Host;
  TEffectProxy Effect(CreateVSTEffect<TTestModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  auto* Module = static_cast<TTestModule*>(static_cast<TBasicVSTModule*>(Effect->User));
  Module->OnClose = TNotifyEvent::Bind<&TTestModule::Closed>(Module);
  TTestModule::ThrowEverywhere = true;
  EXPECT_EQ(Effect.Close(), 0);
  TTestModule::ThrowEverywhere = false;
  Module->Free();  // a host that never closes it leaves it to the application object
}

TEST(Application, FreesTheModulesItStillOwns) {
  TTestModule::Log.clear();
  {
    TApplication Owner;
    new TTestModule(&Owner);
    new TTestModule(&Owner);
    EXPECT_EQ(Owner.ComponentCount(), 2);
  }
  EXPECT_EQ(std::count(TTestModule::Log.begin(), TTestModule::Log.end(), "destroy"), 2);
}

}  // namespace
