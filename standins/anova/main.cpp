#include <string>
#include <vector>

#include "runtime/terminal/terminal.h"
#include "standins/anova/anova.h"

int main(int argc, char** argv) {
  rt::Runtime rt;
  std::vector<std::string> args(argv + 1, argv + argc);
  return rt::terminal::runProgram(rt, [&] { anova::runAnova(rt, args); });
}
