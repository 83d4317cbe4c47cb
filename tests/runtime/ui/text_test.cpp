// The screen kit's text helpers: only ASCII letters change case, only
// spaces count as blanks, and fitting gives exactly the width asked for.
#include "runtime/ui/text.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/ui/palette.h"

namespace {

TEST(UiText, UpperCasesTheAsciiLettersOnly) {
  struct Case {
    std::string text, upper;
  };
  const Case cases[] = {
      {"", ""},
      {"abc xyz", "ABC XYZ"},
      {"Part #12-b.", "PART #12-B."},
      {"`az{", "`AZ{"},                                  // the neighbours of 'a' and 'z' stay
      {"\x84\x94\x81\xA4", "\x84\x94\x81\xA4"},          // code page 437 letters (ä ö ü ñ) stay
      {std::string("a\0b", 3), std::string("A\0B", 3)},  // an extended key's 0 stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rt::ui::upperCased(c.text), c.upper);
  }
  static_assert(rt::ui::upperCase('q') == 'Q' && rt::ui::upperCase('Q') == 'Q' && rt::ui::upperCase('1') == '1');
}

TEST(UiText, StripsSpacesAndNothingElse) {
  struct Case {
    std::string text;
    bool blank;
    std::string leading, trailing, both;
  };
  const Case cases[] = {
      {"", true, "", "", ""},
      {"    ", true, "", "", ""},
      {"a", false, "a", "a", "a"},
      {"  a b  ", false, "a b  ", "  a b", "a b"},
      {"\ta\t", false, "\ta\t", "\ta\t", "\ta\t"},  // a tab is no blank
      {" \xFE ", false, "\xFE ", " \xFE", "\xFE"},  // nor is the fill character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    EXPECT_EQ(rt::ui::allBlank(c.text), c.blank);
    EXPECT_EQ(rt::ui::withoutLeadingBlanks(c.text), c.leading);
    EXPECT_EQ(rt::ui::withoutTrailingBlanks(c.text), c.trailing);
    EXPECT_EQ(rt::ui::trimmed(c.text), c.both);
  }
}

TEST(UiText, PaddingNeverCutsFittingGivesTheWidth) {
  const char fill = rt::ui::fillCharacter;
  struct Case {
    std::string text;
    std::size_t width;
    char fill;
    std::string padded, fitted;
  };
  const Case cases[] = {
      {"AB", 5, ' ', "AB   ", "AB   "},
      {"AB", 4, fill, "AB" + std::string(2, fill), "AB" + std::string(2, fill)},
      {"ABC", 3, ' ', "ABC", "ABC"},
      {"ABCD", 3, ' ', "ABCD", "ABC"},
      {"", 2, fill, std::string(2, fill), std::string(2, fill)},
      {"AB", 0, ' ', "AB", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.width));
    EXPECT_EQ(rt::ui::padded(c.text, c.width, c.fill), c.padded);
    EXPECT_EQ(rt::ui::fitted(c.text, c.width, c.fill), c.fitted);
  }
}

}  // namespace
