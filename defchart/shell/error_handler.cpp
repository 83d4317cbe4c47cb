#include "defchart/shell/error_handler.h"
// to be written
