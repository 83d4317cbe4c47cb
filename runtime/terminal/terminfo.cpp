/*
 * Reads the terminal's description through the global cur_term of terminfo, which checkTerminal
 * loads and releaseDescription frees. The capability lookups all work on that loaded description,
 * so checkTerminal has to come first and no lookup may follow the release. The haveTerminfo flag
 * in the shared state records whether there is a description to free. A terminal that cannot be
 * used ends the program by an EndProgram exception.
 */
#include "runtime/terminal/terminfo.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "runtime/errors.h"

// Last: terminfo defines many short names as macros.
#include <term.h>

#undef lines
#undef columns

namespace rt::terminal {
namespace {

// The string capability of the terminal's description; null when it has none.
const char* capability(const char* name) {
  // tigetstr has two failure values, -1 for a name that is no string capability and null for one
  // the terminal lacks; both become null here.
  char* s = tigetstr(const_cast<char*>(name));
  return s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

// tigetflag gives -1 for a name that is no boolean capability, which a plain truth test would take
// as set.
bool flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

[[noreturn]] void refuseTerminal(const char* why) {
  const char* term = std::getenv("TERM");
  std::fprintf(stderr, "cannot use the terminal (TERM=%s): %s\n", term ? term : "", why);
  throw EndProgram{1};
}

}  // namespace

void checkTerminal(TerminalState& s) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) refuseTerminal("input and output must be a terminal");
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') refuseTerminal("TERM is not set");
  int status = 0;
  // Given a status pointer, setupterm returns its error instead of printing a message and exiting
  // by itself.
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &status) != 0) refuseTerminal("no description of it");
  s.haveTerminfo = true;
  if (capability("cup") == nullptr) {
    // Freed here because attach has not set `attached` yet, so detach would return early and never
    // release it.
    del_curterm(cur_term);
    s.haveTerminfo = false;
    refuseTerminal("it cannot place the cursor");
  }
}

void releaseDescription(TerminalState& s) {
  if (s.haveTerminfo) del_curterm(cur_term);
  s.haveTerminfo = false;
}

std::string stringCapability(const char* name) {
  const char* c = capability(name);
  return c == nullptr ? std::string() : std::string(c);
}

TerminalCaps readCapabilities() {
  TerminalCaps c;
  c.cup = stringCapability("cup");
  c.clear = stringCapability("clear");
  c.sgr0 = stringCapability("sgr0");
  c.bold = stringCapability("bold");
  c.blink = stringCapability("blink");
  c.rev = stringCapability("rev");
  c.setaf = stringCapability("setaf");
  c.setab = stringCapability("setab");
  c.civis = stringCapability("civis");
  c.cnorm = stringCapability("cnorm");
  c.cvvis = stringCapability("cvvis");
  // Colours count only when both text and background can be set; an absent number is negative and
  // becomes 0.
  c.colours = c.setaf.empty() || c.setab.empty() ? 0 : std::max(tigetnum(const_cast<char*>("colors")), 0);
  const char* term = std::getenv("TERM");
  c.blinkIsBright = term != nullptr && std::string_view(term).substr(0, 5) == "linux";
  c.autoMargins = flag("am");
  c.newlineGlitch = flag("xenl");
  c.backColourErase = flag("bce");
  return c;
}

std::vector<KeySequence> terminfoKeySequences() {
  static const std::pair<const char*, Key> caps[] = {
      {"kf1", keys::f1},         {"kf2", keys::f2},          {"kf3", keys::f3},     {"kf4", keys::f4},
      {"kf5", keys::f5},         {"kf6", keys::f6},          {"kf7", keys::f7},     {"kf8", keys::f8},
      {"kf9", keys::f9},         {"kf10", keys::f10},        {"khome", keys::home}, {"kend", keys::end},
      {"kpp", keys::pgUp},       {"knp", keys::pgDn},        {"kich1", keys::ins},  {"kdch1", keys::del},
      {"kcuu1", keys::up},       {"kcud1", keys::down},      {"kcub1", keys::left}, {"kcuf1", keys::right},
      {"kLFT5", keys::ctrlLeft}, {"kRIT5", keys::ctrlRight},
  };
  std::vector<KeySequence> out;
  for (const auto& [name, key] : caps) {
    const char* s = capability(name);
    if (s == nullptr) continue;
    // A single byte would shadow plain keys; those are known anyway.
    if (s[0] != '\x1b' || s[1] == '\0') continue;
    out.push_back({s, key});
  }
  return out;
}

void describedSize(int& rows, int& cols) {
  // An absent number comes back negative, so both sizes are raised to at least 1.
  rows = std::max(tigetnum(const_cast<char*>("lines")), 1);
  cols = std::max(tigetnum(const_cast<char*>("cols")), 1);
}

// A piece goes in whole or not at all, as a cut escape sequence would garble the terminal. A
// later, shorter piece may still fit: with a limit of 10 and 8 bytes held, a 6-byte piece is
// skipped and the line end still goes in.
std::string giveBackBytes(std::size_t limit) {
  std::string bytes;
  auto append = [&](std::string_view piece) {
    if (bytes.size() + piece.size() <= limit) bytes += piece;
  };
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"})
    if (const char* s = capability(name)) append(s);
  append("\r\n");
  return bytes;
}

}  // namespace rt::terminal
