// The module layer for processing modes: the process events the plug-in binds,
// the effective events derived from them for the current mode (direct, fixed
// blocks with overlap, copy, mute, component-queue pass-through), and the
// queue of processing components.
#pragma once

#include <cstdint>

#include "VST/ChannelBuffers.h"
#include "VST/ProcessingComponent.h"
#include "VST/VSTModuleWithPrograms.h"

enum TProcessingMode : int { pmNormal = 0, pmBlockSave = 1, pmCopy = 2, pmMute = 3, pmDspQueue = 4 };

class TDspVSTModule : public TVSTModuleWithPrograms {
 public:
  explicit TDspVSTModule(TComponent* AOwner) : TVSTModuleWithPrograms(AOwner) {}

  // The plug-in's process events, run on the audio thread; binding the same code again (with any object) changes
  // nothing. In pmNormal any thread may bind them beside a running block (a parameter handler does): the effective
  // event changes by pointer stores. A binding compares, stores and derives, so threads that bind at once must
  // take turns (the plug-in binds under its module lock). The other modes' wrappers read the bound event: bind
  // while no block runs.
  const TProcessAudio32Event& OnProcess() const { return FOnProcess; }
  void SetOnProcess(const TProcessAudio32Event& Value);
  const TProcessAudio32Event& OnProcess32Replacing() const { return FOnProcess32Replacing; }
  void SetOnProcess32Replacing(const TProcessAudio32Event& Value);
  const TProcessAudio64Event& OnProcess64Replacing() const { return FOnProcess64Replacing; }
  void SetOnProcess64Replacing(const TProcessAudio64Event& Value);

  // The mode and block settings resize the buffers the wrappers use: set them while no block runs.
  TProcessingMode ProcessingMode() const { return FProcessingMode; }
  void SetProcessingMode(TProcessingMode Value);
  // The block size and overlap as set, in any order. Block processing and the
  // latency use the pair only while the size is above the overlap; until then they
  // keep the last such pair, and the setter raises EVstError after storing its value.
  // A size that is taken restarts the block; an overlap alone takes effect when the current block is full.
  std::uint32_t BlockModeSize() const { return FBlockModeSize; }
  void SetBlockModeSize(std::uint32_t Value);
  std::uint32_t BlockModeOverlap() const { return FBlockModeOverlap; }
  void SetBlockModeOverlap(std::uint32_t Value);

  TQivProcessingComponent* DspDirectProcessItem() const { return FDspDirectProcessItem; }
  void SetDspDirectProcessItem(TQivProcessingComponent* Value);
  void RegisterDSPItem(TQivProcessingComponent* Item);
  void UnRegisterDSPItem(TQivProcessingComponent* Item);
  const TQivProcessingComponentList& DspQueueList() const { return FDspQueueList; }

 protected:
  void SampleRateChanged() override;
  TVstInt32 RecordInitialDelay() const override;
  void NotifyIOChanged() override;
  void ChannelCountChanged() override;
  void ReserveProcessBuffers() override;
  void ProcessMidiEvent(const TVstMidiEvent& MidiEvent) override;
  // Gives the block buffers their channels and size in block mode, frees them otherwise.
  void UpdateBlockBuffers();

 private:
  template <typename T>
  using TBoundEvent = TProcessAudioEvent<T> TDspVSTModule::*;

  template <typename T, TBoundEvent<T> Bound>
  bool StoreBound(const TProcessAudioEvent<T>& Value);
  template <typename T, TBoundEvent<T> Bound>
  TProcessAudioEvent<T> EffectiveEvent();
  void UpdateEffective32Events();
  void UpdateEffectiveEvents();
  // Takes the stored size and overlap into use, or raises EVstError when the size is not above the overlap.
  void UseBlockModePair();
  // Runs InitialDelayChanged when the record does not report the current latency.
  void UpdateRecordDelay();
  TVstInt32 ChannelCount() const;

  template <typename T, TBoundEvent<T> Bound>
  void ProcessBlockSave(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames);
  template <typename T>
  void ExchangeBlock(const T* const* Inputs, T* const* Outputs, std::uint32_t Frame, std::uint32_t Count);
  template <typename T>
  void ProcessCopy(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames);
  template <typename T>
  void ProcessMute(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames);
  template <typename T>
  void ProcessQueuePassThrough(const T* const* Inputs, T* const* Outputs, std::uint32_t SampleFrames);

  template <typename T>
  TChannelBuffers<T>& BlockInBuffer();
  template <typename T>
  TChannelBuffers<T>& BlockOutBuffer();
  template <typename T>
  TChannelBuffers<T>& QueueScratch();

  TProcessAudio32Event FOnProcess, FOnProcess32Replacing;
  TProcessAudio64Event FOnProcess64Replacing;
  TProcessingMode FProcessingMode = pmNormal;
  std::uint32_t FBlockModeSize = 1024;
  std::uint32_t FBlockModeOverlap = 0;
  // The pair block processing uses: the last stored pair whose size is above its overlap.
  struct TBlockPair {
    std::uint32_t Size, Overlap;
  };
  TBlockPair FBlockPair{1024, 0};
  std::uint32_t FBlockPosition = 0;
  TChannelBuffers<float> FBlockInBuffer32, FBlockOutBuffer32;
  TChannelBuffers<double> FBlockInBuffer64, FBlockOutBuffer64;
  // Scratch of the queue pass-through, reserved while that mode is set.
  TChannelBuffers<float> FQueueScratch32;
  TChannelBuffers<double> FQueueScratch64;
  TQivProcessingComponentList FDspQueueList;
  TQivProcessingComponent* FDspDirectProcessItem = nullptr;
};
