// The dashboard: the right-hand panel with its buttons and pages.
#pragma once

#include "engine/tga.h"

// "IntF.TGA", the edge picture the world frame draws at the view's right
// edge; no pixels until the dashboard is set up.
extern TgaImage DashEdgePicture;
void Dash_Init();
void Dash_Free();
