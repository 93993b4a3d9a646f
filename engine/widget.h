// Frames, buttons and the one-line text entry.
#pragma once

#include "platform/systypes.h"

// The caret shown in a text entry field.
extern char EditCaretChar;
