// CD audio through command strings.
#pragma once

#include "platform/systypes.h"

int CdAudio_Open();
int CdAudio_Close();
int CdAudio_Stop();
