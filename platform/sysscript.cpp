// Timed input events from a script, one per line: "<ms> <verb> <args>".
// Events become raw input at the first peek whose time has reached theirs,
// and go through the same path as host input.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/systext.h"

namespace {

// The kinds of scripted event; ParseLine turns a script line into one or more of them, and Deliver
// turns them into platform input calls.
enum SysScriptVerb : i32 {
    VERB_KEY_DOWN, VERB_KEY_UP, VERB_CHAR, VERB_MOVE, VERB_LDOWN, VERB_LUP, VERB_RDOWN,
    VERB_RUP, VERB_FOCUS_LOST, VERB_FOCUS_GAINED, VERB_CLICK_ACTIVATE, VERB_MINIMISE,
    VERB_RESTORE, VERB_CLOSE,
};

// Names the key verb accepts besides the generated ones; they are matched ignoring case, and ENTER
// and RETURN give the same key.
struct KeyName {
    const char* name;
    u32 key;
};

const KeyName KeyNames[] = {
    {"CTRL", SYS_VK_CONTROL}, {"SHIFT", SYS_VK_SHIFT}, {"ALT", SYS_VK_MENU},
    {"ESCAPE", SYS_VK_ESCAPE}, {"ENTER", SYS_VK_RETURN}, {"RETURN", SYS_VK_RETURN},
    {"SPACE", SYS_VK_SPACE}, {"TAB", SYS_VK_TAB}, {"BACKSPACE", SYS_VK_BACK},
    {"PAUSE", SYS_VK_PAUSE}, {"CAPSLOCK", SYS_VK_CAPITAL}, {"PGUP", SYS_VK_PRIOR},
    {"PGDN", SYS_VK_NEXT}, {"END", SYS_VK_END}, {"HOME", SYS_VK_HOME},
    {"INSERT", SYS_VK_INSERT}, {"DELETE", SYS_VK_DELETE}, {"LEFT", SYS_VK_LEFT},
    {"UP", SYS_VK_UP}, {"RIGHT", SYS_VK_RIGHT}, {"DOWN", SYS_VK_DOWN},
    {"PLUS", SYS_VK_OEM_PLUS}, {"MINUS", SYS_VK_OEM_MINUS}, {"ADD", SYS_VK_ADD},
    {"SUBTRACT", SYS_VK_SUBTRACT},
};

// Verbs taking no arguments.
struct PlainVerb {
    const char* name;
    SysScriptVerb verb;
};

// Verbs whose line must hold only the time and the verb; unlike key names, they are matched
// case-sensitively.
const PlainVerb PlainVerbs[] = {
    {"ldown", VERB_LDOWN}, {"lup", VERB_LUP}, {"rdown", VERB_RDOWN}, {"rup", VERB_RUP},
    {"focus-lost", VERB_FOCUS_LOST}, {"focus-gained", VERB_FOCUS_GAINED},
    {"click-activate", VERB_CLICK_ACTIVATE}, {"minimise", VERB_MINIMISE},
    {"restore", VERB_RESTORE}, {"close", VERB_CLOSE},
};

}  // namespace

// Only SysScript_Add inserts, and it re-sorts, so the due events always form a prefix that
// SysScript_DeliverDue can cut off.
static std::vector<SysScriptEvent> Pending;   // in time order

void SysScript_Reset()
{
    Pending.clear();
}

size_t SysScript_PendingCount()
{
    return Pending.size();
}

// Key names: the table, F1-F12, NUMPAD0-9, A-Z and 0-9; 0 when unknown.
static u32 KeyOfName(const std::string& name)
{
    for (const KeyName& entry : KeyNames) {
        if (SysText_SameIgnoringCase(name.c_str(), entry.name))
            return entry.key;
    }
    char buffer[16];
    // F1 to F12 are taken as consecutive codes from SYS_VK_F1, so F5 gives SYS_VK_F1 + 4; NUMPAD0
    // to NUMPAD9 below work the same way from SYS_VK_NUMPAD0.
    for (u32 i = 1; i <= 12; ++i) {
        std::snprintf(buffer, sizeof buffer, "F%u", i);
        if (SysText_SameIgnoringCase(name.c_str(), buffer))
            return SYS_VK_F1 + i - 1;
    }
    for (u32 i = 0; i <= 9; ++i) {
        std::snprintf(buffer, sizeof buffer, "NUMPAD%u", i);
        if (SysText_SameIgnoringCase(name.c_str(), buffer))
            return SYS_VK_NUMPAD0 + i;
    }
    // A single letter or digit is its own key code; a lower-case letter is first lowered by 32 to
    // upper case, so "q" and "Q" both give 'Q'.
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<u32>(c);
    }
    // 0 stands for an unknown name, so callers treat a zero key as a parse failure.
    return 0;
}

// Splits on runs of spaces and tabs only, and never yields an empty word, so "10  key" gives two
// words.
static std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Accepts a whole base-10 word within [low, high]. The 12-character limit keeps strtoll away from
// overflow, and *end must be the terminator, so "12x" or "1.5" fail. A leading sign passes when
// low allows it.
static bool ParseNumber(const std::string& word, i64 low, i64 high, i64* out)
{
    if (word.empty() || word.size() > 12)
        return false;
    char* end = nullptr;
    long long value = std::strtoll(word.c_str(), &end, 10);
    if (*end != 0 || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// Only a line of exactly four words (time, verb, X and Y) is a point, and each coordinate must fit
// in 16 signed bits, so "0 move 10 70000" fails.
static bool ParsePoint(const std::vector<std::string>& words, i32* x, i32* y)
{
    i64 px = 0, py = 0;
    if (words.size() != 4 || !ParseNumber(words[2], -32768, 32767, &px) ||
        !ParseNumber(words[3], -32768, 32767, &py))
        return false;
    *x = static_cast<i32>(px);
    *y = static_cast<i32>(py);
    return true;
}

// The 8-bit text of a UTF-8 argument; false when a character has no form.
static bool ConvertText(const std::string& utf8, std::string* out)
{
    *out = SysText_FromUtf8(utf8.c_str());
    // Success is judged by counting '?': the converted text must hold exactly as many as the
    // input, and any further mark is counted as a character with no 8-bit form.
    size_t wantedMarks = std::count(utf8.begin(), utf8.end(), '?');
    return static_cast<size_t>(std::count(out->begin(), out->end(), '?')) == wantedMarks;
}

// The text after "<ms> <verb> ", spaces inside kept.
static std::string RestAfterVerb(const std::string& line, const std::string& verb)
{
    // The verb is found by searching the trimmed line, which starts with the time. One space or
    // tab after it is skipped and any further ones are kept, so "5 type  a" gives " a".
    size_t at = line.find(verb);
    size_t start = at + verb.size();
    if (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
        ++start;
    return start < line.size() ? line.substr(start) : std::string();
}

static const char* ParseLine(const std::string& line, std::vector<SysScriptEvent>* out)
{
    // The caller has dropped blank lines and leading blanks, so words holds at least the time.
    std::vector<std::string> words = SplitWords(line);
    i64 time = 0;
    if (!ParseNumber(words[0], 0, 0x7FFFFFFFFFFll, &time))
        return "bad time";
    if (words.size() < 2)
        return "missing verb";
    const std::string& verb = words[1];
    // Every event from this line gets the line's time; a and b default to 0 for verbs without
    // arguments.
    auto add = [&](SysScriptVerb v, i32 a = 0, i32 b = 0) {
        out->push_back({static_cast<u64>(time), v, a, b});
    };
    for (const PlainVerb& plain : PlainVerbs) {
        if (verb == plain.name) {
            // A plain verb with anything after it is refused, so "10 close now" fails.
            if (words.size() != 2)
                return "unexpected arguments";
            add(plain.verb);
            return nullptr;
        }
    }
    if (verb == "key") {
        // A key line must be exactly time, "key", NAME and down or up; a wrong word count falls to
        // key 0 and the same message.
        u32 key = words.size() == 4 ? KeyOfName(words[2]) : 0;
        if (!key)
            return "expected: key NAME down|up";
        if (words[3] != "down" && words[3] != "up")
            return "expected: key NAME down|up";
        add(words[3] == "down" ? VERB_KEY_DOWN : VERB_KEY_UP, static_cast<i32>(key));
        return nullptr;
    }
    // char and type share the conversion. type adds one VERB_CHAR per 8-bit byte, so "20 type hi"
    // gives two events at 20 ms, while char refuses text that converts to anything but one byte.
    if (verb == "char" || verb == "type") {
        std::string rest = RestAfterVerb(line, verb);
        std::string text;
        if (rest.empty())
            return "missing text";
        if (!ConvertText(rest, &text))
            return "character with no 8-bit form";
        if (verb == "char" && text.size() != 1)
            return "expected one character";
        for (char c : text)
            add(VERB_CHAR, static_cast<u8>(c));
        return nullptr;
    }
    i32 x = 0, y = 0;
    // click and dblclick first move the pointer, then add one or two left press-release pairs at
    // the same time. Stable sorting keeps this order, so "100 click 5 6" plays as move, down, up.
    if (verb == "move" || verb == "click" || verb == "dblclick") {
        if (!ParsePoint(words, &x, &y))
            return "expected: X Y";
        add(VERB_MOVE, x, y);
        int clicks = verb == "move" ? 0 : verb == "click" ? 1 : 2;
        for (int i = 0; i < clicks; ++i) {
            add(VERB_LDOWN);
            add(VERB_LUP);
        }
        return nullptr;
    }
    return "unknown verb";
}

// All or nothing: events are gathered locally and appended to *out only when every line parses.
// The first bad line stops parsing and reports its 1-based number (blank and comment lines
// counted), the reason and the trimmed text.
int SysScript_Parse(const char* text, std::vector<SysScriptEvent>* out, std::string* error)
{
    std::vector<SysScriptEvent> events;
    // A null text parses as empty and succeeds with no events.
    std::string all = text ? text : "";
    size_t start = 0;
    int number = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        std::string line = all.substr(start, end - start);
        start = end + 1;
        ++number;
        // A CR before the newline is dropped, so scripts with Windows line ends parse the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // Blank lines, and lines whose first non-blank character is '#', are skipped.
        if (first == std::string::npos || line[first] == '#')
            continue;
        line = line.substr(first);
        if (const char* reason = ParseLine(line, &events)) {
            if (error)
                *error = "line " + std::to_string(number) + ": " + reason + ": " + line;
            return 0;
        }
    }
    if (out)
        out->insert(out->end(), events.begin(), events.end());
    return 1;
}

void SysScript_Add(const std::vector<SysScriptEvent>& events)
{
    Pending.insert(Pending.end(), events.begin(), events.end());
    // stable_sort keeps events of equal time in the order added, older batches first, which keeps
    // a click's down before its up.
    std::stable_sort(Pending.begin(), Pending.end(),
                     [](const SysScriptEvent& a, const SysScriptEvent& b) { return a.time < b.time; });
}

// ---- The scripted keyboard: a US layout ----

static u32 UsUnshifted(u32 key)
{
    // Letters give lower case, digit keys their own code taken as the character, and keypad digits
    // the matching digit; keys not listed type nothing and give 0.
    if (key >= SYS_VK_A && key <= SYS_VK_Z)
        return key - SYS_VK_A + 'a';
    if (key >= SYS_VK_0 && key <= SYS_VK_9)
        return key;
    if (key >= SYS_VK_NUMPAD0 && key <= SYS_VK_NUMPAD9)
        return '0' + (key - SYS_VK_NUMPAD0);
    switch (key) {
    case SYS_VK_SPACE: return ' ';
    case SYS_VK_OEM_1: return ';';
    case SYS_VK_OEM_PLUS: return '=';
    case SYS_VK_OEM_COMMA: return ',';
    case SYS_VK_OEM_MINUS: return '-';
    case SYS_VK_OEM_PERIOD: return '.';
    case SYS_VK_OEM_2: return '/';
    case SYS_VK_OEM_3: return '`';
    case SYS_VK_OEM_4: return '[';
    case SYS_VK_OEM_5: return '\\';
    case SYS_VK_OEM_6: return ']';
    case SYS_VK_OEM_7: return '\'';
    case SYS_VK_MULTIPLY: return '*';
    case SYS_VK_ADD: return '+';
    case SYS_VK_SUBTRACT: return '-';
    case SYS_VK_DECIMAL: return '.';
    case SYS_VK_DIVIDE: return '/';
    default: return 0;
    }
}

static u32 UsShifted(u32 c)
{
    // Plain and Shifted are parallel, so the shifted form of Plain[i] is Shifted[i]: '1' gives '!'
    // and '/' gives '?'. Any other character is returned unchanged.
    static const char Plain[] = "1234567890-=[]\\;',./`";
    static const char Shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; Plain[i]; ++i) {
        if (static_cast<u32>(Plain[i]) == c)
            return static_cast<u8>(Shifted[i]);
    }
    return c;
}

static bool IsKeypadKey(u32 key)
{
    // The keypad range from NUMPAD0 through DIVIDE; shift does not change these keys' characters.
    return key >= SYS_VK_NUMPAD0 && key <= SYS_VK_DIVIDE;
}

// What the key types on a US keyboard, given as the host's text input,
// right after its key-down, with the modifiers held at that moment.
static void TypeOnUsKeyboard(u32 key)
{
    // Keys with no character, such as the arrows or SHIFT itself, type nothing.
    u32 c = UsUnshifted(key);
    if (!c)
        return;
    // Deliver calls this after SysInput_Key, so the key states read here already include this
    // key-down.
    bool shift = SysInput_KeyIsDown(SYS_VK_SHIFT) != 0;
    // A letter is upper case when exactly one of shift and caps lock is on, so with both on the A
    // key types 'a'.
    if (c >= 'a' && c <= 'z')
        c = shift != (SysInput_CapsLockOn() != 0) ? c - 32 : c;
    else if (shift && !IsKeypadKey(key))
        c = UsShifted(c);
    // ALT and CTRL do not change the character; they travel with it as flags.
    u32 modifiers = (SysInput_KeyIsDown(SYS_VK_MENU) ? SYS_TEXT_ALT : 0) |
                    (SysInput_KeyIsDown(SYS_VK_CONTROL) ? SYS_TEXT_CTRL : 0);
    const char text[2] = {static_cast<char>(c), 0};
    SysInput_Text(text, modifiers);
}

// Events go through the same SysInput calls as host input, and a key-down is followed by its typed
// text, the order a host delivers them.
static void Deliver(const SysScriptEvent& event)
{
    switch (event.verb) {
    case VERB_KEY_DOWN:
    case VERB_KEY_UP: {
        u32 key = static_cast<u32>(event.a);
        bool down = event.verb == VERB_KEY_DOWN;
        SysInput_Key(key, down);
        if (down)
            TypeOnUsKeyboard(key);
        break;
    }
    case VERB_CHAR: SysInput_Char(static_cast<u8>(event.a)); break;
    case VERB_MOVE: SysInput_MouseMove(event.a, event.b); break;
    case VERB_LDOWN: SysInput_MouseButton(SYS_BUTTON_LEFT, 1); break;
    case VERB_LUP: SysInput_MouseButton(SYS_BUTTON_LEFT, 0); break;
    case VERB_RDOWN: SysInput_MouseButton(SYS_BUTTON_RIGHT, 1); break;
    case VERB_RUP: SysInput_MouseButton(SYS_BUTTON_RIGHT, 0); break;
    case VERB_FOCUS_LOST: SysInput_Focus(SYS_FOCUS_LOST); break;
    case VERB_FOCUS_GAINED: SysInput_Focus(SYS_FOCUS_GAINED); break;
    case VERB_CLICK_ACTIVATE: SysInput_Focus(SYS_FOCUS_CLICK_ACTIVATE); break;
    case VERB_MINIMISE: SysInput_Focus(SYS_FOCUS_MINIMISE); break;
    case VERB_RESTORE: SysInput_Focus(SYS_FOCUS_RESTORE); break;
    case VERB_CLOSE: SysInput_Close(); break;
    default: break;
    }
}

void SysScript_DeliverDue(u64 now)
{
    size_t due = 0;
    // Events at exactly now are due; the scan stops at the first later event, which the time order
    // makes correct.
    while (due < Pending.size() && Pending[due].time <= now)
        ++due;
    if (due == 0)
        return;
    // The due events are copied out and erased before any is delivered, so a delivery that changes
    // Pending cannot disturb the loop or see an event twice.
    std::vector<SysScriptEvent> batch(Pending.begin(), Pending.begin() + static_cast<long>(due));
    Pending.erase(Pending.begin(), Pending.begin() + static_cast<long>(due));
    for (const SysScriptEvent& event : batch)
        Deliver(event);
}
