#include "defchart/shell/navigation.h"
// to be written
