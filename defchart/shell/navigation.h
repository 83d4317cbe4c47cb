// Field navigation shared by the entry screens.
#pragma once

#include "defchart/state.h"
#include "runtime/keys.h"

namespace defchart {

void nextField(Defchart& st);
void previousField(Defchart& st);
// After an edit ended with Enter or Esc: Esc returns true (leave the
// screen's editing loop), Enter runs nextField and returns false.
bool handleEnterOrEsc(Defchart& st);

// What the key that ended an edit asks of a screen's editing loop.
enum class FieldKey {
  handled,       // Enter, Ctrl+Right (next field) or Ctrl+Left (previous field): done
  leave,         // Esc
  previousPage,  // PgUp
  nextPage,      // PgDn
  command,       // any other extended key: the screen's own
};

// Moves to the next field for Enter and Ctrl+Right and to the previous one
// for Ctrl+Left; tells what the key asks for. The key is the one that ended
// the field's edit (a screen may have edited more since).
FieldKey moveBetweenFields(Defchart& st, const rt::Key& key);

}  // namespace defchart
