// Moving between the fields of an entry screen after an edit.
#include "defchart/shell/navigation.h"

#include "defchart/shell/frame.h"

namespace defchart {

// The samples screen is the only one whose fields run on over lines.

void nextField(Defchart& st) {
  if (st.currentField < st.fieldCount) {
    ++st.currentField;
  } else if (st.screenCode == screen::samples && st.currentLine < st.linesOnPage) {
    st.currentField = 1;
    ++st.currentLine;
  }
}

void previousField(Defchart& st) {
  if (st.currentField > 1) {
    --st.currentField;
  } else if (st.screenCode == screen::samples && st.currentLine > 1) {
    st.currentField = st.fieldCount;
    --st.currentLine;
  }
}

FieldKey moveBetweenFields(Defchart& st, const rt::Key& key) {
  if (!rt::isExtended(key)) {
    if (key == rt::keys::esc) return FieldKey::leave;
    if (key == rt::keys::enter) nextField(st);
    return FieldKey::handled;
  }
  if (key == rt::keys::ctrlRight) {
    nextField(st);
    return FieldKey::handled;
  }
  if (key == rt::keys::ctrlLeft) {
    previousField(st);
    return FieldKey::handled;
  }
  if (key == rt::keys::pgUp) return FieldKey::previousPage;
  if (key == rt::keys::pgDn) return FieldKey::nextPage;
  return FieldKey::command;
}

bool handleEnterOrEsc(Defchart& st) {
  return !rt::isExtended(st.edit.key) && moveBetweenFields(st, st.edit.key) == FieldKey::leave;
}

}  // namespace defchart
