#include "Measure.h"

#include <algorithm>
#include <cmath>

#include "AudioFile.h"
#include "FileClaims.h"

namespace {

constexpr std::int64_t kBlockFrames = 512;  // a render's block

// The sample peak and the mean square of the finite samples of all channels.
class TSampleLevels {
 public:
  void Add(const double* Samples, std::int64_t Count) {
    for (const double* S = Samples; S < Samples + Count; ++S) {
      if (!std::isfinite(*S)) continue;
      FPeak = std::max(FPeak, std::abs(*S));
      FSquares += *S * *S;
      ++FCount;
    }
  }
  std::optional<double> Peak_dBFS() const { return Decibels(FPeak); }
  std::optional<double> Rms_dBFS() const { return Decibels(FCount ? std::sqrt(FSquares / FCount) : 0); }

 private:
  static std::optional<double> Decibels(double Amplitude) {
    return Amplitude > 0 ? std::optional<double>(20 * std::log10(Amplitude)) : std::nullopt;
  }

  double FPeak = 0, FSquares = 0;
  std::int64_t FCount = 0;
};

}  // namespace

TMeasurement Measure(const std::string& Path) {
  TFileClaims(false, "").ClaimInput(Path);  // a missing file or a folder said as a render says it
  TAudioReader Reader(Path);
  const TAudioFormat& Format = Reader.Format();
  TLoudnessMeter Meter(Format.SampleRate, Format.Channels, {.ShortTerm = false});
  TSampleLevels Levels;
  std::vector<double> Block(static_cast<std::size_t>(kBlockFrames * Format.Channels));
  TMeasurement Result;
  while (const std::int64_t Frames = Reader.Read(Block.data(), kBlockFrames)) {
    Meter.Add(Block.data(), Frames);
    Levels.Add(Block.data(), Frames * Format.Channels);
    Result.Frames += Frames;
  }
  Result.SampleRate = Format.SampleRate;
  Result.Channels = Format.Channels;
  Result.Loudness = Meter.Result();
  Result.SamplePeak_dBFS = Levels.Peak_dBFS();
  Result.Rms_dBFS = Levels.Rms_dBFS();
  Result.NonFiniteSamples = Meter.NonFiniteSamples();
  return Result;
}
