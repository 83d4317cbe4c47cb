#include "defchart/data/samples_screen.h"
// to be written
