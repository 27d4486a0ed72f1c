// Renders of the loaded library and its parameter texts, compared byte for
// byte with reference digests kept in GoldenRenders.txt. The references were
// made by this test from a build whose output is the reference: run it with
// OMBREL_GOLDEN_WRITE=FILE to write the table instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "Host/EffectLibrary.h"
#include "OmbrelParameters.h"

namespace {

using TSettings = std::vector<std::pair<int, float>>;  // parameter index, normalised value

constexpr int kFrames = 12000;

// FNV-1a over bytes: enough to tell any changed bit.
struct TDigest {
  uint64_t Value = 0xcbf29ce484222325ull;
  void Add(const void* Data, size_t Size) {
    auto* Bytes = static_cast<const unsigned char*>(Data);
    for (size_t i = 0; i < Size; ++i) Value = (Value ^ Bytes[i]) * 0x100000001b3ull;
  }
  void Add(const std::string& Text) { Add(Text.c_str(), Text.size() + 1); }
};

// Speech-like level steps (quiet, loud, full scale, silence after loud) over
// noise on the left and a sweep on the right, so every stage of the amplifier
// and its release into silence is exercised.
std::vector<double> TestSignal(int Channel) {
  std::vector<double> Signal(kFrames);
  uint32_t Seed = 12345u + static_cast<uint32_t>(Channel);
  const double Steps[6] = {0.01, 0.5, 1.0, 0.05, 0.0, 0.3};
  for (int i = 0; i < kFrames; ++i) {
    Seed = Seed * 1664525u + 1013904223u;
    const double Noise = static_cast<double>(Seed >> 8) / 8388608.0 - 1.0;
    const double Sweep = std::sin(0.0005 * i * i * 0.01 + 0.03 * i);
    Signal[i] = Steps[(i * 6) / kFrames] * (Channel == 0 ? Noise : Sweep);
  }
  return Signal;
}

class TGoldenHost {
 public:
  // An instance of the library, opened at Rate in blocks of Block with Settings, and resumed.
  TEffectProxy Open(float Rate, int Block, const TSettings& Settings) {
    TEffectProxy Effect = Library.CreateEffect(&TFakeHost::Callback);
    Effect.Open();
    Effect.SetSampleRate(Rate);
    Effect.SetBlockSize(Block);
    for (auto [Index, Value] : Settings) Effect.SetParameter(Index, Value);
    Effect.Resume();
    return Effect;
  }

  // Renders the test signal in blocks; Automation is applied halfway through.
  template <typename T>
  uint64_t Render(float Rate, int Block, bool InPlace, const TSettings& Settings, const TSettings& Automation) {
    TEffectProxy Effect = Open(Rate, Block, Settings);
    std::vector<T> In[2], Out[2];
    for (int c = 0; c < 2; ++c) {
      const std::vector<double> Signal = TestSignal(c);
      In[c].assign(Signal.begin(), Signal.end());
      Out[c].assign(kFrames, T(0));
    }
    TDigest Digest;
    for (int Start = 0; Start < kFrames; Start += Block) {
      if (Start <= kFrames / 2 && Start + Block > kFrames / 2)
        for (auto [Index, Value] : Automation) Effect.SetParameter(Index, Value);
      const int n = std::min(Block, kFrames - Start);
      T* Inputs[2] = {In[0].data() + Start, In[1].data() + Start};
      T* Outputs[2] = {Out[0].data() + Start, Out[1].data() + Start};
      Effect.Process(Inputs, InPlace ? Inputs : Outputs, n);
    }
    for (int c = 0; c < 2; ++c) {
      const std::vector<T>& Result = InPlace ? In[c] : Out[c];
      Digest.Add(Result.data(), Result.size() * sizeof(T));
    }
    Effect.Close();
    return Digest.Value;
  }

  // Name, label and display of one parameter over a grid of normalised values.
  uint64_t Texts(int Index) {
    TEffectProxy Effect = Open(44100, 512, {});
    TDigest Digest;
    for (int Step = 0; Step <= 200; ++Step) {
      Effect.SetParameter(Index, Step / 200.0f);
      const float Value = Effect.Parameter(Index);
      Digest.Add(&Value, sizeof(Value));
      for (TVstInt32 Opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
        Digest.Add(Effect.Text(Opcode, Index));
    }
    Effect.Close();
    return Digest.Value;
  }

 private:
  TFakeHost Host;
  TEffectLibrary Library{OMBREL_PLUGIN_PATH};
};

// Settings as normalised values: the opening state, an engaged leveler, every
// parameter at either end of its range, a half mix with a steep filter, bypass.
const std::map<std::string, TSettings> kSettings = {
    {"open", {}},
    {"engaged", {{1, 0.75f}, {3, 0.3f}, {4, 0.5f}, {5, 0.2f}, {6, 0.3f}, {10, 0.5f}, {11, 0.67f}}},
    {"lows", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}}},
    {"highs", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}},
    {"halfmix", {{1, 0.9f}, {2, 0.3f}, {5, 0.5f}, {6, 0.0f}, {7, 0.5f}, {10, 0.9f}, {11, 1.0f}}},
    {"bypass", {{0, 1.0f}, {1, 0.75f}}},
};
// Automation halfway through a render: gains, time constants, ratio, mix and the filter frequency.
const TSettings kAutomation = {{1, 0.6f}, {2, 0.55f}, {3, 0.8f}, {4, 0.2f}, {5, 0.4f}, {7, 0.8f}, {10, 0.2f}};

std::map<std::string, uint64_t> RenderAll(TGoldenHost& Host) {
  std::map<std::string, uint64_t> Digests;
  auto Add = [&](const std::string& Setting, float Rate, int Block, bool InPlace, bool Automated) {
    const TSettings& Settings = kSettings.at(Setting);
    const TSettings& Changes = Automated ? kAutomation : TSettings{};
    std::ostringstream Name;
    Name << Setting << (Automated ? "+automation" : "") << "/r" << Rate << "/b" << Block
         << (InPlace ? "/inplace" : "/outofplace");
    Digests[Name.str() + "/p32"] = Host.Render<float>(Rate, Block, InPlace, Settings, Changes);
    Digests[Name.str() + "/p64"] = Host.Render<double>(Rate, Block, InPlace, Settings, Changes);
  };
  for (const auto& [Setting, Values] : kSettings)
    for (int Block : {1, 7, 64, 333, 512, 4096})
      for (bool InPlace : {false, true}) Add(Setting, 44100, Block, InPlace, false);
  for (const auto& [Setting, Values] : kSettings)
    for (float Rate : {22050.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f}) Add(Setting, Rate, 512, false, false);
  for (int Block : {7, 512}) Add("engaged", 44100, Block, false, true);
  for (int Index = 0; Index < kParamCount; ++Index) Digests["texts/" + std::to_string(Index)] = Host.Texts(Index);
  return Digests;
}

TEST(GoldenRenders, OutputAndTextsEqualTheReferenceByteForByte) {
  TGoldenHost Host;
  const std::map<std::string, uint64_t> Digests = RenderAll(Host);

  if (const char* WritePath = std::getenv("OMBREL_GOLDEN_WRITE")) {
    std::ofstream File(WritePath);
    for (const auto& [Name, Value] : Digests) File << Name << ' ' << std::hex << Value << '\n';
    GTEST_SKIP() << "wrote " << Digests.size() << " reference digests to " << WritePath;
  }

  std::ifstream File(OMBREL_GOLDEN_PATH);
  ASSERT_TRUE(File) << OMBREL_GOLDEN_PATH;
  std::map<std::string, uint64_t> Reference;
  std::string Name;
  uint64_t Value;
  while (File >> Name >> std::hex >> Value) Reference[Name] = Value;
  ASSERT_EQ(Reference.size(), Digests.size());
  for (const auto& [Case, Expected] : Reference) {
    ASSERT_TRUE(Digests.count(Case)) << Case;
    EXPECT_EQ(Digests.at(Case), Expected) << Case;
  }
}

}  // namespace
