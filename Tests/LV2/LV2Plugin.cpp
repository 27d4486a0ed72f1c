#include "LV2Plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace {

// The description's defaults: the module's opening values, "On/Off" on as enabled = 1.
constexpr std::array<float, kControlCount> kDefaults = {1, 0, 0, 1, 100, 10, 5, 100, 0, 50, 10, 1};

using TDescriptorEntry = const LV2_Descriptor* (*)(std::uint32_t);

}  // namespace

const LV2_Feature* const TLV2Plugin::kNoFeatures[] = {nullptr};

TStereo TestSignal(int Frames, double SampleRate) {
  TStereo Signal;
  for (int i = 0; i < Frames; ++i) {
    const int Third = 3 * i / Frames;
    const double Level = Third == 0 ? 0.9 : (Third == 1 ? 0.02 : 0.3);
    const double Phase = 2 * std::numbers::pi * static_cast<double>(i) / SampleRate;
    Signal.Left.push_back(static_cast<float>(Level * std::sin(440 * Phase)));
    Signal.Right.push_back(static_cast<float>(0.7 * Level * std::sin(220 * Phase)));
  }
  return Signal;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

bool SameBits(const TStereo& a, const TStereo& b) { return SameBits(a.Left, b.Left) && SameBits(a.Right, b.Right); }

const LV2_Descriptor& PluginDescriptor() {
  static const LV2_Descriptor* Descriptor = [] {
    void* Library = dlopen(OMBREL_LV2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!Library) return static_cast<const LV2_Descriptor*>(nullptr);
    auto Entry = reinterpret_cast<TDescriptorEntry>(dlsym(Library, "lv2_descriptor"));
    return Entry ? Entry(0) : nullptr;
  }();
  if (!Descriptor) throw std::runtime_error(std::string("no LV2 descriptor in ") + OMBREL_LV2_LIBRARY);
  return *Descriptor;
}

TLV2Plugin::TLV2Plugin(double SampleRate, const LV2_Feature* const* Features)
    : FDescriptor(PluginDescriptor()), FControls(kDefaults) {
  FHandle = FDescriptor.instantiate(&FDescriptor, SampleRate, "/nonexistent/", Features);
  if (!FHandle) return;
  for (auto& Channel : FAudio) Channel.resize(kMaxFrames);
  for (std::uint32_t Port = 0; Port < kPortCount; ++Port) Connect(Port);
  Activate();
}

TLV2Plugin::~TLV2Plugin() {
  if (!FHandle) return;
  Deactivate();
  FDescriptor.cleanup(FHandle);
}

void TLV2Plugin::Activate() {
  if (!FActive) FDescriptor.activate(FHandle);
  FActive = true;
}

void TLV2Plugin::Deactivate() {
  if (FActive) FDescriptor.deactivate(FHandle);
  FActive = false;
}

float* TLV2Plugin::Buffer(std::uint32_t Port) {
  if (Port < kControlCount) return &FControls[Port];
  if (Port < kLevelIn) return FAudio[Port - kInL].data();
  return &FMeters[Port - kLevelIn];
}

void TLV2Plugin::Connect(std::uint32_t Port, bool Connected) {
  FDescriptor.connect_port(FHandle, Port, Connected ? Buffer(Port) : nullptr);
}

TStereo TLV2Plugin::Render(const TStereo& In, std::uint32_t Block, bool InPlace) {
  if (Block > kMaxFrames) throw std::invalid_argument("block longer than the buffers");
  if (InPlace) {
    FDescriptor.connect_port(FHandle, kOutL, FAudio[0].data());
    FDescriptor.connect_port(FHandle, kOutR, FAudio[1].data());
  }
  const std::size_t OutL = InPlace ? 0 : 2, OutR = InPlace ? 1 : 3;
  TStereo Out;
  for (std::size_t Done = 0; Done < In.Left.size(); Done += Block) {
    const std::size_t n = std::min<std::size_t>(Block, In.Left.size() - Done);
    std::copy_n(In.Left.begin() + Done, n, FAudio[0].begin());
    std::copy_n(In.Right.begin() + Done, n, FAudio[1].begin());
    Run(static_cast<std::uint32_t>(n));
    Out.Left.insert(Out.Left.end(), FAudio[OutL].begin(), FAudio[OutL].begin() + n);
    Out.Right.insert(Out.Right.end(), FAudio[OutR].begin(), FAudio[OutR].begin() + n);
  }
  if (InPlace) {
    Connect(kOutL);
    Connect(kOutR);
  }
  return Out;
}

TStereo TLV2Plugin::RunFilled(std::uint32_t Frames, float Value, std::uint32_t ReadBack) {
  if (ReadBack == 0) ReadBack = Frames;
  if (std::max(Frames, ReadBack) > kMaxFrames) throw std::invalid_argument("run longer than the buffers");
  for (auto& Channel : FAudio) std::fill(Channel.begin(), Channel.end(), Value);
  Run(Frames);
  return {std::vector<float>(FAudio[2].begin(), FAudio[2].begin() + ReadBack),
          std::vector<float>(FAudio[3].begin(), FAudio[3].begin() + ReadBack)};
}
