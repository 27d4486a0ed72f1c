// Which parameters changed since the editor last caught up: one bit per
// parameter. Any thread marks, without a lock or an allocation (a host may
// store values from its audio thread); the editor's thread takes the marks.
// The bits are sized while parameters are declared, never while others mark.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <utility>

class TParameterChangeMarks {
 public:
  int Count() const { return FCount; }
  // Room for Count parameters; the marks of the parameters that stay are kept.
  void SetCount(int Count);

  // An index outside the count is ignored.
  void Mark(int Index) {
    if (Index < 0 || Index >= FCount) return;
    FWords[Index / kBits].fetch_or(TBits{1} << (Index % kBits), std::memory_order_release);
  }
  void MarkAll() {
    for (int w = 0; w < WordCount(FCount); ++w) FWords[w].fetch_or(WordMask(w), std::memory_order_release);
  }

  // Clears the marks and calls Visit(Index) for each parameter that was marked,
  // in index order. A mark set meanwhile is visited now or kept for the next take.
  template <typename TVisit>
  void Take(TVisit Visit) {
    for (int w = 0; w < WordCount(FCount); ++w) {
      if (FWords[w].load(std::memory_order_relaxed) == 0) continue;
      for (TBits Bits = FWords[w].exchange(0, std::memory_order_acquire); Bits != 0; Bits &= Bits - 1)
        Visit(w * kBits + std::countr_zero(Bits));
    }
  }

 private:
  using TBits = std::uint64_t;
  static constexpr int kBits = 64;
  static int WordCount(int Count) { return (Count + kBits - 1) / kBits; }
  // The bits of word w that name parameters.
  TBits WordMask(int w) const {
    const int Used = FCount - w * kBits;
    return Used >= kBits ? ~TBits{0} : (TBits{1} << Used) - 1;
  }

  std::unique_ptr<std::atomic<TBits>[]> FWords;
  int FCount = 0;
};

inline void TParameterChangeMarks::SetCount(int Count) {
  Count = std::max(Count, 0);
  if (WordCount(Count) != WordCount(FCount)) {
    auto Words = std::make_unique<std::atomic<TBits>[]>(static_cast<size_t>(WordCount(Count)));
    for (int w = 0; w < std::min(WordCount(Count), WordCount(FCount)); ++w)
      Words[w].store(FWords[w].load(std::memory_order_relaxed), std::memory_order_relaxed);
    FWords = std::move(Words);
  }
  FCount = Count;
  // A removed parameter takes its mark along, so that one added in its place starts unmarked.
  const int Last = WordCount(FCount) - 1;
  if (Last >= 0) FWords[Last].fetch_and(WordMask(Last), std::memory_order_relaxed);
}
