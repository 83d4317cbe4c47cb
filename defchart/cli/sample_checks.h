// The checks an imported sample passes before anything is written: those of
// the samples and category amounts screens, and the stricter ones the
// screens leave to the typist (a whole size of at least 1, a defective count
// from 0 to the size, a real date as the screens show dates, amounts that
// fit their fields).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace defchart::cli {

// One imported sample, as code page 437 texts without padding.
struct SampleValues {
  std::string deleted;  // delete mark: "Y", "N" or ""
  std::string date;
  std::string size;
  std::string defective;
  std::vector<std::string> amounts;  // categories 1, 2, ...: "" when not given
};

// Which value a refusal is about: a field of the sample, or a category.
struct SampleField {
  enum class Kind { Deleted, Date, Size, Defective, Amount } kind = Kind::Size;
  int category = 0;  // Amount: 1, 2, ...
};

using RefuseSample = std::function<void(const SampleField&, const std::string& message)>;

// Checks the sample against a part with `categoriesUsed` categories in use
// of `categoriesReserved`; every fault goes to `refuse` (all of them, not
// only the first), its message in UTF-8. Amounts beyond the used
// categories are only checked to fit; the used ones, when any is given,
// count a blank as 0 (as the category screen shows it) and must add up to
// at least the defective count.
void checkSample(const SampleValues& sample, int categoriesUsed, int categoriesReserved, const RefuseSample& refuse);

// "mm-dd-yyyy" of a day that exists.
bool isScreenDate(std::string_view text);
// Digits only, at most `width` of them.
bool isWholeNumber(std::string_view text, std::size_t width);

}  // namespace defchart::cli
