#include "runtime/terminal/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "runtime/cp437.h"

namespace rt::terminal {
namespace {

constexpr char esc = '\x1b';

// The keys that have their own codes with Ctrl and Alt on a PC keyboard.
enum class Base {
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Up,
  PgUp,
  Left,
  Right,
  End,
  Down,
  PgDn,
  Ins,
  Del
};

struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// Shifted cursor keys give the plain code, as on the PC with Num Lock off.
constexpr std::array<ScanCodes, 22> scanCodes = {{
    {59, 84, 94, 104},    {60, 85, 95, 105},    {61, 86, 96, 106},  {62, 87, 97, 107},  {63, 88, 98, 108},
    {64, 89, 99, 109},    {65, 90, 100, 110},   {66, 91, 101, 111}, {67, 92, 102, 112}, {68, 93, 103, 113},
    {133, 135, 137, 139}, {134, 136, 138, 140}, {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153},
    {75, 75, 115, 155},   {77, 77, 116, 157},   {79, 79, 117, 159}, {80, 80, 145, 154}, {81, 81, 118, 161},
    {82, 82, 146, 162},   {83, 83, 147, 163},
}};

// xterm's modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl).
Key keyWith(Base b, int modifier) {
  const ScanCodes& s = scanCodes[static_cast<std::size_t>(b)];
  int bits = modifier > 1 ? modifier - 1 : 0;
  std::uint8_t code = (bits & 4) ? s.ctrl : (bits & 2) ? s.alt : (bits & 1) ? s.shift : s.plain;
  return extendedKey(static_cast<char>(code));
}

enum class Step { Key, Reply, Nothing, Incomplete };

struct Result {
  Step step = Step::Nothing;
  Key key;
  std::size_t length = 0;
  TerminalReply reply;
};

Result key(Key k, std::size_t length) { return {Step::Key, std::move(k), length, {}}; }
Result reply(TerminalReply r, std::size_t length) { return {Step::Reply, {}, length, std::move(r)}; }
Result nothing(std::size_t length) { return {Step::Nothing, {}, length, {}}; }
Result incomplete() { return {Step::Incomplete, {}, 0, {}}; }

// Every number of a parameter text "63;1;4" (an empty one counts as 0).
std::vector<int> allParameters(std::string_view p) {
  std::vector<int> out{0};
  for (char c : p) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      out.back() = std::min(out.back() * 10 + (c - '0'), 99999);
    }
  }
  return out;
}

// The replies that come as control sequences: the device attributes and
// the sizes in pixels.
std::optional<TerminalReply> controlReply(std::string_view params, char final) {
  if (final == 'c' && !params.empty() && params[0] == '?') {
    TerminalReply r;
    r.kind = TerminalReply::Kind::DeviceAttributes;
    r.attributes = allParameters(params.substr(1));
    return r;
  }
  if (final == 't' && !params.empty() && params[0] >= '0' && params[0] <= '9') {
    auto p = allParameters(params);
    if (p.size() != 3 || (p[0] != 4 && p[0] != 6)) return std::nullopt;
    TerminalReply r;
    r.kind = p[0] == 6 ? TerminalReply::Kind::CellSize : TerminalReply::Kind::TextAreaSize;
    r.height = p[1];
    r.width = p[2];
    return r;
  }
  return std::nullopt;
}

// ESC _ G ... ESC \ : the graphics protocol's answer ("OK" or an error),
// read to its end however long; a string never ended is dropped once the
// terminal is quiet.
constexpr std::size_t longestReply = 4096;

Result graphicsReply(std::string_view b, bool more) {
  for (std::size_t i = 3; i < b.size(); ++i) {
    if (b[i] == '\x07' || (b[i] == esc && i + 1 < b.size() && b[i + 1] == '\\')) {
      std::string_view body = b.substr(3, i - 3);
      TerminalReply r;
      r.kind = TerminalReply::Kind::KittyGraphics;
      auto semicolon = body.find(';');
      r.ok = semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK";
      return reply(std::move(r), b[i] == esc ? i + 2 : i + 1);
    }
  }
  if (more && b.size() < longestReply) return incomplete();
  return nothing(b.size());
}

// The numbers of a parameter text "1;5" (an empty one counts as absent).
std::array<int, 2> parameters(std::string_view p) {
  std::array<int, 2> out{-1, -1};
  std::size_t i = 0;
  for (std::size_t field = 0; field < out.size() && i <= p.size(); ++field) {
    int value = -1;
    while (i < p.size() && p[i] >= '0' && p[i] <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (p[i] - '0');
      if (value > 9999) value = 9999;
      ++i;
    }
    out[field] = value;
    if (i >= p.size() || p[i] != ';') break;
    ++i;
  }
  return out;
}

// A key named by a letter after CSI or SS3.
std::optional<Base> letterKey(char final) {
  switch (final) {
    case 'A':
    case 'a': return Base::Up;
    case 'B':
    case 'b': return Base::Down;
    case 'C':
    case 'c': return Base::Right;
    case 'D':
    case 'd': return Base::Left;
    case 'H': return Base::Home;
    case 'F': return Base::End;
    case 'P': return Base::F1;
    case 'Q': return Base::F2;
    case 'R': return Base::F3;
    case 'S': return Base::F4;
    default: return std::nullopt;
  }
}

// A key named by a number before "~" (and rxvt's "^", "$", "@").
std::optional<Base> tildeKey(int n) {
  switch (n) {
    case 1:
    case 7: return Base::Home;
    case 2: return Base::Ins;
    case 3: return Base::Del;
    case 4:
    case 8: return Base::End;
    case 5: return Base::PgUp;
    case 6: return Base::PgDn;
    case 11: return Base::F1;
    case 12: return Base::F2;
    case 13: return Base::F3;
    case 14: return Base::F4;
    case 15: return Base::F5;
    case 17: return Base::F6;
    case 18: return Base::F7;
    case 19: return Base::F8;
    case 20: return Base::F9;
    case 21: return Base::F10;
    case 23: return Base::F11;
    case 24: return Base::F12;
    default: return std::nullopt;
  }
}

// ESC [ parameters final.
Result controlSequence(std::string_view b, bool more) {
  std::size_t i = 2;
  if (i >= b.size()) return more ? incomplete() : nothing(b.size());
  if (b[i] == '[') {  // the Linux console's F1 to F5: ESC [ [ A .. E
    if (i + 1 >= b.size()) return more ? incomplete() : nothing(b.size());
    char c = b[i + 1];
    if (c >= 'A' && c <= 'E') return key(keyWith(static_cast<Base>(c - 'A'), 1), 4);
    return nothing(4);
  }
  std::size_t paramStart = i;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3f) ++i;
  std::string_view params = b.substr(paramStart, i - paramStart);
  // rxvt ends shifted keys with "$", which is otherwise an intermediate byte.
  const bool isPrivate =
      !params.empty() && (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?');
  if (i < b.size() && b[i] == '$' && !params.empty() && !isPrivate) {
    auto p = parameters(params);
    if (auto k = tildeKey(p[0])) return key(keyWith(*k, 2), i + 1);
    return nothing(i + 1);
  }
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2f) ++i;
  if (i >= b.size()) return more ? incomplete() : nothing(b.size());
  char final = b[i];
  if (final < 0x40 || final > 0x7e) return nothing(i);  // broken off; the byte starts anew
  std::size_t length = i + 1;
  if (i == paramStart + params.size()) {
    if (auto r = controlReply(params, final)) return reply(std::move(*r), length);
  }
  if (isPrivate || i != paramStart + params.size()) return nothing(length);
  auto p = parameters(params);
  int modifier = p[1] > 0 ? p[1] : 1;
  switch (final) {
    case '~':
      if (auto k = tildeKey(p[0])) return key(keyWith(*k, modifier), length);
      return nothing(length);
    case '^':  // rxvt: with Ctrl
      if (auto k = tildeKey(p[0])) return key(keyWith(*k, 5), length);
      return nothing(length);
    case '@':  // rxvt: with Ctrl and Shift
      if (auto k = tildeKey(p[0])) return key(keyWith(*k, 6), length);
      return nothing(length);
    case 'Z':  // Shift+Tab
      return key(extendedKey('\x0f'), length);
    default: break;
  }
  if (auto k = letterKey(final)) {
    // rxvt sends shifted arrows as lower-case letters.
    if (final >= 'a' && final <= 'd') return key(keyWith(*k, 2), length);
    // Old terminals put the modifier alone: ESC [ 5 D.
    if (p[1] < 0 && p[0] > 1) modifier = p[0];
    return key(keyWith(*k, modifier), length);
  }
  return nothing(length);
}

// ESC O [modifier] final: application-mode cursor keys, F1 to F4, keypad.
Result singleShift(std::string_view b, bool more) {
  std::size_t i = 2;
  while (i < b.size() && b[i] >= '0' && b[i] <= '9') ++i;
  if (i >= b.size()) return more ? incomplete() : nothing(b.size());
  char final = b[i];
  std::size_t length = i + 1;
  if (final < 0x40 || final > 0x7e) return nothing(i);
  auto p = parameters(b.substr(2, i - 2));
  int modifier = p[0] > 0 ? p[0] : 1;
  // rxvt sends Ctrl with the arrows as ESC O a .. d.
  if (final >= 'a' && final <= 'd') return key(keyWith(*letterKey(final), 5), length);
  if (auto k = letterKey(final)) return key(keyWith(*k, modifier), length);
  if (final == 'M') return key(keys::enter, length);
  static constexpr std::string_view keypad = "*+,-./0123456789";  // ESC O j .. y
  if (final >= 'j' && final <= 'y') return key(Key(1, keypad[static_cast<std::size_t>(final - 'j')]), length);
  if (final == 'X') return key("=", length);
  return nothing(length);
}

Result escapeSequence(std::string_view b, bool more) {
  if (b.size() < 2) return more ? incomplete() : key(keys::esc, 1);
  char next = b[1];
  // Esc and then "[" or "O" typed, with nothing after them: two keys.
  if (b.size() == 2 && !more) return key(keys::esc, 1);
  if (next == '[') return controlSequence(b, more);
  if (next == 'O') return singleShift(b, more);
  if (next == '_') {
    if (b.size() == 2) return more ? incomplete() : key(keys::esc, 1);
    if (b[2] == 'G') return graphicsReply(b, more);
  }
  // Anything else (a character, another ESC) is a key of its own after Esc.
  return key(keys::esc, 1);
}

// The length of the UTF-8 character a lead byte starts (0: not a lead byte).
std::size_t utf8Length(unsigned char c) {
  if (c >= 0xc2 && c <= 0xdf) return 2;
  if (c >= 0xe0 && c <= 0xef) return 3;
  if (c >= 0xf0 && c <= 0xf4) return 4;
  return 0;
}

Result textCharacter(std::string_view b, bool more) {
  auto c = static_cast<unsigned char>(b[0]);
  std::size_t n = utf8Length(c);
  if (n == 0) return nothing(1);
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= b.size()) return more ? incomplete() : nothing(b.size());
    if ((static_cast<unsigned char>(b[i]) & 0xc0) != 0x80) return nothing(i);
  }
  std::string cp = cp437FromUtf8(b.substr(0, n));
  if (cp.size() != 1 || cp == "?") return nothing(n);  // not in the character set
  return key(cp, n);
}

Result terminfoSequence(std::string_view b, bool more, const std::vector<KeySequence>& extra) {
  bool prefix = false;
  for (const auto& s : extra) {
    if (s.bytes.empty()) continue;
    if (b.substr(0, s.bytes.size()) == s.bytes) return key(s.key, s.bytes.size());
    if (b.size() < s.bytes.size() && std::string_view(s.bytes).substr(0, b.size()) == b) prefix = true;
  }
  if (prefix && more) return incomplete();
  return nothing(0);
}

Result decodeOne(std::string_view b, bool more, const std::vector<KeySequence>& extra) {
  if (!extra.empty()) {
    Result r = terminfoSequence(b, more, extra);
    if (r.step != Step::Nothing) return r;
  }
  auto c = static_cast<unsigned char>(b[0]);
  switch (c) {
    case esc: return escapeSequence(b, more);
    case '\r':
    case '\n': return key(keys::enter, 1);
    case 8:
    case 127: return key(keys::backspace, 1);
    case 0: return nothing(1);
    default: break;
  }
  if (c < 0x80) return key(Key(1, static_cast<char>(c)), 1);
  return textCharacter(b, more);
}

}  // namespace

DecodedKeys decodeKeys(std::string_view bytes, bool moreMayFollow, const std::vector<KeySequence>& extra) {
  DecodedKeys out;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    Result r = decodeOne(bytes.substr(pos), moreMayFollow, extra);
    if (r.step == Step::Incomplete) break;
    if (r.step == Step::Key) out.keys.push_back(std::move(r.key));
    if (r.step == Step::Reply) out.replies.push_back(std::move(r.reply));
    pos += r.length > 0 ? r.length : 1;
  }
  out.consumed = pos;
  return out;
}

bool replyMayFollow(std::string_view bytes) { return bytes.substr(0, 3) == "\x1b[?" || bytes.substr(0, 3) == "\x1b_G"; }

}  // namespace rt::terminal
