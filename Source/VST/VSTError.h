// The host binding's exception: a message and nothing else.
#pragma once

#include <stdexcept>

class EVstError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
