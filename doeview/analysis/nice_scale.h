// A vertical scale with round steps for the response plots.
#pragma once

#include <string>

namespace doeview {

struct Scale {
  float bottom = 0;
  float top = 0;
  float step = 0;
  std::string labelTemplate;
  bool halfStepShifted = false;
};

// The scale for values from `minimum` to `maximum` in `divisions` steps.
Scale niceScale(float minimum, float maximum, int divisions = 5);

}  // namespace doeview
