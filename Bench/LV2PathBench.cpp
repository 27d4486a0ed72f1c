// The LV2 path's cost beside the VST 2.4 path's, both built libraries loaded
// in this process as hosts load them: the LV2 library through its
// lv2_descriptor, the VST 2.4 library through our host library. Both are set
// alike (Input +9 dB, Output -9 dB, as scripts/bench-peers sets ours) and level
// the same white noise (uniform, peak 0.5) at 44.1 kHz in blocks of 1, 16, 64
// and 512 frames, copied into the host's buffers block by block. A run times
// one pass over the noise with one clock read on each side; each round runs
// every block size on both paths, the path that goes first alternating from
// round to round. Prints each path's median ns/frame over the rounds with
// their spread and the median of the rounds' LV2 / VST 2.4 ratios. Pin it to
// one core (taskset) so that both paths see the same machine. With a block
// size after the seconds it runs that block size alone: under callgrind with
// --toggle-collect='*TLV2Path::Run*' (or TVST2Path), the instructions
// collected over the rounds' runs give a run's.
//
//   lv2_path_bench [ROUNDS [SECONDS [BLOCK]]]   (default 9 rounds of 2 s of noise per run, every block size)
#include <lv2/core/lv2.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "Host/EffectLibrary.h"
#include "Host/SharedLibrary.h"

namespace {

constexpr double kSampleRate = 44100;
constexpr std::array<std::uint32_t, 4> kAllBlocks = {1, 16, 64, 512};
constexpr std::uint32_t kLongestBlock = kAllBlocks.back();

// The LV2 ports, by index: twelve controls with the description's defaults
// (Input and Output set as above), the four audio ports, the three meters.
constexpr std::uint32_t kControlCount = 12, kFirstAudioPort = 12, kFirstMeterPort = 16, kMeterCount = 3;
constexpr std::array<float, kControlCount> kControls = {1, 9, -9, 1, 100, 10, 5, 100, 0, 50, 10, 1};
// The same two settings as the VST 2.4 library's normalised values: -24 to +24 dB, linear.
constexpr float kInputNormalised = 33.0f / 48, kOutputNormalised = 15.0f / 48;

// Two channels of host buffers, Frames long each.
struct TStereoBuffers {
  explicit TStereoBuffers(std::uint32_t Frames) : Left(Frames), Right(Frames) {}
  std::vector<float> Left, Right;
  float* Channels[2] = {Left.data(), Right.data()};
};

// One plug-in instance behind a path: it takes a host's block from In and writes it to Out.
class TPath {
 public:
  virtual ~TPath() = default;
  virtual void Run(std::uint32_t Frames) = 0;

  TStereoBuffers In{kLongestBlock}, Out{kLongestBlock};
};

TVstIntPtr VST_CALL Host(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void*, float) {
  return Opcode == amVersion ? 2400 : 0;
}

class TVST2Path final : public TPath {
 public:
  TVST2Path(const TEffectLibrary& Library, std::uint32_t Block) : FEffect(Library.CreateEffect(&Host)) {
    FEffect.Open();
    FEffect.SetSampleRate(static_cast<float>(kSampleRate));
    FEffect.SetBlockSize(Block);
    FEffect.SetParameter(1, kInputNormalised);
    FEffect.SetParameter(2, kOutputNormalised);
    FEffect.Resume();
  }
  ~TVST2Path() override { FEffect.Close(); }
  void Run(std::uint32_t Frames) override {
    FEffect.Process(In.Channels, Out.Channels, static_cast<TVstInt32>(Frames));
  }

 private:
  TEffectProxy FEffect;
};

class TLV2Path final : public TPath {
 public:
  explicit TLV2Path(const LV2_Descriptor& Descriptor)
      : FDescriptor(Descriptor), FHandle(Descriptor.instantiate(&Descriptor, kSampleRate, "", kNoFeatures)) {
    if (!FHandle) throw std::runtime_error("the LV2 plug-in was not instantiated");
    for (std::uint32_t Port = 0; Port < kControlCount; ++Port) Connect(Port, &FControls[Port]);
    Connect(kFirstAudioPort, In.Left.data());
    Connect(kFirstAudioPort + 1, In.Right.data());
    Connect(kFirstAudioPort + 2, Out.Left.data());
    Connect(kFirstAudioPort + 3, Out.Right.data());
    for (std::uint32_t Meter = 0; Meter < kMeterCount; ++Meter) Connect(kFirstMeterPort + Meter, &FMeters[Meter]);
    FDescriptor.activate(FHandle);
  }
  ~TLV2Path() override {
    FDescriptor.deactivate(FHandle);
    FDescriptor.cleanup(FHandle);
  }
  void Run(std::uint32_t Frames) override { FDescriptor.run(FHandle, Frames); }

 private:
  static constexpr const LV2_Feature* kNoFeatures[] = {nullptr};
  void Connect(std::uint32_t Port, float* Data) { FDescriptor.connect_port(FHandle, Port, Data); }

  const LV2_Descriptor& FDescriptor;
  LV2_Handle FHandle;
  std::array<float, kControlCount> FControls = kControls;
  std::array<float, kMeterCount> FMeters{};
};

const LV2_Descriptor& LV2Descriptor() {
  std::string Reason;
  void* Library = OpenSharedLibrary(OMBREL_LV2_LIBRARY, Reason);
  if (!Library) throw std::runtime_error(Reason);
  using TEntry = const LV2_Descriptor* (*)(std::uint32_t);
  const auto Entry = reinterpret_cast<TEntry>(SharedLibrarySymbol(Library, "lv2_descriptor"));
  const LV2_Descriptor* Descriptor = Entry ? Entry(0) : nullptr;
  if (!Descriptor) throw std::runtime_error("no LV2 descriptor in " OMBREL_LV2_LIBRARY);
  return *Descriptor;
}

std::vector<float> Noise(std::size_t Frames, unsigned Seed) {
  std::mt19937 Random(Seed);
  std::uniform_real_distribution<float> Uniform(-0.5f, 0.5f);
  std::vector<float> Samples(Frames);
  for (float& x : Samples) x = Uniform(Random);
  return Samples;
}

// The noise through Path in blocks of Block frames: nanoseconds per frame.
double TimedPass(TPath& Path, const std::vector<float>& Left, const std::vector<float>& Right, std::uint32_t Block) {
  const auto Begin = std::chrono::steady_clock::now();
  for (std::size_t Start = 0; Start + Block <= Left.size(); Start += Block) {
    std::memcpy(Path.In.Left.data(), Left.data() + Start, Block * sizeof(float));
    std::memcpy(Path.In.Right.data(), Right.data() + Start, Block * sizeof(float));
    Path.Run(Block);
  }
  const std::chrono::duration<double, std::nano> Spent = std::chrono::steady_clock::now() - Begin;
  return Spent.count() / static_cast<double>(Left.size() / Block * Block);
}

struct TSpread {
  double Median, Low, High;
};

TSpread SpreadOf(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const std::size_t N = Values.size();
  const double Median = N % 2 ? Values[N / 2] : 0.5 * (Values[N / 2 - 1] + Values[N / 2]);
  return {Median, Values.front(), Values.back()};
}

}  // namespace

int main(int argc, char** argv) {
  const int Rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  const double Seconds = argc > 2 ? std::max(0.01, std::atof(argv[2])) : 2.0;
  std::vector<std::uint32_t> Blocks(kAllBlocks.begin(), kAllBlocks.end());
  if (argc > 3) Blocks = {std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::atoi(argv[3])), 1, kLongestBlock)};
  try {
    const TEffectLibrary VST2Library(OMBREL_PLUGIN_PATH);
    const LV2_Descriptor& Descriptor = LV2Descriptor();
    const auto Frames = static_cast<std::size_t>(Seconds * kSampleRate);
    const std::vector<float> Left = Noise(Frames, 1), Right = Noise(Frames, 2);

    // Per block size: the two paths' instances, and each round's ns/frame of each.
    struct TMeasured {
      std::unique_ptr<TPath> VST2, LV2;
      std::vector<double> VST2Cost{}, LV2Cost{}, Ratio{};
    };
    std::vector<TMeasured> Measured;
    for (std::uint32_t Block : Blocks)
      Measured.push_back({std::make_unique<TVST2Path>(VST2Library, Block), std::make_unique<TLV2Path>(Descriptor)});

    for (int Round = 0; Round < Rounds; ++Round) {
      for (std::size_t b = 0; b < Blocks.size(); ++b) {
        TMeasured& m = Measured[b];
        const auto Time = [&](TPath& Path) { return TimedPass(Path, Left, Right, Blocks[b]); };
        const bool VST2First = Round % 2 == 0;
        const double First = Time(VST2First ? *m.VST2 : *m.LV2), Second = Time(VST2First ? *m.LV2 : *m.VST2);
        const double VST2 = VST2First ? First : Second, LV2 = VST2First ? Second : First;
        m.VST2Cost.push_back(VST2);
        m.LV2Cost.push_back(LV2);
        m.Ratio.push_back(LV2 / VST2);
      }
    }

    std::printf("LV2 path beside VST 2.4: %d rounds of %.2f s of noise per run, ns/frame (median, low-high)\n", Rounds,
                Seconds);
    std::printf("%-6s %-22s %-22s %-22s\n", "block", "VST 2.4", "LV2", "LV2 / VST 2.4");
    for (std::size_t b = 0; b < Blocks.size(); ++b) {
      const TSpread VST2 = SpreadOf(Measured[b].VST2Cost), LV2 = SpreadOf(Measured[b].LV2Cost),
                    Ratio = SpreadOf(Measured[b].Ratio);
      std::printf("%-6u %6.2f (%.2f-%.2f)   %6.2f (%.2f-%.2f)   %5.3f (%.3f-%.3f)\n", Blocks[b], VST2.Median, VST2.Low,
                  VST2.High, LV2.Median, LV2.Low, LV2.High, Ratio.Median, Ratio.Low, Ratio.High);
    }
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "lv2_path_bench: %s\n", Error.what());
    return 1;
  }
  return 0;
}
