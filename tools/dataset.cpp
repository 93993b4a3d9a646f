/*
 * Turns generated data into files under a root folder, with little-endian byte appends to fill
 * buffers. DataSet_HostPath maps a game-style relative path with "\" separators onto host folders,
 * reusing any folder already present under another letter case. The write functions then build
 * that path, create the missing folders and write the file.
 */
#include "tools/dataset.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

void Bytes_Put8(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
}

// Low byte first: Bytes_Put32(out, 0x11223344) appends 44 33 22 11, and each Put8 keeps only the
// low eight bits of what it is given.
void Bytes_Put16(Bytes& out, uint32_t value)
{
    Bytes_Put8(out, value);
    Bytes_Put8(out, value >> 8);
}

void Bytes_Put32(Bytes& out, uint32_t value)
{
    Bytes_Put16(out, value);
    Bytes_Put16(out, value >> 16);
}

void Bytes_PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A folder that already stands under another spelling is reused, as the
// game's own lookup ignores case: one folder, whichever writer came first.
static std::string ExistingSpelling(const std::string& parent, const std::string& name)
{
    // A parent that does not exist yet sets error and yields no entries, so the name comes back as
    // it was asked.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        std::string found = entry.path().filename().string();
        if (found.size() == name.size() &&
            std::equal(found.begin(), found.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return found;
    }
    return name;
}

std::string DataSet_HostPath(const std::string& root, const std::string& relative)
{
    std::string path = root;
    if (!path.empty() && path.back() != '/')
        path += '/';
    std::string part;
    // The extra separator flushes the last part. Doubled or leading separators leave an empty
    // part, which is skipped.
    for (char c : relative + '\\') {
        if (c != '\\' && c != '/') {
            part += c;
            continue;
        }
        if (part.empty())
            continue;
        // Each part is looked up in the path built so far. For example, with an existing "data"
        // folder, "DATA\\x.tga" under root "out" becomes "out/data/x.tga/".
        path += ExistingSpelling(path, part) + '/';
        part.clear();
    }
    // This drops the slash after a file name, but keeps it when the relative path itself ends in
    // "\".
    if (!path.empty() && path.back() == '/' && !relative.empty() && relative.back() != '\\')
        path.pop_back();
    return path;
}

bool DataSet_MakeDir(const std::string& root, const std::string& relative)
{
    std::error_code error;
    std::filesystem::create_directories(DataSet_HostPath(root, relative), error);
    return !error;
}

bool DataSet_WriteFile(const std::string& root, const std::string& relative, const Bytes& data)
{
    std::filesystem::path path = DataSet_HostPath(root, relative);
    std::error_code error;
    // Errors from creating the folders are ignored here. A missing folder shows up as a failed
    // fopen instead.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // When data is empty the file is still created, just left empty.
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && ok;
}

bool DataSet_WriteText(const std::string& root, const std::string& relative,
                       const std::string& text)
{
    return DataSet_WriteFile(root, relative, Bytes(text.begin(), text.end()));
}
