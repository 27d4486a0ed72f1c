// The format-neutral driver over a small module: it opens and closes the
// module as effOpen and effClose do, its lifecycle operations raise the
// events effMainsChanged, effSetSampleRate and effSetBlockSize raise (and
// activation clears the module's history), the host's bypass switch fades
// over 10 ms in both precisions, a
// normalised value behaves as through the record's setParameter, a real value
// is held in range and a non-finite one refused, a block takes the record's
// checks, meters are held in their range, and the state round-trips and
// refuses malformed bytes whole.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Host/EffectProxy.h"
#include "ModuleFixture.h"
#include "VST/ModuleDriver.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class TDriverModule : public TVSTModule {
 public:
  explicit TDriverModule(TComponent* AOwner) : TVSTModule(AOwner) {}

  static inline std::vector<std::string> Log;
  static inline bool Chunks = false;
  // What the module's one meter reads, and what it was last shown.
  static inline double Level = 0, Shown = 0;

  void Note(const std::string& Entry) { Log.push_back(Entry); }
  void Changed(TObject*, int Index, float& Value) { Note("change " + std::to_string(Index) + "=" + Text(Value)); }
  // The values the module opens with.
  static constexpr float kOpening[2] = {-3, 440};
  void Opened(TObject*) {
    Note("open");
    for (int i = 0; i < 2; ++i) SetParameter(i, kOpening[i]);
  }
  void Closed(TObject*) { Note("close"); }
  void Suspended(TObject*) { Note("suspend"); }
  void Resumed(TObject*) { Note("resume"); }
  void RateChanged(TObject*, float Rate) { Note("rate " + Text(Rate)); }
  void SizeChanged(TObject*, TVstInt32 Size) { Note("size " + std::to_string(Size)); }
  void StoreChunk(TObject* Sender, int, bool) { static_cast<TVstProgram*>(Sender)->Chunk()->Write("abc", 3); }
  void LoadChunk(TObject* Sender, int, bool) {
    Note("load " + std::to_string(static_cast<TVstProgram*>(Sender)->Chunk()->Size()));
  }
  void Process32(const float* const* Inputs, float* const* Outputs, std::uint32_t SampleFrames) {
    Copy(Inputs, Outputs, SampleFrames);
  }
  void Process64(const double* const* Inputs, double* const* Outputs, std::uint32_t SampleFrames) {
    Copy(Inputs, Outputs, SampleFrames);
  }

  static std::string Text(float Value) { return std::to_string(Value); }
  // The first parameter's texts, read from the value the module holds.
  void Display(TObject*, int Index, std::string& Text) { Text = std::to_string(static_cast<int>(GetParameter(Index))); }
  void Label(TObject*, int Index, std::string& Text) { Text = GetParameter(Index) < 0 ? "cut" : "boost"; }

 protected:
  void ApplyConfiguration() override {
    if (Chunks) SetFlags({effFlagsCanReplacing, effFlagsProgramChunks});
    AddParameter(-24, 24, ctLinear, 1);
    AddParameter(1, 1000, ctLogarithmic, 1000);
    ParameterProperties().Items(0).OnCustomParameterDisplay =
        TCustomParameterDisplayEvent::Bind<&TDriverModule::Display>(this);
    ParameterProperties().Items(0).OnCustomParameterLabel =
        TCustomParameterLabelEvent::Bind<&TDriverModule::Label>(this);
    TVstProgram& Program = Programs().Add();
    Program.OnStoreChunk = TChunkEvent::Bind<&TDriverModule::StoreChunk>(this);
    Program.OnLoadChunk = TChunkEvent::Bind<&TDriverModule::LoadChunk>(this);
    OnOpen = TNotifyEvent::Bind<&TDriverModule::Opened>(this);
    OnClose = TNotifyEvent::Bind<&TDriverModule::Closed>(this);
    OnSuspend = TNotifyEvent::Bind<&TDriverModule::Suspended>(this);
    OnResume = TNotifyEvent::Bind<&TDriverModule::Resumed>(this);
    OnSampleRateChange = TSampleRateChangeEvent::Bind<&TDriverModule::RateChanged>(this);
    OnBlockSizeChange = TBlockSizeChangeEvent::Bind<&TDriverModule::SizeChanged>(this);
    SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TDriverModule::Process32>(this));
    SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TDriverModule::Process64>(this));
  }

 private:
  void AddParameter(float Min, float Max, TCurveType Curve, float Factor) {
    TCustomVstParameterProperty& p = ParameterProperties().Add();
    p.SetMin(Min);
    p.SetMax(Max);
    p.SetCurve(Curve);
    p.SetCurveFactor(Factor);
    p.OnParameterChange = TParameterChangeEvent::Bind<&TDriverModule::Changed>(this);
  }
  template <typename T>
  static void Copy(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
    for (int c = 0; c < 2; ++c) std::copy_n(Inputs[c], SampleFrames, Outputs[c]);
  }
};

constexpr TMeterDescription kMeters[] = {
    {"level", "Level", -60, 6, [](const TVSTModule&) { return TDriverModule::Level; },
     [](TVSTModule&, double Level_dB) { TDriverModule::Shown = Level_dB; }, "The level."},
};
constexpr TPluginDescription kPlugin = {
    .NewModule = [](TComponent* Owner) -> TVSTModule* { return new TDriverModule(Owner); },
    .PluginURI = "urn:test",
    .EditorURI = "urn:test#ui",
    .Meters = kMeters,
    .Name = "Driver Test",
    .Vendor = "Tests",
    .Version = "1.0",
    .ClearHistory = [](TVSTModule& Module) { static_cast<TDriverModule&>(Module).Note("clear history"); },
};

class ModuleDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { TDriverModule::Log.clear(); }
  void TearDown() override { TDriverModule::Chunks = false; }
  std::vector<std::string>& Log() { return TDriverModule::Log; }

  TFakeHost Host;  // for the modules built through the record's entry
};

TEST_F(ModuleDriverTest, OpensAndClosesTheModuleAsEffOpenAndEffClose) {
  {
    TModuleDriver Driver(kPlugin);
    EXPECT_EQ(Log().front(), "open");
    Log().clear();
  }
  EXPECT_EQ(Log(), std::vector<std::string>{"close"});
}

TEST_F(ModuleDriverTest, LifecycleRaisesTheEventsOfTheOpcodes) {
  TModuleDriver Driver(kPlugin);
  Log().clear();
  Driver.Activate();
  Driver.SetSampleRate(48000);
  Driver.SetMaxBlockSize(512);
  Driver.Deactivate();
  EXPECT_EQ(Log(), (std::vector<std::string>{"resume", "clear history", "rate 48000.000000", "size 512", "suspend"}));
}

// Each value through the driver and through the record's setParameter, on modules of their own.
TEST_F(ModuleDriverTest, NormalisedValueIsTheRecordEntrys) {
  TModuleDriver Driver(kPlugin);
  TEffectProxy Effect(CreateVSTEffect<TDriverModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  Effect.Open();
  for (float Value : {0.3f, 0.0f, 1.0f, 0.123456789f, 1.5f, -0.25f, kNaN, kInf, -kInf, 0.7f}) {
    for (int i = 0; i < 2; ++i) {
      Log().clear();
      Driver.SetNormalisedParameter(i, Value);
      const std::vector<std::string> DriverLog = Log();
      Log().clear();
      Effect.SetParameter(i, Value);
      EXPECT_EQ(DriverLog, Log()) << i << " at " << Value;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(Driver.NormalisedParameter(i)),
                std::bit_cast<std::uint32_t>(Effect.Parameter(i)))
          << i << " at " << Value;
    }
  }
  EXPECT_EQ(Driver.NormalisedParameter(1), 0.7f) << "the host's value reads back exactly";
  Effect.Close();
}

TEST_F(ModuleDriverTest, RealValueIsHeldInRangeAndANonFiniteOneRefused) {
  struct TCase {
    float Value, Stored;
  };
  const TCase Cases[] = {{3.5f, 3.5f}, {100, 24}, {-1e9f, -24}, {kNaN, -24}, {kInf, -24}, {-kInf, -24}, {-2, -2}};
  TModuleDriver Driver(kPlugin);
  for (const TCase& c : Cases) {
    Log().clear();
    Driver.SetParameter(0, c.Value);
    EXPECT_EQ(Driver.ParameterValue(0), c.Stored) << c.Value;
    EXPECT_EQ(Log().size(), std::isfinite(c.Value) ? 1u : 0u) << c.Value << ": the handler runs for a number only";
  }
  Log().clear();
  Driver.SetParameter(-1, 1);
  Driver.SetParameter(Driver.ParameterCount(), 1);
  EXPECT_TRUE(Log().empty()) << "an index outside the parameters is refused";
}

// A host resets a parameter to the value it opened with, not to the one it holds.
TEST_F(ModuleDriverTest, DefaultValueIsTheValueTheModuleOpenedWith) {
  TModuleDriver Driver(kPlugin);
  Driver.SetParameter(0, 12);
  Driver.SetParameter(1, 20);
  EXPECT_EQ(Driver.DefaultValue(0), -3);
  EXPECT_EQ(Driver.DefaultValue(1), 440);
}

// The texts of any value, as the module's display and label handlers give them for the value held.
TEST_F(ModuleDriverTest, DisplayOfAValueIsItsTextsWhateverTheParameterHolds) {
  const struct {
    int Index;
    float Value;
    std::optional<TParameterText> Texts;
  } Cases[] = {{0, -6.5f, TParameterText{"-6", "cut"}},
               {0, 12, TParameterText{"12", "boost"}},
               {0, 100, TParameterText{"24", "boost"}},
               {0, kNaN, std::nullopt},
               {0, kInf, std::nullopt},
               {2, 1, std::nullopt},
               {-1, 1, std::nullopt}};
  TModuleDriver Driver(kPlugin);
  Driver.SetParameter(0, 5);
  for (const auto& c : Cases) EXPECT_EQ(Driver.DisplayOf(c.Index, c.Value), c.Texts) << c.Index << " at " << c.Value;
  EXPECT_EQ(Driver.ParameterValue(0), 5) << "formatting changes no value";
  EXPECT_EQ(Driver.Module().GetParameterDisplay(0), "5");
}

class TEditLog final : public TModuleEditListener {
 public:
  void BeginEdit(int Index) override { Edits.push_back("begin " + std::to_string(Index)); }
  void Automate(int Index) override { Edits.push_back("automate " + std::to_string(Index)); }
  void EndEdit(int Index) override { Edits.push_back("end " + std::to_string(Index)); }

  std::vector<std::string> Edits;
};

// The editor's gesture as the module announces it to its host, heard only while a listener is set.
TEST_F(ModuleDriverTest, TheEditListenerHearsTheEditorsGestures) {
  TModuleDriver Driver(kPlugin);
  TVSTModule& Module = Driver.Module();
  const auto Gesture = [&Module] {
    Module.BeginParameterEdit(1);
    Module.SetParameter(1, 300);
    Module.EndParameterEdit(1);
  };
  TEditLog Log;
  Gesture();
  Driver.SetEditListener(&Log);
  Gesture();
  Module.Automate(2, 0.5f);
  EXPECT_EQ(Log.Edits, (std::vector<std::string>{"begin 1", "automate 1", "end 1"})) << "index 2 names no parameter";
  EXPECT_EQ(Driver.ParameterValue(1), 300);
  Driver.SetEditListener(nullptr);
  Gesture();
  EXPECT_EQ(Log.Edits.size(), 3u) << "without a listener nothing is heard";
}

template <typename T>
class ModuleDriverBlock : public ModuleDriverTest {};
using TSampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ModuleDriverBlock, TSampleTypes);

TYPED_TEST(ModuleDriverBlock, TakesTheRecordEntrysChecks) {
  TModuleDriver Driver(kPlugin);
  TStereoBuffers<TypeParam> Buffers(16);
  TypeParam* MissingChannel[2] = {Buffers.In[0].data(), nullptr};
  struct TCase {
    TypeParam** Inputs;
    TypeParam** Outputs;
    TVstInt32 Frames;
  } Cases[] = {{Buffers.InPtr, Buffers.OutPtr, 0},   {Buffers.InPtr, Buffers.OutPtr, -4},
               {nullptr, Buffers.OutPtr, 16},        {Buffers.InPtr, nullptr, 16},
               {MissingChannel, Buffers.OutPtr, 16}, {Buffers.InPtr, MissingChannel, 16}};
  for (const TCase& c : Cases) {
    Driver.Process(c.Inputs, c.Outputs, c.Frames);
    EXPECT_EQ(Buffers.Out[0], std::vector<TypeParam>(16, TypeParam(-7))) << "not processed";
  }
  Driver.Process(Buffers.InPtr, Buffers.OutPtr, 16);
  EXPECT_EQ(Buffers.Out[1], Buffers.In[1]);
}

TEST_F(ModuleDriverTest, MetersAreHeldInTheirRange) {
  TModuleDriver Driver(kPlugin);
  ASSERT_EQ(Driver.Meters().size(), 1u);
  // Amplitudes read in dB.
  const std::pair<double, float> Reads[] = {{0, -60},     {1, 0},    {0.1, -20},       {0.1, -20}, {10, 6},
                                            {1e-60, -60}, {-1, -60}, {-HUGE_VAL, -60}, {NAN, -60}, {1, 0}};
  for (const auto& [Level, Read] : Reads) {
    TDriverModule::Level = Level;
    EXPECT_EQ(Driver.ReadMeter(0), Read) << Level;
  }
  const std::pair<float, double> Shows[] = {{-3, -3}, {50, 6}, {-90, -60}, {kNaN, -60}, {kInf, -60}};
  for (const auto& [Level, Shown] : Shows) {
    Driver.ShowMeter(0, Level);
    EXPECT_EQ(TDriverModule::Shown, Shown) << Level << ": a level that is not finite is refused";
  }
}

// A module with the host's bypass switch: it halves its input while it
// processes and, as the plug-in does, binds copies while its switch bypasses.
class TSwitchModule : public TVSTModule {
 public:
  explicit TSwitchModule(TComponent* AOwner) : TVSTModule(AOwner) {}

  // Frames the processing handlers ran over, whichever road called them.
  static inline std::uint32_t Processed = 0;

 protected:
  void ApplyConfiguration() override {
    TCustomVstParameterProperty& p = ParameterProperties().Add();
    p.SetMax(1);
    p.SetDesignation(pdBypass);
    p.OnParameterChange = TParameterChangeEvent::Bind<&TSwitchModule::SwitchChange>(this);
    Programs().Add();
    Bind(false);
  }

 private:
  void SwitchChange(TObject*, int, float& Value) { Bind(Value >= 0.5f); }
  void Bind(bool Bypassed) {
    if (Bypassed) {
      SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TSwitchModule::Copy<float>>(this));
      SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TSwitchModule::Copy<double>>(this));
    } else {
      SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TSwitchModule::Halve<float>>(this));
      SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TSwitchModule::Halve<double>>(this));
    }
  }
  template <typename T>
  void Halve(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
    Processed += SampleFrames;
    for (int c = 0; c < 2; ++c)
      for (std::uint32_t i = 0; i < SampleFrames; ++i) Outputs[c][i] = Inputs[c][i] / 2;
  }
  template <typename T>
  void Copy(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
    for (int c = 0; c < 2; ++c) std::copy_n(Inputs[c], SampleFrames, Outputs[c]);
  }
};

constexpr TPluginDescription kSwitchPlugin = {
    .NewModule = [](TComponent* Owner) -> TVSTModule* { return new TSwitchModule(Owner); },
    .PluginURI = "urn:test:switch",
    .EditorURI = "urn:test:switch#ui",
    .Meters = {},
};

// At 1 kHz a fade of 10 ms takes 10 frames.
template <typename T>
class ModuleDriverBypass : public ModuleDriverTest {
 protected:
  ModuleDriverBypass() {
    Driver.SetSampleRate(1000);
    Driver.Activate();
  }
  // Frames of 1 on both inputs through the driver, in place when InPlace; the output of each channel.
  std::vector<T> Run(int Frames, bool InPlace = false) {
    TStereoBuffers<T> Buffers(Frames, T(1));
    Driver.Process(Buffers.InPtr, InPlace ? Buffers.InPtr : Buffers.OutPtr, Frames);
    const std::vector<T>* Out = InPlace ? Buffers.In : Buffers.Out;
    EXPECT_EQ(Out[0], Out[1]);
    return Out[0];
  }
  // The weight of the processed signal at each frame as a fade gives it: 1 processes (0.5), 0 bypasses (1).
  static std::vector<T> Faded(std::initializer_list<double> Weights) {
    std::vector<T> Out;
    for (double w : Weights) Out.push_back(static_cast<T>(w * 0.5 + (1 - w) * 1.0));
    return Out;
  }

  TModuleDriver Driver{kSwitchPlugin};
};
TYPED_TEST_SUITE(ModuleDriverBypass, TSampleTypes);

TYPED_TEST(ModuleDriverBypass, SwitchingFadesOver10msThenSettles) {
  using T = TypeParam;
  EXPECT_EQ(this->Run(3), std::vector<T>(3, T(0.5)));
  this->Driver.SetParameter(0, 1);
  TSwitchModule::Processed = 0;
  EXPECT_EQ(this->Run(6), this->Faded({0.9, 0.8, 0.7, 0.6, 0.5, 0.4}));
  EXPECT_EQ(this->Run(6, true), this->Faded({0.3, 0.2, 0.1, 0, 0, 0}));
  EXPECT_EQ(this->Run(4), std::vector<T>(4, T(1))) << "the input, bit for bit";
  EXPECT_EQ(TSwitchModule::Processed, 16u) << "the module processes while bypassed";
  this->Driver.SetNormalisedParameter(0, 0);
  EXPECT_EQ(this->Run(4), this->Faded({0.1, 0.2, 0.3, 0.4}));
  this->Driver.SetParameter(0, 1);
  EXPECT_EQ(this->Run(5), this->Faded({0.3, 0.2, 0.1, 0, 0})) << "turned back midway";
  this->Driver.SetParameter(0, 0);
  EXPECT_EQ(this->Run(12), this->Faded({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1, 1, 1}));
  EXPECT_EQ(this->Run(3), std::vector<T>(3, T(0.5))) << "the module's own output";
}

TYPED_TEST(ModuleDriverBypass, AFadeTakes10msAtTheRate) {
  this->Driver.SetSampleRate(44100);
  this->Driver.SetParameter(0, 1);
  this->Run(1);
  this->Driver.SetParameter(0, 0);
  const std::vector<TypeParam> Out = this->Run(500);
  EXPECT_GT(Out[439], TypeParam(0.5));
  EXPECT_EQ(Out[440], TypeParam(0.5)) << "441 frames";
}

// A new start (construction, activation) takes the switch as it is then, with no fade.
TYPED_TEST(ModuleDriverBypass, AStartTakesTheSwitchWithoutAFade) {
  using T = TypeParam;
  this->Driver.SetParameter(0, 1);
  EXPECT_EQ(this->Run(4), std::vector<T>(4, T(1)));
  this->Driver.SetParameter(0, 0);
  this->Run(2);
  this->Driver.Deactivate();
  this->Driver.Activate();
  EXPECT_EQ(this->Run(4), std::vector<T>(4, T(0.5)));
  const std::vector<std::uint8_t> Bypassed = {0, 0, 0x80, 0x3F};  // 1.0f
  ASSERT_TRUE(this->Driver.LoadState(Bypassed));
  this->Driver.Activate();
  EXPECT_EQ(this->Run(4), std::vector<T>(4, T(1))) << "a loaded state's switch";
}

std::vector<std::uint8_t> Values(std::initializer_list<float> Floats) {
  std::vector<std::uint8_t> Bytes;
  for (float v : Floats)
    for (int i = 0; i < 4; ++i) Bytes.push_back(static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(v) >> (8 * i)));
  return Bytes;
}

TEST_F(ModuleDriverTest, ParameterStateIsTheValuesLittleEndian) {
  TModuleDriver Saved(kPlugin), Loaded(kPlugin);
  Saved.SetParameter(0, -6.5f);
  Saved.SetParameter(1, 250);
  EXPECT_EQ(Saved.SaveState(), Values({-6.5f, 250}));
  Log().clear();
  ASSERT_TRUE(Loaded.LoadState(Saved.SaveState()));
  EXPECT_EQ(Log(), (std::vector<std::string>{"change 0=-6.500000", "change 1=250.000000"}));
  EXPECT_EQ(Loaded.SaveState(), Saved.SaveState());
  ASSERT_TRUE(Loaded.LoadState(Values({99}))) << "an older state, with fewer values";
  EXPECT_EQ(Loaded.SaveState(), Values({24, 250})) << "held in range; the later value stays";
}

TEST_F(ModuleDriverTest, MalformedParameterStateIsRefusedWhole) {
  TModuleDriver Driver(kPlugin);
  Driver.SetParameter(0, 1);
  const std::vector<std::uint8_t> Before = Driver.SaveState();
  std::vector<std::uint8_t> Ragged = Values({2, 3});
  Ragged.pop_back();
  for (const std::vector<std::uint8_t>& State : {Ragged, Values({2, 3, 4}), Values({2, kNaN}), Values({kInf})}) {
    Log().clear();
    EXPECT_FALSE(Driver.LoadState(State)) << State.size() << " bytes";
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Driver.SaveState(), Before);
  }
}

// In chunk mode the state is the current program's chunk as effGetChunk and effSetChunk move it.
TEST_F(ModuleDriverTest, ChunkStateIsTheProgramChunk) {
  TDriverModule::Chunks = true;
  TModuleDriver Driver(kPlugin);
  TEffectProxy Effect(CreateVSTEffect<TDriverModule>(&TFakeHost::Callback));
  ASSERT_TRUE(Effect);
  void* Data = nullptr;
  const TVstIntPtr Size = Effect.Dispatch(effGetChunk, 1, 0, &Data);
  const auto* Bytes = static_cast<const std::uint8_t*>(Data);
  EXPECT_EQ(Driver.SaveState(), std::vector<std::uint8_t>(Bytes, Bytes + Size));
  Log().clear();
  const std::vector<std::uint8_t> State = {1, 2, 3, 4, 5};
  ASSERT_TRUE(Driver.LoadState(State));
  EXPECT_EQ(Log(), std::vector<std::string>{"load 5"});
  EXPECT_EQ(std::memcmp(Driver.SaveState().data(), "abc\4\5", 5), 0) << "the handler rewrote the first 3 bytes";
  Effect.Close();
}

}  // namespace
