#include "ClapEditQueue.h"

bool TClapEditQueue::Push(TItem Item) {
  const std::uint32_t Tail = FTail.load(std::memory_order_relaxed);
  if (Tail - FHead.load(std::memory_order_acquire) == kCapacity) return false;
  FItems[Tail % kCapacity] = Item;
  FTail.store(Tail + 1, std::memory_order_release);
  return true;
}
