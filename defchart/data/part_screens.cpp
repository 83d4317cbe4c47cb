#include "defchart/data/part_screens.h"
// to be written
