/*
 * Tests the part number and category counts held in memory, and shows a refusal that blocks until
 * F10.
 */
#include "defchart/data/part_check.h"

#include "defchart/shell/frame.h"
#include "defchart/shell/prompts.h"
#include "runtime/format.h"
#include "runtime/ui/text.h"

namespace defchart {

bool validatePart(const Defchart& st) {
  if (rt::ui::allBlank(st.partDetail[partEntry::number])) return false;
  double used = rt::val(st.categoryNames[0]);
  double reserved = rt::val(st.partDetail[partEntry::reservedCategories]);
  // 25 used of 20 reserved stops here; 10 used of 60 passes, but fails below because 60 is no
  // permitted size.
  if (used > reserved || used < 0) return false;
  return reserved == 0 || reserved == 20 || reserved == 40 || reserved == 80;
}

void showInvalidPart(Defchart& st) {
  writeAt(st, 18, 3, "Invalid Data in Part Detail/Category Names.");
  writeAt(st, 19, 3, "Correct Before File Save or Reports. ");
  writeAt(st, 20, 3, "<F10> to Continue");
  while (waitKey(st) != rt::keys::f10) {
  }
}

}  // namespace defchart
