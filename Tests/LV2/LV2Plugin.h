// The built LV2 library loaded as a host loads it, and one instance of its
// plug-in with every port connected to buffers of the instance's own.
#pragma once

#include <lv2/core/lv2.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Port indices as the bundle's description gives them.
enum TPort : std::uint32_t {
  kEnabled = 0,
  kInputGain,
  kOutputGain,
  kAttack,
  kRelease,
  kRatio,
  kKnee,
  kMix,
  kMeterDisplay,
  kMeterSpeed,
  kHpFrequency,
  kHpOrder,
  kInL,
  kInR,
  kOutL,
  kOutR,
  kLevelIn,
  kGainReduction,
  kLevelOut,
  kPortCount
};
inline constexpr std::uint32_t kControlCount = kInL;

// Two channels of samples.
struct TStereo {
  std::vector<float> Left, Right;
  bool operator==(const TStereo&) const = default;
};

// Frames of a test signal at a rate: a 440 Hz sine on the left and 220 Hz on
// the right, loud, then quiet, then medium, so the amplifier attacks and releases.
TStereo TestSignal(int Frames, double SampleRate);

// The bit patterns are the same (so 0 and -0 differ and equal NaNs are equal).
bool SameBits(const std::vector<float>& a, const std::vector<float>& b);
bool SameBits(const TStereo& a, const TStereo& b);

const LV2_Descriptor& PluginDescriptor();

class TLV2Plugin {
 public:
  static const LV2_Feature* const kNoFeatures[];

  explicit TLV2Plugin(double SampleRate = 44100, const LV2_Feature* const* Features = kNoFeatures);
  ~TLV2Plugin();
  TLV2Plugin(const TLV2Plugin&) = delete;
  TLV2Plugin& operator=(const TLV2Plugin&) = delete;

  bool Valid() const { return FHandle != nullptr; }
  float& Control(std::uint32_t Port) { return FControls[Port]; }
  float Meter(std::uint32_t Port) const { return FMeters[Port - kLevelIn]; }
  void SetMeters(float Value) { FMeters.fill(Value); }
  // Connects a port to its buffer, or to null.
  void Connect(std::uint32_t Port, bool Connected = true);
  void Run(std::uint32_t Frames) { FDescriptor.run(FHandle, Frames); }
  void Activate();
  void Deactivate();

  // The most frames a run may have: the size of each audio buffer.
  static constexpr std::uint32_t kMaxFrames = 16384;

  // The signal through the plug-in in runs of Block frames, through the
  // instance's own audio buffers, or with the output written over the input when InPlace.
  TStereo Render(const TStereo& In, std::uint32_t Block, bool InPlace = false);
  // Fills the audio buffers with Value, runs Frames frames and reads back ReadBack output frames (Frames if 0).
  TStereo RunFilled(std::uint32_t Frames, float Value, std::uint32_t ReadBack = 0);

 private:
  float* Buffer(std::uint32_t Port);

  const LV2_Descriptor& FDescriptor;
  LV2_Handle FHandle = nullptr;
  bool FActive = false;
  std::array<float, kControlCount> FControls;
  std::array<std::vector<float>, 4> FAudio;  // in L, in R, out L, out R, kMaxFrames each
  std::array<float, 3> FMeters{};
};
