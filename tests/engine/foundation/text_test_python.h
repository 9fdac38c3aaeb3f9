#pragma once

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

inline std::string SystemPythonPath() {
#ifdef VZ_TEST_SYSTEM_PYTHON
    return VZ_TEST_SYSTEM_PYTHON;
#else
    return "/usr/bin/python3";
#endif
}

inline bool SystemPythonAvailable() { return std::filesystem::exists(SystemPythonPath()); }

// Runs a shell command and returns what it wrote to its standard output; nullopt when it cannot be started
// or exits with a failure.
inline std::optional<std::string> RunCommand(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string output;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    if (::pclose(pipe) != 0)
        return std::nullopt;
    return output;
}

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
    std::optional<std::string> result = RunCommand(python + " " + path.string());
    std::filesystem::remove(path);
    return result;
}

// Numbers travel to and from scripts as text that reads back to the same double: the shortest such text
// one way (std::to_chars), Python's repr() the other.
inline std::string PyNum(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The number written in the text; 0 when it holds none.
inline double ToDouble(std::string_view text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Every number of the text, in order (anything that does not start a number separates them).
inline std::vector<double> ParseNumbers(std::string_view text) {
    std::vector<double> out;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
            double v = 0.0;
            const auto r = std::from_chars(p, end, v);
            if (r.ec == std::errc()) {
                out.push_back(v);
                p = r.ptr;
                continue;
            }
        }
        ++p;
    }
    return out;
}
