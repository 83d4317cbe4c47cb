/*
 * Checks how printed bytes and screen pictures are placed on pages of 80 columns and 66 lines.
 * Text and pictures go into a PageLayout in print order, and layEnd closes the job, after which
 * the pages are read from its finished list. Because the position carries over from one call to
 * the next, text, pictures and page breaks affect where later output lands. Lines are counted from
 * 0, and trailing blanks are trimmed before comparing.
 */
#include "runtime/print/page_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rt::printing;

std::string lineOf(const Page& page, int line) {
  const auto& row = page.cells[static_cast<std::size_t>(line)];
  std::string s(row.begin(), row.end());
  // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is erased
  // and the result is empty.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Lays `bytes` out as one job and gives the non-empty lines of each page as
// "line:text".
std::vector<std::vector<std::string>> layJob(const std::string& bytes) {
  PageLayout layout;
  layText(layout, bytes);
  // Without this the last page would not be in finished yet.
  layEnd(layout);
  std::vector<std::vector<std::string>> pages;
  for (const Page& page : layout.finished) {
    // Added before any line is looked at, so a blank sheet still shows up as an empty entry.
    pages.emplace_back();
    for (int line = 0; line < pageLines; ++line)
      if (std::string s = lineOf(page, line); !s.empty()) pages.back().push_back(std::to_string(line) + ":" + s);
  }
  return pages;
}

TEST(PageLayout, ControlCharactersAsAPrinterTreatsThem) {
  using Pages = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    std::string bytes;
    Pages pages;
  };
  const std::string eighty(80, 'x');
  // Some literals are split after a hex escape because it would otherwise take in a following
  // letter such as C or B. The case of exactly 80 columns shows that the move to the next line
  // waits for the 81st character; moving at once would leave an empty line before N.
  const Case cases[] = {
      {"CR LF ends a line", "AB\r\nCD\r\n", {{"0:AB", "1:CD"}}},
      {"CR alone goes back: a character prints over, a blank leaves", "ABCD\rX  Y", {{"0:XBCY"}}},
      {"LF alone keeps the column", "AB\nCD", {{"0:AB", "1:  CD"}}},
      {"form feed ends the page at column 1",
       "AB\x0c"
       "CD",
       {{"0:AB"}, {"0:CD"}}},
      {"a closing form feed leaves no empty page", "AB\r\n\x0c", {{"0:AB"}}},
      {"form feeds in a row give a blank sheet",
       "A\x0c\x0c"
       "B",
       {{"0:A"}, {}, {"0:B"}}},
      {"18 and other control characters take no room",
       "A\x12"
       "B\x01\x1b"
       "C\x7f"
       "D",
       {{"0:ABCD"}}},
      {"a line past column 80 goes on at column 1", eighty + "YZ", {{"0:" + eighty, "1:YZ"}}},
      {"exactly 80 columns and a line end stay on one line", eighty + "\r\nN", {{"0:" + eighty, "1:N"}}},
      {"a job of blank lines only prints nothing", "\r\n\r\n   \r\n", {}},
      {"code page 437 characters are kept", "\xCD\xBA", {{"0:\xCD\xBA"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(layJob(c.bytes), c.pages) << c.name;
}

TEST(PageLayout, SixtySixLinesToAPage) {
  std::string bytes;
  for (int i = 1; i <= 67; ++i) bytes += "L" + std::to_string(i) + "\r\n";
  auto pages = layJob(bytes);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].size(), 66u);
  EXPECT_EQ(pages[0].front(), "0:L1");
  EXPECT_EQ(pages[0].back(), "65:L66");
  EXPECT_EQ(pages[1], std::vector<std::string>{"0:L67"});
}

TEST(PageLayout, ScreenCopyTakesThirtySixLinesOnALineOfItsOwn) {
  // A 4 by 3 picture 540 points wide is 405 points high: 35.4 lines of
  // 756/66 points, so 36 lines.
  EXPECT_EQ(imageLines(), 36);
  auto picture = std::make_shared<ScreenImage>();

  PageLayout layout;
  layText(layout, "TITLE");  // the picture starts on the next line
  layImage(layout, picture);
  layText(layout, "UNDER");
  layEnd(layout);
  ASSERT_EQ(layout.finished.size(), 1u);
  const Page& page = layout.finished[0];
  ASSERT_EQ(page.images.size(), 1u);
  EXPECT_EQ(page.images[0].line, 1);
  EXPECT_EQ(lineOf(page, 0), "TITLE");
  EXPECT_EQ(lineOf(page, 37), "UNDER");

  // 31 lines used: 31 + 36 does not fit in 66, so the picture starts a page;
  // 30 lines used: it fits exactly and the next text is on a new page.
  for (int used : {31, 30}) {
    PageLayout l;
    layText(l, std::string(static_cast<std::size_t>(used), '\n'));
    layImage(l, picture);
    layText(l, "AFTER");
    layEnd(l);
    // With 31 lines used, the first page holds neither text nor picture but still counts as a
    // sheet, since the picture comes after it.
    ASSERT_EQ(l.finished.size(), 2u) << used;
    if (used == 31) {
      EXPECT_TRUE(l.finished[0].images.empty());
      ASSERT_EQ(l.finished[1].images.size(), 1u);
      EXPECT_EQ(l.finished[1].images[0].line, 0);
      EXPECT_EQ(lineOf(l.finished[1], 36), "AFTER");
    } else {
      ASSERT_EQ(l.finished[0].images.size(), 1u);
      EXPECT_EQ(l.finished[0].images[0].line, 30);
      EXPECT_EQ(lineOf(l.finished[1], 0), "AFTER");
    }
  }
}

}  // namespace
