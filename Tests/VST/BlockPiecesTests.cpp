// A block run in pieces at its parameter changes' offsets: each change takes
// effect from its frame on, in the order given, through the driver as a real
// or a normalised value; changes out of order, before the block or past its
// end apply where the block has got to, and a block without frames applies
// them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VST/BlockPieces.h"

namespace {

// One parameter, a gain of 0 ... 4 (normalised 0.5 is 2); each block copies its input times the gain and notes
// its length, each change notes the gain.
class TGainModule : public TVSTModule {
 public:
  explicit TGainModule(TComponent* AOwner) : TVSTModule(AOwner) {}

  static inline std::vector<std::string> Log;

  void Changed(TObject*, int, float& Value) {
    Log.push_back("gain " + std::to_string(Value));
    Gain = Value;
  }
  template <typename T>
  void Process(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames) {
    Log.push_back("process " + std::to_string(SampleFrames));
    for (int c = 0; c < 2; ++c)
      for (std::uint32_t i = 0; i < SampleFrames; ++i) Outputs[c][i] = static_cast<T>(Inputs[c][i] * Gain);
  }

 protected:
  void ApplyConfiguration() override {
    TCustomVstParameterProperty& p = ParameterProperties().Add();
    p.SetMin(0);
    p.SetMax(4);
    p.SetCurve(ctLinear);
    p.SetCurveFactor(1);
    p.OnParameterChange = TParameterChangeEvent::Bind<&TGainModule::Changed>(this);
    Programs().Add();
    SetOnProcess32Replacing(TProcessAudio32Event::Bind<&TGainModule::Process<float>>(this));
    SetOnProcess64Replacing(TProcessAudio64Event::Bind<&TGainModule::Process<double>>(this));
  }

 private:
  float Gain = 1;
};

constexpr TPluginDescription kPlugin = {
    .NewModule = [](TComponent* Owner) -> TVSTModule* { return new TGainModule(Owner); },
    .PluginURI = "urn:test",
    .EditorURI = "urn:test#ui",
    .Meters = {},
    .Name = "Gain",
    .Vendor = "Tests",
    .Version = "1.0",
};

struct TCase {
  const char* Name;
  TVstInt32 Frames;
  std::vector<TParameterChange> Changes;
  TChangeScale Scale;
  std::vector<std::string> Log;
  std::vector<double> Gains;  // of each frame of the output, the input being 1
};

const std::vector<TCase> kCases = {
    {"no change", 4, {}, csPlain, {"process 4"}, {1, 1, 1, 1}},
    {"a change inside", 5, {{2, 0, 3}}, csPlain, {"process 2", "gain 3.000000", "process 3"}, {1, 1, 3, 3, 3}},
    {"normalised", 4, {{1, 0, 0.5}}, csNormalised, {"process 1", "gain 2.000000", "process 3"}, {1, 2, 2, 2}},
    {"at the start", 3, {{0, 0, 2}}, csPlain, {"gain 2.000000", "process 3"}, {2, 2, 2}},
    {"before the start", 3, {{-5, 0, 2}}, csPlain, {"gain 2.000000", "process 3"}, {2, 2, 2}},
    {"two at one offset",
     4,
     {{2, 0, 3}, {2, 0, 0.5}},
     csPlain,
     {"process 2", "gain 3.000000", "gain 0.500000", "process 2"},
     {1, 1, 0.5, 0.5}},
    {"out of order",
     5,
     {{3, 0, 2}, {1, 0, 3}},
     csPlain,
     {"process 3", "gain 2.000000", "gain 3.000000", "process 2"},
     {1, 1, 1, 3, 3}},
    {"at and past the end",
     3,
     {{3, 0, 2}, {9, 0, 3}},
     csPlain,
     {"process 3", "gain 2.000000", "gain 3.000000"},
     {1, 1, 1}},
    {"each in its piece",
     6,
     {{1, 0, 2}, {4, 0, 3}},
     csPlain,
     {"process 1", "gain 2.000000", "process 3", "gain 3.000000", "process 2"},
     {1, 2, 2, 2, 3, 3}},
};

// The changes one by one, as ProcessInPieces asks for them.
auto ListOf(const std::vector<TParameterChange>& Changes) {
  return [&Changes, Given = std::size_t{0}](TParameterChange& Change) mutable {
    if (Given == Changes.size()) return false;
    Change = Changes[Given++];
    return true;
  };
}

template <typename TSample>
void Check(const TCase& Case) {
  TModuleDriver Driver(kPlugin);
  TGainModule::Log.clear();
  std::vector<std::vector<TSample>> In(2, std::vector<TSample>(Case.Frames, 1)),
      Out(2, std::vector<TSample>(Case.Frames));
  TSample* Inputs[2] = {In[0].data(), In[1].data()};
  TSample* Outputs[2] = {Out[0].data(), Out[1].data()};
  ProcessInPieces(Driver, Inputs, Outputs, Case.Frames, ListOf(Case.Changes), Case.Scale);
  EXPECT_EQ(TGainModule::Log, Case.Log) << Case.Name;
  for (const std::vector<TSample>& Channel : Out)
    EXPECT_EQ(std::vector<double>(Channel.begin(), Channel.end()), Case.Gains) << Case.Name;
}

TEST(BlockPieces, EachChangeTakesEffectFromItsFrameOn) {
  for (const TCase& Case : kCases) {
    Check<float>(Case);
    Check<double>(Case);
  }
}

TEST(BlockPieces, ABlockWithoutFramesAppliesItsChangesAndReadsNoChannel) {
  TModuleDriver Driver(kPlugin);
  TGainModule::Log.clear();
  const std::vector<TParameterChange> Changes = {{0, 0, 0.5}, {5, 0, 0.25}};
  ProcessInPieces<float>(Driver, nullptr, nullptr, 0, ListOf(Changes), csNormalised);
  EXPECT_EQ(TGainModule::Log, (std::vector<std::string>{"gain 2.000000", "gain 1.000000"}));
}

}  // namespace
