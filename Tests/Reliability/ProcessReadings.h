// What the long-running reliability tests read off their own process: a
// count set in the environment, and the resident size.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

// The environment variable Name as a positive count, or Default when it is unset or not positive.
inline long CountSetting(const char* Name, long Default) {
  const char* Text = std::getenv(Name);
  const long Value = Text ? std::atol(Text) : 0;
  return Value > 0 ? Value : Default;
}

// The resident size from /proc/self/statm, in bytes.
inline long ResidentBytes() {
  long Pages = 0, Resident = 0;
  if (FILE* F = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(F, "%ld %ld", &Pages, &Resident) != 2) Resident = 0;
    std::fclose(F);
  }
  return Resident * sysconf(_SC_PAGESIZE);
}
