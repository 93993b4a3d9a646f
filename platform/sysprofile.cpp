// Settings files read and written through profile strings. Our own small
// parser: the file is kept as its lines, so a write changes only the line
// it must and everything else (comments, order, spacing) survives.
#include "platform/sysprofile.h"
#include "platform/systext.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sysfile.h"

namespace {

// Lines are LINE_OTHER when blank, when their first non-blank character is ';', or when they hold
// neither a '[' start nor an '='; such lines are kept verbatim and never matched by any lookup.
enum LineKind { LINE_OTHER, LINE_SECTION, LINE_KEY };

// One line as read, without its line end. SaveProfile writes only text, so name and value are
// parsed views of it; any change to text must go through ClassifyLine again to keep them in step.
struct ProfileLine {
    std::string text;
    LineKind kind = LINE_OTHER;
    std::string name;    // section or key name, trimmed
    // For the line `Name = "Joe Smith" ` the name is Name and the value is Joe Smith.
    std::string value;   // trimmed, one pair of quotes stripped
};

struct ProfileFile {
    std::vector<ProfileLine> lines;
    // Set by LoadProfile when any "\r\n" appears in the file; an empty or missing file leaves it
    // true, so files this code creates get CRLF ends.
    bool crlf = true;   // the old system's line ends, kept for new files
};

// Size of every host path buffer handed to SysFile_MapPath.
enum : size_t { HOST_PATH_SIZE = 4096 };

}  // namespace

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Strips IsBlank characters from both ends only: "  a b \r" becomes "a b".
static std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Strips only when both ends carry the same quote character, single or double; "'x\"" and a lone
// "\"" stay as they are, and quotes inside are kept.
static std::string StripQuotes(const std::string& value)
{
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

// The order of the checks matters: a ';' line is a comment even if it holds '=' or '[', and a line
// starting with '[' is a section even if it also holds '='.
static ProfileLine ClassifyLine(const std::string& text)
{
    ProfileLine line;
    line.text = text;
    std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == ';')
        return line;
    if (trimmed[0] == '[') {
        // Without a ']' the rest of the line is the name, so "[Sound" names Sound; "[ Video ] x"
        // names Video, and text after the bracket is ignored.
        size_t close = trimmed.find(']');
        line.kind = LINE_SECTION;
        line.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos
                                                                       : close - 1));
        return line;
    }
    // Only the first '=' splits, so "a=b=c" is key a with value b=c.
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return line;
    line.kind = LINE_KEY;
    line.name = Trim(trimmed.substr(0, equals));
    line.value = StripQuotes(Trim(trimmed.substr(equals + 1)));
    return line;
}

// A null file or a failed mapping returns false, and callers then act as if the file were empty.
static bool MapProfilePath(const char* file, char* host)
{
    return file && SysFile_MapPath(file, host, HOST_PATH_SIZE);
}

// A missing or unreadable file reads as empty; *unreadable tells the second
// from the first, so a write never replaces a file it could not read.
static ProfileFile LoadProfile(const char* hostPath, bool* unreadable = nullptr)
{
    ProfileFile profile;
    std::vector<u8> bytes;
    if (unreadable)
        *unreadable = false;
    if (!SysFile_ReadHostFile(hostPath, &bytes)) {
        struct stat info;
        if (unreadable)
            *unreadable = lstat(hostPath, &info) == 0;   // there, but not readable
        return profile;
    }
    std::string content(bytes.begin(), bytes.end());
    profile.crlf = content.find("\r\n") != std::string::npos || content.empty();
    size_t start = 0;
    // Splits on '\n'. A final line end adds no empty line: "a\r\nb\r\n" gives lines a and b, and
    // since SaveProfile ends every line, that content is written back byte for byte.
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string text = content.substr(start, end - start);
        // Dropping a trailing '\r' from each line lets a file with mixed line ends classify the
        // same way throughout.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        profile.lines.push_back(ClassifyLine(text));
        start = end + 1;
    }
    return profile;
}

// Writes to the path plus ".new" and renames that over the file, so a failed write leaves the old
// file as it was; on any failure the temporary file is removed and false returned.
static bool SaveProfile(const char* hostPath, const ProfileFile& profile)
{
    std::string temporary = std::string(hostPath) + ".new";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out)
        return false;
    const char* end = profile.crlf ? "\r\n" : "\n";
    bool ok = true;
    for (const ProfileLine& line : profile.lines)
        ok = ok && std::fputs(line.text.c_str(), out) >= 0 && std::fputs(end, out) >= 0;
    // fclose runs even after a failed fputs, and its own failure (for example a failed flush) also
    // fails the save.
    ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), hostPath) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Index of the section's header line, or -1.
static int FindSection(const ProfileFile& profile, const char* section)
{
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        const ProfileLine& line = profile.lines[i];
        if (line.kind == LINE_SECTION && SysText_SameIgnoringCase(line.name.c_str(), section))
            return static_cast<int>(i);
    }
    return -1;
}

// One past the section's last line.
static size_t SectionEnd(const ProfileFile& profile, int header)
{
    size_t i = static_cast<size_t>(header) + 1;
    while (i < profile.lines.size() && profile.lines[i].kind != LINE_SECTION)
        ++i;
    return i;
}

// Searches only between the header and the next header; with duplicate keys the first wins.
static int FindKey(const ProfileFile& profile, int header, const char* key)
{
    size_t end = SectionEnd(profile, header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        const ProfileLine& line = profile.lines[i];
        if (line.kind == LINE_KEY && SysText_SameIgnoringCase(line.name.c_str(), key))
            return static_cast<int>(i);
    }
    return -1;
}

// ---- Reading ----

static u32 CopyValue(const std::string& value, char* out, u32 outSize)
{
    size_t length = value.size() < outSize - 1 ? value.size() : outSize - 1;
    std::memcpy(out, value.data(), length);
    out[length] = 0;
    return static_cast<u32>(length);
}

// Names each ended by a NUL, the list by a second one. A list that does not
// fit is cut and still ends in two NULs; the result is then outSize - 2.
static u32 CopyList(const std::vector<std::string>& names, char* out, u32 outSize)
{
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (list.empty())
        list += '\0';
    list += '\0';
    if (list.size() <= outSize) {
        std::memcpy(out, list.data(), list.size());
        return static_cast<u32>(list.size() - 1);
    }
    // A one-byte buffer gets a single NUL.
    if (outSize < 2) {
        out[0] = 0;
        return 0;
    }
    std::memcpy(out, list.data(), outSize - 2);
    out[outSize - 2] = 0;
    out[outSize - 1] = 0;
    return outSize - 2;
}

// Names come in file order; a duplicated section appears once per header.
static std::vector<std::string> SectionNames(const ProfileFile& profile)
{
    std::vector<std::string> names;
    for (const ProfileLine& line : profile.lines) {
        if (line.kind == LINE_SECTION)
            names.push_back(line.name);
    }
    return names;
}

// A missing section (header -1) gives no names, which CopyList turns into two NULs.
static std::vector<std::string> KeyNames(const ProfileFile& profile, int header)
{
    std::vector<std::string> names;
    if (header < 0)
        return names;
    size_t end = SectionEnd(profile, header);
    for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        if (profile.lines[i].kind == LINE_KEY)
            names.push_back(profile.lines[i].name);
    }
    return names;
}

// The value of section/key; false when there is none.
static bool LookUp(const ProfileFile& profile, const char* section, const char* key,
                   std::string* value)
{
    int header = FindSection(profile, section);
    int line = header < 0 ? -1 : FindKey(profile, header, key);
    if (line < 0)
        return false;
    *value = profile.lines[static_cast<size_t>(line)].value;
    return true;
}

u32 SysProfile_GetString(const char* section, const char* key, const char* fallback,
                         char* out, u32 outSize, const char* file)
{
    // With no room to write, nothing is read and 0 is returned.
    if (!out || outSize == 0)
        return 0;
    char host[HOST_PATH_SIZE];
    ProfileFile profile;
    // When the file cannot be mapped or read the profile stays empty, so lists come out empty and
    // lookups use the fallback.
    if (MapProfilePath(file, host))
        profile = LoadProfile(host);
    if (!section)
        return CopyList(SectionNames(profile), out, outSize);
    if (!key)
        return CopyList(KeyNames(profile, FindSection(profile, section)), out, outSize);
    std::string value;
    if (!LookUp(profile, section, key, &value)) {
        // Only trailing blanks are cut from the fallback, whereas stored values were trimmed at
        // both ends by ClassifyLine.
        value = fallback ? fallback : "";
        while (!value.empty() && IsBlank(value.back()))
            value.pop_back();
    }
    return CopyValue(value, out, outSize);
}

i32 SysProfile_GetInt(const char* section, const char* key, i32 fallback, const char* file)
{
    char host[HOST_PATH_SIZE];
    std::string value;
    // A missing key, section or file gives the fallback, but a value that is present and not
    // numeric gives 0.
    if (!section || !key || !MapProfilePath(file, host) ||
        !LookUp(LoadProfile(host), section, key, &value))
        return fallback;
    size_t i = 0;
    bool negative = false;
    // At most one sign is taken; "--5" therefore fails the digit check and gives 0.
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    if (i >= value.size() || value[i] < '0' || value[i] > '9')
        return 0;   // present but not a number
    i64 number = 0;
    // Digits stop at the first non-digit, so "-12abc" gives -12. Accumulation stops once the
    // number reaches 2^31, which keeps it well inside i64 while still large enough for the clamps
    // below to apply.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        if (number < 0x80000000ll)
            number = number * 10 + (value[i] - '0');
    }
    if (negative)
        number = -number;
    // "99999999999" clamps to 2147483647 and "-99999999999" to -2147483648; "-2147483648" itself
    // passes through unchanged.
    if (number > 0x7FFFFFFFll)
        number = 0x7FFFFFFFll;
    if (number < -0x80000000ll)
        number = -0x80000000ll;
    return static_cast<i32>(number);
}

// ---- Writing ----

static ProfileLine KeyLine(const std::string& key, const char* value)
{
    return ClassifyLine(key + "=" + value);
}

// Removes only the first matching key line; a missing section or key changes nothing.
static void RemoveKey(ProfileFile* profile, const char* section, const char* key)
{
    int header = FindSection(*profile, section);
    int line = header < 0 ? -1 : FindKey(*profile, header, key);
    if (line >= 0)
        profile->lines.erase(profile->lines.begin() + line);
}

// Erases the first matching header and every line up to the next header, including comments and
// blank lines inside the section.
static void RemoveSection(ProfileFile* profile, const char* section)
{
    int header = FindSection(*profile, section);
    if (header < 0)
        return;
    size_t end = SectionEnd(*profile, header);
    profile->lines.erase(profile->lines.begin() + header, profile->lines.begin() + end);
}

// A replaced key keeps its line; a new key goes after the section's last
// non-blank line; a new section goes at the end.
static void SetKey(ProfileFile* profile, const char* section, const char* key, const char* value)
{
    int header = FindSection(*profile, section);
    if (header < 0) {
        // A new section is appended directly after the last line, with no blank line before it.
        profile->lines.push_back(ClassifyLine(std::string("[") + section + "]"));
        profile->lines.push_back(KeyLine(key, value));
        return;
    }
    int line = FindKey(*profile, header, key);
    if (line >= 0) {
        ProfileLine& existing = profile->lines[static_cast<size_t>(line)];
        // The file's own spelling of the key name is kept; the rest of the line, including spacing
        // and quotes, is rewritten as name=value.
        existing = KeyLine(existing.name, value);
        return;
    }
    // Steps back over blank lines at the section's end so the key lands before them. For "[A]",
    // "x=1", "", "[B]", the new key goes in at index 2, keeping the blank line before [B].
    size_t insert = SectionEnd(*profile, header);
    while (insert > static_cast<size_t>(header) + 1 &&
           Trim(profile->lines[insert - 1].text).empty())
        --insert;
    profile->lines.insert(profile->lines.begin() + static_cast<long>(insert), KeyLine(key, value));
}

// Every call reads the whole file and saves it again, even when a delete finds nothing to remove;
// a missing file is created that way.
int SysProfile_WriteString(const char* section, const char* key, const char* value,
                           const char* file)
{
    char host[HOST_PATH_SIZE];
    if (!section || !MapProfilePath(file, host))
        return 0;
    bool unreadable = false;
    ProfileFile profile = LoadProfile(host, &unreadable);
    // An existing file that could not be read is left alone, since saving the empty profile would
    // wipe its contents.
    if (unreadable)
        return 0;
    if (!key)
        RemoveSection(&profile, section);
    else if (!value)
        RemoveKey(&profile, section, key);
    else
        SetKey(&profile, section, key, value);
    return SaveProfile(host, profile) ? 1 : 0;
}
