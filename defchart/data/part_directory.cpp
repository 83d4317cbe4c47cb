#include "defchart/data/part_directory.h"
// to be written
