// The Pareto analysis's printed pages: the category list, then the data
// table of every sample's amounts in blocks of seven.
#include "defchart/charts/pareto_report.h"

#include <algorithm>
#include <string>

#include "runtime/format.h"
#include "runtime/printer.h"
#include "runtime/runtime.h"
#include "runtime/ui/text.h"

namespace defchart {

namespace {

// A carriage return: ends the printed line, the next output starts at column 1.
constexpr const char* cr = "\r";
// Seven columns of ten, starting at 10, put the last sample at column 70; printBlock derives its
// tab stops from the position within the block.
constexpr int samplesPerBlock = 7;

// The part line that opens both pages, followed by an empty line.
void printPartLine(Defchart& st) {
  rt::lprint(st.rt, "PART NO.: " + st.partDetail[partEntry::number]);
  rt::lprintTab(st.rt, 30);
  rt::lprint(st.rt, "DESCRIPTION: " + st.partDetail[partEntry::description]);
  rt::lprintTab(st.rt, 65);
  rt::lprint(st.rt, rt::today(st.rt));
  rt::lprintLine(st.rt);
  rt::lprintLine(st.rt);
}

// The categories in number order, two to a line.
void printCategoryList(Defchart& st, const std::string& title, int categories,
                       const std::array<std::string, 81>& names) {
  // The 6 is the length of " TYPES", so the underline is as wide as the heading and both are
  // centred on column 40. The title DEFECT gives a width of 12 and an indent of 34.
  const int w = static_cast<int>(title.size()) + 6;
  const auto indent = static_cast<int>(rt::roundHalfEven(static_cast<double>(40.0f - static_cast<float>(w) / 2.0f)));
  rt::lprint(st.rt, cr);
  rt::lprintSpaces(st.rt, indent);
  rt::lprint(st.rt, title + " TYPES");
  rt::lprint(st.rt, cr);
  rt::lprintSpaces(st.rt, indent);
  rt::lprint(st.rt, std::string(static_cast<std::size_t>(std::max(w, 0)), '-'));
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, std::string(80, '-'));
  rt::lprint(st.rt, cr);
  // An odd number starts a line and the following even number completes it at column 40. With an
  // odd count the last line is still open after the loop, and the carriage return below ends it;
  // with an even count that return adds an empty line.
  for (int c = 1; c <= categories; ++c) {
    const bool even = c % 2 == 0;
    if (even) rt::lprintTab(st.rt, 40);
    rt::lprintUsing(st.rt, "##)  &", {c, names[static_cast<std::size_t>(c)]});
    if (even) rt::lprint(st.rt, cr);
  }
  rt::lprint(st.rt, cr);
}

// One block of sample positions first to last, at columns 10, 20, ..., 70.
void printBlock(Defchart& st, const std::string& title, int categories, const SampleSeries& series,
                const CategoryAmountTable& amounts, int first, int last) {
  // Runs one print step per sample of the block, after tabbing to that sample's column. In the
  // block 8 to 14, sample 8 prints at column 10 and sample 14 at column 70. The callback gets the
  // position twice, as an int for the amount table and as an index for the series arrays.
  auto eachSample = [&](auto&& write) {
    for (int s = first; s <= last; ++s) {
      rt::lprintTab(st.rt, 10 * (s - first + 1));
      write(s, static_cast<std::size_t>(s));
    }
  };
  rt::lprint(st.rt, std::string(79, '-'));
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, "SAMPLE #");
  eachSample([&](int s, std::size_t) { rt::lprintUsing(st.rt, "  ######", {s}); });
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, "DATE");
  // Only the first five characters of the date are printed, which is the width of the picture's
  // field.
  eachSample([&](int, std::size_t s) { rt::lprintUsing(st.rt, "    \\   \\", {series.date[s].substr(0, 5)}); });
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, "SIZE");
  eachSample([&](int, std::size_t s) { rt::lprintUsing(st.rt, "   ######", {series.size[s]}); });
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, title + " #");
  rt::lprint(st.rt, cr);
  // Rows carry the category number alone; the reader finds the names in the category list printed
  // on the page before.
  for (int c = 1; c <= categories; ++c) {
    rt::lprintUsing(st.rt, "##", {c});
    eachSample([&](int s, std::size_t) { rt::lprintUsing(st.rt, "######", {amounts.at(s, c)}); });
    rt::lprint(st.rt, cr);
  }
  rt::lprint(st.rt, cr);
  rt::lprint(st.rt, cr);
}

}  // namespace

void printParetoTables(Defchart& st, const ChartRequest& request, const SampleSeries& series,
                       const CategoryAmountTable& amounts, const std::array<std::string, 81>& names) {
  const auto& e = request.entry;
  const std::string& title = e[chartEntry::categoryTitle];
  const auto wanted = static_cast<float>(rt::val(e[chartEntry::categories]));
  // The same rounding and limits as in the chart's calculation, so the pages cover the same
  // categories and samples. The upper limit of 80 also keeps the index within the 81 names, of
  // which entry 0 is not printed.
  const int categories = std::clamp(static_cast<int>(rt::roundHalfEven(static_cast<double>(wanted))), 0, 80);
  const int span = std::clamp(series.n, 0, SampleSeries::capacity);

  rt::lprint(st.rt, "\x12");
  printPartLine(st);
  // The first comment line decides for both: when it is blank, the second is not printed either.
  // The nine spaces match the length of "COMMENT: ", so the second line stands under the first.
  if (!rt::ui::allBlank(st.studyComments[1])) {
    rt::lprintLine(st.rt, "COMMENT: " + st.studyComments[1]);
    rt::lprintLine(st.rt, std::string(9, ' ') + st.studyComments[2]);
  }
  printCategoryList(st, title, categories, names);
  rt::lprint(st.rt, "\x0c");
  rt::lprintLine(st.rt);

  printPartLine(st);
  rt::lprintSpaces(st.rt, 35);
  rt::lprint(st.rt, "DATA TABLE");
  rt::lprint(st.rt, cr);
  rt::lprintSpaces(st.rt, 35);
  rt::lprint(st.rt, std::string(10, '-'));
  rt::lprintLine(st.rt);
  // The last block may be short: 10 samples print as 1 to 7 and 8 to 10. An empty series prints no
  // block, only the page's headings.
  for (int first = 1; first <= span; first += samplesPerBlock)
    printBlock(st, title, categories, series, amounts, first, std::min(first + samplesPerBlock - 1, span));
  rt::lprint(st.rt, "\x0c");
}

}  // namespace defchart
