#include "Signal.h"

#include <cmath>
#include <cstdint>
#include <numbers>

std::vector<double> Noise(std::size_t Frames, double Amplitude) {
  // A fixed-seed linear congruential generator: cheap and reproducible.
  std::vector<double> samples(Frames);
  std::uint32_t state = 22222;
  for (double& s : samples) {
    state = state * 1664525u + 1013904223u;
    s = Amplitude * (static_cast<double>(state) / 2147483648.0 - 1.0);
  }
  return samples;
}

std::vector<double> Sine(double SampleRate, std::size_t Frames) {
  std::vector<double> samples(Frames);
  for (std::size_t i = 0; i < Frames; ++i)
    samples[i] = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / SampleRate);
  return samples;
}
