// The one kind of failure a host reports to its user (a library that does not
// load, a file it cannot read): a one-line message.
#pragma once

#include <stdexcept>

class EHostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
