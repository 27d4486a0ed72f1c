// Hosts that misuse the interface: odd block sizes and sample rates, blocks
// longer than announced, parameter values outside 0...1 or not numbers, and
// text buffers smaller than a text. The plug-in keeps running, allocates
// nothing while processing, never writes past a documented buffer maximum,
// and gives finite output for finite input with finite parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "FakeHost.h"
#include "Host/EffectProxy.h"
#include "OmbrelDM.h"
#include "VST/HostText.h"

// Allocation counting for the whole test program; only armed around the calls under test.
namespace {
thread_local bool CountAllocations = false;
thread_local size_t Allocations = 0, AllocatedBytes = 0;
}  // namespace

// The replacements stay out of line: inlined into a caller, their malloc or free
// would meet the other's operator there, a pair GCC reports as mismatched.
[[gnu::noinline]] void* operator new(size_t Size) {
  if (CountAllocations) {
    ++Allocations;
    AllocatedBytes += Size;
  }
  if (void* p = std::malloc(Size ? Size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct TAllocationCount {
  TAllocationCount() {
    Allocations = AllocatedBytes = 0;
    CountAllocations = true;
  }
  ~TAllocationCount() { CountAllocations = false; }
};

class Misuse : public ::testing::Test {
 protected:
  void SetUp() override {
    Effect = TEffectProxy(CreateVSTEffect<TOmbrelDataModule>(&TFakeHost::Callback));
    ASSERT_TRUE(Effect);
  }
  void TearDown() override {
    if (Effect) Effect.Close();
  }
  TOmbrelDataModule& Module() { return *static_cast<TOmbrelDataModule*>(static_cast<TBasicVSTModule*>(Effect->User)); }

  // Frames of a 0.5 sine on both channels through a 32-bit entry in blocks of Block
  // frames; every output sample must be finite. Returns the largest output magnitude.
  double Run(int Frames, int Block = 512,
             void (TEffectProxy::*Entry)(float**, float**, TVstInt32) const = &TEffectProxy::Process) {
    std::vector<float> In0(static_cast<size_t>(Block)), In1(In0.size()), Out0(In0.size()), Out1(In0.size());
    float* In[2] = {In0.data(), In1.data()};
    float* Out[2] = {Out0.data(), Out1.data()};
    double Peak = 0;
    for (int Done = 0; Done < Frames; Done += Block) {
      for (int i = 0; i < Block; ++i)
        In0[static_cast<size_t>(i)] = In1[static_cast<size_t>(i)] =
            0.5f * std::sin(0.05f * static_cast<float>(Done + i));
      std::fill(Out0.begin(), Out0.end(), 0.0f);
      std::fill(Out1.begin(), Out1.end(), 0.0f);
      {
        TAllocationCount Count;
        (Effect.*Entry)(In, Out, Block);
        EXPECT_EQ(Allocations, 0u) << "a process call allocated";
      }
      for (int i = 0; i < Block; ++i) {
        const float y0 = Out0[static_cast<size_t>(i)], y1 = Out1[static_cast<size_t>(i)];
        if (!std::isfinite(y0) || !std::isfinite(y1)) {
          ADD_FAILURE() << "non-finite output at frame " << Done + i;
          return kInf;
        }
        Peak = std::max({Peak, std::fabs(double(y0)), std::fabs(double(y1))});
      }
    }
    return Peak;
  }

  TFakeHost Host;
  TEffectProxy Effect;
};

// Block sizes: stored as given; the reserve stays bounded and blocks longer
// than announced run without allocating.
struct TBlockCase {
  TVstIntPtr Announced;
  int Frames;  // per process call
};

class MisuseBlockSize : public Misuse, public ::testing::WithParamInterface<TBlockCase> {};

TEST_P(MisuseBlockSize, AnnouncedSizeNeitherAllocatesMuchNorLimitsTheBlocks) {
  Effect.Open();
  {
    TAllocationCount Count;
    Effect.SetBlockSize(GetParam().Announced);
    EXPECT_LE(AllocatedBytes, size_t(4) << 20) << "announcing a block size reserved " << AllocatedBytes << " bytes";
  }
  Effect.Resume();
  EXPECT_GT(Run(4 * GetParam().Frames, GetParam().Frames), 0.01);
  EXPECT_GT(Run(GetParam().Frames, GetParam().Frames, &TEffectProxy::ProcessAccumulating),
            0.01);  // the accumulating entry too
}

INSTANTIATE_TEST_SUITE_P(Sizes, MisuseBlockSize,
                         ::testing::Values(TBlockCase{0, 512}, TBlockCase{TVstIntPtr(1) << 30, 512},
                                           TBlockCase{-1, 512}, TBlockCase{64, 8192}, TBlockCase{1, 4099}));

// Sample rates: 0 is ignored, a negative rate counts by its magnitude, NaN
// reaches no DSP object, 10 MHz is a rate like any other. Before or after open,
// the audio stays finite and the meters stay within the signal's level.
struct TRateCase {
  float Rate;
  bool BeforeOpen;
};

class MisuseSampleRate : public Misuse, public ::testing::WithParamInterface<TRateCase> {};

TEST_P(MisuseSampleRate, AudioAndMetersStayFinite) {
  if (!GetParam().BeforeOpen) Effect.Open();
  EXPECT_EQ(Effect.SetSampleRate(GetParam().Rate), 1);
  if (GetParam().BeforeOpen) Effect.Open();
  ASSERT_NE(Module().Amplifier(), nullptr);
  // The opening values are in place, and a meter speed set afterwards meets the odd rate.
  EXPECT_FLOAT_EQ(Effect.Parameter(7), 1.0f);
  Effect.SetParameter(9, 0.3f);
  Effect.Resume();
  EXPECT_GT(Run(16384), 0.01);
  // Followers hold the two-channel sum: a 0.5 sine on both reads at most 1.
  EXPECT_TRUE(Module().InLevel() >= 0 && Module().InLevel() <= 1.0) << Module().InLevel();
  EXPECT_TRUE(Module().OutLevel() >= 0 && Module().OutLevel() <= 16.0) << Module().OutLevel();
  EXPECT_TRUE(std::isfinite(Module().Highpass()->SampleRate()) && Module().Highpass()->SampleRate() > 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, MisuseSampleRate,
                         ::testing::Values(TRateCase{0, false}, TRateCase{-48000, false}, TRateCase{kNaN, false},
                                           TRateCase{1e7f, false}, TRateCase{0, true}, TRateCase{-48000, true},
                                           TRateCase{kNaN, true}, TRateCase{1e7f, true}));

// setParameter outside 0...1 maps to the range's ends; a value that is no
// finite number is refused, and the parameter keeps its value.
struct TValueCase {
  int Index;
  float Value;
};

class MisuseParameterValue : public Misuse, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(MisuseParameterValue, OutOfRangeClampsAndNonFiniteIsRefused) {
  Effect.Open();
  const int Index = GetParam().Index;
  const float Opening = Effect.Parameter(Index), OpeningReal = Module().GetParameter(Index);
  Effect.SetParameter(Index, GetParam().Value);
  const float Read = Effect.Parameter(Index);
  if (std::isfinite(GetParam().Value)) {
    EXPECT_TRUE(Read >= 0.0f && Read <= 1.0f) << Read;
  } else {
    EXPECT_EQ(Read, Opening);
    EXPECT_EQ(Module().GetParameter(Index), OpeningReal);
  }
  EXPECT_TRUE(std::isfinite(Run(2048)));
  Effect.SetParameter(Index, Opening);
  EXPECT_EQ(Effect.Parameter(Index), Opening);
  EXPECT_TRUE(std::isfinite(Run(2048)));
}

std::vector<TValueCase> EveryParameterWithOddValues() {
  std::vector<TValueCase> Cases;
  for (int i = 0; i < kParamCount; ++i)
    for (float v : {kNaN, kInf, -kInf, -1.0f, 2.0f}) Cases.push_back({i, v});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Values, MisuseParameterValue, ::testing::ValuesIn(EveryParameterWithOddValues()));

// Texts into 8-byte host buffers. The capacity is not passed with these
// opcodes, so a text longer than the buffer runs past it, but never past the
// maximum documented for the opcode, and always ends in its zero there.
struct TTextCase {
  TVstInt32 Opcode;
  TVstInt32 Index;
  size_t Maximum;
};

class MisuseTextBuffer : public Misuse, public ::testing::WithParamInterface<TTextCase> {};

TEST_P(MisuseTextBuffer, WritesStayWithinTheDocumentedMaximum) {
  Effect.Open();
  constexpr std::uint8_t kUntouched = 0xA5;
  std::vector<std::uint8_t> Region(256, kUntouched);  // the host's 8 bytes, then whatever it keeps behind them
  Effect.Dispatch(GetParam().Opcode, GetParam().Index, 0, Region.data());
  const void* Zero = std::memchr(Region.data(), 0, GetParam().Maximum);
  ASSERT_NE(Zero, nullptr) << "no terminating zero within " << GetParam().Maximum << " bytes";
  const size_t Written = static_cast<size_t>(static_cast<const std::uint8_t*>(Zero) - Region.data()) + 1;
  for (size_t i = std::max<size_t>(Written, 8); i < Region.size(); ++i)
    ASSERT_EQ(Region[i], kUntouched) << "byte " << i << " written";
}

std::vector<TTextCase> EveryTextOpcode() {
  std::vector<TTextCase> Cases;
  for (TVstInt32 Opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
    for (TVstInt32 i = -1; i <= 12; ++i) Cases.push_back({Opcode, i, kHostParamTextCapacity});
  Cases.push_back({effGetProgramName, 0, kHostProgramNameCapacity});
  Cases.push_back({effGetProgramNameIndexed, 0, kHostProgramNameCapacity});
  Cases.push_back({effGetEffectName, 0, kHostEffectNameCapacity});
  Cases.push_back({effGetVendorString, 0, kHostVendorCapacity});
  Cases.push_back({effGetProductString, 0, kHostProductCapacity});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Texts, MisuseTextBuffer, ::testing::ValuesIn(EveryTextOpcode()));

// Found by the host-interface fuzzer (corpus: Tests/Fuzz/corpus/host_interface/nan-then-number):
// a NaN once passed through the unsmoothed mapping made every later value of
// that parameter NaN, so the host could never set it again.
TEST_F(Misuse, ANumberAfterNaNIsStoredAsTheNumber) {
  Effect.Open();
  for (int i = 0; i < kParamCount; ++i) {
    Effect.SetParameter(i, kNaN);
    Effect.SetParameter(i, 0.25f);
    EXPECT_NEAR(Effect.Parameter(i), 0.25f, 1e-5f) << i;
    EXPECT_TRUE(std::isfinite(Module().GetParameter(i))) << i;
  }
}

// Found by the host-interface fuzzer (corpus: Tests/Fuzz/corpus/host_interface/many-events):
// an event list longer than the two slots the record declares.
TEST_F(Misuse, EventListsLongerThanTwoSlotsAreRead) {
  Effect.Open();
  std::vector<TVstMidiEvent> Midi(5, TVstMidiEvent{etMidi, 24, 0, 0, 0, 0, {0x90, 60, 100, 0}, 0, 0, 0, 0});
  std::vector<std::uint8_t> List(sizeof(TVstEvents) + 3 * sizeof(TVstEvent*));
  auto* Events = reinterpret_cast<TVstEvents*>(List.data());
  Events->NumEvents = 5;
  TVstEvent** Slots = Events->Events;
  for (int i = 0; i < 5; ++i) Slots[i] = reinterpret_cast<TVstEvent*>(&Midi[static_cast<size_t>(i)]);
  EXPECT_EQ(Effect.Dispatch(effProcessEvents, 0, 0, Events), 1);
}

}  // namespace
