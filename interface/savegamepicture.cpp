/*
 * Loads the desk sketch for the pair (a, b) from the book directory into a new office pixel
 * buffer, turning the file's little-endian byte pairs into 16-bit pixels.
 */
#include "interface/savegamepicture.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/path.h"
#include "interface/office.h"
#include "platform/sysfile.h"
#include "platform/syswin.h"

u16* SaveGamePicture_Load(i32 a, i32 b)
{
    u16* pixels = Office_AllocPixels(SKETCH_WIDTH, SKETCH_HEIGHT);
    if (!pixels)
        return nullptr;
    char name[32];
    // For example, a 1 and b 2 read ZARAZA12.SAV.
    std::snprintf(name, sizeof name, "ZARAZA%i%i.SAV", a, b);
    SysFileHandle file = SysFile_CreateHandle(Path_InBook(name), SYS_FILE_READ, SYS_FILE_OPEN_EXISTING);
    if (file == -1) {
        SysWin_MessageBox(MainWindow, "Y a eut une couille pendant le chargement!", "",
                          SYS_MB_OK | SYS_MB_ICONINFORMATION);
        return pixels;
    }
    // Little-endian words, as the file was written; a short file stops early.
    u8 bytes[SKETCH_FILE_BYTES];
    u32 done = 0;
    SysFile_ReadHandle(file, bytes, SKETCH_FILE_BYTES, &done);
    SysFile_CloseHandle(file);
    // Only whole byte pairs are converted, so an odd last byte is dropped; a full file fills the
    // first 19200 pixels.
    for (u32 i = 0; i + 1 < done; i += 2)
        pixels[i / 2] = static_cast<u16>(bytes[i] | bytes[i + 1] << 8);
    return pixels;
}
