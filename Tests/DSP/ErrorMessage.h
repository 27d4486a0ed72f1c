// The message of the TError that Action raises, or "no error".
#pragma once

#include <string>

template <class TError, class TAction>
std::string MessageOf(TAction Action) {
  try {
    Action();
  } catch (const TError& E) {
    return E.what();
  }
  return "no error";
}
