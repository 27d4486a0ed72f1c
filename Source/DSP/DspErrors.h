// Errors raised by the DSP library; each carries its message and nothing else.
#pragma once

#include <stdexcept>

// A refused setting or registration ("Invalid Samplerate!", a class registered twice).
class EDspError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A broken pairing rule of the calling code (an EndUpdate without BeginUpdate).
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Assigning settings between objects of unrelated families.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
