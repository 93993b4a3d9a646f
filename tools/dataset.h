// Shared helpers of the data-set generator: byte buffers and files in the
// program directory tree being generated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// Little-endian appends.
void Bytes_Put8(Bytes& out, uint32_t value);
void Bytes_Put16(Bytes& out, uint32_t value);
void Bytes_Put32(Bytes& out, uint32_t value);
void Bytes_PutText(Bytes& out, const std::string& text);

// Paths inside the generated tree use "\" like the game's own names; they
// become host paths under root.
std::string DataSet_HostPath(const std::string& root, const std::string& relative);
bool DataSet_MakeDir(const std::string& root, const std::string& relative);
bool DataSet_WriteFile(const std::string& root, const std::string& relative, const Bytes& data);
bool DataSet_WriteText(const std::string& root, const std::string& relative,
                       const std::string& text);
