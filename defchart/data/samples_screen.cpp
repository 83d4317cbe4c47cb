// The samples screen: pages of ten sample lines, either new samples added
// after the stored ones (add mode) or ten stored samples being corrected
// (edit mode), and the way into the category amounts of a sample.
#include "defchart/data/samples_screen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "defchart/data/category_amounts.h"
#include "defchart/data/part_directory.h"
#include "defchart/data/record_files.h"
#include "defchart/data/study_directory.h"
#include "defchart/shell/field_editor.h"
#include "defchart/shell/frame.h"
#include "defchart/shell/message_row.h"
#include "defchart/shell/navigation.h"
#include "defchart/shell/prompts.h"
#include "runtime/format.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"

namespace defchart {

namespace {

constexpr int linesPerPage = 10;
constexpr int fieldsPerLine = 4;

struct SampleField {
  int column;
  int width;
  const char* inputClass;
};

// Fields 1 to 4 of a line: date, sample size, number defective, delete mark.
constexpr SampleField sampleFields[] = {{10, 10, "C"}, {24, 6, "N"}, {38, 6, "N"}, {52, 1, "C"}};

const SampleField& sampleField(int f) { return sampleFields[f - 1]; }

std::string& lineField(SampleLine& line, int f) {
  switch (f) {
    case 1: return line.date;
    case 2: return line.size;
    case 3: return line.defective;
    default: return line.deleteMark;
  }
}

SampleLine& pageLine(Defchart& st, int line) { return st.samplePage[static_cast<std::size_t>(line)]; }

bool addMode(const Defchart& st) { return st.sampleMode == 0; }

// A delete mark that may be stored: "Y", "N" or none. The blank that an
// empty mark becomes on disk counts as none, so a stored page saves again.
bool validDeleteMark(std::string_view mark) { return mark == "Y" || mark == "N" || allBlank(mark); }

// A save stops at the first line whose size is below 1, so on an edit page
// such a size (empty included) is refused: it would drop the stored samples
// after it. On an add page that is left to incompleteLine.
bool pageValid(Defchart& st) {
  for (int line = 1; line <= st.linesOnPage; ++line) {
    const SampleLine& l = pageLine(st, line);
    if (!validDeleteMark(l.deleteMark)) return false;
    if (!addMode(st) && rt::val(l.size) < 1) return false;
  }
  return true;
}

// The stored samples a page adds to, or starts after.
long samplesBefore(Defchart& st) {
  return addMode(st) ? studySampleCount(st) : rt::roundHalfEven(st.firstSampleOnPage - 1);
}

// Lines of the page a save writes: up to the first size below 1.
long linesToWrite(Defchart& st) {
  long n = 0;
  while (n < st.linesOnPage && rt::val(pageLine(st, static_cast<int>(n) + 1).size) >= 1) ++n;
  return n;
}

// A line of an add page with nothing typed on it: no size, no number
// defective, and the date and delete mark the page gave it (or none).
bool lineEmpty(const Defchart& st, const SampleLine& l) {
  return allBlank(l.size) && allBlank(l.defective) && (allBlank(l.date) || l.date == st.addPageDate) &&
         (allBlank(l.deleteMark) || l.deleteMark == "N");
}

// The line of an add page at which a save would stop while it, or a line
// after it, holds something typed that would be lost; 0 when the lines from
// there on are all empty (they are simply not stored).
int incompleteLine(Defchart& st) {
  if (!addMode(st)) return 0;
  const int stop = static_cast<int>(linesToWrite(st)) + 1;
  for (int line = stop; line <= st.linesOnPage; ++line)
    if (!lineEmpty(st, pageLine(st, line))) return stop;
  return 0;
}

std::string incompleteLineText(Defchart& st, int line) {
  const long sample = rt::roundHalfEven(st.firstSampleOnPage + line - 1);
  return "Sample " + std::to_string(sample) + " Incomplete: Sample Size Must Be 1 or More.  No Samples Saved.";
}

// Row 25 as the frame leaves it.
void blankMessageRow(Defchart& st) {
  rt::color(st.rt, st.highlightColours.fg, st.highlightColours.bg);
  blankRows(st, 25, 25, 1, static_cast<int>(messageWidth));
  rt::color(st.rt, st.normalColours.fg, st.normalColours.bg);
}

// Nothing of the page is stored: the line is named on row 25 (until the
// next save or page) and the cursor goes to its sample size.
void refuseIncompleteLine(Defchart& st, int line) {
  showModeWord(st, mode::invalidData);
  showOnMessageRow(st, incompleteLineText(st, line));
  st.currentLine = line;
  st.currentField = 2;
}

// Steps 1 to 5 of a save: validating and writing; false for an invalid page
// or one that does not fit the study. The page is written whole or not at
// all.
bool writePage(Defchart& st) {
  showModeWord(st, mode::saving);
  blankMessageRow(st);
  if (!pageValid(st)) {
    showModeWord(st, mode::invalidData);
    return false;
  }
  if (const int line = incompleteLine(st)) {
    refuseIncompleteLine(st, line);
    return false;
  }
  if (!partWritable(st)) {
    drawSamplePage(st);
    showModeWord(st, mode::invalidData);
    return false;
  }
  rt::SaveScope save = openSave(st);
  openStudyFile(st);
  // p: the sample written last; in add mode the new ones follow the stored.
  long before = samplesBefore(st);
  if (before + linesToWrite(st) > mostSamples) {
    closeStudyHandle(st);
    showStudyFull(st);
    showModeWord(st, mode::invalidData);
    return false;
  }
  long p = before;
  for (int line = 1; line <= st.linesOnPage; ++line) {
    const SampleLine& l = pageLine(st, line);
    if (rt::val(l.size) < 1) break;
    ++p;
    writeSample(st, p, {l.deleteMark, l.date, l.size, l.defective});
  }
  if (p > before && reservedCategories(st) > 0 && addMode(st)) {
    // New samples get blank amounts under their own numbers, so record k of
    // the category-amount file belongs to sample k even when the file was
    // short before; a gap before them is filled with blank records.
    openCategoryAmountFile(st);
    for (long k = std::min(st.categoryAmountRecordCount, before) + 1; k <= p; ++k) writeBlankCategoryAmounts(st, k);
  }
  closeStudyHandle(st);
  commitSave(st, save);
  return true;
}

void editSampleField(Defchart& st) {
  const SampleField& f = sampleField(st.currentField);
  std::string& value = lineField(pageLine(st, st.currentLine), st.currentField);
  st.edit.row = st.currentLine + 4;
  st.edit.column = f.column;
  st.edit.text = value;
  st.edit.maxLength = f.width;
  const KeySet lineKeys{scan::ctrlLeft, scan::ctrlRight, scan::up, scan::down, scan::f1, scan::f4, scan::f5, scan::f9};
  st.edit.exitKeys = addMode(st) ? lineKeys : lineKeys + KeySet{scan::pgUp, scan::pgDn};
  st.edit.inputClass = f.inputClass;
  editField(st);
  value = st.edit.text;
}

void showPage(Defchart& st, double first) {
  st.firstSampleOnPage = first;
  loadSamplePage(st);
  drawSamplePage(st);
}

// F4: the stored samples from a start number, in edit mode.
void retrieveSamples(Defchart& st) {
  countSamples(st);
  if (st.sampleCount == 0) return;
  writeAt(st, 8, 56, "TOTAL SAMPLES: ");
  rt::printNumber(st.rt, st.sampleCount);
  writeAt(st, 9, 56, "START AT #:");
  st.edit.text = "1   ";
  for (;;) {
    st.edit.row = 9;
    st.edit.column = 69;
    st.edit.maxLength = 4;
    st.edit.exitKeys = "";
    st.edit.inputClass = "N";
    editField(st);
    if (st.edit.key == rt::keys::esc) {
      blankRows(st, 8, 9, 56, 20);
      return;
    }
    double v = rt::val(st.edit.text);
    if (v >= 1 && v <= st.sampleCount) {
      showPage(st, static_cast<double>(rt::roundHalfEven(v)));
      return;
    }
  }
}

void pageUp(Defchart& st) {
  if (st.firstSampleOnPage == 1) return;
  saveSamplePage(st, false);
  showPage(st, std::max(st.firstSampleOnPage - linesPerPage, 1.0));
}

void pageDown(Defchart& st) {
  if (st.lastSampleOnPage >= st.sampleCount) return;
  saveSamplePage(st, false);
  showPage(st, st.firstSampleOnPage + linesPerPage);
}

void freshAddPage(Defchart& st) {
  startAddPage(st);
  drawSamplePage(st);
}

// F1: the page is saved, then the category amounts of the cursor line's sample.
void openCategories(Defchart& st) {
  bool appending = addMode(st);
  double storedBefore = st.firstSampleOnPage - 1;
  saveSamplePage(st, false);
  countSamples(st);
  double s = st.currentLine - 1 + st.firstSampleOnPage;
  bool stored = s <= st.sampleCount;
  bool categories = rt::val(st.categoryNames[0]) > 0 && reservedCategories(st) > 0;
  if (!stored || !categories) {
    // Lines this save appended are on disk now: they must not stay on an
    // add page from which a later save would append them again.
    if (appending && st.sampleCount > storedBefore) freshAddPage(st);
    return;
  }
  openCategoryAmountsScreen(st, rt::roundHalfEven(s));
  if (s == st.sampleCount) {
    freshAddPage(st);
  } else {
    st.screenCode = screen::samples;
    showPage(st, s);
  }
}

// The keys of the screen beyond the field and page keys.
void runSamplesCommand(Defchart& st, const rt::Key& key) {
  if (key == rt::keys::up) {
    if (st.currentLine > 1) --st.currentLine;
  } else if (key == rt::keys::down) {
    if (st.currentLine < st.linesOnPage) ++st.currentLine;
  } else if (key == rt::keys::f1) {
    openCategories(st);
  } else if (key == rt::keys::f4) {
    retrieveSamples(st);
  } else if (key == rt::keys::f5) {
    saveSamplePage(st, true);
  } else if (key == rt::keys::f9) {
    freshAddPage(st);
  }
}

// The editing loop of the screen; returns on Esc.
void runSamplesPage(Defchart& st) {
  for (;;) {
    editSampleField(st);
    const rt::Key key = st.edit.key;
    const FieldKey move = moveBetweenFields(st, key);
    if (move == FieldKey::leave) break;
    if (move == FieldKey::previousPage) {
      if (!addMode(st)) pageUp(st);
    } else if (move == FieldKey::nextPage) {
      if (!addMode(st)) pageDown(st);
    } else if (move == FieldKey::command) {
      runSamplesCommand(st, key);
    }
  }
  rt::cls(st.rt);
}

}  // namespace

void openSamplesScreen(Defchart& st) {
  if (st.currentStudy == 0 || !studyOnDisk(st)) {
    showNothingInMemory(st, 10, nothing::noStudy);
    waitKey(st);
    return;
  }
  freshAddPage(st);
  runSamplesPage(st);
}

void openSamplesFromMenu(Defchart& st) {
  // A part taken from an empty entry has no part file to look in yet.
  if (st.partInMemory == 0 || st.partFromEmptyEntry != 0) {
    showNothingInMemory(st, 10, nothing::noPart);
    waitKey(st);
    return;
  }
  if (!findLatestStudy(st)) {
    showNothingInMemory(st, 10, nothing::noStudyForPart);
    waitKey(st);
    return;
  }
  openSamplesScreen(st);
}

bool findLatestStudy(Defchart& st) {
  countStudies(st);
  for (int s = st.studyCount; s >= 1; --s) {
    if (readStudyEntry(st, st.studyDirectoryBase + s).status != "D") {
      loadStudy(st, s);
      closeStudyHandle(st);
      closePartFile(st);
      return true;
    }
  }
  closePartFile(st);
  clearStudy(st);
  return false;
}

void startAddPage(Defchart& st) {
  st.screenCode = screen::samples;
  std::string today = rt::today(st.rt);
  for (int line = 1; line <= linesPerPage; ++line) pageLine(st, line) = {today, "", "", "N"};
  st.addPageDate = today;
  countSamples(st);
  st.sampleMode = 0;
  st.firstSampleOnPage = st.sampleCount + 1;
  st.lastSampleOnPage = st.firstSampleOnPage + linesPerPage - 1;
}

void loadSamplePage(Defchart& st) {
  st.lastSampleOnPage = std::min(st.firstSampleOnPage + linesPerPage - 1, st.sampleCount);
  long first = rt::roundHalfEven(st.firstSampleOnPage);
  long last = rt::roundHalfEven(st.lastSampleOnPage);
  openStudyFile(st);
  for (long k = first; k <= last && k - first < linesPerPage; ++k) {
    SampleRecord r = readSample(st, k);
    pageLine(st, static_cast<int>(k - first + 1)) = {r.sampleDate, r.sampleSize, r.defectiveCount, r.deleteMark};
  }
  closeStudyHandle(st);
  st.sampleMode = 1;
}

void drawSamplePage(Defchart& st) {
  drawFrame(st, screen::samples, st.page, st.sampleMode);
  drawPartHeader(st, 17);
  writeAt(st, 4, 2, "ITEM       DATE    SAMPLE SIZE   NO. DEFECTIVE  DELETE");
  long lines = rt::roundHalfEven(st.lastSampleOnPage - st.firstSampleOnPage + 1);
  st.linesOnPage = static_cast<int>(std::clamp<long>(lines, 1, linesPerPage));
  for (int line = 1; line <= st.linesOnPage; ++line) {
    int row = 4 + line;
    SampleLine& l = pageLine(st, line);
    writeAt(st, row, 2, rt::formatUsing("####:", {st.firstSampleOnPage + line - 1}));
    for (int f = 1; f <= fieldsPerLine; ++f)
      writeAt(st, row, sampleField(f).column, padField(st, lineField(l, f), sampleField(f).width));
  }
  st.fieldCount = fieldsPerLine;
  st.currentLine = 1;
  st.currentField = 1;
  showModeWord(st, addMode(st) ? mode::addSamples : mode::edit);
}

bool saveSamplePage(Defchart& st, bool explicitSave) {
  if (!writePage(st)) return false;
  // After F5 the screen always shows a fresh add page.
  if (explicitSave) freshAddPage(st);
  showModeWord(st, mode::blank);
  return true;
}

}  // namespace defchart
