// Message boxes: every box is recorded in order (tests and the box log read
// the record), then shown by the back-end, which gives the answer. Reports
// of the program's own faults are recorded beside them, without a box.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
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

// How often the watcher of a box that is up looks at the run's end.
const std::chrono::milliseconds WatchStep(20);

// The watcher's side of one box: told to stop when the box returns.
struct BoxWatch {
    std::mutex lock;
    std::condition_variable wake;
    bool boxGone = false;
};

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

// A box blocks the one thread until it is answered, so the run's end is
// watched from a second one meanwhile: once the stop is due (a signal,
// --until) the box is closed and the run quits in order; a box that cannot
// be closed leaves the second signal, which ends the program at once, and
// the watchdog, which ends a stuck run as ever. The box's own time counts
// on the real clock from the moment it opened.
static void WatchBox(BoxWatch* watch, const SysBackend* backend, u64 openedMs)
{
    auto opened = std::chrono::steady_clock::now();
    i64 signalSeenMs = -1;
    std::unique_lock<std::mutex> hold(watch->lock);
    while (!watch->boxGone) {
        auto up = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - opened);
        u64 now = openedMs + static_cast<u64>(up.count());
        if (SysRun_WatchBox(now, &signalSeenMs))
            backend->closeBox();
        watch->wake.wait_for(hold, WatchStep);
    }
}

static i32 ShowWatched(const char* textUtf8, const char* titleUtf8, u32 style)
{
    const SysBackend& backend = SysBackend_Current();
    BoxWatch watch;
    std::thread watcher(WatchBox, &watch, &backend, backend.elapsed());
    i32 answer = backend.messageBox(textUtf8, titleUtf8, style);
    {
        std::lock_guard<std::mutex> hold(watch.lock);
        watch.boxGone = true;
    }
    watch.wake.notify_one();
    watcher.join();
    return answer;
}

i32 SysWin_MessageBox(SysWindow, const char* text, const char* title, u32 style)
{
    BoxRecord record = {title != nullptr, title ? title : "", text ? text : "", style};
    Boxes.push_back(record);
    // The old system titled an untitled box "Error".
    std::string titleUtf8 = title ? SysText_ToUtf8(title) : std::string("Error");
    std::string textUtf8 = SysText_ToUtf8(text);
    return ShowWatched(textUtf8.c_str(), titleUtf8.c_str(), style);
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
