// The state dump (--state-dump FILE) read back, every field by its name.
//
// Each line of a kind this reader knows is held to that kind's layout, the
// fields the README lists for it: a line with a column more or less fails
// the running test with its file, line and both counts, and is left out.
// So a column added to the writer stops every test that reads the dump
// until the layout here is brought along, instead of tests matching on
// shifted columns or passing over the lines they no longer recognise.
// Lines of kinds it does not know are skipped, as the dump allows.
//
//   for (const DumpRecord& boat : DumpRead_Lines(dump, "boat"))
//       if (boat.Int("MOTION") == 12) ... boat["NAME"] ...
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DumpLayout;

// One line of the dump: its kind and the fields after it.
struct DumpRecord {
    std::string kind;
    std::vector<std::string> values;   // in the layout's order, the kind left out
    const DumpLayout* layout = nullptr;
    std::string origin;                // "FILE:LINE", for messages

    // The field of that name as written ("" and a failure for a name the
    // kind does not have).
    const std::string& operator[](const std::string& name) const;
    // The field as an integer (0 and a failure when it is none).
    int Int(const std::string& name) const;
};

// A line's fields as the dump and the box log separate them, by TABs.
std::vector<std::string> DumpRead_SplitAtTabs(const std::string& line);
// Every line of a dump's text whose kind is known, checked; origin names
// the text in messages.
std::vector<DumpRecord> DumpRead_Text(const std::string& text, const std::string& origin);
// The checked lines of one kind of the dump file at path, in file order.
// The whole file is checked, whatever kind is asked for; a missing file,
// or a kind no layout has, fails the test.
std::vector<DumpRecord> DumpRead_Lines(const std::string& path, const std::string& kind);
// The first line of that kind whose field has that value, if any.
std::optional<DumpRecord> DumpRead_Find(const std::string& path, const std::string& kind,
                                        const std::string& field, const std::string& value);
// The field names of a kind, in order after the kind (empty for a kind no
// layout has).
std::vector<std::string> DumpRead_Fields(const std::string& kind);
