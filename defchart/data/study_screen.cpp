#include "defchart/data/study_screen.h"
// to be written
