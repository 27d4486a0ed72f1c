// Deterministic mono test signals for measurements.
#pragma once

#include <cstddef>
#include <vector>

// Uniform white noise in -Amplitude ... Amplitude, the same on every run.
std::vector<double> Noise(std::size_t Frames, double Amplitude);

// A 1 kHz sine at -6 dBFS.
std::vector<double> Sine(double SampleRate, std::size_t Frames);
