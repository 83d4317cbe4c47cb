#include "defchart/data/record_files.h"
// to be written
