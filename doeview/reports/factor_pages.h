// The keys of a report screen that shows ten factors a page.
#pragma once

#include <functional>

#include "doeview/state.h"

namespace doeview {

// The keys of a report shown ten factors a page: `drawPage` draws page p
// and returns the last factor it shows; PgUp and PgDn turn the page when
// there is one, F10 calls `print` and keeps the screen, Esc returns.
void runFactorPages(Doeview& st, int location, const std::function<int(int page)>& drawPage,
                    const std::function<void()>& print);

}  // namespace doeview
