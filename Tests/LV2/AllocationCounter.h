// Counts heap allocations made on the calling thread while armed, also those
// made inside the loaded library: the sanitizer builds share the C++ runtime
// with it, so its operator new is ours; the other builds link the library's
// runtime statically, whose operator new calls malloc, so malloc is counted.
#pragma once

#include <cstddef>

class TAllocationCount {
 public:
  TAllocationCount();
  ~TAllocationCount();
  TAllocationCount(const TAllocationCount&) = delete;
  TAllocationCount& operator=(const TAllocationCount&) = delete;

  std::size_t Count() const;
};
