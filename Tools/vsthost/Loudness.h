// Loudness as broadcasters measure it (EBU R128, ITU-R BS.1770), through
// libebur128: integrated loudness in LUFS, true peak in dBTP, the short-term
// loudness (the last 3 s) read every 100 ms, and the loudness range in LU
// from those readings. A mono file counts as one channel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// None where there is no loudness to speak of: silence, or audio that stays
// below the absolute gate (-70 LUFS) throughout.
struct TLoudness {
  std::optional<double> Integrated_LUFS;
  std::optional<double> Range_LU;  // 0 for less than 3 s
  std::optional<double> TruePeak_dBTP;
};

inline constexpr double kShortTermInterval_s = 0.1;

class TLoudnessMeter {
 public:
  // Throws EHostError when the library cannot take the rate or channel count.
  TLoudnessMeter(int SampleRate, int Channels);
  ~TLoudnessMeter();
  TLoudnessMeter(const TLoudnessMeter&) = delete;
  TLoudnessMeter& operator=(const TLoudnessMeter&) = delete;

  // Frames of interleaved samples, one per channel each.
  void Add(const double* Samples, std::int64_t Frames);
  TLoudness Result() const;
  // The samples so far that are NaN or infinite, of which no loudness can be told.
  std::int64_t NonFiniteSamples() const { return FNonFinite; }
  // The short-term loudness at the end of each 100 ms of audio so far.
  const std::vector<std::optional<double>>& ShortTerm() const { return FShortTerm; }

 private:
  // The short-term readings whose window lies wholly inside the audio.
  std::vector<double> FullWindowReadings() const;

  struct TState;
  std::unique_ptr<TState> FState;
  int FChannels;
  std::int64_t FIntervalFrames, FFramesLeft;
  std::int64_t FNonFinite = 0;
  std::vector<std::optional<double>> FShortTerm;
};
