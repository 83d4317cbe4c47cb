#include "defchart/shell/field_editor.h"
// to be written
