#include "defchart/shell/frame.h"
// to be written
