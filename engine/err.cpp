/*
 * Turns a 32-bit error code into a message box. The code's high 16 bits pick a category text, and
 * the report adds the code in hex, an optional detail and the caller's line and source name.
 * Err_Report and Err_ReportDetail differ only in the detail and the box's modality. Both pass
 * through ShowReport, which shows nothing while SilentErrors or InstallPathTooLong is set.
 */
#include "engine/err.h"

#include <cstdio>

#include "engine/app.h"
#include "engine/path.h"
#include "platform/syswin.h"

struct ErrorCategory {
    u32 high;
    const char* text;
};

static const ErrorCategory ErrorCategories[] = {
    {0x0001, "MEMORY"},        {0x0002, "TIMER"},
    {0x0003, "SYNTAX ERROR"},  {0x1000, "FILE"},
    {0x1001, "TARGA FILE"},    {0x1002, "TAV-SPR FILE"},
    {0x1003, "TAV-ANM FILE"},  {0x1004, "TAV FILE"},
    {0x1006, "ANIMATION"},     {0x100B, "PS LISTE"},
    {0x100C, "RECTANGLE"},     {0x100D, "GESTION DES COUCHES"},
    {0x2000, "MOUSE"},         {0x3000, "VIDEO"},
    {0x8007, "MS-WINDOWS"},    {0x8876, "MS-DIRECTDRAW"},
    {0x8877, "MS-DIRECTPLAY"}, {0x8878, "MS-DIRECTSOUND"},
};

static const char ErrorTitle[] = "!!!ERROR!!!";

const char* Err_CategoryText(u32 errorCode)
{
    // For example, 0x10000001 shifted right by 16 gives 0x1000, the FILE entry; a code whose high
    // half is not listed gives null.
    for (const ErrorCategory& category : ErrorCategories)
        if (category.high == (errorCode >> 16))
            return category.text;
    return nullptr;
}

void Err_FormatReport(char* out, u32 outSize, u32 errorCode, const char* detail, i32 line,
                      const char* source)
{
    const char* category = Err_CategoryText(errorCode);
    char codeLine[32];
    std::snprintf(codeLine, sizeof codeLine, "ERROR N\xB0%08X", errorCode);
    int used;
    // Without a category only the code is written, and any detail is dropped.
    if (!category)
        used = std::snprintf(out, outSize, "%s", codeLine);
    else if (detail)
        used = std::snprintf(out, outSize, "%s\n%s (%s)", category, codeLine, detail);
    else
        used = std::snprintf(out, outSize, "%s\n%s", category, codeLine);
    // When the text was cut short or formatting failed, the location suffix is left off instead of
    // being appended past the end.
    if (used < 0 || static_cast<u32>(used) >= outSize)
        return;
    std::snprintf(out + used, outSize - used, " LINE:%i FILE:%s.", line, source ? source : "");
}

static void ShowReport(u32 errorCode, const char* detail, i32 line, const char* source,
                       u32 modality)
{
    if (SilentErrors || InstallPathTooLong)
        return;
    char text[1024];
    Err_FormatReport(text, sizeof text, errorCode, detail, line, source);
    SysWin_MessageBox(MainWindow, text, ErrorTitle, SYS_MB_OK | SYS_MB_ICONSTOP | modality);
}

void Err_Report(u32 errorCode, i32 line, const char* source)
{
    // Uses a task-modal box; the detailed form below uses a system-modal one.
    ShowReport(errorCode, nullptr, line, source, SYS_MB_TASKMODAL);
}

void Err_ReportDetail(u32 errorCode, const char* detail, i32 line, const char* source)
{
    ShowReport(errorCode, detail, line, source, SYS_MB_SYSTEMMODAL);
}
