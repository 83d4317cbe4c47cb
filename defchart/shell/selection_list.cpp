#include "defchart/shell/selection_list.h"

#include <algorithm>

#include "defchart/shell/field_editor.h"
#include "defchart/shell/prompts.h"
#include "runtime/format.h"
#include "runtime/keys.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr long entriesPerPage = 10;

// Lists the entries after `position` (at most a page) and returns the new
// position.
long listPage(Defchart& st, long position, long count, const ShowEntry& showEntry) {
  long shown = std::clamp<long>(count - position, 0, entriesPerPage);
  for (long j = 1; j <= shown; ++j) {
    long k = position + j;
    int row = 4 + static_cast<int>(j);
    // Nothing of the entry this row showed before ("Empty" is shorter than a
    // date or a part number, " 1 " than " 101 ") stays visible.
    blankRows(st, row, row, 2, 75);
    rt::locate(st.rt, row, 2);
    rt::printNumber(st.rt, static_cast<double>(k));
    showEntry(row, k);
  }
  position += shown;
  // A later page leaves no line of the page before it.
  if (position >= 11) blankRows(st, 5 + static_cast<int>(shown), 14, 2, 75);
  return position;
}

}  // namespace

long selectedEntry(std::string_view text, long count) {
  double v = rt::val(text);
  if (!(v > 0 && v <= static_cast<double>(count))) return 0;
  long k = rt::roundHalfEven(v);
  return k >= 1 ? k : 0;
}

long runSelectionList(Defchart& st, long count, int fieldRow, int fieldWidth, const ShowEntry& showEntry) {
  long position = 0;
  for (;;) {
    position = listPage(st, position, count, showEntry);
    st.edit.row = fieldRow;
    st.edit.column = 20;
    st.edit.text.clear();
    st.edit.maxLength = fieldWidth;
    st.edit.exitKeys = KeySet{scan::pgUp, scan::pgDn};
    st.edit.inputClass = "C";
    editField(st);
    if (st.edit.key == rt::keys::esc) return 0;
    if (long k = selectedEntry(st.edit.text, count); k != 0) return k;
    // Any other entry: the list goes on after the entries shown.
    if (st.edit.key == rt::keys::pgUp || (st.edit.key == rt::keys::pgDn && position >= count)) position = 0;
  }
}

}  // namespace defchart
