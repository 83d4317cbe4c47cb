// The F table file F-TABLE as the report program reads it for a
// calculation, and the lookups of the calculation in the table read. The
// input is the whole file; every significance level is looked up at
// degrees of freedom on, between, beyond and outside the tabulated ones,
// and F ratios are placed among the levels.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "doeview/analysis/f_lookup.h"
#include "doeview/shell/error_handler.h"
#include "doeview/shell/f_table_file.h"
#include "doeview/state.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const qc::fuzz::WorkDirectory work("f-table");
  static const rt::KeyScript noKeys;
  work.clear();
  qc::fuzz::writeFile(work.path() / "F-TABLE", std::string_view(reinterpret_cast<const char*>(data), size));

  qc::fuzz::InDirectory in(work.path());
  rt::Runtime rt;
  doeview::Doeview st{rt};
  rt.programDirectory = work.path().string();
  qc::fuzz::runWithKeys(rt, noKeys, [&] {
    doeview::installErrorHandler(st);
    doeview::loadFTable(st);
  });

  constexpr float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float dfs[] = {-3, 0, 0.5f, 1, 1.5f, 2, 7, 10, 12, 15, 25, 45, 60, 90, 120, 121, 1e30f, inf, nan};
  const float ratios[] = {-1, 0, 1, 2.5f, 7, 1e4f, inf, nan};
  for (int k = 0; k <= 6; ++k)
    for (float df1 : dfs)
      for (float df2 : dfs) (void)doeview::lookupFValue(st.fTable, k, df1, df2);
  for (float x : ratios)
    for (float df1 : dfs)
      for (float df2 : dfs) {
        const int index = doeview::significanceIndex(st.fTable, x, df1, df2);
        if (index < -1 || index > 5) __builtin_trap();
      }
  return 0;
}
