#pragma once

// Fuzz targets of file readers hand each input to the reader as a file: a per-process temporary file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// "<folder>/vz_<tag>_<pid><suffix>": one name per target and process, so parallel fuzz jobs do not collide.
// The folder is the shared memory one when the system has it: every input is written there, and on a disk
// the writes (and the flushes of files saved through a temporary file) would cost more than the reading.
inline std::string FuzzTempPath(const char* tag, const char* suffix) {
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/vz_" + tag + "_" + std::to_string(::getpid()) + suffix;
}

// A temporary file of the process (a function-local static of the target), removed when the process ends.
class FuzzTempFile {
public:
    FuzzTempFile(const char* tag, const char* suffix) : path_(FuzzTempPath(tag, suffix)) {}
    ~FuzzTempFile() { std::remove(path_.c_str()); }
    FuzzTempFile(const FuzzTempFile&) = delete;
    FuzzTempFile& operator=(const FuzzTempFile&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Writes the input bytes as the whole file; false when the file could not be written in full.
inline bool WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

// A folder of the process under the same folder as FuzzTempPath's files ("<folder>/vz_<tag>_<pid>"), made
// when the target starts and removed with everything in it when the process ends.
class FuzzTempFolder {
public:
    explicit FuzzTempFolder(const char* tag) : path_(FuzzTempPath(tag, "")) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);  // left by an earlier process of the same number
        std::filesystem::create_directory(path_, ec);
    }
    ~FuzzTempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzTempFolder(const FuzzTempFolder&) = delete;
    FuzzTempFolder& operator=(const FuzzTempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
