#include "Signal.h"

#include <cmath>
#include <cstdint>
#include <numbers>

std::vector<double> Noise(std::size_t Frames, double Amplitude) {
  // A fixed-seed linear congruential generator: cheap and reproducible.
  std::vector<double> Samples(Frames);
  std::uint32_t State = 22222;
  for (double& S : Samples) {
    State = State * 1664525u + 1013904223u;
    S = Amplitude * (static_cast<double>(State) / 2147483648.0 - 1.0);
  }
  return Samples;
}

std::vector<double> Sine(double SampleRate, std::size_t Frames) {
  std::vector<double> Samples(Frames);
  for (std::size_t I = 0; I < Frames; ++I)
    Samples[I] = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(I) / SampleRate);
  return Samples;
}
