#include "runtime/runtime.h"
// to be written
namespace rt { void drawTextCell(Runtime&, int, int) {} }
