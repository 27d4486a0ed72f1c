#include "ClapInstance.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "ClapMemoryStreams.h"

namespace {

// The samples of every port of one direction for one block, silent at first, and the buffer records over them
// in the field of the sample type.
template <class T>
class TPortBuffers {
 public:
  TPortBuffers(const std::vector<TClapAudioPortInfo>& Ports, std::uint32_t Frames) {
    for (const auto& Port : Ports) FSamples.emplace_back(Port.ChannelCount, std::vector<T>(Frames, T(0)));
    FPointers.reserve(FSamples.size());
    for (auto& Port : FSamples) {
      auto& Pointers = FPointers.emplace_back();
      for (auto& Channel : Port) Pointers.push_back(Channel.data());
      const auto Count = static_cast<std::uint32_t>(Pointers.size());
      if constexpr (sizeof(T) == sizeof(float)) {
        FRecords.push_back({Pointers.data(), nullptr, Count, 0, 0});
      } else {
        FRecords.push_back({nullptr, Pointers.data(), Count, 0, 0});
      }
    }
  }

  // Copies Channels into the main port (the first), as far as both go.
  void FillMain(const TClapInstance::TChannels<T>& Channels) {
    if (FSamples.empty()) return;
    for (std::size_t Channel = 0; Channel < FSamples[0].size() && Channel < Channels.size(); ++Channel) {
      auto& Samples = FSamples[0][Channel];
      std::copy_n(Channels[Channel].begin(), std::min(Samples.size(), Channels[Channel].size()), Samples.begin());
    }
  }

  TClapInstance::TChannels<T> Main() const { return FSamples.empty() ? TClapInstance::TChannels<T>() : FSamples[0]; }
  TClapAudioBuffer* Records() { return FRecords.data(); }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(FRecords.size()); }

 private:
  std::vector<TClapInstance::TChannels<T>> FSamples;
  std::vector<std::vector<T*>> FPointers;
  std::vector<TClapAudioBuffer> FRecords;
};

}  // namespace

TClapInstance::TClapInstance(const TClapLibrary& Library, TClapTestHost& Host, const char* PluginId)
    : FHost(Host), FPlugin(Library.Factory().CreatePlugin(&Library.Factory(), Host.Record(), PluginId)) {
  if (!FPlugin) throw std::runtime_error(std::string("the factory made no ") + PluginId);
  if (!FPlugin->Init(FPlugin)) {
    FPlugin->Destroy(FPlugin);
    throw std::runtime_error(std::string("init of ") + PluginId + " failed");
  }
}

TClapInstance::~TClapInstance() {
  if (FProcessing) {
    TClapTestHost::TAudioScope Audio(FHost);
    FPlugin->StopProcessing(FPlugin);
  }
  if (FActive) FPlugin->Deactivate(FPlugin);
  FPlugin->Destroy(FPlugin);
}

std::vector<TClapParamInfo> TClapInstance::Params() const {
  std::vector<TClapParamInfo> Infos;
  const auto* Params = Extension<TClapPluginParams>(kClapExtParams);
  for (std::uint32_t Index = 0; Params && Index < Params->Count(FPlugin); ++Index) {
    TClapParamInfo Info{};
    if (!Params->GetInfo(FPlugin, Index, &Info))
      throw std::runtime_error("no info of parameter " + std::to_string(Index));
    Infos.push_back(Info);
  }
  return Infos;
}

double TClapInstance::ParamValue(TClapId ParamId) const {
  const auto* Params = Extension<TClapPluginParams>(kClapExtParams);
  double Value = 0;
  if (!Params || !Params->GetValue(FPlugin, ParamId, &Value))
    throw std::runtime_error("no value of parameter " + std::to_string(ParamId));
  return Value;
}

std::vector<TClapAudioPortInfo> TClapInstance::AudioPorts(bool IsInput) const {
  std::vector<TClapAudioPortInfo> Infos;
  const auto* Ports = Extension<TClapPluginAudioPorts>(kClapExtAudioPorts);
  for (std::uint32_t Index = 0; Ports && Index < Ports->Count(FPlugin, IsInput); ++Index) {
    TClapAudioPortInfo Info{};
    if (!Ports->Get(FPlugin, Index, IsInput, &Info))
      throw std::runtime_error("no info of audio port " + std::to_string(Index));
    Infos.push_back(Info);
  }
  return Infos;
}

void TClapInstance::Activate(double SampleRate, std::uint32_t MaxFrames) {
  FActive = FPlugin->Activate(FPlugin, SampleRate, 1, MaxFrames);
  if (!FActive) throw std::runtime_error("activate refused");
  TClapTestHost::TAudioScope Audio(FHost);
  FProcessing = FPlugin->StartProcessing(FPlugin);
  if (!FProcessing) throw std::runtime_error("start processing refused");
}

template <class T>
TClapProcessStatus TClapInstance::Process(const TChannels<T>& Input, TChannels<T>& Output,
                                          const TClapInputEventList& Events, TClapOutputEventList& OutEvents) {
  const auto Frames = static_cast<std::uint32_t>(Input.empty() ? 0 : Input[0].size());
  TPortBuffers<T> Inputs(AudioPorts(true), Frames), Outputs(AudioPorts(false), Frames);
  Inputs.FillMain(Input);
  const TClapProcess Block = {FSteadyTime,    Frames,          nullptr,         Inputs.Records(),  Outputs.Records(),
                              Inputs.Count(), Outputs.Count(), Events.Record(), OutEvents.Record()};
  TClapProcessStatus Status;
  {
    TClapTestHost::TAudioScope Audio(FHost);
    Status = FPlugin->Process(FPlugin, &Block);
  }
  FSteadyTime += Frames;
  Output = Outputs.Main();
  return Status;
}

template TClapProcessStatus TClapInstance::Process<float>(const TChannels<float>&, TChannels<float>&,
                                                          const TClapInputEventList&, TClapOutputEventList&);
template TClapProcessStatus TClapInstance::Process<double>(const TChannels<double>&, TChannels<double>&,
                                                           const TClapInputEventList&, TClapOutputEventList&);

bool TClapInstance::SaveState(std::vector<std::uint8_t>& Bytes, std::size_t MaxChunk) const {
  const auto* State = Extension<TClapPluginState>(kClapExtState);
  TClapMemoryOStream Stream(MaxChunk);
  if (!State || !State->Save(FPlugin, Stream.Record())) return false;
  Bytes = Stream.Bytes();
  return true;
}

bool TClapInstance::LoadState(const std::vector<std::uint8_t>& Bytes, std::size_t MaxChunk) const {
  const auto* State = Extension<TClapPluginState>(kClapExtState);
  TClapMemoryIStream Stream(Bytes, MaxChunk);
  return State && State->Load(FPlugin, Stream.Record());
}
