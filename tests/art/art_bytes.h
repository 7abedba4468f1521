// Reading the committed art files byte by byte (little-endian fields).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline std::vector<uint8_t> readFile(const std::string& relative) {
    // Opening at the end lets tellg give the file size.
    std::ifstream in(std::string(KELMORA_SOURCE_DIR) + "/" + relative,
                     std::ios::binary | std::ios::ate);
    // A file that can't be opened yields an empty vector, which callers catch by checking the
    // size.
    std::vector<uint8_t> bytes(in ? size_t(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // Widened before shifting, so a top byte of 0x80 or more can't overflow int. Bytes 28 00 00 00
    // give 40.
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

inline uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}
