/*
 * Drives a paged report through two callbacks: the outer loop draws a page, the inner one reads
 * keys until the page changes or Esc ends the screen.
 */
#include "doeview/reports/factor_pages.h"

#include "doeview/reports/report_common.h"
#include "doeview/shell/input.h"

namespace doeview {

void runFactorPages(Doeview& st, int location, const std::function<int(int page)>& drawPage,
                    const std::function<void()>& print) {
  int page = 1;
  for (;;) {
    st.rt.location = location;
    const int last = drawPage(page);
    for (;;) {
      const rt::Key key = waitKey(st);
      if (key == rt::keys::esc) return;
      if (key == rt::keys::pgUp && page > 1) {
        --page;
        break;
      }
      // With 13 factors, page 1 returns 10 and may advance; page 2 returns 13 and stays.
      if (key == rt::keys::pgDn && last < reportFactorCount(st)) {
        ++page;
        break;
      }
      if (key == rt::keys::f10) {
        print();
        st.rt.location = location;
      }
    }
  }
}

}  // namespace doeview
