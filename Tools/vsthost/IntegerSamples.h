// Samples as an integer file holds them: full scale in 2^(Bits-1) steps,
// rounded to the nearest step (ties to even) and clipped at the format's
// ends, which is what libsndfile writes with clipping on; a NaN, which no
// integer can hold, becomes 0. Handing libsndfile these values writes the
// same file bits as handing it the samples, so what is measured after
// quantising is what the file holds.
#pragma once

#include <cstdint>

class TIntegerSamples {
 public:
  explicit TIntegerSamples(int Bits);

  // Replaces each sample by the value the file holds; returns how many were clipped.
  std::int64_t Quantise(double* Samples, std::int64_t Count) const;

 private:
  double FScale, FLowest, FHighest;  // steps per full scale, the ends in steps
};
