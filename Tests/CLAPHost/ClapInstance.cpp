#include "ClapInstance.h"

#include <stdexcept>
#include <string>

#include "ClapMemoryStreams.h"

namespace {

// The channel pointers of one port, in the buffer field of the sample type.
template <class T>
TClapAudioBuffer PortBuffer(std::vector<T*>& Pointers) {
  TClapAudioBuffer Buffer = {nullptr, nullptr, static_cast<std::uint32_t>(Pointers.size()), 0, 0};
  if constexpr (sizeof(T) == sizeof(float)) {
    Buffer.Data32 = Pointers.data();
  } else {
    Buffer.Data64 = Pointers.data();
  }
  return Buffer;
}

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
  // Every port's channels: the main input's are a copy of Input, the rest silence.
  const auto InPorts = AudioPorts(true);
  const auto OutPorts = AudioPorts(false);
  std::vector<TChannels<T>> Samples;
  for (const auto* Ports : {&InPorts, &OutPorts}) {
    for (const auto& Port : *Ports) Samples.emplace_back(Port.ChannelCount, std::vector<T>(Frames, T(0)));
  }
  if (!InPorts.empty()) {
    for (std::size_t Channel = 0; Channel < Samples[0].size() && Channel < Input.size(); ++Channel) {
      Samples[0][Channel] = Input[Channel];
    }
  }
  std::vector<std::vector<T*>> Pointers;
  std::vector<TClapAudioBuffer> Buffers;
  for (auto& Port : Samples) {
    auto& Channels = Pointers.emplace_back();
    for (auto& Channel : Port) Channels.push_back(Channel.data());
  }
  for (auto& Channels : Pointers) Buffers.push_back(PortBuffer(Channels));
  const TClapProcess Block = {FSteadyTime,
                              Frames,
                              nullptr,
                              Buffers.data(),
                              Buffers.data() + InPorts.size(),
                              static_cast<std::uint32_t>(InPorts.size()),
                              static_cast<std::uint32_t>(OutPorts.size()),
                              Events.Record(),
                              OutEvents.Record()};
  TClapProcessStatus Status;
  {
    TClapTestHost::TAudioScope Audio(FHost);
    Status = FPlugin->Process(FPlugin, &Block);
  }
  FSteadyTime += Frames;
  Output = OutPorts.empty() ? TChannels<T>() : Samples[InPorts.size()];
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
