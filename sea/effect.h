// The pool of effects.
#pragma once

#include "platform/systypes.h"

void Effect_Kill(i32 effect);
