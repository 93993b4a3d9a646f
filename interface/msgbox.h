// The program's modal parchment message box: one line of text and one (OK)
// or two (yes, no) buttons, drawn straight onto the display.
#pragma once

#include "platform/systypes.h"

enum MsgBoxButtons : i32 { MSGBOX_OK = 0, MSGBOX_YES_NO = 4 };
// Past the dashboard's slots (0 to 220) and clear of the office pages' own.
enum : i32 { MSGBOX_MOTIF = 254 };

// Returns the 1-based number of the button clicked (the last button when
// the program quits meanwhile).
i32 MsgBox_Show(i32 flags, const char* text, const char* title, i32 buttons);
i32 MsgBox_ModalLoop();
