// A set of extended keys written by their names (rt::scan), kept as the
// string of their scan codes in the order given: the form the field editors
// look an extended key's scan code up in.
//
//   KeySet{scan::f1, scan::f4, scan::pgUp}   is ";>I"
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "runtime/keys.h"

namespace rt::ui {

class KeySet {
 public:
  static constexpr std::size_t capacity = 24;

  constexpr KeySet() = default;
  constexpr KeySet(std::initializer_list<char> scanCodes) {
    for (char s : scanCodes) add(s);
  }

  constexpr std::string_view scanCodes() const { return {codes_.data(), count_}; }
  constexpr operator std::string_view() const { return scanCodes(); }

  constexpr bool contains(char scanCode) const { return scanCodes().find(scanCode) != std::string_view::npos; }
  // Whether the key is an extended key of the set (a plain key never is).
  bool contains(const Key& key) const { return isExtended(key) && contains(scanCode(key)); }

  // This set followed by the keys of `more` it does not hold yet.
  constexpr KeySet operator+(const KeySet& more) const {
    KeySet out = *this;
    for (char s : more.scanCodes()) out.add(s);
    return out;
  }

 private:
  constexpr void add(char s) {
    if (contains(s)) return;
    if (count_ == capacity) throw std::length_error("KeySet: more keys than it holds");
    codes_[count_++] = s;
  }

  std::array<char, capacity> codes_{};
  std::size_t count_ = 0;
};

}  // namespace rt::ui
