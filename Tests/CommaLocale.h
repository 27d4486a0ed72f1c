// The process's C locale switched to German, as GTK and Qt hosts do with
// setlocale(LC_ALL, "") on a German desktop (printf then writes a decimal
// comma), and back to "C" with the object.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstring>

class TCommaLocale {
 public:
#ifdef _WIN32
  static constexpr const char* kName = "German_Germany.1252";
#else
  static constexpr const char* kName = "de_DE.UTF-8";  // scripts/setup generates it
#endif

  TCommaLocale() { std::setlocale(LC_ALL, kName); }
  ~TCommaLocale() { std::setlocale(LC_ALL, "C"); }
  TCommaLocale(const TCommaLocale&) = delete;
  TCommaLocale& operator=(const TCommaLocale&) = delete;

  // Whether printf writes a comma now, so that a test under this object shows something.
  static bool Active() {
    char Text[8];
    std::snprintf(Text, sizeof Text, "%.1f", 0.5);
    return std::strcmp(Text, "0,5") == 0;
  }
};
