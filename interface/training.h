// The training page: four training missions.
#pragma once

#include "platform/systypes.h"

void Training_Open();
void Training_Handler();
void Training_Click();
void Training_Hover();
void Training_Back();
