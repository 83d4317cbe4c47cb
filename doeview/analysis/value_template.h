// The output template of averages, sums of squares, mean squares and plot
// values.
#pragma once

#include <string>

namespace doeview {

std::string valueTemplate(float v);

}  // namespace doeview
