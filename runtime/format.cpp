#include "runtime/runtime.h"
// to be written
#include "runtime/format.h"
namespace rt { std::string numberItem(double) { return {}; } }
