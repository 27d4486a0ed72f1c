// The parameter changes a host hands the processor with a block: a queue of
// points (sample offset, normalised value) per parameter.
#pragma once

#include "HostObject.h"

#include <memory>
#include <utility>
#include <vector>

class TParamValueQueue final : public THostObject<Vst3::IParamValueQueue> {
 public:
  explicit TParamValueQueue(Vst3::TParamID Id) : FId(Id) {}

  Vst3::TParamID VST3_CALL GetParameterId() override { return FId; }
  Vst3::TInt32 VST3_CALL GetPointCount() override { return static_cast<Vst3::TInt32>(FPoints.size()); }
  Vst3::TResult VST3_CALL GetPoint(Vst3::TInt32 Index, Vst3::TInt32& SampleOffset, Vst3::TParamValue& Value) override;
  // Keeps the points in order of their offsets; a second point at an offset replaces the first.
  Vst3::TResult VST3_CALL AddPoint(Vst3::TInt32 SampleOffset, Vst3::TParamValue Value, Vst3::TInt32& Index) override;

 private:
  Vst3::TParamID FId;
  std::vector<std::pair<Vst3::TInt32, Vst3::TParamValue>> FPoints;
};

class TParameterChanges final : public THostObject<Vst3::IParameterChanges> {
 public:
  // Adds a point to the parameter's queue.
  void Add(Vst3::TParamID Id, Vst3::TInt32 SampleOffset, Vst3::TParamValue Value);
  // The references the plug-in holds on this and on the queues.
  Vst3::TUInt32 AllReferences() const;

  Vst3::TInt32 VST3_CALL GetParameterCount() override { return static_cast<Vst3::TInt32>(FQueues.size()); }
  Vst3::IParamValueQueue* VST3_CALL GetParameterData(Vst3::TInt32 Index) override;
  Vst3::IParamValueQueue* VST3_CALL AddParameterData(const Vst3::TParamID& Id, Vst3::TInt32& Index) override;

 private:
  std::vector<std::unique_ptr<TParamValueQueue>> FQueues;
};
