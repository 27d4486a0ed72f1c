// Cost of the built plug-in library as a host sees it: per-frame processing at
// 44.1 kHz for blocks of 1, 64 and 512 frames in both precisions, silence after a loud
// passage, a host thread that already flushes denormals (as most hosts' audio threads
// do) or not, instantiation, and the memory an opened instance holds.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <xmmintrin.h>

#include <cmath>
#include <random>
#include <vector>

#include "Host/EffectLibrary.h"

namespace {

TVstIntPtr VST_CALL Host(TVSTEffect*, TVstInt32 Opcode, TVstInt32, TVstIntPtr, void*, float) {
  return Opcode == amVersion ? 2400 : 0;
}

const TEffectLibrary& Library() {
  static const TEffectLibrary Loaded(OMBREL_PLUGIN_PATH);
  return Loaded;
}

// An instance opened at 44.1 kHz for blocks of BlockSize, and resumed.
TVSTEffect* OpenInstance(int BlockSize) {
  const TEffectProxy Effect = Library().CreateEffect(&Host);
  Effect.Open();
  Effect.SetSampleRate(44100.0f);
  Effect.SetBlockSize(BlockSize);
  Effect.Resume();
  return Effect.Record();
}

void Close(TVSTEffect* Effect) { TEffectProxy(Effect).Close(); }

template <typename T>
struct TBlock {
  explicit TBlock(int Frames) : Data{std::vector<T>(Frames), std::vector<T>(Frames)}, Out(Data) {}
  void Fill(double Amplitude, std::mt19937& Random) {
    std::uniform_real_distribution<double> Noise(-Amplitude, Amplitude);
    for (auto& Channel : Data)
      for (T& x : Channel) x = static_cast<T>(Noise(Random));
  }
  std::vector<T> Data[2], Out[2];
  T* In[2] = {Data[0].data(), Data[1].data()};
  T* OutPtr[2] = {Out[0].data(), Out[1].data()};
};

template <typename T>
void Process(TVSTEffect* Effect, TBlock<T>& B, int n) {
  TEffectProxy(Effect).Process(B.In, B.OutPtr, n);
}

void Report(benchmark::State& State, int Frames) {
  const double Total = static_cast<double>(State.iterations()) * Frames;
  State.counters["s/frame"] = benchmark::Counter(Total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  State.counters["realtime"] = benchmark::Counter(Total / 44100.0, benchmark::Counter::kIsRate);
}

// Flush-to-zero and denormals-are-zero for the calling thread while it exists.
class THostFlushesDenormals {
 public:
  explicit THostFlushesDenormals(bool On) : FSaved(_mm_getcsr()) {
    if (On) _mm_setcsr(FSaved | 0x8040);
  }
  ~THostFlushesDenormals() { _mm_setcsr(FSaved); }

 private:
  unsigned FSaved;
};

// Args: block size, silence after a loud passage (0 or 1), host flushes denormals (0 or 1).
template <typename T>
void BM_LibraryProcess(benchmark::State& State) {
  const int Frames = static_cast<int>(State.range(0));
  const bool SilenceAfterLoud = State.range(1) != 0;
  const THostFlushesDenormals Flush(State.range(2) != 0);
  TVSTEffect* Effect = OpenInstance(Frames);
  std::mt19937 Random(7);
  TBlock<T> Block(Frames);
  Block.Fill(0.9, Random);
  if (SilenceAfterLoud) {
    for (int i = 0; i < 44100 / Frames; ++i) Process(Effect, Block, Frames);
    Block.Fill(0.0, Random);
  }
  for (auto _ : State) {
    Process(Effect, Block, Frames);
    benchmark::DoNotOptimize(Block.Out[0].data());
  }
  Report(State, Frames);
  Close(Effect);
}

void BM_Instantiate(benchmark::State& State) {
  for (auto _ : State) Close(OpenInstance(512));
}

// Heap bytes one opened instance holds, averaged over a hundred.
void BM_InstanceMemory(benchmark::State& State) {
  for (auto _ : State) {
    const size_t Before = mallinfo2().uordblks;
    std::vector<TVSTEffect*> Instances;
    for (int i = 0; i < 100; ++i) Instances.push_back(OpenInstance(512));
    State.counters["bytes/instance"] = static_cast<double>(mallinfo2().uordblks - Before) / 100;
    for (TVSTEffect* e : Instances) Close(e);
  }
}

void ProcessArgs(benchmark::internal::Benchmark* b) {
  for (int Flush : {0, 1})
    for (int Silence : {0, 1})
      for (int Frames : {1, 64, 512}) b->Args({Frames, Silence, Flush});
  b->ArgNames({"block", "silence_after_loud", "host_ftz_daz"});
}

BENCHMARK(BM_LibraryProcess<float>)->Apply(ProcessArgs);
BENCHMARK(BM_LibraryProcess<double>)->Apply(ProcessArgs);
BENCHMARK(BM_Instantiate);
BENCHMARK(BM_InstanceMemory)->Iterations(3);

}  // namespace
