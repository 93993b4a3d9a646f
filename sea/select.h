// Selection, groups and their markers.
#pragma once

// The selection and group markers, once per composed frame.
void Select_UpdateMarkers();
