#include "runtime/runtime.h"
// to be written
namespace rt { void configurePrinter(Runtime&) {} }
