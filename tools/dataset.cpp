#include "tools/dataset.h"

#include <cstdio>
#include <filesystem>

void Bytes_Put8(Bytes& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
}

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

std::string DataSet_HostPath(const std::string& root, const std::string& relative)
{
    std::string path = root;
    if (!path.empty() && path.back() != '/')
        path += '/';
    for (char c : relative)
        path += c == '\\' ? '/' : c;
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
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && ok;
}

bool DataSet_WriteText(const std::string& root, const std::string& relative,
                       const std::string& text)
{
    return DataSet_WriteFile(root, relative, Bytes(text.begin(), text.end()));
}
