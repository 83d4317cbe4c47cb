// A problem the user must see before the program goes on: on a cleared
// screen, followed by a key prompt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doeview/state.h"

namespace doeview {

inline constexpr const char* pressAnyKey = "PRESS ANY KEY TO CONTINUE";

// Clears the screen, writes the problem from row 10, column 3 (wrapped at
// 76 characters), the prompt two rows below it, and waits for a key.
void showProblem(Doeview& st, std::string_view problem, std::string_view prompt = pressAnyKey);

}  // namespace doeview
