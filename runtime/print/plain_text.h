// Printed bytes as a plain text file: what a line printer would put on
// paper, with the line ends and the character set of today's text files.
#pragma once

#include <string>
#include <string_view>

namespace rt::printing {

// CR LF, a lone CR and a lone LF each end a line ("\n"); a form feed is a
// page break on a line of its own ("\f\n", taking the line end that follows
// it, if any); the printer's print-mode control (18) is dropped; every other
// byte is its code page 437 character in UTF-8.
std::string plainText(std::string_view printed);

}  // namespace rt::printing
