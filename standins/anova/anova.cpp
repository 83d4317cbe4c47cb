#include "standins/anova/anova.h"

namespace anova {

void runAnova(rt::Runtime&, const std::vector<std::string>&) {}

}  // namespace anova
