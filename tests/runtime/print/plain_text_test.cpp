// Printed bytes as a text file.
#include "runtime/print/plain_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlainText, LineEndsPageBreaksAndTheCharacterSet) {
  struct Case {
    std::string printed, text;
  };
  const Case cases[] = {
      {"AB\r\nCD\r\n", "AB\nCD\n"},
      {"AB\rCD\r", "AB\nCD\n"},            // a CR of the program ends the line
      {"A\r\r\nB", "A\n\nB"},              // CR, then CR LF: an empty line
      {"\x12TABLE\r\x0c", "TABLE\n\f\n"},  // print mode dropped, the page break on a line of its own
      {"\x0c\r\nNEXT", "\f\nNEXT"},        // with the line end that follows it
      {"END\r\n\f  NEXT\r\n\f", "END\n\f\n  NEXT\n\f\n"},
      {"T\x81R", "T\u00fcR"},
      {"\xc4\xc4 \xe9", "\u2500\u2500 \u0398"},  // box line and theta of code page 437
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::printing::plainText(c.printed), c.text) << c.printed;
}

}  // namespace
