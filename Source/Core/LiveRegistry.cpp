#include "Core/LiveRegistry.h"

bool TLiveRegistry::Insert(const void* Object) {
  const uintptr_t Key = reinterpret_cast<uintptr_t>(Object);
  if (Key <= kTombstone) return false;
  for (size_t i = 0, s = Home(Object); i < kCapacity; ++i, s = (s + 1) & (kCapacity - 1)) {
    uintptr_t Seen = FSlots[s].load(std::memory_order_acquire);
    while (Seen == kEmpty || Seen == kTombstone) {
      if (FSlots[s].compare_exchange_weak(Seen, Key, std::memory_order_acq_rel)) return true;
    }
  }
  return false;
}

void TLiveRegistry::Remove(const void* Object) {
  const uintptr_t Key = reinterpret_cast<uintptr_t>(Object);
  for (size_t i = 0, s = Home(Object); i < kCapacity; ++i, s = (s + 1) & (kCapacity - 1)) {
    uintptr_t Seen = FSlots[s].load(std::memory_order_acquire);
    if (Seen == kEmpty) return;
    if (Seen == Key && FSlots[s].compare_exchange_strong(Seen, kTombstone, std::memory_order_acq_rel)) return;
  }
}
