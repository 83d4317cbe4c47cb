// The line editor: overwrite typing, cursor keys, Ins, Del and Backspace in
// a field of fixed position and width, ended by Enter, Esc or an exit key.
#include "defchart/shell/field_editor.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/cp437.h"
#include "runtime/screen.h"
#include "runtime/ui/cursor.h"
#include "runtime/ui/text.h"

namespace defchart {

namespace {

// The extended keys that move the cursor or edit the text in place.
constexpr KeySet editCommands{scan::left, scan::right, scan::ins, scan::del, scan::home, scan::end};
constexpr std::string_view numberCharacters = "0123456789-+.";
constexpr char backspaceCommand = 'B';
constexpr int fullBlock = 219;
// One phase of the blinking cursor of display type "H".
constexpr int blinkPhaseMs = 250;

int length(const std::string& s) { return static_cast<int>(s.size()); }

struct Editor {
  Defchart& st;
  std::string text;
  int pos = 0;

  int len() const { return length(text); }
  void placeCursor() { rt::locate(st.rt, st.edit.row, st.edit.column + pos); }

  void redraw() {
    rt::locate(st.rt, st.edit.row, st.edit.column);
    rt::print(st.rt, padField(st, text, st.edit.maxLength));
    placeCursor();
  }

  // Overwrites the character under the cursor, or appends at the end while
  // there is room; never inserts.
  void type(char c) {
    c = rt::ui::upperCase(c);
    if (st.edit.maxLength > len() && pos == len()) {
      placeCursor();
      rt::print(st.rt, std::string(1, c));
      text += c;
      ++pos;
    } else if (len() > pos) {
      placeCursor();
      rt::print(st.rt, std::string(1, c));
      text[static_cast<std::size_t>(pos)] = c;
      ++pos;
    }
  }

  void command(char s) {
    switch (s) {
      case scan::left:
        if (pos > 0) --pos;
        break;
      case scan::right:
        if (len() > pos) ++pos;
        break;
      case scan::home: pos = 0; break;
      case scan::end: pos = len(); break;
      case scan::del:
        if (len() > 0 && len() > pos) {
          text.erase(static_cast<std::size_t>(pos), 1);
          redraw();
        }
        break;
      case scan::ins:
        if (st.edit.maxLength > len()) {
          text.insert(static_cast<std::size_t>(pos), 1, ' ');
          redraw();
        }
        break;
      case backspaceCommand:
        if (pos > 0 && len() > 0) {
          text.erase(static_cast<std::size_t>(pos - 1), 1);
          --pos;
          redraw();
        }
        break;
      default: break;
    }
  }

  // The display type "H" shows no cursor of its own: a block blinks at the
  // cursor, paced by the clock, until a key comes.
  rt::Key blinkUntilKey() {
    rt::Key key;
    while (key.empty()) {
      placeCursor();
      rt::print(st.rt, rt::chr(fullBlock));
      rt::pause(st.rt, blinkPhaseMs);
      placeCursor();
      rt::print(st.rt, std::string(1, pos < len() ? text[static_cast<std::size_t>(pos)] : ' '));
      rt::pause(st.rt, blinkPhaseMs);
      key = rt::inkey(st.rt);
    }
    return key;
  }

  rt::Key nextKey() {
    placeCursor();
    rt::Key key = rt::inkey(st.rt);
    if (key.empty()) key = st.config.displayType == "H" ? blinkUntilKey() : rt::waitForKey(st.rt);
    rt::ui::showBlockCursor(st.rt, st.edit.row, st.edit.column + pos);
    return key;
  }

  // Acts on the key; true when it ends the edit.
  bool handle(const rt::Key& key) {
    if (rt::isExtended(key)) {
      char s = rt::scanCode(key);
      if (editCommands.contains(s)) {
        command(s);
        return false;
      }
      return st.edit.exitKeys.find(s) != std::string::npos;
    }
    if (key.size() != 1) return false;
    const char c = key[0];
    if (c == '\b') {
      command(backspaceCommand);
    } else if (st.edit.inputClass == "N" && numberCharacters.find(c) != std::string_view::npos) {
      type(c);
    } else if (st.edit.inputClass == "C" && c >= ' ' && c <= '~') {
      type(c);
    } else if (c == '\r' || c == '\x1b') {
      return true;
    }
    return false;
  }
};

}  // namespace

void editField(Defchart& st) {
  Editor ed{st, st.edit.text};
  rt::locate(st.rt, st.edit.row, st.edit.column);
  rt::print(st.rt, padField(st, ed.text, st.edit.maxLength));
  rt::Key key;
  do {
    key = ed.nextKey();
  } while (!ed.handle(key));
  st.edit.text = rt::ui::upperCased(ed.text);
  st.edit.key = key;
}

std::string padField(const Defchart& st, std::string_view text, int width) {
  return rt::ui::padded(text, static_cast<std::size_t>(std::max(width, 0)), st.fillCharacter);
}

}  // namespace defchart
