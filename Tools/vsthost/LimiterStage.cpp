#include "LimiterStage.h"

TLimiterStage::TLimiterStage(double SampleRate, int Channels, double Ceiling_dBTP)
    : FCeiling_dBTP(Ceiling_dBTP),
      FChannels(Channels),
      FLimiter(SampleRate, Channels, Ceiling_dBTP),
      FIn(Channels),
      FOut(Channels),
      FInPointers(Channels),
      FOutPointers(Channels) {}

void TLimiterStage::Size(std::int64_t Frames) {
  for (int C = 0; C < FChannels; ++C) {
    if (FIn[C].size() < static_cast<std::size_t>(Frames)) {
      FIn[C].resize(Frames);
      FOut[C].resize(Frames);
    }
    FInPointers[C] = FIn[C].data();
    FOutPointers[C] = FOut[C].data();
  }
}

void TLimiterStage::Interleave(double* Samples, std::int64_t Frames) const {
  for (std::int64_t F = 0; F < Frames; ++F)
    for (int C = 0; C < FChannels; ++C) Samples[F * FChannels + C] = FOut[C][F];
}

std::int64_t TLimiterStage::Process(double* Samples, std::int64_t Frames) {
  Size(Frames);
  for (std::int64_t F = 0; F < Frames; ++F)
    for (int C = 0; C < FChannels; ++C) FIn[C][F] = Samples[F * FChannels + C];
  const std::int64_t Due = FLimiter.Process(FInPointers.data(), FOutPointers.data(), Frames);
  Interleave(Samples, Due);
  return Due;
}

std::vector<double> TLimiterStage::Finish() {
  Size(FLimiter.Latency());
  const std::int64_t Due = FLimiter.Finish(FOutPointers.data());
  std::vector<double> HeldBack(static_cast<std::size_t>(Due * FChannels));
  Interleave(HeldBack.data(), Due);
  return HeldBack;
}
