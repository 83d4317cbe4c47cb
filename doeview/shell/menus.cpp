/*
 * Draws each menu once, then asks for a single character until it is valid or Esc ends the screen.
 * Both menus read through readChoice, which edits in st.field, and store the choice only once it
 * is accepted.
 */
#include "doeview/shell/menus.h"

#include <optional>
#include <string>

#include "doeview/shell/frame.h"
#include "doeview/shell/input.h"
#include "doeview/shell/locations.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace doeview {

namespace {

// A one-character numeric field starting with one fill character; returns
// its value, or nothing when it ended with Esc.
std::optional<double> readChoice(Doeview& st, int row, int col) {
  // A fresh record clears the last key, position and text of the previous field.
  st.field = FieldState{};
  st.field.row = row;
  st.field.column = col;
  st.field.width = 1;
  st.field.filter = 'N';
  st.field.text = std::string(1, fillCharacter);
  editField(st);
  // Esc is tested before the text is converted, so a digit typed before it is dropped.
  if (st.field.lastKey == rt::keys::esc) return std::nullopt;
  return rt::val(st.field.text);
}

}  // namespace

bool runCriteriaScreen(Doeview& st) {
  st.rt.location = locationCriteria;
  drawFrame(st, screen::criteria);
  rt::printAt(st.rt, 8, 10, "Enter Criteria for analysis (1-3): ");
  rt::printAt(st.rt, 10, 15, "1) Maximize Response");
  rt::printAt(st.rt, 11, 15, "2) Minimize Response");
  rt::printAt(st.rt, 12, 15, "3) Minimize Variability  (must have 4 replications)");
  for (;;) {
    std::optional<double> v = readChoice(st, 8, 46);
    if (!v) return false;
    // Criterion 3 also depends on the block: with 3 replications, typing 3 just starts a new field
    // without a message, while with 4 it is accepted.
    if (*v == 1 || *v == 2 || (*v == 3 && st.block.replicationCount >= 4)) {
      st.criterion = static_cast<int>(*v);
      return true;
    }
  }
}

bool runReportSelection(Doeview& st) {
  st.rt.location = locationReportSelection;
  drawFrame(st, screen::reportSelection);
  rt::printAt(st.rt, 8, 10, "Enter Report Type (1-2): ");
  rt::printAt(st.rt, 10, 15, "1) Table of AVERAGES");
  rt::printAt(st.rt, 11, 15, "2) Response Plots");
  rt::printAt(st.rt, 12, 15, "3) ANOVA Results  (Pooling / Optimum)");
  for (;;) {
    std::optional<double> v = readChoice(st, 8, 36);
    if (!v) return false;
    if (*v == 1 || *v == 2 || *v == 3) {
      st.reportType = static_cast<int>(*v);
      return true;
    }
  }
}

}  // namespace doeview
