// Texts in the host's code page: Windows-1252 on Windows, UTF-8 on Linux.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "VST/HostText.h"

namespace {

std::string Copied(const std::string& Text, size_t Capacity) {
  char Buffer[16];
  std::memset(Buffer, 'x', sizeof Buffer);
  CopyToHost(Buffer, Text, Capacity);
  EXPECT_EQ(Buffer[Capacity], 'x') << "written past the capacity";
  return Buffer;
}

#if defined(_WIN32)

TEST(HostText, Windows1252BothWays) {
  struct TCase {
    const char* Utf8;
    const char* Host;
  };
  const TCase Cases[] = {
      {"\xC2\xB5s", "\xB5s"},              // the micro sign is one byte
      {"\xE2\x82\xAC 5", "\x80 5"},        // the euro sign lives among 0x80 to 0x9F
      {"\xC5\xB8\xC3\xBF", "\x9F\xFF"},    // Ÿ and ÿ, the last of both ranges
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},  // Latin-1 letters keep their numbers
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(ToHostCodePage(C.Utf8), C.Host) << C.Utf8;
    EXPECT_EQ(FromHostCodePage(C.Host), C.Utf8) << C.Utf8;
  }
  // What the code page cannot say, and bytes that are no UTF-8, become '?'.
  EXPECT_EQ(ToHostCodePage("a\xE4\xB8\xAD"
                           "b"),
            "a?b");
  EXPECT_EQ(ToHostCodePage("\xC3"
                           "a\xC0\xAF\xED\xA0\x80"),
            "?a???");
  // Unassigned bytes read as the control characters of their number.
  EXPECT_EQ(FromHostCodePage("\x81"), "\xC2\x81");
}

TEST(HostText, CopyCountsHostBytes) {
  EXPECT_EQ(Copied("\xC2\xB5\xC2\xB5\xC2\xB5", 3), "\xB5\xB5");
  EXPECT_EQ(TextFromHost("\xB5s\0x", 8), "\xC2\xB5s");
}

#else

TEST(HostText, Utf8PassesAndCopiesCutWholeCharacters) {
  EXPECT_EQ(ToHostCodePage("\xC2\xB5s"), "\xC2\xB5s");
  EXPECT_EQ(Copied("\xC2\xB5\xC2\xB5\xC2\xB5", 4), "\xC2\xB5");
  EXPECT_EQ(TextFromHost("\xC2\xB5s\0x", 8), "\xC2\xB5s");
}

#endif

}  // namespace
