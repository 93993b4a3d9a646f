// libFuzzer entry: any bytes as a book text, and the same bytes as the
// logbook every extract of it reads. The parse, the page starts and the
// drawing of every page into a small panel must stay inside the blocks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/app.h"
#include "engine/config.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/ourmem.h"
#include "engine/text.h"
#include "interface/book.h"
#include "platform/sysrun.h"
#include "tools/fontset.h"
#include "tools/iniwriter.h"

static const std::string& ScratchRoot()
{
    static const std::string root = "/tmp/zz_book_fuzz_" + std::to_string(getpid());
    return root;
}

static FontFile* Font;
static u16* Panel;
static TextBox* Box;
enum { PANEL_WIDTH = 80, PANEL_HEIGHT = 40 };

// A headless program directory whose BOOK.CRK names the scratch logbook
// for every extract key the seeds use.
static void StartOnce()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    std::filesystem::create_directories(ScratchRoot());
    IniDocument crk = {{"GRAPHS", {{"MAP", "BOOKPICS\\MAP.TGA"}, {"SHP", "..\\SHIP.TGA"}}},
                       {"MISSIONS", {{"LOG", "LOG.TXT"}, {"BAD", "\\LOG.TXT"}}}};
    IniWriter_Write(ScratchRoot(), "DATA/CRK/BOOK.CRK", crk);
    DataSet_WriteFile(ScratchRoot(), "DATA/BOOK.F32", FontWriter_Write(FontSet_Font(FontSetStyles[3])));
    SysRunOptions options;
    options.headless = true;
    options.root = ScratchRoot();
    SysRun_StartHeadless(options);
    App_SetDefaults();
    SilentErrors = 1;
    Config_Init();
    Font = Font_Load(DataSet_HostPath(ScratchRoot(), "DATA/BOOK.F32").c_str());
    Panel = Draw_AllocBuffer(PANEL_WIDTH, PANEL_HEIGHT, ERR_MEM_ALLOC);
    Box = Text_CreateBox(4, 4, PANEL_WIDTH - 8, PANEL_HEIGHT - 8, 10, Panel, PANEL_WIDTH, 0x7FFF, 2);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    if (size > 1 << 16)
        return 0;
    DataSet_WriteFile(ScratchRoot(), "BOOK/LOG.TXT", Bytes(data, data + size));
    BookText book;
    std::memset(&book, 0, sizeof book);
    book.text = static_cast<char*>(OurMem_Alloc(static_cast<u32>(size) + 1, ERR_MEM_ALLOC));
    if (!book.text)
        return 0;
    std::memcpy(book.text, data, size);
    book.text[size] = 0;
    book.size = static_cast<u32>(size);
    book.font = Font;
    Book_Parse(&book);
    for (i32 n = 0; n <= book.pageCount + 1; ++n)
        Book_RenderPage(&book, Box, n);
    OurMem_Free(&book.text, ERR_MEM_FREE);
    return 0;
}
