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

namespace keys {
inline const Key enter{"\r"};
inline const Key esc{"\x1b"};
inline const Key backspace{"\b"};
inline const Key tab{"\t"};
inline const Key f1 = extendedKey(';');
inline const Key f2 = extendedKey('<');
inline const Key f3 = extendedKey('=');
inline const Key f4 = extendedKey('>');
inline const Key f5 = extendedKey('?');
inline const Key f6 = extendedKey('@');
inline const Key f7 = extendedKey('A');
inline const Key f8 = extendedKey('B');
inline const Key f9 = extendedKey('C');
inline const Key f10 = extendedKey('D');
inline const Key home = extendedKey('G');
inline const Key up = extendedKey('H');
inline const Key pgUp = extendedKey('I');
inline const Key left = extendedKey('K');
inline const Key right = extendedKey('M');
inline const Key end = extendedKey('O');
inline const Key down = extendedKey('P');
inline const Key pgDn = extendedKey('Q');
inline const Key ins = extendedKey('R');
inline const Key del = extendedKey('S');
inline const Key ctrlLeft = extendedKey('s');
inline const Key ctrlRight = extendedKey('t');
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
