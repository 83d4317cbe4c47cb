/*
 * Puts up the frame and title, and sets the text colours last so that what the caller prints next
 * appears as ordinary text.
 */
#include "standins/common/standin_frame.h"

#include "runtime/ui/frame.h"
#include "runtime/ui/palette.h"

namespace standins {

void drawStandinFrame(rt::Runtime& rt, std::string_view title) {
  static constexpr int separators[] = {3};  // under the title bar only
  rt::ui::drawFrame(rt, {.separatorRows = separators});
  rt::ui::writeTitle(rt, 9, title);
  rt::ui::useColours(rt, rt::ui::textColours);
}

}  // namespace standins
