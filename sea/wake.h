// Effects, debris and wakes.
#pragma once

// New wakes behind the moving boats, every drawn frame.
void Wake_EmitAll();

// Mission start and end.
void Wake_Init();
void Wake_Free();
