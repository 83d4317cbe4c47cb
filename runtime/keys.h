// Keys as the programs see them, and the readable notation of key scripts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// One character for ordinary keys; two, 0 and the scan code, for extended keys.
using Key = std::string;

inline Key extendedKey(char scan) { return Key{'\0', scan}; }
inline bool isExtended(const Key& k) { return k.size() == 2 && k[0] == '\0'; }
inline char scanCode(const Key& k) { return isExtended(k) ? k[1] : '\0'; }

// The scan codes of the extended keys.
namespace scan {
inline constexpr char f1 = ';';
inline constexpr char f2 = '<';
inline constexpr char f3 = '=';
inline constexpr char f4 = '>';
inline constexpr char f5 = '?';
inline constexpr char f6 = '@';
inline constexpr char f7 = 'A';
inline constexpr char f8 = 'B';
inline constexpr char f9 = 'C';
inline constexpr char f10 = 'D';
inline constexpr char home = 'G';
inline constexpr char up = 'H';
inline constexpr char pgUp = 'I';
inline constexpr char left = 'K';
inline constexpr char right = 'M';
inline constexpr char end = 'O';
inline constexpr char down = 'P';
inline constexpr char pgDn = 'Q';
inline constexpr char ins = 'R';
inline constexpr char del = 'S';
inline constexpr char ctrlLeft = 's';
inline constexpr char ctrlRight = 't';
}  // namespace scan

namespace keys {
inline const Key enter{"\r"};
inline const Key esc{"\x1b"};
inline const Key backspace{"\b"};
inline const Key tab{"\t"};
inline const Key f1 = extendedKey(scan::f1);
inline const Key f2 = extendedKey(scan::f2);
inline const Key f3 = extendedKey(scan::f3);
inline const Key f4 = extendedKey(scan::f4);
inline const Key f5 = extendedKey(scan::f5);
inline const Key f6 = extendedKey(scan::f6);
inline const Key f7 = extendedKey(scan::f7);
inline const Key f8 = extendedKey(scan::f8);
inline const Key f9 = extendedKey(scan::f9);
inline const Key f10 = extendedKey(scan::f10);
inline const Key home = extendedKey(scan::home);
inline const Key up = extendedKey(scan::up);
inline const Key pgUp = extendedKey(scan::pgUp);
inline const Key left = extendedKey(scan::left);
inline const Key right = extendedKey(scan::right);
inline const Key end = extendedKey(scan::end);
inline const Key down = extendedKey(scan::down);
inline const Key pgDn = extendedKey(scan::pgDn);
inline const Key ins = extendedKey(scan::ins);
inline const Key del = extendedKey(scan::del);
inline const Key ctrlLeft = extendedKey(scan::ctrlLeft);
inline const Key ctrlRight = extendedKey(scan::ctrlRight);
}  // namespace keys

// A key script: groups of keys. The keys of one group are typed ahead
// together; each group arrives only once the program has waited for a key
// with nothing waiting (a person typing at their own pace).
using KeyScript = std::vector<std::vector<Key>>;

// Parses the notation: plain characters stand for themselves; names in braces
// are keys ({F1} .. {F10}, {ENTER}, {ESC}, {BS}, {TAB}, {UP}, {DOWN}, {LEFT},
// {RIGHT}, {HOME}, {END}, {PGUP}, {PGDN}, {INS}, {DEL}, {CTRL+LEFT},
// {CTRL+RIGHT}, {LBRACE}, {LBRACKET}); "[[" .. "]]" types the keys between
// them ahead as one group. Throws std::invalid_argument on an unknown name.
KeyScript parseKeyScript(std::string_view notation);

// The name of a key in the notation (for messages and test output).
std::string keyName(const Key& k);

}  // namespace rt
