// A lock-free set of live objects, asked on every host entry whether a pointer
// designates one. Lookups take no lock and allocate nothing, so the audio
// thread may ask; insertions and removals are rare (an instance's creation and
// destruction). Open addressing over a fixed table: a removed slot becomes a
// tombstone, never empty again, so a probe chain is never cut short.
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
  bool Contains(const void* Object) const;

 private:
  static size_t Home(const void* Object);
  static constexpr uintptr_t kEmpty = 0;
  static constexpr uintptr_t kTombstone = 1;
  std::atomic<uintptr_t> FSlots[kCapacity] = {};
};
