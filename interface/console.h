// The developer console.
#pragma once

#include "engine/input.h"
#include "platform/systypes.h"

// ConsoleOpen, set while the console is open, is declared with the key
// handler that reads it.
