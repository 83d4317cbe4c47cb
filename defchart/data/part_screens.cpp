// The part screens: the part detail page (page 1) and the category name
// pages (pages 2 to 5, twenty names each), sharing one editing loop.
#include "defchart/data/part_screens.h"

#include <string>
#include <string_view>

#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/navigation.h"
#include "runtime/format.h"
#include "runtime/screen.h"
#include "runtime/ui/text.h"

namespace defchart {

namespace {

constexpr int lastCategoryPage = 5;
constexpr int namesPerPage = 20;

struct PartField {
  const char* label;  // nullptr: written with the title-field template
  int labelRow, labelColumn;
  int row, column, width;
};

// Fields 1 to 10 of the part detail page; field f edits partDetail f.
constexpr PartField partFields[] = {
    {"Part #:      ", 4, 2, 4, 17, 15}, {"Part Description:", 4, 38, 4, 56, 15},
    {nullptr, 6, 2, 6, 17, 15},         {"Content:", 6, 38, 6, 56, 15},
    {nullptr, 7, 2, 7, 17, 15},         {"Content:", 7, 38, 7, 56, 15},
    {nullptr, 8, 2, 8, 17, 15},         {"Content:", 8, 38, 8, 56, 15},
    {"Comment:", 11, 2, 11, 17, 30},    {"Reserved Categories:", 13, 2, 13, 23, 2},
};

const PartField& partField(int f) { return partFields[f - 1]; }

int categoryBase(const Defchart& st) { return namesPerPage * (st.page - 2); }

// Where field f of a category page is and which table entry it edits.
struct CategoryField {
  int row, column, width;
  std::size_t entry;
};

CategoryField categoryField(const Defchart& st, int f) {
  if (f == 1) return {4, 20, 2, 0};
  return {6 + (f - 2) / 2, f % 2 == 0 ? 10 : 50, 15, static_cast<std::size_t>(categoryBase(st) + f - 1)};
}

void drawDetailPage(Defchart& st) {
  if (st.partFromEmptyEntry == 1) st.partInMemory = 0;
  st.fieldCount = st.partInMemory == 0 ? 10 : 9;
  drawFrame(st, screen::partDetail, st.page, st.partInMemory);
  if (st.partInMemory == 1) writeAt(st, 20, 56, "<F1> Template");
  for (int f = 1; f <= 10; ++f) {
    const PartField& p = partField(f);
    std::string label = p.label ? std::string(p.label) : rt::formatUsing("Title Field #:", {(f - 1) / 2});
    writeAt(st, p.labelRow, p.labelColumn, label);
    writeAt(st, p.row, p.column, padField(st, st.partDetail[static_cast<std::size_t>(f)], p.width));
  }
  writeAt(st, 14, 2, "(Valid Amounts are: 0,20,40,80)");
}

void drawCategoryPage(Defchart& st) {
  int base = categoryBase(st);
  st.fieldCount = 21;
  drawFrame(st, screen::partDetail, st.page, st.partInMemory);
  writeAt(st, 4, 2, "# of CATEGORIES:");
  writeAt(st, 4, 20, padField(st, st.categoryNames[0], 2));
  writeAt(st, 4, 30, "(# Reserved: " + st.partDetail[partEntry::reservedCategories] + ")");
  for (int i = 1; i <= 10; ++i) {
    int odd = 2 * i + base - 1;
    writeAt(st, i + 5, 2, rt::formatUsing("##: ", {odd}));
    writeAt(st, i + 5, 42, rt::formatUsing("##: ", {odd + 1}));
    writeAt(st, i + 5, 10, padField(st, st.categoryNames[static_cast<std::size_t>(odd)], 15));
    writeAt(st, i + 5, 50, padField(st, st.categoryNames[static_cast<std::size_t>(odd + 1)], 15));
  }
}

// The label of a title field's content shows the title field's name.
void writeContentLabel(Defchart& st, int f) {
  const std::string& name = st.partDetail[static_cast<std::size_t>(f - 1)];
  // A label is at least 16 wide, so no colon of an erased name stays
  // behind.
  writeAt(st, partField(f).row, 38, rt::ui::padded(allBlank(name) ? std::string("Content:") : name + ":", 16));
}

// Edits the current field of the page into its table entry.
void editCurrentField(Defchart& st) {
  std::string* entry = nullptr;
  if (st.page == 1) {
    if (st.currentField == 4 || st.currentField == 6 || st.currentField == 8) writeContentLabel(st, st.currentField);
    const PartField& p = partField(st.currentField);
    st.edit.row = p.row;
    st.edit.column = p.column;
    st.edit.maxLength = p.width;
    entry = &st.partDetail[static_cast<std::size_t>(st.currentField)];
  } else {
    // The count of categories in use is edited on the first category page only.
    if (st.currentField == 1 && st.page >= 3) st.currentField = 2;
    CategoryField c = categoryField(st, st.currentField);
    st.edit.row = c.row;
    st.edit.column = c.column;
    st.edit.maxLength = c.width;
    entry = &st.categoryNames[c.entry];
  }
  const KeySet pageKeys{scan::pgUp, scan::pgDn, scan::ctrlLeft, scan::ctrlRight, scan::up, scan::down};
  st.edit.exitKeys = st.partInMemory == 1 ? pageKeys + KeySet{scan::f1} : pageKeys;
  st.edit.inputClass = "C";
  st.edit.text = *entry;
  editField(st);
  *entry = st.edit.text;
}

void turnToPage(Defchart& st, int page) {
  st.page = page;
  st.currentField = 1;
  st.currentLine = 1;
  drawPartPage(st);
}

}  // namespace

void drawPartPage(Defchart& st) {
  st.unsavedChanges = 1;
  if (st.page == 1)
    drawDetailPage(st);
  else
    drawCategoryPage(st);
}

void runPartScreens(Defchart& st) {
  st.screenCode = screen::partDetail;
  st.currentField = 1;
  st.currentLine = 1;
  drawPartPage(st);
  for (;;) {
    editCurrentField(st);
    const rt::Key& key = st.edit.key;
    if (key == rt::keys::f1) {
      // Template: the part in memory becomes a new part.
      st.partInMemory = 0;
      rt::color(st.rt, 15, 0);
      writeAt(st, 2, 65, "NEW ");
      rt::color(st.rt, st.normalColours.fg, st.normalColours.bg);
    }
    const FieldKey move = moveBetweenFields(st, key);
    if (move == FieldKey::leave) break;
    if (move == FieldKey::previousPage) {
      if (st.page > 1) turnToPage(st, st.page - 1);
    } else if (move == FieldKey::nextPage) {
      // Pages beyond the reserved count (or beyond the tables, for a
      // count read from a damaged file) are not shown.
      if (st.page <= rt::val(st.partDetail[partEntry::reservedCategories]) / namesPerPage && st.page < lastCategoryPage)
        turnToPage(st, st.page + 1);
    }
  }
  rt::cls(st.rt);
}

}  // namespace defchart
