// Loudness as broadcasters measure it (EBU R128, ITU-R BS.1770), through
// libebur128: integrated loudness in LUFS, true peak in dBTP, the short-term
// loudness (the last 3 s) read every 100 ms, and the loudness range in LU
// from those readings. A mono file counts as one channel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "TruePeak.h"

// None where there is no loudness to speak of (silence, or audio that stays
// below the absolute gate of -70 LUFS throughout), or where it was not measured.
struct TLoudness {
  std::optional<double> Integrated_LUFS;
  std::optional<double> Range_LU;  // 0 for less than 3 s
  std::optional<double> TruePeak_dBTP;
};

// What a meter measures beside the integrated loudness: each costs time, and
// keeping the readings costs memory that grows with the audio.
struct TLoudnessMeasures {
  bool Range = true;
  bool TruePeak = true;
  bool ShortTerm = true;  // keeps every short-term reading, for a plot or CSV
};

inline constexpr double kShortTermInterval_s = 0.1;

class TLoudnessMeter {
 public:
  // Throws EHostError when the library cannot take the rate or channel count.
  TLoudnessMeter(int SampleRate, int Channels, TLoudnessMeasures Measures = {});
  ~TLoudnessMeter();
  TLoudnessMeter(const TLoudnessMeter&) = delete;
  TLoudnessMeter& operator=(const TLoudnessMeter&) = delete;

  // Frames of interleaved samples, one per channel each.
  void Add(const double* Samples, std::int64_t Frames);
  TLoudness Result() const;
  // The samples so far that are NaN or infinite, of which no loudness can be told.
  std::int64_t NonFiniteSamples() const { return FNonFinite; }
  // The short-term loudness at the end of each 100 ms of audio so far; empty
  // unless the measures keep it.
  const std::vector<std::optional<double>>& ShortTerm() const { return FShortTerm; }

 private:
  static constexpr std::size_t kWindowIntervals = 30;  // 3 s

  // Reads the short-term loudness at the end of an interval.
  void TakeReading();
  double ShortTermLoudness();

  struct TState;
  std::unique_ptr<TState> FState;
  TLoudnessMeasures FMeasures;
  int FChannels;
  std::int64_t FIntervalFrames, FFramesLeft;
  std::int64_t FNonFinite = 0;
  std::optional<TTruePeak> FTruePeak;
  // The mean energy of the last 30 intervals, each read from the library's
  // 100 ms window, gives the short-term loudness at a thirtieth of the cost
  // of the library's 3 s reading; at a rate where the library's 100 ms is not
  // one interval (11025 Hz), its 3 s reading is taken instead.
  bool FReadsIntervals;
  std::array<double, kWindowIntervals> FIntervalEnergies{};
  std::size_t FReadings = 0;
  std::vector<std::optional<double>> FShortTerm;
  std::vector<double> FRangeReadings;  // the readings over full windows above the absolute gate
};
