#include "defchart/shell/startup.h"
// to be written
