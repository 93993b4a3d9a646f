// Message boxes: every box is recorded in order (tests and the box log read
// the record), then shown by the back-end, which gives the answer. Reports
// of the program's own faults are recorded beside them, without a box.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysreport.h"
#include "platform/systext.h"
#include "platform/syswin.h"

namespace {

struct BoxRecord {
    bool hasTitle;
    std::string title;
    std::string text;
    u32 style;
};

enum : u32 { BUTTON_MASK = 0xF, ICON_MASK = 0xF0, MODALITY_MASK = 0x3000 };

}  // namespace

static std::vector<BoxRecord> Boxes;
static std::vector<std::string> Reports;

void SysBox_ResetState()
{
    Boxes.clear();
    Reports.clear();
}

void SysWin_Report(const char* text)
{
    Reports.push_back(text ? text : "");
    std::fprintf(stderr, "zizezedo: report: %s\n", SysText_ToUtf8(text).c_str());
    std::fflush(stderr);
}

int SysWin_ReportCount()
{
    return static_cast<int>(Reports.size());
}

const char* SysWin_ReportAt(int index)
{
    bool inRange = index >= 0 && static_cast<size_t>(index) < Reports.size();
    return inRange ? Reports[static_cast<size_t>(index)].c_str() : nullptr;
}

void SysWin_ClearBoxes()
{
    Boxes.clear();
}

i32 SysWin_MessageBox(SysWindow, const char* text, const char* title, u32 style)
{
    BoxRecord record = {title != nullptr, title ? title : "", text ? text : "", style};
    Boxes.push_back(record);
    // The old system titled an untitled box "Error".
    std::string titleUtf8 = title ? SysText_ToUtf8(title) : std::string("Error");
    std::string textUtf8 = SysText_ToUtf8(text);
    return SysBackend_Current().messageBox(textUtf8.c_str(), titleUtf8.c_str(), style);
}

int SysWin_BoxCount()
{
    return static_cast<int>(Boxes.size());
}

void SysWin_BoxAt(int index, const char** title, const char** text, u32* style)
{
    bool inRange = index >= 0 && static_cast<size_t>(index) < Boxes.size();
    const BoxRecord* box = inRange ? &Boxes[static_cast<size_t>(index)] : nullptr;
    if (title)
        *title = box && box->hasTitle ? box->title.c_str() : nullptr;
    if (text)
        *text = box ? box->text.c_str() : nullptr;
    if (style)
        *style = box ? box->style : 0;
}

static const char* IconWord(u32 style)
{
    switch (style & ICON_MASK) {
    case SYS_MB_ICONSTOP: return "stop";
    case SYS_MB_ICONQUESTION: return "question";
    case SYS_MB_ICONWARNING: return "warning";
    case SYS_MB_ICONINFORMATION: return "information";
    default: return nullptr;
    }
}

static const char* ModalityWord(u32 style)
{
    switch (style & MODALITY_MASK) {
    case SYS_MB_SYSTEMMODAL: return "system-modal";
    case SYS_MB_TASKMODAL: return "task-modal";
    default: return nullptr;
    }
}

static const char* ButtonsWord(u32 style)
{
    switch (style & BUTTON_MASK) {
    case SYS_MB_OKCANCEL: return "okcancel";
    case SYS_MB_YESNO: return "yesno";
    default: return nullptr;
    }
}

// Icon, then modality, then buttons other than OK; "plain" when none.
const char* SysWin_StyleWords(u32 style)
{
    static std::string words;
    words.clear();
    for (const char* word : {IconWord(style), ModalityWord(style), ButtonsWord(style)}) {
        if (!word)
            continue;
        if (!words.empty())
            words += ' ';
        words += word;
    }
    if (words.empty())
        words = "plain";
    return words.c_str();
}
