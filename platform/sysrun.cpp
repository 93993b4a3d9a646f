// The program's host entry: options, the back-end choice, the run's end
// (--until, the stop handler, the watchdog) and the outputs written after.
#include "platform/sysrun.h"

#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysreport.h"
#include "platform/sysdisplay.h"
#include "platform/sysfile.h"
#include "platform/syssound.h"
#include "platform/systext.h"
#include "platform/syswin.h"

namespace {

// A run that ignores the stop request this long past --until is ended.
const u64 WatchdogMs = 10000;

}  // namespace

static SysRunOptions Options;
static const SysBackend* Backend = &SysBackendHeadless;
static void (*StopHandler)() = nullptr;
static int (*LookHandler)(const char* hostPath) = nullptr;
static bool StopRequested = false;
static bool ScreenshotTaken = false;
// The earlier of --until and the arrival of a stop signal; -1: none yet.
// Atomic, as the signal flag: a message box's watcher thread reads both
// while the main thread waits in the box.
static std::atomic<i64> StopAtMs{-1};
// Set by the SIGINT and SIGTERM handlers; the next peek takes it.
static std::atomic<int> SignalArrived{0};
static_assert(std::atomic<int>::is_always_lock_free, "written by a signal handler");
// The folder a --root folder must hold (the game's data); empty: none.
static std::string RootMustHold;
static bool SignalTaken = false;
// Only a full run may end the process; tests in-process never are.
static bool WatchdogArmed = false;
static bool WatchdogFired = false;

const SysBackend& SysBackend_Current()
{
    return *Backend;
}

void SysBackend_Select(const SysBackend* backend)
{
    Backend = backend ? backend : &SysBackendHeadless;
}

const SysRunOptions& SysRun_Options()
{
    return Options;
}

int SysRun_IsHeadless()
{
    return Backend == &SysBackendHeadless ? 1 : 0;
}

void SysRun_SetLookHandler(int (*writeDump)(const char* hostPath))
{
    LookHandler = writeDump;
}

void SysRun_SetStopHandler(void (*handler)())
{
    StopHandler = handler;
}

// ---- Options ----

static std::string AbsoluteDir(const std::string& dir)
{
    std::string result = dir;
    if (!result.empty() && result[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            result = std::string(cwd) + "/" + result;
    }
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

static bool ParseUntil(const std::string& text, i64* out)
{
    if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *out = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

static bool ApplyOption(const std::string& name, const std::string& value, SysRunOptions* o,
                        std::string* error)
{
    if (name == "root")
        o->root = AbsoluteDir(value);
    else if (name == "script")
        o->scriptPath = value;
    else if (name == "screenshot")
        o->screenshotPath = value;
    else if (name == "boxes")
        o->boxesPath = value;
    else if (name == "sound-out")
        o->soundOutPath = value;
    else if (name == "media-log")
        o->mediaLogPath = value;
    else if (name == "frame-log")
        o->frameLogPath = value;
    else if (name == "state-dump")
        o->stateDumpPath = value;
    else if (name == "until") {
        if (!ParseUntil(value, &o->untilMs)) {
            *error = "--until needs a number of milliseconds, not '" + value + "'";
            return false;
        }
    } else if (name == "pixel-format") {
        if (value != "555" && value != "565") {
            *error = "--pixel-format is 555 or 565, not '" + value + "'";
            return false;
        }
        o->pixelFormat = value == "565" ? 565 : 555;
    } else if (name == "boarding-mode") {
        // Any other value is reported and the run goes on without it.
        if (value == "0" || value == "1" || value == "2")
            o->boardingMode = value[0] - '0';
        else
            std::fprintf(stderr, "zizezedo: --boarding-mode is 0, 1 or 2, not '%s': ignored\n",
                         value.c_str());
    }
    return true;
}

static bool TakesValue(const std::string& name)
{
    static const char* const Names[] = {"root", "script", "until", "screenshot", "boxes",
                                        "pixel-format", "sound-out", "media-log", "frame-log",
                                        "state-dump", "boarding-mode"};
    for (const char* known : Names) {
        if (name == known)
            return true;
    }
    return false;
}

int SysRun_ParseOptions(int argc, char** argv, SysRunOptions* out, std::string* error)
{
    SysRunOptions options;
    std::string message;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] ? argv[i] : "";
        if (arg.compare(0, 2, "--") != 0) {
            if (!commandLine.empty())
                commandLine += ' ';
            commandLine += arg;
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        size_t equals = name.find('=');
        bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (name == "headless" && !inlineValue) {
            options.headless = true;
            continue;
        }
        if (name == "window" && !inlineValue) {
            options.window = true;
            continue;
        }
        if (name == "live" && !inlineValue) {
            options.live = true;
            continue;
        }
        if (!TakesValue(name)) {
            message = "unknown option " + arg;
            break;
        }
        if (!inlineValue) {
            if (i + 1 >= argc || !argv[i + 1]) {
                message = "option --" + name + " needs a value";
                break;
            }
            value = argv[++i];
        }
        if (!ApplyOption(name, value, &options, &message))
            break;
    }
    if (!message.empty()) {
        if (error)
            *error = message;
        return 0;
    }
    options.commandLine = commandLine;
    if (out)
        *out = options;
    return 1;
}

void SysRun_SetRootMustHold(const char* folder)
{
    RootMustHold = folder ? folder : "";
}

static bool IsHostDir(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A --root that names no folder, or one without the game's data, would only
// give a run of error boxes: it is refused before anything opens. Names
// inside it match ignoring case, as every file of the game does.
// Without --root (or with an empty one) the executable's folder is the
// program directory, and it is held to the same rule.
static bool RootIsUsable(const std::string& given, std::string* error)
{
    std::string root = given;
    std::string named = "--root " + given;
    if (root.empty()) {
        char dir[4096];
        root = SysFile_ExecutableDir(dir, sizeof dir) ? dir : "";
        named = "the program folder " + root + " (no --root given)";
    }
    if (!IsHostDir(root)) {
        *error = named + ": no such folder";
        return false;
    }
    if (RootMustHold.empty())
        return true;
    char host[4096];
    std::string inside = root + "/" + RootMustHold;
    if (!SysFile_MapPath(inside.c_str(), host, sizeof host) || !IsHostDir(host)) {
        *error = named + ": no " + RootMustHold + " folder in it";
        return false;
    }
    return true;
}

// ---- Stop, watchdog and outputs ----

void SysRun_WarnOutput(const char* what, const char* hostPath)
{
    std::fprintf(stderr, "zizezedo: could not write the %s %s\n", what, hostPath);
}

void SysRun_Warn(const char* text)
{
    std::fprintf(stderr, "zizezedo: %s\n", text ? text : "");
}

int SysRun_WriteHostFile(const char* hostPath, const std::string& bytes)
{
    if (!hostPath)
        return 0;
    FILE* out = std::fopen(hostPath, "wb");
    if (!out)
        return 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    ok = std::fclose(out) == 0 && ok;
    return ok ? 1 : 0;
}

// Once a run: at the stop request, or at the end when none came.
static void WriteScreenshot()
{
    if (Options.screenshotPath.empty() || ScreenshotTaken)
        return;
    ScreenshotTaken = true;
    if (!SysDisplay_WritePng(Options.screenshotPath.c_str()))
        SysRun_WarnOutput("screenshot", Options.screenshotPath.c_str());
}

static void WriteOutputs()
{
    WriteScreenshot();
    if (!Options.boxesPath.empty() && !SysRun_WriteBoxLog(Options.boxesPath.c_str()))
        SysRun_WarnOutput("box log", Options.boxesPath.c_str());
    if (!Options.soundOutPath.empty() && !SysSound_WriteWav(Options.soundOutPath.c_str()))
        SysRun_WarnOutput("sound file", Options.soundOutPath.c_str());
    if (!Options.mediaLogPath.empty() && !SysMedia_WriteLog(Options.mediaLogPath.c_str()))
        SysRun_WarnOutput("media log", Options.mediaLogPath.c_str());
    if (!Options.frameLogPath.empty() && !SysDisplay_WriteFrameLog(Options.frameLogPath.c_str()))
        SysRun_WarnOutput("frame log", Options.frameLogPath.c_str());
}

// A signal asks for the same ordered stop as --until, from now on.
static void TakeSignal(u64 now)
{
    if (!SignalArrived || SignalTaken)
        return;
    SignalTaken = true;
    if (StopAtMs < 0 || now < static_cast<u64>(StopAtMs))
        StopAtMs = static_cast<i64>(now);
    std::fprintf(stderr, "zizezedo: %s received; quitting (send it again to end at once)\n",
                 SignalArrived.load() == SIGINT ? "SIGINT" : "SIGTERM");
    std::fflush(stderr);
}

void SysRun_RequestStop()
{
    u64 now = SysBackend_Current().elapsed();
    if (StopAtMs < 0 || now < static_cast<u64>(StopAtMs))
        StopAtMs = static_cast<i64>(now);
}

int SysRun_StopDue(u64 now)
{
    TakeSignal(now);
    if (StopAtMs < 0 || now < static_cast<u64>(StopAtMs))
        return 0;
    if (!StopRequested) {
        StopRequested = true;
        // The picture of the moment, before anything unwinds.
        WriteScreenshot();
        // Held buttons are let go first, so the game ends as after its own quit.
        SysInput_ReleaseButtons();
    }
    return 1;
}

// ---- A live run: events and looks from standard input ----
// A scripted player that decides from what it sees keeps one game going
// instead of replaying it from the start for every look.

static i64 LiveLookAt = -1;   // the next look's time; -1: none asked
static std::string LiveDumpPath, LiveShotPath;

static bool TakeLookLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb, extra;
    long long at = -1;
    LiveShotPath.clear();
    if (!(words >> verb >> at >> LiveDumpPath) || at < 0)
        return false;
    words >> LiveShotPath;
    if (words >> extra)
        return false;
    LiveLookAt = at;
    return true;
}

// Lines from standard input up to the next look. The end of the input, a
// "stop" or a line that does not parse asks for the ordered stop, as the
// end of --until does.
static void LiveReadOn(u64 now)
{
    LiveLookAt = -1;
    char* buffer = nullptr;
    size_t size = 0;
    ssize_t length;
    while ((length = getline(&buffer, &size, stdin)) >= 0) {
        std::string line(buffer, static_cast<size_t>(length));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        if (line.empty())
            continue;
        if (line == "stop")
            break;
        if (line.rfind("look ", 0) == 0) {
            if (TakeLookLine(line))
                break;
            std::fprintf(stderr, "zizezedo: --live: a look is \"look MS DUMP [PNG]\", not '%s'\n", line.c_str());
            break;
        }
        std::vector<SysScriptEvent> events;
        std::string reason;
        if (!SysScript_Parse((line + "\n").c_str(), &events, &reason)) {
            std::fprintf(stderr, "zizezedo: --live: %s\n", reason.c_str());
            break;
        }
        SysScript_Add(events);
    }
    std::free(buffer);
    if (LiveLookAt < 0 && (StopAtMs < 0 || now < static_cast<u64>(StopAtMs)))
        StopAtMs = static_cast<i64>(now);
}

void SysRun_LiveLook(u64 now)
{
    if (!Options.live || LiveLookAt < 0 || now < static_cast<u64>(LiveLookAt))
        return;
    if (!LookHandler || !LookHandler(LiveDumpPath.c_str()))
        SysRun_WarnOutput("state dump", LiveDumpPath.c_str());
    if (!LiveShotPath.empty() && !SysDisplay_WritePng(LiveShotPath.c_str()))
        SysRun_WarnOutput("screenshot", LiveShotPath.c_str());
    std::printf("looked %llu\n", static_cast<unsigned long long>(now));
    std::fflush(stdout);
    LiveReadOn(now);
}

// The script's events; a live headless run reads on to its first look.
static void TakeScript(const std::vector<SysScriptEvent>& events)
{
    SysScript_Add(events);
    LiveLookAt = -1;
    if (Options.live && SysRun_IsHeadless())
        LiveReadOn(0);
}

void SysRun_CheckUntil(u64 now)
{
    // Asked again at every peek: the game's start clears its quit flag, so a
    // stop reached during start-up would otherwise be lost.
    if (SysRun_StopDue(now) && StopHandler)
        StopHandler();
}

static void WatchdogFrom(i64 stopAt, u64 now)
{
    if (!WatchdogArmed || WatchdogFired || stopAt < 0 || now < static_cast<u64>(stopAt) + WatchdogMs)
        return;
    WatchdogFired = true;
    WriteOutputs();
    std::fprintf(stderr,
                 "zizezedo: still running %llu ms after the stop request at %lld ms (ignored); "
                 "outputs written, exiting with code 3\n",
                 static_cast<unsigned long long>(WatchdogMs), static_cast<long long>(stopAt));
    std::fflush(stderr);
    std::_Exit(3);
}

void SysRun_CheckWatchdog(u64 now)
{
    WatchdogFrom(StopAtMs, now);
}

// The main thread waits in the box, so nothing here changes what it owns
// (the queue, the screen; the watchdog only reads them before its exit). A
// signal counts from when the watcher first sees it, as the next peek would
// have taken it then.
int SysRun_WatchBox(u64 now, i64* signalSeenMs)
{
    if (SignalArrived && *signalSeenMs < 0)
        *signalSeenMs = static_cast<i64>(now);
    i64 stopAt = StopAtMs;
    if (*signalSeenMs >= 0 && (stopAt < 0 || *signalSeenMs < stopAt))
        stopAt = *signalSeenMs;
    if (stopAt < 0 || now < static_cast<u64>(stopAt))
        return 0;
    WatchdogFrom(stopAt, now);
    return 1;
}

int SysRun_WriteBoxLog(const char* hostPath)
{
    if (!hostPath)
        return 0;
    FILE* out = std::fopen(hostPath, "wb");
    if (!out)
        return 0;
    bool ok = true;
    for (int i = 0; i < SysWin_BoxCount(); ++i) {
        const char* title = nullptr;
        const char* text = nullptr;
        u32 style = 0;
        SysWin_BoxAt(i, &title, &text, &style);
        std::string line = SysText_LogField(title) + "\t" + SysText_LogField(text) + "\t" +
                           SysWin_StyleWords(style) + "\n";
        ok = ok && std::fputs(line.c_str(), out) >= 0;
    }
    for (int i = 0; i < SysWin_ReportCount(); ++i) {
        std::string line = "\t" + SysText_LogField(SysWin_ReportAt(i)) + "\treport\n";
        ok = ok && std::fputs(line.c_str(), out) >= 0;
    }
    ok = std::fclose(out) == 0 && ok;
    return ok ? 1 : 0;
}

// ---- Starting and stopping ----

void SysPlatform_ResetAll()
{
    SysWin_ResetState();
    SysBox_ResetState();
    SysImage_ResetState();
    SysDisplay_ResetState();
    SysFile_ResetState();
    SysRand_ResetState();
    SysSound_ResetState();
    SysMedia_ResetState();
    SysScript_Reset();
    SysHeadless_Reset();
    StopRequested = false;
    ScreenshotTaken = false;
    WatchdogFired = false;
    SignalArrived = 0;
    SignalTaken = false;
}

int SysRun_LoadScriptFile(const std::string& path, std::string* text, std::string* error)
{
    std::vector<u8> bytes;
    if (!SysFile_ReadHostFile(path.c_str(), &bytes)) {
        *error = "cannot read the script " + path;
        return 0;
    }
    text->assign(bytes.begin(), bytes.end());
    return 1;
}

// The script's events, or a message naming the bad line.
static int LoadScript(const SysRunOptions& options, std::vector<SysScriptEvent>* events,
                      std::string* error)
{
    std::string text = options.scriptText;
    if (!options.scriptPath.empty() && !SysRun_LoadScriptFile(options.scriptPath, &text, error))
        return 0;
    std::string reason;
    if (!SysScript_Parse(text.c_str(), events, &reason)) {
        std::string name = options.scriptPath.empty() ? "script" : options.scriptPath;
        *error = name + ": " + reason;
        return 0;
    }
    return 1;
}

static void Begin(const SysRunOptions& options, const SysBackend* backend)
{
    SysBackend_Select(&SysBackendHeadless);
    Options = options;
    Options.root = AbsoluteDir(options.root);
    SysPlatform_ResetAll();
    SysSound_SetRecording(!Options.soundOutPath.empty());
    SysMedia_KeepLog(Options.keepMediaLog || !Options.mediaLogPath.empty());
    SysDisplay_KeepFrameLog(!Options.frameLogPath.empty());
    StopAtMs = Options.untilMs;
    SysBackend_Select(backend);
}

int SysRun_StartHeadless(const SysRunOptions& options)
{
    WatchdogArmed = false;
    std::vector<SysScriptEvent> events;
    std::string error;
    if (!LoadScript(options, &events, &error)) {
        std::fprintf(stderr, "zizezedo: %s\n", error.c_str());
        return 0;
    }
    Begin(options, &SysBackendHeadless);
    Options.headless = true;
    TakeScript(events);
    return 1;
}

// Boxes, the last screen and the options stay readable after the stop.
static void End()
{
    SysDisplay_Release();
    SysFile_ResetState();
    SysScript_Reset();
    SysWin_ResetState();
    WatchdogArmed = false;
}

void SysRun_StopHeadless()
{
    End();
}

int SysRun_AddScript(const char* text)
{
    std::vector<SysScriptEvent> events;
    if (!SysScript_Parse(text, &events, nullptr))
        return 0;
    SysScript_Add(events);
    return 1;
}

// SIGINT (Ctrl+C) and SIGTERM end the run in order, as --until does: no
// screen may offer a quit yet. The handler is reset by its first call, so a
// second signal ends the process at once.
static void OnStopSignal(int number)
{
    SignalArrived = number;
}

struct SavedSignals {
    struct sigaction interrupt, terminate;
};

static SavedSignals InstallStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    SavedSignals saved = {};
    sigaction(SIGINT, &action, &saved.interrupt);
    sigaction(SIGTERM, &action, &saved.terminate);
    return saved;
}

static void RestoreSignals(const SavedSignals& saved)
{
    sigaction(SIGINT, &saved.interrupt, nullptr);
    sigaction(SIGTERM, &saved.terminate, nullptr);
}

void SysRun_AdvanceClock(u32 ms)
{
    if (Backend == &SysBackendHeadless)
        SysHeadless_Advance(ms);
}

int SysRun_Main(int argc, char** argv, SysEntry entry)
{
    SysRunOptions options;
    std::string error;
    if (!SysRun_ParseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "zizezedo: %s\n", error.c_str());
        return 2;
    }
    std::vector<SysScriptEvent> events;
    if (!LoadScript(options, &events, &error)) {
        std::fprintf(stderr, "zizezedo: %s\n", error.c_str());
        return 2;
    }
    if (!RootIsUsable(options.root, &error)) {
        std::fprintf(stderr, "zizezedo: %s\n", error.c_str());
        return 2;
    }
    if (options.headless) {
        Begin(options, &SysBackendHeadless);
    } else {
        Begin(options, &SysBackendHeadless);
        if (!SysSdl_Start(Options)) {
            std::fprintf(stderr, "zizezedo: no display available; run with --headless\n");
            return 2;
        }
        SysBackend_Select(&SysBackendSdl);
    }
    TakeScript(events);
    SavedSignals savedSignals = InstallStopSignals();
    WatchdogArmed = true;
    if (entry)
        entry(1, 0, Options.commandLine.c_str(), 1);
    WatchdogArmed = false;
    RestoreSignals(savedSignals);
    WriteOutputs();
    End();
    if (!options.headless)
        SysSdl_Stop();
    SysBackend_Select(&SysBackendHeadless);
    return 0;
}
