// The developer console.
#pragma once

#include "platform/systypes.h"

// Set while the console is open; the key handler reads it.
extern i32 ConsoleOpen;
