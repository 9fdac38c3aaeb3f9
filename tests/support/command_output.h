#pragma once

// Runs a shell command and collects what it writes on its standard output.

#include <cstdio>
#include <string>

// The command's output; `status` (may be null) receives its exit status as pclose gives it (-1 when it
// could not be started).
inline std::string CommandOutput(const std::string& command, int* status = nullptr) {
    std::string out;
    int result = -1;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        result = ::pclose(p);
    }
    if (status)
        *status = result;
    return out;
}

// Whether a program of that name is on the search path (for tests that check with an outside tool).
inline bool HasProgram(const std::string& name) {
    int status = -1;
    CommandOutput("command -v '" + name + "' >/dev/null 2>&1", &status);
    return status == 0;
}
