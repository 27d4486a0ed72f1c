// A lock-free set of live objects, asked on every host entry whether a pointer
// designates one. Lookups take no lock and allocate nothing, so the audio
// thread may ask; insertions and removals are rare (an instance's creation and
// destruction). Open addressing over a fixed table: a removed slot becomes a
// tombstone, never empty again, so a probe chain is never cut short. The
// lookup is inline: the host entries ask it on every call.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class TLiveRegistry {
 public:
  static constexpr size_t kCapacity = 4096;

  // False when the table is full.
  bool Insert(const void* Object);
  void Remove(const void* Object);
  bool Contains(const void* Object) const {
    const uintptr_t Key = reinterpret_cast<uintptr_t>(Object);
    if (Key <= kTombstone) return false;
    for (size_t i = 0, s = Home(Object); i < kCapacity; ++i, s = (s + 1) & (kCapacity - 1)) {
      const uintptr_t Seen = FSlots[s].load(std::memory_order_acquire);
      if (Seen == Key) return true;
      if (Seen == kEmpty) return false;
    }
    return false;
  }

 private:
  static size_t Home(const void* Object) {
    uintptr_t p = reinterpret_cast<uintptr_t>(Object);
    p ^= p >> 17;
    p *= uintptr_t{0x9E3779B97F4A7C15ull & UINTPTR_MAX};
    return static_cast<size_t>(p >> 7) & (kCapacity - 1);
  }
  static constexpr uintptr_t kEmpty = 0;
  static constexpr uintptr_t kTombstone = 1;
  std::atomic<uintptr_t> FSlots[kCapacity] = {};
};
