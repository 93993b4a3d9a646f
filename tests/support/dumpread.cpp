/*
 * Reads the text state dump back into named fields. A table of layouts, one line per kind, is
 * expanded once into lists of field names. DumpRead_Text splits each line at TABs, uses the first
 * field to pick the layout, and keeps only lines whose field count matches it. Lines that do not
 * match are reported once per kind. Each DumpRecord keeps a pointer to its layout, so operator[]
 * and Int can find a value by name. DumpRead_Lines, DumpRead_Find and DumpRead_Fields are built on
 * that parse.
 */
#include "tests/support/dumpread.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/support/testkit.h"

struct DumpLayout {
    // The key LayoutOf matches against the first TAB-separated field of a line.
    std::string kind;
    // The field names in column order, with ranges already expanded.
    std::vector<std::string> names;
};

namespace {

// Each kind's fields after the kind, as the README lists them; "S1..S10"
// stands for S1, S2, ... S10.
const char* const LayoutText[][2] = {
    {"frame", "F"},
    {"boat", "SLOT NATION TYPE X Y HULL SAILS S1..S10 PLACE PLACEINDEX MOTION BOATENG TOWNENG NAME"},
    {"town", "INDEX OWNER KIND DRYDOCK LIGHTHOUSE FORTRESS HOUSE S1..S10 DRYDOCKBOAT BUILDSTAGE NAME"},
    {"engagement", "INDEX STATE MODE COUNTDOWN NATIONA NATIONB TOTAL TOWN CREWA CREWB"},
    {"battle", "PHASE FRAMES TICKS SPEED COUNTDOWN CAMX CAMY ENGAGEMENT ESCALLOWED OPPMAYSURRENDER "
               "LOCALMAYSURRENDER LEADERKILLED MESSAGE"},
    {"side", "WHO KIND RESULT NATION FIELDED ALIVE SAILORS SAILORKIND OFFICERS OFFICERKIND LEADER LEADERKIND"},
    {"fighter", "INDEX NATION KIND ROLE COL ROW STATE HP ORDER SAVED ORDERCOL ORDERROW TARGET SHOTS GROUP "
                "HOTKEY SELECTED"},
    {"jump", "INDEX CELL ACTIVE USABLE LANDING"},
    {"item", "INDEX HOLDER STATE NAME"},
    {"character", "INDEX HOLDER TYPE NATION STATE NAME"},
    {"armada", "INDEX NATION NUMBER X Y SCENARIO SLOT0..SLOT15 NAME"},
    {"reserve", "R"},
    {"view", "SCROLLX SCROLLY OFFSETX OFFSETY FOLLOWED"},
    {"mission", "NUMBER NATION"},
    {"wind", "DIRECTION STRENGTH"},
    {"cloud", "INDEX SPRITE X Y"},
    {"gull", "INDEX DIRECTION X Y"},
    {"animal", "INDEX BEHAVIOUR STEP X Y FADE"},
    {"effects", "LIVE"},
    {"outcome", "END RESULT"},
    {"objective", "NATION INDEX PRIORITY ACTIVE FINISHED SUCCEEDED"},
};

// "S1..S10" into S1 to S10; any other word as it is.
void AppendNames(const std::string& word, std::vector<std::string>* names)
{
    // A word with no ".." is one literal field name.
    size_t dots = word.find("..");
    if (dots == std::string::npos) {
        names->push_back(word);
        return;
    }
    std::string first = word.substr(0, dots), last = word.substr(dots + 2);
    size_t digits = first.find_first_of("0123456789");
    std::string prefix = first.substr(0, digits);
    // The part after ".." must begin with the same prefix. For "SLOT0..SLOT15": the prefix is
    // "SLOT", from is 0 and to is 15, giving 16 names.
    int from = std::stoi(first.substr(digits)), to = std::stoi(last.substr(prefix.size()));
    for (int k = from; k <= to; ++k)
        names->push_back(prefix + std::to_string(k));
}

const std::vector<DumpLayout>& Layouts()
{
    // Built on first use and never changed afterwards, so the DumpLayout pointers handed out here
    // stay valid for the whole run.
    static const std::vector<DumpLayout> layouts = [] {
        std::vector<DumpLayout> out;
        for (const auto& row : LayoutText) {
            DumpLayout layout{row[0], {}};
            std::istringstream words(row[1]);
            for (std::string word; words >> word;)
                AppendNames(word, &layout.names);
            out.push_back(layout);
        }
        return out;
    }();
    return layouts;
}

// A linear search over the layouts; nullptr means a kind no layout has, and such lines are
// skipped.
const DumpLayout* LayoutOf(const std::string& kind)
{
    for (const DumpLayout& layout : Layouts())
        if (layout.kind == kind)
            return &layout;
    return nullptr;
}

// Space-separated names, used only to quote a layout in failure messages.
std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : " ") + name;
    return out;
}

}  // namespace

// n TABs give n+1 fields, and empty fields are kept ("a\t\tb" gives a, "", b). An empty line gives
// one empty field, so the result is never empty.
std::vector<std::string> DumpRead_SplitAtTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

const std::string& DumpRecord::operator[](const std::string& name) const
{
    // A static empty string, so the reference returned on failure never dangles.
    static const std::string none;
    if (layout) {
        auto at = std::find(layout->names.begin(), layout->names.end(), name);
        // The index bound also covers a record that was built by hand with fewer values than its
        // layout has names.
        if (at != layout->names.end() && static_cast<size_t>(at - layout->names.begin()) < values.size())
            return values[static_cast<size_t>(at - layout->names.begin())];
    }
    ADD_FAILURE() << origin << ": " << kind << " line without a field " << name;
    return none;
}

int DumpRecord::Int(const std::string& name) const
{
    const std::string& text = (*this)[name];
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // Rejects empty text, trailing characters ("12x" stops at 'x'), overflow of long long, and
    // values outside 32 bits; each of these gives 0 and a failure.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        ADD_FAILURE() << origin << ": " << kind << " " << name << " is \"" << text << "\", no integer";
        return 0;
    }
    return static_cast<int>(value);
}

std::vector<DumpRecord> DumpRead_Text(const std::string& text, const std::string& origin)
{
    std::vector<DumpRecord> records;
    // One failure a kind, at its first bad line: a column added to the
    // writer spoils every line of the kind alike.
    std::map<const DumpLayout*, std::pair<std::string, int>> bad;
    std::istringstream in(text);
    // Lines are counted from 1, and skipped lines are counted too, so where matches the file's own
    // line number.
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::vector<std::string> fields = DumpRead_SplitAtTabs(line);
        const DumpLayout* layout = LayoutOf(fields[0]);
        if (!layout)
            continue;
        std::string where = origin + ":" + std::to_string(number);
        // fields always holds at least the kind, so the subtraction never wraps.
        if (fields.size() - 1 != layout->names.size()) {
            // Only the first bad line of a kind stores its message; every bad line adds to the
            // count.
            auto [at, first] = bad.try_emplace(layout, std::string(), 0);
            if (first) {
                std::ostringstream said;
                said << where << ": " << layout->kind << " line with " << fields.size() - 1
                     << " fields after its kind, its layout " << layout->names.size() << " ("
                     << Joined(layout->names) << "): " << line;
                at->second.first = said.str();
            }
            ++at->second.second;
            continue;
        }
        // A record holds its values without the kind, in layout order, so a value's index is the
        // same as its name's index.
        records.push_back({fields[0], std::vector<std::string>(fields.begin() + 1, fields.end()), layout, where});
    }
    for (const auto& [layout, report] : bad)
        ADD_FAILURE() << report.first << (report.second > 1 ? " (and " + std::to_string(report.second - 1) +
                                                                  " more " + layout->kind + " lines)"
                                                            : "");
    return records;
}

std::vector<DumpRecord> DumpRead_Lines(const std::string& path, const std::string& kind)
{
    // Both checks only add a failure; reading goes on, and a missing file reads as empty text and
    // gives no records.
    if (!LayoutOf(kind))
        ADD_FAILURE() << "the state dump has no kind of line \"" << kind << "\"";
    if (!std::filesystem::exists(path))
        ADD_FAILURE() << "no state dump at " << path;
    std::vector<DumpRecord> records = DumpRead_Text(TestKit_ReadFile(path), path);
    // remove_if keeps the relative order, so the records stay in file order.
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const DumpRecord& r) { return r.kind != kind; }),
                  records.end());
    return records;
}

std::optional<DumpRecord> DumpRead_Find(const std::string& path, const std::string& kind,
                                        const std::string& field, const std::string& value)
{
    // The file is read and checked again on each call; a field the kind lacks fails the test and
    // compares as "".
    for (const DumpRecord& record : DumpRead_Lines(path, kind))
        if (record[field] == value)
            return record;
    return std::nullopt;
}

std::vector<std::string> DumpRead_Fields(const std::string& kind)
{
    const DumpLayout* layout = LayoutOf(kind);
    // A copy of the names, so callers cannot change the shared layout.
    return layout ? layout->names : std::vector<std::string>{};
}
