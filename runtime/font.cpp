#include "runtime/runtime.h"
// to be written
