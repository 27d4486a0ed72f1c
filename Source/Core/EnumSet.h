// A set of enumeration members held as bits: bit n stands for the member of value n.
#pragma once

#include <cstdint>
#include <initializer_list>

template <typename E>
class TEnumSet {
 public:
  constexpr TEnumSet() = default;
  constexpr TEnumSet(std::initializer_list<E> Members) {
    for (E m : Members) Include(m);
  }
  static constexpr TEnumSet FromBits(uint64_t Bits) {
    TEnumSet s;
    s.FBits = Bits;
    return s;
  }

  constexpr bool Contains(E Member) const { return (FBits >> static_cast<int>(Member)) & 1u; }
  constexpr void Include(E Member) { FBits |= uint64_t{1} << static_cast<int>(Member); }
  constexpr void Exclude(E Member) { FBits &= ~(uint64_t{1} << static_cast<int>(Member)); }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool operator==(const TEnumSet&) const = default;

 private:
  uint64_t FBits = 0;
};
