#pragma once

// Scratch files of a test: under the system's temporary folder, named with the process id, so test programs
// of several checkouts running at once never write into each other's files.

#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path ScratchPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "_" + name);
}
