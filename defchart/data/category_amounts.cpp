// The category amounts of one stored sample: pages of twenty categories
// whose amounts must add up to at least the sample's number defective.
#include "defchart/data/category_amounts.h"

#include <algorithm>
#include <string>

#include "defchart/data/part_directory.h"
#include "defchart/data/record_files.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/navigation.h"
#include "runtime/format.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr int categoriesPerPage = 20;
constexpr int amountWidth = 6;
constexpr int nameWidth = 15;

int lastCategoryPage(const Defchart& st) {
  return std::max(categoryCount(st.partDetail[partEntry::reservedCategories]) / categoriesPerPage, 1);
}

std::string& amountOfField(Defchart& st, int f) {
  return st.categoryAmounts[static_cast<std::size_t>(st.categoryPageOffset + f)];
}

void editAmount(Defchart& st) {
  int f = st.currentField;
  std::string& amount = amountOfField(st, f);
  st.edit.row = (f - 1) / 2 + 5;
  st.edit.column = f % 2 == 1 ? 22 : 62;
  st.edit.text = amount;
  st.edit.maxLength = amountWidth;
  st.edit.exitKeys = KeySet{scan::ctrlLeft, scan::ctrlRight, scan::pgUp, scan::pgDn, scan::f5};
  st.edit.inputClass = "N";
  editField(st);
  amount = st.edit.text;
}

void turnToPage(Defchart& st, int page) {
  st.categoryPage = page;
  st.categoryPageOffset = categoriesPerPage * (page - 1);
  st.currentField = 1;
  drawCategoryPage(st);
}

// The first 15 characters of a name, padded with blanks.
std::string nameField(const std::string& name) { return rt::ui::fitted(name, nameWidth); }

void writeCategory(Defchart& st, int row, int column, int c) {
  writeAt(st, row, column, rt::formatUsing("##: ", {c}));
  writeAt(st, row, column + 3, nameField(st.categoryNames[static_cast<std::size_t>(c)]) + ":");
  writeAt(st, row, column + 20, padField(st, st.categoryAmounts[static_cast<std::size_t>(c)], amountWidth));
}

}  // namespace

void openCategoryAmountsScreen(Defchart& st, long s) {
  st.screenCode = screen::categoryAmounts;
  st.currentSampleNumber = static_cast<double>(s);
  openStudyFile(st);
  st.sampleDefectives = rt::val(readSample(st, s).defectiveCount);
  closeStudyHandle(st);
  st.fieldCount = categoriesPerPage;
  st.currentField = 1;
  st.categoryPage = 1;
  st.categoryPageOffset = 0;
  loadCategoryAmounts(st);
  drawCategoryPage(st);
  for (;;) {
    editAmount(st);
    const rt::Key key = st.edit.key;
    const FieldKey move = moveBetweenFields(st, key);
    if (move == FieldKey::leave) break;
    if (move == FieldKey::previousPage) {
      if (st.categoryPage > 1) turnToPage(st, st.categoryPage - 1);
    } else if (move == FieldKey::nextPage) {
      if (st.categoryPage < lastCategoryPage(st)) turnToPage(st, st.categoryPage + 1);
    } else if (move == FieldKey::command && key == rt::keys::f5) {
      showModeWord(st, mode::saving);
      if (!partWritable(st)) {
        drawCategoryPage(st);
      } else if (validateCategoryAmounts(st)) {
        saveCategoryAmounts(st);
        break;
      }
      showModeWord(st, mode::invalidData);
    }
  }
  rt::cls(st.rt);
}

void loadCategoryAmounts(Defchart& st) {
  // A sample beyond the end of the file (a file made elsewhere, or cut
  // short) reads as a blank record.
  openCategoryAmountFile(st);
  readCategoryAmounts(st, rt::roundHalfEven(st.currentSampleNumber));
  closeStudyHandle(st);
}

bool validateCategoryAmounts(const Defchart& st) {
  double sum = 0;
  const int used = categoryCount(st.categoryNames[0]);
  for (int c = 1; c <= used; ++c) {
    const std::string& amount = st.categoryAmounts[static_cast<std::size_t>(c)];
    double v = rt::val(amount);
    // A typed 0 is an amount; an empty, blank or negative one is not.
    if (v < 1 && (amount.empty() || amount[0] != '0')) return false;
    sum += v;
  }
  return sum >= st.sampleDefectives;
}

void saveCategoryAmounts(Defchart& st) {
  long s = rt::roundHalfEven(st.currentSampleNumber);
  rt::SaveScope save = openSave(st);
  openCategoryAmountFile(st);
  // Samples before this one without a record get blank ones first, so the
  // record written is the one of this sample.
  for (long k = st.categoryAmountRecordCount + 1; k < s; ++k) writeBlankCategoryAmounts(st, k);
  writeCategoryAmounts(st, s);
  closeStudyHandle(st);
  commitSave(st, save);
}

void drawCategoryPage(Defchart& st) {
  drawFrame(st, screen::categoryAmounts, st.page, 0);
  drawPartHeader(st, 17);
  rt::color(st.rt, st.highlightColours.fg, st.highlightColours.bg);
  writeAt(st, 2, 2, "CATEGORY ENTRIES FOR SAMPLE #: ");
  rt::printNumber(st.rt, st.currentSampleNumber);
  writeAt(st, 2, 43, "CATEGORIES USED: " + withoutLeadingBlanks(st.categoryNames[0]) + "    RESERVED: ");
  rt::printNumber(st.rt, rt::val(st.partDetail[partEntry::reservedCategories]));
  rt::color(st.rt, st.normalColours.fg, st.normalColours.bg);
  // The template has as many digit positions as the number has characters.
  std::string digits(rt::str(st.sampleDefectives).size() - 1, '#');
  writeAt(st, 4, 20, rt::formatUsing("Enter at Least " + digits + " Defects", {st.sampleDefectives}));
  for (int i = 1; i <= 10; ++i) {
    writeCategory(st, 4 + i, 2, st.categoryPageOffset + 2 * i - 1);
    writeCategory(st, 4 + i, 42, st.categoryPageOffset + 2 * i);
  }
}

}  // namespace defchart
