// The width of a text on a terminal, in character cells: a wide character (CJK)
// takes two, a combining mark none, every other character one. The text is
// UTF-8; a byte that is not is one cell, as terminals show it.
#pragma once

#include <cstddef>
#include <string>

std::size_t TextCells(const std::string& Text);

// Text and blanks after it up to Cells; at least Text.
std::string PaddedToCells(const std::string& Text, std::size_t Cells);
