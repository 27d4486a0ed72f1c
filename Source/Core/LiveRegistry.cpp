#include "Core/LiveRegistry.h"

size_t TLiveRegistry::Home(const void* Object) {
  uintptr_t p = reinterpret_cast<uintptr_t>(Object);
  p ^= p >> 17;
  p *= uintptr_t{0x9E3779B97F4A7C15ull & UINTPTR_MAX};
  return static_cast<size_t>(p >> 7) & (kCapacity - 1);
}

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

bool TLiveRegistry::Contains(const void* Object) const {
  const uintptr_t Key = reinterpret_cast<uintptr_t>(Object);
  if (Key <= kTombstone) return false;
  for (size_t i = 0, s = Home(Object); i < kCapacity; ++i, s = (s + 1) & (kCapacity - 1)) {
    uintptr_t Seen = FSlots[s].load(std::memory_order_acquire);
    if (Seen == Key) return true;
    if (Seen == kEmpty) return false;
  }
  return false;
}
