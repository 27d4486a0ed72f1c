// The one kind of failure the host reports to its user: a one-line message,
// then a non-zero exit.
#pragma once

#include <stdexcept>

class EHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
