#include "TextCells.h"

#include <locale.h>

#include <cwchar>

namespace {

// The character widths of Unicode, whatever locale the process runs in.
locale_t Utf8Locale() {
  static const locale_t Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return Locale;
}

// Runs Work with the thread's character type set to UTF-8.
template <typename TWork>
std::size_t InUtf8(const TWork& Work) {
  const locale_t Utf8 = Utf8Locale();
  const locale_t Before = Utf8 ? uselocale(Utf8) : nullptr;
  const std::size_t Result = Work(Utf8 != nullptr);
  if (Before) uselocale(Before);
  return Result;
}

}  // namespace

std::size_t TextCells(const std::string& Text) {
  return InUtf8([&](bool Utf8) {
    std::size_t Cells = 0;
    std::mbstate_t State{};
    for (std::size_t At = 0; At < Text.size();) {
      wchar_t Character = 0;
      const std::size_t Bytes = Utf8 ? std::mbrtowc(&Character, Text.data() + At, Text.size() - At, &State) : 1;
      if (Bytes == 0 || Bytes > Text.size() - At) {  // a stray or cut byte; NUL
        State = {};
        ++Cells;
        ++At;
        continue;
      }
      const int Width = Utf8 ? wcwidth(Character) : 1;
      Cells += Width < 0 ? 1 : static_cast<std::size_t>(Width);
      At += Bytes;
    }
    return Cells;
  });
}

std::string PaddedToCells(const std::string& Text, std::size_t Cells) {
  const std::size_t Width = TextCells(Text);
  return Width < Cells ? Text + std::string(Cells - Width, ' ') : Text;
}
