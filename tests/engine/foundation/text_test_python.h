#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

inline std::string SystemPythonPath() {
#ifdef VZ_TEST_SYSTEM_PYTHON
    return VZ_TEST_SYSTEM_PYTHON;
#else
    return "/usr/bin/python3";
#endif
}

inline bool SystemPythonAvailable() { return std::filesystem::exists(SystemPythonPath()); }

// Runs a Python script with the system's Python and returns what it printed, so that the text and number
// functions can be checked against Python's own codecs and formatting. Empty when Python is not there or the
// script fails.
inline std::optional<std::string> RunSystemPython(const std::string& script) {
    const std::string python = SystemPythonPath();
    if (!std::filesystem::exists(python))
        return std::nullopt;
    std::random_device random;
    const auto path = std::filesystem::temp_directory_path() /
                      ("vz_text_test_" + std::to_string(random()) + std::to_string(random()) + ".py");
    {
        std::ofstream file(path, std::ios::binary);
        file << script;
    }
    std::optional<std::string> result;
    const std::string command = python + " " + path.string();
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        std::string output;
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
            output.append(chunk, n);
        if (::pclose(pipe) == 0)
            result = std::move(output);
    }
    std::filesystem::remove(path);
    return result;
}
