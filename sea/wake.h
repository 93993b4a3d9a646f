// Effects, debris and wakes.
#pragma once

// New wakes behind the moving boats, every drawn frame.
void Wake_EmitAll();
