#include "defchart/data/category_amounts.h"
// to be written
