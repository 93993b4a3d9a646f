#include "interface/console.h"

i32 ConsoleOpen = 0;
