/*
 * Waits for keys and edits one field in overwrite mode, with the shared field record carrying
 * text, position and last key between caller and editor.
 */
#include "doeview/shell/input.h"

#include <string_view>

#include "runtime/screen.h"
#include "runtime/ui/cursor.h"
#include "runtime/ui/text.h"

namespace doeview {

rt::Key waitKey(Doeview& st) { return rt::waitForKey(st.rt); }

void editField(Doeview& st) {
  FieldState& f = st.field;
  rt::Runtime& rt = st.rt;
  if (f.width < 1) f.width = 1;
  // The text as the field shows it: padded with fill characters or cut to
  // the width, so what comes back is what the user saw.
  f.text = rt::ui::fitted(f.text, static_cast<std::size_t>(f.width), fillCharacter);
  f.position = 1;
  rt::locate(rt, f.row, f.column);
  rt::print(rt, f.text);
  rt::newline(rt);
  for (;;) {
    rt::ui::showBlockCursor(rt, f.row, f.column + f.position - 1);
    rt::Key key = waitKey(st);
    f.lastKey = key;
    if (rt::isExtended(key)) {
      f.lastScan = rt::scanCode(key);
      if (key == rt::keys::left) {
        if (f.position > 1) --f.position;
      } else if (key == rt::keys::right) {
        if (f.position < f.width) ++f.position;
      }
      continue;
    }
    // Esc leaves the typed characters in place too, so callers must check lastKey before they use
    // the text.
    if (key == rt::keys::enter || key == rt::keys::esc) return;
    if (key.size() != 1) continue;
    char c = key[0];
    // 'N' takes digits, blank, signs and point; other filter values take printable ASCII.
    bool accepted =
        f.filter == 'N' ? std::string_view(" 0123456789-+.").find(c) != std::string_view::npos : (c >= ' ' && c <= '~');
    if (!accepted) continue;
    c = rt::ui::upperCase(c);
    rt::print(rt, std::string(1, c));
    f.text[static_cast<std::size_t>(f.position - 1)] = c;
    // The position stops at the last cell, so further characters overwrite it: in a field of width
    // 3, typing 1234 leaves 124.
    if (f.position < f.width) ++f.position;
  }
}

}  // namespace doeview
