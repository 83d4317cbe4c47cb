#include "defchart/shell/option_menu.h"
// to be written
