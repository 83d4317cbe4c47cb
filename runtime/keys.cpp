/*
 * Translates between key script text and key values, using one name table in both directions.
 * Parsing reads the text left to right and collects keys into groups; naming searches the same
 * table by value and falls back to a scan number or the key's own character.
 */
#include "runtime/keys.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace rt {
namespace {

struct NamedKey {
  std::string_view name;
  const Key* key;
};

const std::array<NamedKey, 27>& namedKeys() {
  // The order matters to keyName, which takes the first match: backspace is listed twice, so it is
  // named {BS}, while {BACKSPACE} is still parsed.
  static const std::array<NamedKey, 27> table = {{
      {"F1", &keys::f1},
      {"F2", &keys::f2},
      {"F3", &keys::f3},
      {"F4", &keys::f4},
      {"F5", &keys::f5},
      {"F6", &keys::f6},
      {"F7", &keys::f7},
      {"F8", &keys::f8},
      {"F9", &keys::f9},
      {"F10", &keys::f10},
      {"ENTER", &keys::enter},
      {"ESC", &keys::esc},
      {"BS", &keys::backspace},
      {"TAB", &keys::tab},
      {"UP", &keys::up},
      {"DOWN", &keys::down},
      {"LEFT", &keys::left},
      {"RIGHT", &keys::right},
      {"HOME", &keys::home},
      {"END", &keys::end},
      {"PGUP", &keys::pgUp},
      {"PGDN", &keys::pgDn},
      {"INS", &keys::ins},
      {"DEL", &keys::del},
      {"CTRL+LEFT", &keys::ctrlLeft},
      {"CTRL+RIGHT", &keys::ctrlRight},
      {"BACKSPACE", &keys::backspace},
  }};
  return table;
}

Key keyForName(std::string_view name) {
  if (name == "LBRACE") return Key{"{"};
  if (name == "LBRACKET") return Key{"["};
  for (const auto& nk : namedKeys())
    if (nk.name == name) return *nk.key;
  throw std::invalid_argument("unknown key name {" + std::string(name) + "}");
}

}  // namespace

KeyScript parseKeyScript(std::string_view s) {
  KeyScript script;
  bool inGroup = false;
  for (std::size_t i = 0; i < s.size();) {
    Key k;
    if (s.compare(i, 2, "[[") == 0) {
      if (inGroup) throw std::invalid_argument("nested [[ in key script");
      inGroup = true;
      script.emplace_back();
      i += 2;
      continue;
    }
    if (inGroup && s.compare(i, 2, "]]") == 0) {
      inGroup = false;
      i += 2;
      continue;
    }
    if (s[i] == '{') {
      // For {F1} at i = 0, close is 3, the name is the 2 characters from 1, and i moves on to 4.
      auto close = s.find('}', i);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
      k = keyForName(s.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      k = Key(1, s[i]);
      ++i;
    }
    // Outside a group a key forms a group of its own: a[[bc]] gives the groups a and bc.
    if (inGroup)
      script.back().push_back(std::move(k));
    else
      script.push_back({std::move(k)});
  }
  if (inGroup) throw std::invalid_argument("unclosed [[ in key script");
  return script;
}

std::string keyName(const Key& k) {
  for (const auto& nk : namedKeys())
    if (*nk.key == k) return "{" + std::string(nk.name) + "}";
  // Without the cast a scan code above 127 would print as negative where char is signed.
  if (isExtended(k)) return "{SCAN " + std::to_string(static_cast<unsigned char>(k[1])) + "}";
  return k;
}

}  // namespace rt
