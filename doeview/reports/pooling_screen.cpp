/*
 * Lets the user mark ANOVA items with 0 or 1 and, on Enter, pools the marked ones into the error.
 * The marks live in a local string until then; Enter stores them in st.results and applyPooling
 * works from there. The return value steers runAnovaResults, which redraws its table on true and
 * leaves the results screen on false.
 */
#include "doeview/reports/pooling_screen.h"

#include <algorithm>
#include <string>

#include "doeview/analysis/significance.h"
#include "doeview/reports/anova_rows.h"
#include "doeview/reports/report_common.h"
#include "doeview/shell/input.h"
#include "runtime/format.h"
#include "runtime/runtime.h"
#include "runtime/screen.h"
#include "runtime/ui/cursor.h"

namespace doeview {

namespace {

// Read downwards, the two rows give the item numbers 1 to 35: the twelfth characters are 1 and 2,
// for item 12.
const std::string tensDigits = "00000000011111111112222222222333333";
const std::string unitDigits = "12345678901234567890123456789012345";

// Item i sits in column i + 11 of the digit rows and the flags.
int flagColumn(int item) { return item + 11; }

// The length of flags sets the width of the digit rows and the dashes, so each flag stands under
// its item number.
void drawPoolingScreen(Doeview& st, const std::string& flags) {
  const auto n = flags.size();
  rt::cls(st.rt);
  rt::printAt(st.rt, 1, 30, "ANOVA POOLING Items Selection");
  rt::printAt(st.rt, 2, 30, "-----------------------------");
  rt::printAt(st.rt, 6, 12, tensDigits.substr(0, n));
  rt::printAt(st.rt, 7, 5, "Item:  " + unitDigits.substr(0, n));
  rt::printAt(st.rt, 8, 12, std::string(n, '-'));
  rt::printAt(st.rt, 9, 5, "Flag:  " + flags);
  rt::printAt(st.rt, 13, 5, "To include item in pooled error");
  rt::printAt(st.rt, 14, 5, "Change corresponding flag to 1");
  rt::printAt(st.rt, 16, 1, std::string(80, '-'));
  rt::printAt(st.rt, 18, 1, std::string(80, '-'));
  rt::printAt(st.rt, 21, 45, "<Esc>    Exit without pooling");
  rt::printAt(st.rt, 22, 45, "<Return> Continue");
}

void showItem(Doeview& st, const AnovaItems& items, int item) {
  const AnalysisResults& r = st.results;
  const auto i = static_cast<std::size_t>(item);
  rt::printAt(st.rt, 17, 5, rt::formatUsing("Item ##: \\                       \\", {item, itemName(st, items, item)}));
  rt::printAt(st.rt, 17, 45, rt::formatUsing("df: ##", {r.itemDF[i]}));
  rt::printAt(st.rt, 17, 55, rt::formatUsing("MS: #####.###", {r.itemMS[i]}));
}

}  // namespace

bool runPooling(Doeview& st) {
  rt::Runtime& rt = st.rt;
  rt.location = reportLocation::pooling;
  const AnovaItems items = anovaItems(st);
  // Keeps item numbers below itemSlots, because they index the item arrays directly; a negative
  // count becomes 0.
  const int count = std::clamp(static_cast<int>(st.results.itemCount), 0, itemSlots - 1);
  // The marks are kept apart until Enter, so that Esc leaves the error and
  // the items shown as pooled as they were.
  std::string flags(static_cast<std::size_t>(count), '0');
  int cursor = 1;
  drawPoolingScreen(st, flags);
  for (;;) {
    showItem(st, items, cursor);
    rt::ui::showBlockCursor(rt, 9, flagColumn(cursor));
    const rt::Key key = waitKey(st);
    // The cursor starts at 1 even when there are no items; this test then refuses digits, so the
    // empty flags string is not indexed.
    if ((key == "0" || key == "1") && cursor <= count) {
      rt::print(rt, key);
      // Items count from 1 and the string from 0, so item 3 is flags[2].
      flags[static_cast<std::size_t>(cursor - 1)] = key[0];
      // The cursor stops on the last item, where another digit overwrites the mark.
      if (cursor < count) ++cursor;
    } else if (key == rt::keys::left) {
      if (cursor > 1) --cursor;
    } else if (key == rt::keys::right) {
      if (cursor < count) ++cursor;
    } else if (key == rt::keys::enter) {
      // Must come before applyPooling, which gets the marks only through st.results.
      st.results.poolFlags = flags;
      rt.location = reportLocation::pooling;
      applyPooling(st.block, st.fTable, st.results);
      if (fValuesComputable(st.results)) {
        rt::cls(rt);
        rt::printAt(st.rt, 13, 30, "Calculating F values  ");
        rt::showWhileWorking(rt);
      }
      return true;
    } else if (key == rt::keys::esc) {
      return false;
    }
  }
}

}  // namespace doeview
