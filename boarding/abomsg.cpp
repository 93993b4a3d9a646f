/*
 * Shows the battle's one-line message: AboMsg_Post stores the text and font and makes it visible,
 * and AboMsg_Tick hides it when the shared frame counter runs out. AboMsg_Init loads the parchment
 * strip that AboMsg_Draw lays under the text. The picture must be 15-bit, and AboMsg_Free releases
 * it.
 */
#include "boarding/abomsg.h"

#include <cstdio>

#include "boarding/abolay.h"
#include "engine/app.h"
#include "engine/blit.h"
#include "engine/draw.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/ourmem.h"
#include "engine/path.h"
#include "engine/text.h"
#include "platform/syswin.h"

char MessageText[ABO_MSG_TEXT] = {};
FontFile* MessageFont = nullptr;
i32 MessageShown = 0;
i32 MessageTimer = ABO_MSG_FRAMES;

void AboMsg_Post(const char* text, FontFile* font)
{
    // Longer text is cut so it fits the buffer with its terminator; null posts an empty line.
    std::snprintf(MessageText, sizeof(MessageText), "%s", text ? text : "");
    MessageFont = font;
    MessageShown = 1;
}

// A message that replaces a shown one gets only the frames left.
void AboMsg_Tick()
{
    if (!MessageShown)
        return;
    // Only frames with a message shown count down. A message posted with 30 frames left is hidden
    // on the 30th tick, and the timer is set back to 30 for the next one.
    MessageTimer -= 1;
    if (MessageTimer < 1) {
        MessageShown = 0;
        MessageTimer = ABO_MSG_FRAMES;
    }
}

static u16* MessagePicture = nullptr;
static i32 MessageWidth = 0, MessageHeight = 0;

void AboMsg_Init()
{
    AboMsg_Free();
    const char* path = Path_InData("PARCHMNT\\MESSAGE.TGA");
    char where[300];
    std::snprintf(where, sizeof(where), "%s", path);
    i32 depth = 0;
    MessagePicture = File_LoadPictureWithDepth(where, &MessageWidth, &MessageHeight, &depth);
    // A picture of any other depth is let go and then reported as not found.
    if (MessagePicture && depth != 15)
        AboMsg_Free();
    // Unlike the side panel's pictures, a missing strip is told: without it
    // the battle's messages would stand on the bare deck.
    if (!MessagePicture) {
        char text[360];
        std::snprintf(text, sizeof(text), "Message Sprite %s not found.", where);
        SysWin_MessageBox(MainWindow, text, "Loading Error", SYS_MB_SYSTEMMODAL);
    }
}

void AboMsg_Free()
{
    if (MessagePicture)
        OurMem_Free(&MessagePicture, ERR_MEM_FREE);
    // The sizes are zeroed with the picture, so no stale size outlives it.
    MessageWidth = MessageHeight = 0;
}

void AboMsg_Draw()
{
    if (!MessageShown || !ViewBuffer)
        return;
    i32 rows = Draw_BufferRows(ViewBuffer, ABO_SCREEN_PITCH);
    // Drawing stops at the buffer's last row or at row 600, whichever comes first.
    i32 bottom = rows < ABO_VIEW_HEIGHT ? rows : ABO_VIEW_HEIGHT;
    if (MessagePicture) {
        // A picture larger than the room left in the view is cut to it.
        const i32 room = i32{ABO_VIEW_WIDTH} - i32{ABO_MSG_X};
        i32 w = MessageWidth < room ? MessageWidth : room;
        i32 h = MessageHeight < bottom - ABO_MSG_Y ? MessageHeight : bottom - ABO_MSG_Y;
        if (w > 0 && h > 0)
            Blit_CopyRectKeyed(MessagePicture, ViewBuffer + i32{ABO_MSG_Y} * i32{ABO_SCREEN_PITCH} + ABO_MSG_X, w,
                               h, MessageWidth, ABO_SCREEN_PITCH, 0x7C1F);
    }
    if (!MessageFont)
        return;
    // Lines are set two pixels tighter than the font's height.
    i32 lineHeight = MessageFont->height - 2;
    // The one line must end inside the view.
    if (lineHeight <= 0 || ABO_MSG_TEXT_Y + MessageFont->height > bottom)
        return;
    TextBox box = {};
    box.left = ABO_MSG_TEXT_X;
    box.top = ABO_MSG_TEXT_Y;
    box.width = ABO_MSG_TEXT_WIDTH;
    box.height = static_cast<u16>(bottom - ABO_MSG_TEXT_Y);
    box.lineHeight = static_cast<u16>(lineHeight);
    box.penX = box.left;
    box.penY = box.top;
    box.colour = ABO_MSG_COLOUR;
    box.pitch = ABO_SCREEN_PITCH;
    box.buffer = ViewBuffer;
    Text_JustifyBoxLines(MessageFont, &box, MessageText, 1);
}
