// The editor's edits on their way to the host: the editor's thread pushes
// each as the module announces it; the next process call (audio thread) or
// flush (main thread, when not processing) takes them, in order, and turns
// them into output events. One producer and one consumer at a time, without a
// lock and without allocation. A queue that is full drops the edit: the
// host's view of that change is lost, the plug-in's value is not.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// What the editor did to a parameter.
enum class TClapEdit {
  GestureBegin,
  Value,  // the parameter has a new value the host should record
  GestureEnd,
};

class TClapEditQueue {
 public:
  struct TItem {
    TClapEdit Edit;
    int Index;
  };

  // False when the queue is full.
  bool Push(TItem Item);
  // Hands every queued item to Take, oldest first.
  template <typename TTake>
  void Drain(TTake Take) {
    std::uint32_t Head = FHead.load(std::memory_order_relaxed);
    const std::uint32_t Tail = FTail.load(std::memory_order_acquire);
    for (; Head != Tail; ++Head) Take(FItems[Head % kCapacity]);
    FHead.store(Head, std::memory_order_release);
  }

 private:
  static constexpr std::uint32_t kCapacity = 256;
  std::array<TItem, kCapacity> FItems{};
  std::atomic<std::uint32_t> FHead{0}, FTail{0};
};
