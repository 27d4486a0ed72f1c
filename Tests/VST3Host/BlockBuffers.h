// The audio of one block on every bus of one direction: a buffer per channel,
// the channel arrays, and the bus records that point at them.
#pragma once

#include "VST3/VST3Interfaces.h"

#include <cstddef>
#include <type_traits>
#include <vector>

template <class TSample>
class TBlockBuffers {
  static_assert(std::is_same_v<TSample, Vst3::TSample32> || std::is_same_v<TSample, Vst3::TSample64>);

 public:
  // ChannelCounts: one per bus. Every channel starts silent.
  TBlockBuffers(const std::vector<Vst3::TInt32>& ChannelCounts, std::size_t Frames) {
    for (Vst3::TInt32 Count : ChannelCounts) {
      FFirstChannel.push_back(FChannels.size());
      FChannels.resize(FChannels.size() + Count, std::vector<TSample>(Frames));
    }
    for (auto& Channel : FChannels) FPointers.push_back(Channel.data());
    for (std::size_t Bus = 0; Bus < ChannelCounts.size(); ++Bus) {
      Vst3::TAudioBusBuffers Buffers{};
      Buffers.NumChannels = ChannelCounts[Bus];
      if constexpr (std::is_same_v<TSample, Vst3::TSample32>)
        Buffers.ChannelBuffers32 = FPointers.data() + FFirstChannel[Bus];
      else
        Buffers.ChannelBuffers64 = FPointers.data() + FFirstChannel[Bus];
      FBuses.push_back(Buffers);
    }
  }
  TBlockBuffers(const TBlockBuffers&) = delete;
  TBlockBuffers& operator=(const TBlockBuffers&) = delete;

  std::vector<TSample>& Channel(std::size_t Bus, std::size_t Index) { return FChannels[FFirstChannel[Bus] + Index]; }
  Vst3::TInt32 BusCount() const { return static_cast<Vst3::TInt32>(FBuses.size()); }
  Vst3::TAudioBusBuffers* Buses() { return FBuses.data(); }

 private:
  std::vector<std::vector<TSample>> FChannels;
  std::vector<std::size_t> FFirstChannel;
  std::vector<TSample*> FPointers;
  std::vector<Vst3::TAudioBusBuffers> FBuses;
};
