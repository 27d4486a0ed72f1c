// The per-sample and per-block processing interfaces of DSP objects.
#pragma once

#include <cstdint>

class IDspProcessor64 {
 public:
  // In place over SampleCount samples; nothing for a count of 0 or less.
  virtual void ProcessBlock64(double* Data, int32_t SampleCount) = 0;
  virtual double ProcessSample64(double Input) = 0;

 protected:
  ~IDspProcessor64() = default;
};

class IDspProcessor32 {
 public:
  virtual void ProcessBlock32(float* Data, int32_t SampleCount) = 0;
  virtual float ProcessSample32(float Input) = 0;

 protected:
  ~IDspProcessor32() = default;
};
