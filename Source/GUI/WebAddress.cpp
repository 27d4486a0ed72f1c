#include "GUI/WebAddress.h"

bool IsWebAddress(const std::string& Url) {
  if (Url.rfind("http://", 0) != 0 && Url.rfind("https://", 0) != 0) return false;
  for (unsigned char C : Url)
    if (C <= 0x20 || C == 0x7F) return false;
  return true;
}
