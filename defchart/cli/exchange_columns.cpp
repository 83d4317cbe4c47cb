// Column names of the study CSV.
#include "defchart/cli/exchange_columns.h"

#include <algorithm>
#include <set>

#include "defchart/cli/exchange_text.h"
#include "defchart/data/record_files.h"

namespace defchart::cli {

// Gives each used category of the part a header that differs from all others when case is ignored.
// Names are taken in category order: "Size", "Scratch", "scratch" become "category 1", "Scratch",
// "category 3".
std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::vector<std::string> categoryColumns(const Defchart& st) {
  std::vector<std::string> columns;
  std::set<std::string> taken;
  for (const std::string& c : sampleColumns) taken.insert(c);
  const int used = std::min(categoryCount(st.categoryNames[0]), static_cast<int>(reservedCategories(st)));
  for (int c = 1; c <= used; ++c) {
    std::string name(trimmed(exchangedText(st.categoryNames[static_cast<std::size_t>(c)])));
    const std::string key = lowerCase(name);
    // Names starting with "category " are replaced too, as they could clash with a later
    // category's fallback.
    if (name.empty() || taken.count(key) > 0 || key.rfind("category ", 0) == 0) name = "category " + std::to_string(c);
    taken.insert(lowerCase(name));
    columns.push_back(name);
  }
  return columns;
}

}  // namespace defchart::cli
