// The office (desk) screen (state 1): the desk with its book, the panel
// every front-end page draws on, the desk transitions between pages, the
// RETURN button and the picture effects. Entered from the sea game it runs
// nested as the in-game menu over the greyed game.
#pragma once

#include "platform/systypes.h"

struct TextBox;
struct BookText;

// 1 while a mission is being played; the office entered while it is set is
// the in-game office.
extern i32 GameRunning;
// The panel every page draws into: the page block's size, shown with its
// left edge at screen x 104 and its last row at screen y 539.
extern u16* OfficePanel;
extern i32 OfficePanelWidth;
extern i32 OfficePanelHeight;
extern TextBox* OfficePageBox;
// 200 x 150 5-5-5 picture of the game screen, taken when entered from a game.
extern u16* OfficeThumbnail;
// The book shown on the office panel, its current page (0 before the
// first turn) and its page count.
extern BookText* OfficeBook;
extern i32 OfficeBookPage;
extern i32 OfficeBookPageCount;
// The open page's handler, run once per frame.
extern void (*MenuScreen)();
// The desk ornament shown, 0 .. 6.
extern i32 OfficeDesk;
// The widget button of RETURN (0 when none is shown).
extern i32 OfficeReturnButton;

enum : i32 {
    PANEL_LEFT = 104,
    PANEL_BOTTOM = 540,   // the row below the panel's last
    RETURN_X = 628,
    RETURN_Y = 437,
    OFFICE_THUMB_WIDTH = 200,
    OFFICE_THUMB_HEIGHT = 150,
};
enum : u16 { OFFICE_LABEL = 0x3948, OFFICE_LABEL_LIT = 0x7F4F, OFFICE_TEXT = 0x3526 };
enum : u32 { ERR_OFFICE_PICTURE = 0x10010010 };

void Office_Enter();
void Office_Run();
void Office_Leave();
void Office_Repaint();

void Office_OpenBook(i32 desk);
void Office_CloseDesk();
void Office_OpenDesk(i32 desk);
void Office_DrawDesk(i32 desk);
void Office_HideBar();
// Refills the panel with the book's block under it.
void Office_SaveBookUnderPanel();
// The book picture's block that lies under the panel from (x, y), width x
// rows, into out (width pixels a row); what lies off the picture is left.
void Office_CopyBookUnderPanel(u16* out, i32 width, i32 rows, i32 x, i32 y);
// The panel slid in, or the shown page turned back revealing the panel.
void Office_SlideIn();
void Office_SlideOut();
// Presents the panel at its place.
void Office_PresentPanel();

// Page n of OfficeBook into box, with its sketch or thumbnail and "../.."
// while pages follow.
void Office_DrawBookPage(TextBox* box, i32 n);
// Turn the office book one page forward or back (nothing at either end).
void Office_NextPage();
void Office_PreviousPage();
// Forgets and frees OfficeBook.
void Office_FreeBook();

void Office_CreateReturnButton();
void Office_DrawReturn(i32 look);
void Office_ReturnHover();
// 1 while the cursor is over the return button.
i32 Office_CursorOnReturn();
// The number (first to last) of the page button under the cursor, whose
// handles buttons[number] holds; returnItem over the return button; 0 none.
i32 Office_ButtonUnderCursor(const i32* buttons, i32 first, i32 last, i32 returnItem);
i32 Office_ReturnButtonClicked();

void Office_GreyScreen();
u16 Office_GreyPixel(u16 pixel);
void Office_SepiaPicture(u16* pixels, i32 count);
void Office_Convert565To555(u16* pixels, i32 count);

// Zero-filled 16-bit buffers registered with their height, so every text,
// motif and fill drawn into them stops at their last row.
u16* Office_AllocPixels(i32 width, i32 height);
void Office_FreePixels(u16** pixels);
// A 16-bit picture of the data folder in a registered buffer; null (after a
// report) when it is missing or not of 16-bit pixels.
u16* Office_LoadPicture(const char* name, i32* width, i32* height);
// Copies a block of a buffer (pitch pixels a row) to the screen at (x, y).
void Office_PresentBlock(const u16* pixels, i32 pitch, i32 width, i32 height, i32 x, i32 y);
// Pumps window messages while a mouse button is held (or until quit).
void Office_PumpWhileHeld();
// Waits ms milliseconds on the clock.
void Office_Wait(u32 ms);
