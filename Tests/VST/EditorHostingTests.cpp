// Editor hosting: the rectangle, opening, closing, the idle rule, top and
// sleep, key forwarding and its key codes, knob mode, the form's end, and the
// parameter changes the idle brings to the form.
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <utility>

#include "FakeEditorForm.h"
#include "ModuleFixture.h"
#include "ParameterModule.h"

namespace {

void* const kParent = reinterpret_cast<void*>(std::uintptr_t{42});
void* const kOtherParent = reinterpret_cast<void*>(std::uintptr_t{43});

// Editor and module events that write into the form's log, so that their order with the form's calls shows.
struct TEditorEvents {
  enum TOpenAction { Keep, Clear, Provide };
  TOpenAction OpenAction = Keep;
  bool DestroyForm = true;
  bool ThrowOnDestroy = false;
  bool PostFromIdle = false;

  static void Note(const std::string& Entry) { TFakeEditorForm::Log.push_back(Entry); }
  static TCustomVSTModule& ModuleOf(TObject* Sender) { return *static_cast<TCustomVSTModule*>(Sender); }

  void Open(TObject* Sender, TVSTEditorForm*& GUI, void*) {
    Note("edit open");
    if (OpenAction == Clear) delete std::exchange(GUI, nullptr);  // a form taken away is the handler's to free
    if (OpenAction == Provide) GUI = TFakeEditorForm::Create(ModuleOf(Sender));
  }
  void Close(TObject*, bool& Destroy) {
    Note("edit close");
    Destroy = DestroyForm;
  }
  void GetSize(TObject*, std::int16_t& Width, std::int16_t& Height) {
    Width = 400;
    Height = 20;
  }
  void Idle(TObject* Sender) {
    Note("edit idle");
    if (PostFromIdle) ModuleOf(Sender).EditorPostUpdate();
  }
  void Top(TObject*) { Note("edit top"); }
  void Sleep(TObject*) { Note("edit sleep"); }
  void Key(TObject*, TVstKeyCode& keyCode) {
    Note("event " + std::to_string(keyCode.Character) + "/" + std::to_string(keyCode.VirtualKey) + "/" +
         std::to_string(keyCode.Modifier));
  }
  bool CheckKey(TObject*, char Key) { return Key == 'A'; }
  void KnobMode(TObject*, TVstInt32 Value) { Note("knob " + std::to_string(Value)); }
  void ModuleClosed(TObject*) { Note("close"); }
  void ModuleDestroyed(TObject*) {
    Note("destroy");
    if (ThrowOnDestroy) throw std::runtime_error("destroy failure");
  }
};

class EditorHostingTests : public ModuleFixture {
 protected:
  void SetUp() override {
    ModuleFixture::SetUp();
    TFakeEditorForm::Reset();
    SetEditorFlag(true);
    Module().SetEditorFormClass(TFakeEditorForm::Class());
  }
  void TearDown() override {
    ModuleFixture::TearDown();
    EXPECT_EQ(TFakeEditorForm::Alive, 0);
  }

  void SetEditorFlag(bool On) {
    TEffFlags Flags = Module().Flags();
    if (On)
      Flags.Include(effFlagsHasEditor);
    else
      Flags.Exclude(effFlagsHasEditor);
    Module().SetFlags(Flags);
  }
  TVstIntPtr Open(void* Parent = kParent) { return Effect.EditOpen(Parent); }
  std::vector<std::string>& Log() { return TFakeEditorForm::Log; }
  // Opens the editor with keys forwarded and the key events bound; the log starts empty.
  void OpenForKeys() {
    Module().SetKeysRequired(true);
    Module().OnEditorKeyDown = TVSTKeyEvent::Bind<&TEditorEvents::Key>(&Events);
    Module().OnEditorKeyUp = TVSTKeyEvent::Bind<&TEditorEvents::Key>(&Events);
    Module().OnCheckKey = TOnCheckKey::Bind<&TEditorEvents::CheckKey>(&Events);
    ASSERT_EQ(Open(), 1);
    Log().clear();
  }
  // Closes the module with its editor open; the log from there on.
  std::vector<std::string> CloseWithEditorOpen() {
    Module().OnClose = TNotifyEvent::Bind<&TEditorEvents::ModuleClosed>(&Events);
    Module().OnDestroy = TNotifyEvent::Bind<&TEditorEvents::ModuleDestroyed>(&Events);
    Open();
    Log().clear();
    Effect.Close();
    return Log();
  }

  TEditorEvents Events;
};

struct TRectCase {
  const char* Name;
  bool FormClass;
  bool Opened;
  bool SizeEvent;
  TVstIntPtr Result;
  std::int16_t Bottom, Right;
};

TEST_F(EditorHostingTests, RectangleBeforeAndAfterOpen) {
  const TRectCase Cases[] = {
      {"no form class", false, false, false, 0, 32, 64},
      {"no form class, size event", false, false, true, 0, 20, 400},
      {"before open: the class's size", true, false, false, 0, 310, 338},
      {"before open, size event", true, false, true, 0, 310, 400},
      {"open", true, true, false, 1, 310, 338},
      {"open, size event", true, true, true, 1, 310, 400},
  };
  for (const TRectCase& c : Cases) {
    Module().SetEditorFormClass(c.FormClass ? TFakeEditorForm::Class() : TEditorFormClass{});
    Module().OnEditGetSize = c.SizeEvent ? TOnEditGetSize::Bind<&TEditorEvents::GetSize>(&Events) : TOnEditGetSize{};
    if (c.Opened) Open();
    ERect* Rect = nullptr;
    EXPECT_EQ(Effect.Dispatch(effEditGetRect, 0, 0, &Rect), c.Result) << c.Name;
    ASSERT_NE(Rect, nullptr) << c.Name;
    EXPECT_EQ((std::vector<int>{Rect->Top, Rect->Left, Rect->Bottom, Rect->Right}),
              (std::vector<int>{0, 0, c.Bottom, c.Right}))
        << c.Name;
    EXPECT_EQ(Effect.Dispatch(effEditGetRect, 0, 0, nullptr), 0) << c.Name;
    Effect.EditClose();
  }
}

TEST_F(EditorHostingTests, OpenIsRefusedWithoutTheFlagAParentOrAForm) {
  struct TCase {
    const char* Name;
    bool Flag;
    void* Parent;
    bool FormClass;
  };
  const TCase Cases[] = {
      {"editor flag clear", false, kParent, true},
      {"null parent", true, nullptr, true},
      {"no form", true, kParent, false},
  };
  for (const TCase& c : Cases) {
    SetEditorFlag(c.Flag);
    Module().SetEditorFormClass(c.FormClass ? TFakeEditorForm::Class() : TEditorFormClass{});
    EXPECT_EQ(Open(c.Parent), 0) << c.Name;
    EXPECT_EQ(Module().EditorForm(), nullptr) << c.Name;
    EXPECT_TRUE(Log().empty()) << c.Name;
  }
}

TEST_F(EditorHostingTests, OpenCreatesTheFormAndEmbedsItAlsoWhenEmbeddingFails) {
  for (bool Fails : {false, true}) {
    TFakeEditorForm::ThrowOnEmbed = Fails;
    Log().clear();
    EXPECT_EQ(Open(), 1) << Fails;
    EXPECT_NE(Module().EditorForm(), nullptr) << Fails;
    EXPECT_EQ(Log(), (std::vector<std::string>{"create", "embed 42"})) << Fails;
    Effect.EditClose();
  }
}

TEST_F(EditorHostingTests, OpenEventMayKeepClearOrProvideTheForm) {
  struct TCase {
    TEditorEvents::TOpenAction Action;
    bool FormClass;
    TVstIntPtr Result;
    std::vector<std::string> Log;
  };
  const TCase Cases[] = {
      {TEditorEvents::Keep, true, 1, {"create", "edit open", "embed 42"}},
      {TEditorEvents::Clear, true, 0, {"create", "edit open", "delete"}},
      {TEditorEvents::Provide, false, 1, {"edit open", "create", "embed 42"}},
  };
  Module().OnEditOpen = TGetEditorEvent::Bind<&TEditorEvents::Open>(&Events);
  for (const TCase& c : Cases) {
    Events.OpenAction = c.Action;
    Module().SetEditorFormClass(c.FormClass ? TFakeEditorForm::Class() : TEditorFormClass{});
    Log().clear();
    EXPECT_EQ(Open(), c.Result) << c.Action;
    EXPECT_EQ(Log(), c.Log) << c.Action;
    EXPECT_EQ(Module().EditorForm() != nullptr, c.Result == 1) << c.Action;
    Effect.EditClose();
  }
}

TEST_F(EditorHostingTests, ReopeningReplacesTheOpenFormAndAfterCloseMakesANewOne) {
  Open(kParent);
  Open(kOtherParent);
  EXPECT_EQ(TFakeEditorForm::Alive, 1);
  Effect.EditClose();
  EXPECT_EQ(Module().EditorForm(), nullptr);
  EXPECT_EQ(Open(kParent), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"create", "embed 42", "delete", "create", "embed 43", "delete", "create",
                                             "embed 42"}));
}

TEST_F(EditorHostingTests, CloseFreesTheFormUnlessTheEventKeepsItOrTheFlagIsClear) {
  struct TCase {
    const char* Name;
    bool Flag;
    bool DestroyForm;
    bool Freed;
    std::vector<std::string> Log;
  };
  const TCase Cases[] = {
      {"closed", true, true, true, {"edit close", "delete"}},
      {"kept by the event", true, false, false, {"edit close"}},
      {"editor flag clear", false, true, false, {}},
  };
  Module().OnEditClose = TOnEditClose::Bind<&TEditorEvents::Close>(&Events);
  for (const TCase& c : Cases) {
    SetEditorFlag(true);
    Open();
    TVSTEditorForm* Form = Module().EditorForm();
    Log().clear();
    SetEditorFlag(c.Flag);
    Events.DestroyForm = c.DestroyForm;
    EXPECT_EQ(Effect.EditClose(), 0) << c.Name;
    EXPECT_EQ(Log(), c.Log) << c.Name;
    EXPECT_EQ(Module().EditorForm(), c.Freed ? nullptr : Form) << c.Name;
  }
}

TEST_F(EditorHostingTests, IdleRunsTheIdleEventOncePerRequestAndPumpsTheFormOnEveryTick) {
  Module().OnEditIdle = TNotifyEvent::Bind<&TEditorEvents::Idle>(&Events);
  Module().EditorPostUpdate();
  EXPECT_EQ(Effect.EditIdle(), 0);
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(Module().EditorNeedUpdate());  // the request waits for an editor

  Open();
  Log().clear();
  Effect.EditIdle();
  Effect.EditIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"edit idle", "idle", "idle"}));
  EXPECT_FALSE(Module().EditorNeedUpdate());

  Log().clear();
  Module().EditorPostUpdate();
  Module().EditorPostUpdate();
  Effect.EditIdle();
  Effect.EditIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"edit idle", "idle", "idle"}));

  Log().clear();
  SetEditorFlag(false);
  Module().EditorPostUpdate();
  Effect.EditIdle();
  EXPECT_TRUE(Log().empty());
}

TEST_F(EditorHostingTests, ARequestMadeByTheIdleEventRunsAtTheNextTick) {
  Module().OnEditIdle = TNotifyEvent::Bind<&TEditorEvents::Idle>(&Events);
  Events.PostFromIdle = true;
  Open();
  Module().EditorPostUpdate();
  Log().clear();
  Effect.EditIdle();
  Events.PostFromIdle = false;
  Effect.EditIdle();
  Effect.EditIdle();
  EXPECT_EQ(Log(), (std::vector<std::string>{"edit idle", "idle", "edit idle", "idle", "idle"}));
}

TEST_F(EditorHostingTests, TopAndSleepRunWhateverTheFlagAndTheForm) {
  SetEditorFlag(false);
  Module().OnEditTop = TNotifyEvent::Bind<&TEditorEvents::Top>(&Events);
  Module().OnEditSleep = TNotifyEvent::Bind<&TEditorEvents::Sleep>(&Events);
  EXPECT_EQ(Effect.Dispatch(effEditTop), 0);
  EXPECT_EQ(Effect.Dispatch(effEditSleep), 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"edit top", "edit sleep"}));
}

struct TKeyCase {
  const char* Name;
  TVstInt32 Opcode;
  TVstInt32 Character;
  TVstIntPtr VirtualKey;
  float Modifier;
  TVstIntPtr Result;
  std::vector<std::string> Log;
};

TEST_F(EditorHostingTests, KeysReachTheFormAndTheEventsAsTheyArrive) {
  // clang-format off
  const TKeyCase Cases[] = {
      {"letter", effEditKeyDown, 'a', 0, 0, -1, {"keydown 97 0", "char 97 0", "event 97/0/0"}},
      {"shifted letter, checked", effEditKeyDown, 'a', 0, 1, 1, {"keydown 65 0", "char 65 0", "event 97/0/1"}},
      {"virtual key, low byte", effEditKeyDown, 0, 0x10F, 0, -1, {"keydown 38 256", "char 38 256", "event 0/15/0"}},
      {"alt: a system key", effEditKeyDown, 'x', 0, 2, -1, {"syskeydown 120 8192", "char 120 0", "event 120/0/2"}},
      {"modifier rounded to even", effEditKeyDown, 'a', 0, 2.5f, -1,
       {"syskeydown 97 8192", "char 97 0", "event 97/0/2"}},
      {"key up", effEditKeyUp, 0, 19, 0, -1, {"keyup 13 256", "event 0/19/0"}},
      {"alt key up", effEditKeyUp, 'x', 0, 2, -1, {"syskeyup 120 8192", "event 120/0/2"}},
  };
  // clang-format on
  OpenForKeys();
  for (const TKeyCase& c : Cases) {
    Log().clear();
    EXPECT_EQ(Effect.Dispatch(c.Opcode, c.Character, c.VirtualKey, nullptr, c.Modifier), c.Result) << c.Name;
    EXPECT_EQ(Log(), c.Log) << c.Name;
  }
}

TEST_F(EditorHostingTests, KeyAnswersWithoutKeysRequiredWithoutEditorAndOnFailure) {
  OpenForKeys();
  Module().SetKeysRequired(false);
  EXPECT_EQ(Effect.Dispatch(effEditKeyDown, 'A'), -1);
  EXPECT_TRUE(Log().empty());  // the editor is not touched

  Module().SetKeysRequired(true);
  TFakeEditorForm::ThrowOnKey = true;
  EXPECT_EQ(Effect.Dispatch(effEditKeyDown, 'A'), -1);
  EXPECT_EQ(Effect.Dispatch(effEditKeyUp, 'A'), -1);
  TFakeEditorForm::ThrowOnKey = false;

  Module().OnCheckKey = {};
  EXPECT_EQ(Effect.Dispatch(effEditKeyDown, 'A'), -1);

  Effect.EditClose();
  Log().clear();
  EXPECT_EQ(Effect.Dispatch(effEditKeyDown, 'A'), 0);
  EXPECT_EQ(Effect.Dispatch(effEditKeyUp, 'A'), 0);
  EXPECT_TRUE(Log().empty());
}

TEST_F(EditorHostingTests, KeyCodeToVirtualKeyTranslatesEveryVirtualKey) {
  std::vector<std::pair<int, int>> Expected = {
      {0, 0},    {1, 8},    {2, 9},   {3, 12},  {4, 13},   {5, 19},   {6, 27},   {7, 32},   {8, 34},   {9, 35},
      {10, 36},  {11, 37},  {12, 38}, {13, 39}, {14, 40},  {15, 38},  {16, 40},  {17, 41},  {18, 42},  {19, 13},
      {20, 44},  {21, 45},  {22, 46}, {23, 47}, {34, 106}, {35, 107}, {36, 108}, {37, 109}, {38, 110}, {39, 111},
      {52, 144}, {53, 145}, {54, 16}, {55, 17}, {56, 18},  {57, 93},  {58, 0},   {255, 0},
  };
  for (int Digit = 0; Digit <= 9; ++Digit) Expected.push_back({24 + Digit, '0' + Digit});
  for (int F = 0; F < 12; ++F) Expected.push_back({40 + F, 112 + F});
  for (auto [VirtualKey, Code] : Expected) {
    const TVstKeyCode keyCode{0, static_cast<std::uint8_t>(VirtualKey), 1};
    EXPECT_EQ(TCustomVSTModule::KeyCodeToVirtualKey(keyCode), Code) << "virtual key " << VirtualKey;
  }
}

TEST_F(EditorHostingTests, KeyCodeToVirtualKeyCapitalisesShiftedLettersOnly) {
  struct TCase {
    TVstInt32 Character;
    std::uint8_t VirtualKey, Modifier;
    TVstInt32 Expected;
  };
  const TCase Cases[] = {
      {'a', 0, 1, 'A'}, {'a', 0, 0, 'a'},  {'z', 0, 3, 'Z'}, {'A', 0, 1, 'A'},
      {'1', 0, 1, '1'}, {'a', 15, 0, 'a'}, {'{', 0, 1, '{'},
  };
  for (const TCase& c : Cases)
    EXPECT_EQ(TCustomVSTModule::KeyCodeToVirtualKey({c.Character, c.VirtualKey, c.Modifier}), c.Expected)
        << c.Character << " modifier " << int(c.Modifier);
}

TEST_F(EditorHostingTests, KnobModeReachesItsEventWhenBound) {
  EXPECT_EQ(Effect.Dispatch(effSetEditKnobMode, 0, 2), 0);
  Module().OnEditorKnobMode = TSetKnobModeEvent::Bind<&TEditorEvents::KnobMode>(&Events);
  EXPECT_EQ(Effect.Dispatch(effSetEditKnobMode, 0, 2), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"knob 2"}));
}

TEST_F(EditorHostingTests, ClosingTheModuleWithTheEditorOpenFreesTheFormOnceAfterItsHandlers) {
  EXPECT_EQ(CloseWithEditorOpen(), (std::vector<std::string>{"close", "destroy", "delete"}));
  EXPECT_EQ(TFakeEditorForm::Alive, 0);
}

TEST_F(EditorHostingTests, ADestroyHandlerThatRaisesStillLetsTheFormGo) {
  Events.ThrowOnDestroy = true;
  TFakeEditorForm::OwnedByModule = false;
  EXPECT_EQ(CloseWithEditorOpen(), (std::vector<std::string>{"close", "destroy", "delete"}));
  EXPECT_EQ(TFakeEditorForm::Alive, 0);
}

// More parameters than one word of marks holds, so that every word boundary is crossed.
constexpr int kManyParameters = 70;

class EditorParameterTests : public ParameterFixture {
 protected:
  void SetUp() override {
    ParameterFixture::SetUp();
    TFakeEditorForm::Reset();
    Module().SetFlags({effFlagsHasEditor, effFlagsCanReplacing});
    Module().SetEditorFormClass(TFakeEditorForm::Class());
    Module().OnEditIdle = TNotifyEvent::Bind<&TEditorEvents::Idle>(&Events);
  }
  void TearDown() override {
    ParameterFixture::TearDown();
    EXPECT_EQ(TFakeEditorForm::Alive, 0);
  }
  void AddParameters(int Count = kManyParameters) {
    for (int i = 0; i < Count; ++i) AddParameter(0, 1);
  }
  void AddProgram() { Module().Programs().Add(); }
  void Open() { ASSERT_EQ(Effect.EditOpen(kParent), 1); }
  // One idle tick: what the form and the idle event heard, in order.
  std::vector<std::string> Idle() {
    Log().clear();
    TFakeEditorForm::ParameterThreads.clear();
    Effect.EditIdle();
    return Log();
  }
  // The log of an idle tick that delivers the parameters Indices after the idle event.
  static std::vector<std::string> Delivered(const std::vector<int>& Indices) {
    std::vector<std::string> Expected{"edit idle"};
    for (int i : Indices) Expected.push_back("parameter " + std::to_string(i));
    Expected.push_back("idle");
    return Expected;
  }
  static std::vector<int> Every() {
    std::vector<int> Indices(kManyParameters);
    std::iota(Indices.begin(), Indices.end(), 0);
    return Indices;
  }
  std::vector<std::string>& Log() { return TFakeEditorForm::Log; }

  TEditorEvents Events;
};

TEST_F(EditorParameterTests, AHostChangeOnAnotherThreadReachesTheFormOnceAtTheNextIdleOnItsThread) {
  AddProgram();
  AddParameters();
  Open();
  Idle();
  std::thread Automation([this] {
    for (int i : {69, 5, 31, 32, 5, 63, 64, 0, 69}) Effect.SetParameter(i, 0.5f);
  });
  Automation.join();
  EXPECT_TRUE(TFakeEditorForm::ParameterThreads.empty()) << "a change only marks; the idle delivers";
  EXPECT_EQ(Idle(), Delivered({0, 5, 31, 32, 63, 64, 69}));
  EXPECT_EQ(TFakeEditorForm::ParameterThreads, std::vector<std::thread::id>(7, std::this_thread::get_id()));
  EXPECT_EQ(Idle(), std::vector<std::string>{"idle"}) << "nothing changed since";
}

TEST_F(EditorParameterTests, EveryWayOfStoringAValueReachesTheForm) {
  struct TCase {
    const char* Name;
    void (*Change)(TParameterModule& Module, const TEffectProxy& Effect);
    int Index;
  };
  const TCase Cases[] = {
      {"the editor's own SetParameter", [](TParameterModule& m, const TEffectProxy&) { m.SetParameter(40, 0.25f); },
       40},
      {"a normalised value", [](TParameterModule& m, const TEffectProxy&) { m.SetVSTParameter(41, 0.25f); }, 41},
      {"the host, same value again",
       [](TParameterModule& m, const TEffectProxy& e) { e.SetParameter(42, m.GetVSTParameter(42)); }, 42},
      {"a store by the module itself", [](TParameterModule& m, const TEffectProxy&) { m.StoreParameter(68, 1); }, 68},
  };
  AddProgram();
  AddParameters();
  Open();
  Idle();
  for (const TCase& c : Cases) {
    c.Change(Module(), Effect);
    EXPECT_EQ(Idle(), Delivered({c.Index})) << c.Name;
  }
}

TEST_F(EditorParameterTests, AProgramSwitchShowsEveryParameter) {
  AddProgram();
  AddProgram();
  AddParameters();
  Open();
  Idle();
  Effect.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(Idle(), Delivered(Every()));
}

// A program switch whose pass ends early still shows every value: all are the new program's.
TEST_F(EditorParameterTests, AProgramSwitchEndedByAFailingHandlerStillShowsEveryParameter) {
  AddProgram();
  AddProgram();
  AddParameters(3);
  Module().ParameterProperties().Items(1).OnParameterChange =
      TParameterChangeEvent::Bind<&TParameterModule::ParameterChanged>(&Module());
  Module().ThrowInHandlers = true;
  Open();
  Idle();
  Effect.Dispatch(effSetProgram, 0, 1);
  EXPECT_EQ(Idle(), Delivered({0, 1, 2}));
}

TEST_F(EditorParameterTests, AChunkShowsEveryParameter) {
  Module().SetFlags({effFlagsHasEditor, effFlagsCanReplacing, effFlagsProgramChunks});
  AddProgram();
  AddParameters();
  Open();
  Idle();
  std::uint8_t Bytes[] = {1, 2, 3};
  EXPECT_EQ(Effect.Dispatch(effSetChunk, 1, sizeof Bytes, Bytes), 3);
  EXPECT_EQ(Idle(), Delivered(Every()));
  EXPECT_EQ(Effect.Dispatch(effSetChunk, 0, 0, Bytes), 0) << "a refused bank";
  EXPECT_EQ(Idle(), std::vector<std::string>{"idle"});
}

TEST_F(EditorParameterTests, NothingReachesAClosedEditorAndAChangeMadeMeanwhileShowsWhenItOpens) {
  AddParameters();
  Effect.SetParameter(33, 0.5f);
  EXPECT_TRUE(Idle().empty());
  Open();
  EXPECT_EQ(Idle(), Delivered({33}));
  Effect.EditClose();
  Effect.SetParameter(65, 0.5f);
  EXPECT_TRUE(Idle().empty());
  Open();
  EXPECT_EQ(Idle(), Delivered({65}));
}

// A removed parameter is never delivered, and one added in its place starts unmarked.
TEST_F(EditorParameterTests, ARemovedParameterTakesItsMarkAlong) {
  AddParameters();
  Open();
  Idle();
  Effect.SetParameter(68, 0.5f);
  Effect.SetParameter(69, 0.5f);
  Module().ParameterProperties().Delete(69);
  EXPECT_EQ(Idle(), Delivered({68}));
  Effect.SetParameter(68, 0.5f);
  Module().ParameterProperties().Delete(68);
  AddParameter(0, 1);
  EXPECT_EQ(Idle(), Delivered({}));
}

// A gesture reaches the host as one begin, its writes and one end, however often the controls report it.
TEST_F(EditorParameterTests, AnEditReachesTheHostOnceAroundItsWrites) {
  AddParameters();
  Open();
  Host.Calls.clear();
  Module().EndParameterEdit(5);
  Module().BeginParameterEdit(5);
  Module().SetParameter(5, 0.25f);
  Module().BeginParameterEdit(5);
  Module().SetParameter(5, 0.5f);
  Module().EndParameterEdit(5);
  Module().EndParameterEdit(5);
  Module().BeginParameterEdit(kManyParameters);
  Module().BeginParameterEdit(-1);
  EXPECT_EQ(Host.Edits(), (std::vector<std::string>{"begin 5", "automate 5", "automate 5", "end 5"}));
}

// A form that goes mid-gesture, at effEditClose, at a second open or with the module, ends each open edit.
TEST_F(EditorParameterTests, EditsLeftOpenEndWhenTheFormGoes) {
  const struct {
    const char* Name;
    void (*Close)(TEffectProxy& Effect);
  } Cases[] = {{"edit close", [](TEffectProxy& e) { e.EditClose(); }},
               {"a second open", [](TEffectProxy& e) { e.EditOpen(kOtherParent); }},
               {"module close", [](TEffectProxy& e) { e.Close(); }}};  // last: the module goes
  AddParameters();
  for (const auto& c : Cases) {
    Open();
    Module().BeginParameterEdit(64);
    Module().BeginParameterEdit(3);
    Module().EndParameterEdit(64);
    Module().BeginParameterEdit(69);
    Host.Calls.clear();
    Log().clear();
    c.Close(Effect);
    EXPECT_EQ(Host.Edits(), (std::vector<std::string>{"end 3", "end 69"})) << c.Name;
    EXPECT_EQ(Log().front(), "delete") << c.Name;
  }
}

}  // namespace
