// Towns.
#pragma once

// The town flags, each sea-game frame.
void Town_AnimateFlags();
