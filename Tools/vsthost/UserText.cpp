#include "UserText.h"

#include <algorithm>

std::string Trim(const std::string& Text) {
  const auto Blank = [](unsigned char C) { return C <= ' '; };
  auto First = std::find_if_not(Text.begin(), Text.end(), Blank);
  auto Last = std::find_if_not(Text.rbegin(), std::string::const_reverse_iterator(First), Blank).base();
  return std::string(First, Last);
}

std::string Lower(std::string Text) {
  for (char& C : Text)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
  return Text;
}

std::string WithoutLabel(const std::string& Text, const std::string& Label) {
  const std::string Trimmed = Trim(Text), Unit = Lower(Trim(Label));
  if (Unit.empty() || Trimmed.size() < Unit.size()) return Trimmed;
  if (Lower(Trimmed.substr(Trimmed.size() - Unit.size())) != Unit) return Trimmed;
  return Trim(Trimmed.substr(0, Trimmed.size() - Unit.size()));
}
