#include "interface/dash.h"

// not yet built: loaded by the dashboard's set-up
TgaImage DashEdgePicture = {};
