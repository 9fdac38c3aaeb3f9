#pragma once

// Fuzz targets of file readers hand each input to the reader as a file: a per-process temporary file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// "/tmp/vz_<tag>_<pid><suffix>": one name per target and process, so parallel fuzz jobs do not collide.
inline std::string FuzzTempPath(const char* tag, const char* suffix) {
    return std::string("/tmp/vz_") + tag + "_" + std::to_string(::getpid()) + suffix;
}

// Writes the input bytes as the whole file; false when the file could not be written in full.
inline bool WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}
