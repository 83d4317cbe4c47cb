#include "defchart/shell/prompts.h"
// to be written
