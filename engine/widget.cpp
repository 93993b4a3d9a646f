#include "engine/widget.h"

char EditCaretChar = '|';
