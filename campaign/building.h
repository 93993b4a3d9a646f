// Town buildings and their construction.
#pragma once

// The health bar of the selected building, each composed frame.
void Building_DrawSelectedHealthBar();
void Town_LoadConstructionAnims();
void Town_FreeConstructionAnims();
