// Per-channel sample buffers with a pointer array to hand to process events.
// Storage only grows, so buffers reserved outside the audio thread are reused
// there without allocating; a longer block than reserved grows them once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T>
class TChannelBuffers {
 public:
  // At least Channels buffers of at least Frames samples each; contents are kept.
  void Reserve(int Channels, std::size_t Frames) {
    const std::size_t Count = static_cast<std::size_t>(std::max(Channels, 0));
    if (FChannels.size() < Count) FChannels.resize(Count);
    if (FPointers.size() < Count) FPointers.resize(Count);
    for (std::size_t c = 0; c < Count; ++c) {
      if (FChannels[c].size() < Frames) FChannels[c].resize(Frames);
      FPointers[c] = FChannels[c].data();
    }
  }

  // Reserve, then zero the first Frames samples of the first Channels buffers.
  T* const* Zeroed(int Channels, std::size_t Frames) {
    Reserve(Channels, Frames);
    for (int c = 0; c < Channels; ++c) std::fill_n(FPointers[static_cast<std::size_t>(c)], Frames, T(0));
    return FPointers.data();
  }

  T* const* Data() const { return FPointers.data(); }
  T* Channel(int Index) const { return FPointers[static_cast<std::size_t>(Index)]; }

  // Releases every buffer.
  void Free() {
    FChannels = {};
    FPointers = {};
  }

 private:
  std::vector<std::vector<T>> FChannels;
  std::vector<T*> FPointers;
};
