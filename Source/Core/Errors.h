// Errors of the component framework; each carries its message and nothing else.
#pragma once

#include <stdexcept>
#include <string>

class EListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Index out of bounds (%d)"
inline EListError IndexOutOfBounds(int Index) {
  return EListError("Index out of bounds (" + std::to_string(Index) + ")");
}
