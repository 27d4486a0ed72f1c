// Value storage, the host's parameter entries, programs and their opcodes.
#include <cmath>
#include <limits>
#include <random>

#include "FakeEditorForm.h"
#include "ParameterModule.h"

namespace {

class ProgramTests : public ParameterFixture {
 protected:
  // Count parameters 0...1, each with the recording handler; the module handler too.
  void AddParameters(int Count) {
    for (int i = 0; i < Count; ++i) {
      TCustomVstParameterProperty& p = AddParameter(0, 1);
      p.OnParameterChange = TParameterChangeEvent::Bind<&TParameterModule::ParameterChanged>(&Module());
    }
    Module().OnParameterChange = TParameterChangeEvent::Bind<&TParameterModule::ModuleChanged>(&Module());
  }
  TVstProgram& AddProgram(const std::string& Name) {
    TVstProgram& Program = Module().Programs().Add();
    Program.SetDisplayName(Name);
    return Program;
  }
  void BindProgramEvents() {
    Module().OnBeforeProgramChange = TNotifyEvent::Bind<&TParameterModule::BeforeChange>(&Module());
    Module().OnAfterProgramChange = TNotifyEvent::Bind<&TParameterModule::AfterChange>(&Module());
  }
  // Ranges and curves on which the 32-bit mappings are not exact inverses of each other.
  void AddRoundingParameters() {
    const std::tuple<float, float, TCurveType, float> Ranges[] = {
        {-24, 24, ctLinear, 0},         {1, 4, ctLinear, 0},         {0.2f, 20, ctLogarithmic, 50},
        {1, 1000, ctLogarithmic, 1000}, {0, 100, ctExponential, 10}, {20, 20000, ctFrequencyScale, 0}};
    for (const auto& [Min, Max, Curve, Factor] : Ranges) AddParameter(Min, Max, Curve, Factor);
  }
  std::vector<std::string>& Log() { return Module().Log; }
  std::string ErrorOf(const std::function<void()>& Action) {
    try {
      Action();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(ProgramTests, HostSetParameterStoresRunsBothHandlersAndDoesNotAnnounce) {
  AddProgram("Default");
  AddParameters(12);
  Module().ParameterProperties().Items(3).SetMax(20);
  Module().SetEditorNeedUpdate(false);
  Effect.SetParameter(3, 0.5f);
  EXPECT_EQ(Module().Programs().Items(0).GetParameter(3), 10.0f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"param 3=10", "module 3=10"}));
  EXPECT_TRUE(Module().EditorNeedUpdate());
  EXPECT_EQ(Host.Count(amAutomate), 0);
  EXPECT_EQ(Effect.Parameter(3), 0.5f);
}

TEST_F(ProgramTests, PluginSetParameterAnnouncesTheNormalisedValueItWasGiven) {
  AddProgram("Default");
  AddParameters(4);
  TCustomVstParameterProperty& Attack = Module().ParameterProperties().Items(3);
  Attack.SetMin(0.2f);
  Attack.SetMax(20);
  Attack.SetCurve(ctLogarithmic);
  Attack.SetCurveFactor(50);
  Module().Factor = 2;
  Module().SetParameter(3, 2.632f);
  EXPECT_EQ(Module().GetParameter(3), 5.264f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"param 3=2.632", "module 3=5.264"}));
  ASSERT_EQ(Host.Count(amAutomate), 1);
  EXPECT_EQ(Host.Last(amAutomate)->Index, 3);
  EXPECT_NEAR(Host.Last(amAutomate)->Opt, 0.5f, 2e-5);

  Attack.SetCanBeAutomated(false);
  Module().SetParameter(3, 1);
  Module().SetVSTParameter(3, 0.5f);
  EXPECT_EQ(Host.Count(amAutomate), 1);
}

TEST_F(ProgramTests, WithoutProgramsTheModuleKeepsTheValues) {
  AddParameters(2);
  Module().Factor = 3;
  Module().SetVSTParameter(1, 0.25f);
  EXPECT_EQ(Module().GetParameter(1), 0.75f);
  EXPECT_EQ(Module().GetVSTParameter(1), 0.75f);
  EXPECT_EQ(Log(), (std::vector<std::string>{"param 1=0.25", "module 1=0.75"}));
  EXPECT_EQ(Host.Last(amAutomate)->Opt, 0.25f);
}

TEST_F(ProgramTests, HostEntriesTolerateAnyIndexAndValue) {
  AddProgram("Default");
  AddParameters(12);
  Module().OnParameterSizeFailed = TNotifyEvent::Bind<&TParameterModule::SizeFailed>(&Module());
  for (TVstInt32 Index : {12, -1, std::numeric_limits<TVstInt32>::max(), std::numeric_limits<TVstInt32>::min()}) {
    Effect.SetParameter(Index, 0.5f);
    EXPECT_EQ(Effect.Parameter(Index), 0.0f);
    EXPECT_EQ(Module().GetVSTParameter(Index), 0.0f);
    Module().SetParameter(Index, 1);
    Module().SetVSTParameter(Index, 1);
  }
  EXPECT_EQ(Log(), std::vector<std::string>(4, "size failed"));
  EXPECT_THROW(Module().StoreParameter(12, 0), EListError);

  // A value that is no finite number is refused: no handler runs and the host reads back what it had set.
  Effect.SetParameter(0, 0.25f);
  Log().clear();
  const float Infinity = std::numeric_limits<float>::infinity();
  for (float Refused : {Infinity, -Infinity, std::nanf("")}) {
    Effect.SetParameter(0, Refused);
    EXPECT_EQ(Module().GetParameter(0), 0.25f) << Refused;
    EXPECT_EQ(Effect.Parameter(0), 0.25f) << Refused;
  }
  EXPECT_TRUE(Log().empty());
  Module().StoreParameter(0, std::nanf(""));  // the plug-in's own store takes what it is given
  EXPECT_TRUE(std::isnan(Effect.Parameter(0)));
  EXPECT_EQ(Module().GetParameterDisplay(0), "error");
}

// A host saves what getParameter returns and sets it again on load: it reads
// back exactly what it set, and setting what it read changes nothing, neither
// the normalised nor the real value.
TEST_F(ProgramTests, TheHostReadsBackExactlyWhatItSetOnEveryCurve) {
  AddProgram("Default");
  AddRoundingParameters();
  std::mt19937 Random(7);
  std::uniform_real_distribution<float> Unit(0.0f, 1.0f);
  for (TVstInt32 i = 0; i < Effect->numParams; ++i) {
    int Inexact = 0, Moved = 0;
    for (int n = 0; n < 2000; ++n) {
      const float v = Unit(Random);
      Effect.SetParameter(i, v);
      if (Effect.Parameter(i) != v) ++Inexact;
      if (n % 10 != 0) continue;
      const float Real = Module().GetParameter(i);
      for (int Round = 0; Round < 100; ++Round) Effect.SetParameter(i, Effect.Parameter(i));
      if (Effect.Parameter(i) != v || Module().GetParameter(i) != Real) ++Moved;
    }
    EXPECT_EQ(Inexact, 0) << "parameter " << i << ": values of 2000 that read back inexactly";
    EXPECT_EQ(Moved, 0) << "parameter " << i << ": values of 200 that moved in 100 rounds";
    for (auto [Set, Read] : {std::pair{1.5f, 1.0f}, {-0.5f, 0.0f}}) {
      Effect.SetParameter(i, Set);
      EXPECT_EQ(Effect.Parameter(i), Read) << Set;
    }
  }
}

// Once anything but the host has changed a value, the host reads the mapping of the new value.
TEST_F(ProgramTests, AValueChangedByAnyOtherSourceReadsBackAsItsMapping) {
  AddRoundingParameters();
  AddProgram("A");
  AddProgram("B").SetParameters(std::vector<float>{1, 2, 3, 4, 5, 6});
  auto& m = Module();
  const std::pair<const char*, std::function<void(int)>> Sources[] = {
      {"editor", [&](int i) { m.SetParameter(i, m.ParameterProperties().Items(i).Min() + 0.5f); }},
      {"plug-in's normalised setter", [&](int i) { m.SetVSTParameter(i, 0.3f); }},
      {"program values", [&](int) { m.SetProgramParameters(m.CurrentProgram(), std::vector<float>(6, 3.25f)); }},
      {"program switch", [&](int) { m.SetCurrentProgram(1 - m.CurrentProgram()); }},
      {"typed text",
       [&](int i) {
         m.ParameterProperties().Items(i).OnStringToParameter =
             TString2ParameterEvent::Bind<&TParameterModule::Converter>(&m);
         char Text[] = "any";
         Effect.Dispatch(effString2Parameter, i, 0, Text);
       }},
      {"handler",
       [&](int i) {
         m.ParameterProperties().Items(i).OnParameterChange =
             TParameterChangeEvent::Bind<&TParameterModule::ParameterChanged>(&m);
         m.Factor = 1.001f;
         Effect.SetParameter(i, 0.61f);
       }},
  };
  for (const auto& [Source, Change] : Sources) {
    for (TVstInt32 i = 0; i < Effect->numParams; ++i) {
      SCOPED_TRACE(testing::Message() << Source << ", parameter " << i);
      Effect.SetParameter(i, 0.61f);
      ASSERT_EQ(Effect.Parameter(i), 0.61f);
      const float Before = m.GetParameter(i);
      Change(i);
      ASSERT_NE(m.GetParameter(i), Before);
      EXPECT_EQ(Effect.Parameter(i), m.GetVSTParameter(i));
    }
  }
}

// In chunk mode the plug-in keeps its values, and the host reads what the plug-in holds.
TEST_F(ProgramTests, InChunkModeTheHostReadsThePluginsValue) {
  Module().SetFlags({effFlagsProgramChunks});
  AddParameter(0, 1);
  Module().OnGetChunkParameter = TGetChunkParameterEvent::Bind<&TParameterModule::ChunkParameter>(&Module());
  Effect.SetParameter(0, 0.61f);
  EXPECT_EQ(Effect.Parameter(0), 0.123456789f);
}

TEST_F(ProgramTests, SwitchingProgramsRunsTheEventsThenEveryHandlerThenUpdatesTheDisplay) {
  AddParameters(2);
  BindProgramEvents();
  AddProgram("A");
  EXPECT_EQ(Log(), (std::vector<std::string>{"before", "after 0"}));
  EXPECT_EQ(Host.Count(amUpdateDisplay), 0);
  TVstProgram& B = AddProgram("B");
  B.SetParameter(0, 0.25f);
  B.SetParameter(1, 0.75f);
  Log().clear();
  EXPECT_EQ(Effect.Dispatch(effSetProgram, 0, 1), 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"before", "after 1", "param 0=0.25", "module 0=0.25", "param 1=0.75",
                                             "module 1=0.75"}));
  EXPECT_EQ(Host.Calls.back().Opcode, amUpdateDisplay);
  EXPECT_EQ(Host.Count(amAutomate), 0);
  EXPECT_EQ(Effect.Dispatch(effGetProgram), 1);

  Log().clear();
  for (TVstIntPtr Value : {TVstIntPtr{1}, TVstIntPtr{-1}, TVstIntPtr{2}, TVstIntPtr{1} << 32})
    EXPECT_EQ(Effect.Dispatch(effSetProgram, 0, Value), 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Module().CurrentProgram(), 1);
}

TEST_F(ProgramTests, HandlersMayAdjustTheSwitchedValuesAndAFailureEndsThePass) {
  AddParameters(3);
  AddProgram("A");
  TVstProgram& B = AddProgram("B");
  B.SetParameters(std::vector<float>{0.1f, 0.2f, 0.3f});
  Module().Factor = 2;
  Module().SetCurrentProgram(1);
  EXPECT_EQ(B.GetParameter(2), 0.6f);

  Module().ThrowInHandlers = true;
  Log().clear();
  const int Updates = Host.Count(amUpdateDisplay);
  Module().SetEditorNeedUpdate(false);
  Module().SetCurrentProgram(0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"param 0=0"}));
  EXPECT_EQ(Host.Count(amUpdateDisplay), Updates + 1);
  EXPECT_TRUE(Module().EditorNeedUpdate());
}

TEST_F(ProgramTests, ProgramsStartAsInitWithZerosAndFollowTheParameterCount) {
  AddParameters(3);
  TVstProgram& Program = AddProgram("Default");
  EXPECT_EQ(Module().Programs().Add().DisplayName(), "Init");
  EXPECT_EQ(Program.ParameterCount(), 3);
  EXPECT_EQ(Program.Parameters()[2], 0.0f);
  EXPECT_EQ(Effect->numPrograms, 2);
  Program.SetParameter(2, 9);
  AddParameter(0, 1);
  EXPECT_EQ(Program.ParameterCount(), 4);
  Module().ParameterProperties().Delete(0);  // the last slot goes, values stay put
  EXPECT_EQ(Program.ParameterCount(), 3);
  EXPECT_EQ(Program.GetParameter(2), 9.0f);
  EXPECT_EQ(Program.GetParameter(3), 0.0f);
  Module().Programs().Delete(1);
  EXPECT_EQ(Effect->numPrograms, 1);
}

TEST_F(ProgramTests, AssignCopiesValuesEventsAndName) {
  AddParameters(2);
  TVstProgram& A = AddProgram("A");
  TVstProgram& B = AddProgram("B");
  B.SetParameters(std::vector<float>{0.5f, 0.25f});
  B.OnInitialize = TNotifyEvent::Bind<&TParameterModule::ProgramInitialized>(&Module());
  Module().SetVstProgramByName("A", B);
  EXPECT_EQ(A.DisplayName(), "B");
  EXPECT_EQ(A.GetParameter(1), 0.25f);
  EXPECT_TRUE(A.OnInitialize == B.OnInitialize);
  B.SetParameter(0, 0.125f);
  A.CopyParameters(1);
  EXPECT_EQ(A.GetParameter(0), 0.125f);
  EXPECT_TRUE(Log().empty());
}

TEST_F(ProgramTests, LoadingRunsEachProgramsInitialisationAndSelectsTheFirst) {
  TParameterModule::Configure = [](TParameterModule& m) {
    for (const char* Name : {"One", "Two"}) {
      TVstProgram& p = m.Programs().Add();
      p.SetDisplayName(Name);
      p.OnInitialize = TNotifyEvent::Bind<&TParameterModule::ProgramInitialized>(&m);
    }
  };
  TEffectProxy Configured(CreateVSTEffect<TParameterModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Configured);
  auto& m = *static_cast<TParameterModule*>(static_cast<TBasicVSTModule*>(Configured->User));
  EXPECT_EQ(m.Log, (std::vector<std::string>{"init One", "init Two"}));
  EXPECT_EQ(m.CurrentProgram(), 0);
  Configured.Close();
}

TEST_F(ProgramTests, ProgramNamesReachTheHostWithinTheirMaxima) {
  AddProgram(std::string(30, 'p'));
  AddProgram("Second");
  const std::tuple<bool, TVstInt32, std::string> Cases[] = {{false, effGetProgramName, std::string(30, 'p')},
                                                            {true, effGetProgramName, std::string(24, 'p')},
                                                            {false, effGetProgramNameIndexed, "Second"},
                                                            {true, effGetProgramNameIndexed, "Second"}};
  for (const auto& [Truncate, Opcode, Expected] : Cases) {
    Module().SetTruncateStrings(Truncate);
    EXPECT_EQ(HostText(Opcode, 1), Expected) << Opcode << " truncate " << Truncate;
  }
  Module().SetTruncateStrings(false);
  EXPECT_EQ(Effect.Dispatch(effGetProgramNameIndexed, 1, 0, Buffer), 1);
  EXPECT_EQ(Effect.Dispatch(effGetProgramNameIndexed, 2, 0, Buffer), 0);
  EXPECT_EQ(Effect.Dispatch(effGetProgramNameIndexed, 0, 0, nullptr), 0);

  char Name[100];
  std::memset(Name, 'n', sizeof Name);  // no zero within the read limit
  EXPECT_EQ(Effect.Dispatch(effSetProgramName, 0, 0, Name), 0);
  EXPECT_EQ(Module().CurrentProgramName(), std::string(50, 'n'));
  EXPECT_EQ(HostText(effGetProgramName), std::string(50, 'n'));
  EXPECT_EQ(BytesWritten(), 51u);
  EXPECT_LE(BytesWritten(), kHostProgramNameCapacity);
}

TEST_F(ProgramTests, ProgramOpcodesWithoutProgramsOrEvents) {
  EXPECT_EQ(Effect.Dispatch(effGetProgram), -1);
  EXPECT_EQ(HostText(effGetProgramName), "");
  EXPECT_EQ(Effect.Dispatch(effSetProgramName, 0, 0, Buffer), 0);
  EXPECT_EQ(Effect.Dispatch(effGetNumProgramCategories), 1);
  EXPECT_EQ(Effect.Dispatch(effBeginSetProgram), 0);
  EXPECT_EQ(Effect.Dispatch(effEndSetProgram), 0);
  Module().OnBeginSetProgram = TNotifyEvent::Bind<&TParameterModule::BeginSet>(&Module());
  EXPECT_EQ(Effect.Dispatch(effBeginSetProgram), 1);
  EXPECT_EQ(Module().Log, (std::vector<std::string>{"begin set"}));
  Module().SetCurrentProgramName("ignored");
  EXPECT_EQ(Host.Count(amUpdateDisplay), 1);
}

TEST_F(ProgramTests, ByNameAccessAndItsErrors) {
  EXPECT_EQ(ErrorOf([&] { Module().GetParameterByName("Input"); }), "No parameter available!");
  EXPECT_EQ(ErrorOf([&] { Module().GetVstProgramByName("Default"); }), "No program available!");
  AddParameters(2);
  Module().ParameterProperties().Items(1).SetDisplayName("Input");
  AddProgram("Default");
  Module().SetParameterByName("Input", 0.5f);
  EXPECT_EQ(Module().GetParameterByName("Input"), 0.5f);
  EXPECT_EQ(Host.Last(amAutomate)->Index, 1);
  EXPECT_EQ(ErrorOf([&] { Module().SetParameterByName("input", 1); }), "Unknown parameter name: input");
  EXPECT_EQ(ErrorOf([&] { Module().GetVstProgramByName("default"); }), "Unknown program name");
  EXPECT_EQ(&Module().GetVstProgramByName("Default"), &Module().Programs().Items(0));
}

TEST_F(ProgramTests, SetProgramParametersStoresSilentlyOrRefusesTooManyValues) {
  AddParameters(2);
  AddProgram("Default");
  Log().clear();
  Module().SetProgramParameters(0, std::vector<float>{0.5f, 0.25f});
  EXPECT_EQ(Module().GetParameter(1), 0.25f);
  EXPECT_EQ(ErrorOf([&] { Module().SetProgramParameters(0, std::vector<float>{1, 1, 1}); }), "Parameter mismatch (3)");
  EXPECT_EQ(ErrorOf([&] {
              Module().Programs().Items(0).SetParameters(std::vector<float>{1, 1, 1});
            }),
            "Parameter mismatch (3)");
  EXPECT_EQ(ErrorOf([&] { Module().SetProgramParameters(1, std::vector<float>{1}); }), "Index out of bounds (1)");
  EXPECT_EQ(Module().GetParameter(0), 0.5f);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Host.Count(amAutomate), 0);
}

TEST_F(ProgramTests, AnOpenedEditorHearsEveryValueThroughTheModuleHandler) {
  AddParameters(2);
  AddProgram("Default");
  Module().SetProgramParameters(0, std::vector<float>{0.5f, 0.25f});
  Module().SetFlags({effFlagsHasEditor, effFlagsCanReplacing});
  Module().SetEditorFormClass(TFakeEditorForm::Class());
  void* const Parent = &Buffer;
  Log().clear();
  EXPECT_EQ(Effect.EditOpen(nullptr), 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(Effect.EditOpen(Parent), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"module 0=0.5", "module 1=0.25"}));
  Log().clear();
  Module().SetEditorFormClass({});
  EXPECT_EQ(Effect.EditOpen(Parent), 0);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
