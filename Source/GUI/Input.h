// Mouse buttons, modifier state and key codes as the controls receive them.
// Key codes are the published Windows virtual-key codes, so the Win32 twin
// passes them on untouched and the X11 layer maps its key symbols to them.
#pragma once

#include <cstdint>

enum class TMouseButton { Left, Right, Middle };

enum TShiftFlag : std::uint8_t { ssShift = 1, ssCtrl = 2, ssAlt = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = std::uint8_t;

namespace VirtualKey {
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int Prior = 33;  // page up
constexpr int Next = 34;   // page down
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
// Letters and digits are their upper-case ASCII codes ('A' .. 'Z', '0' .. '9').
}  // namespace VirtualKey
