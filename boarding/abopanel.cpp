#include "boarding/abopanel.h"

void AboPanel_ClearPictures()
{
    // not yet built
}

void AboPanel_LoadPictures()
{
    // not yet built
}

void AboPanel_FreePictures()
{
    // not yet built
}
