#pragma once

// The independent checks of the program's tests: python3 (with numpy, scipy ...) run as a child process on a
// script, with an input text on its standard input.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace app_python {

// What python3 printed for script run with input on its standard input; empty when it could not run.
inline std::string RunPythonText(const std::string& script, const std::string& input) {
    char pattern[] = "/tmp/zorvix_python_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        return {};
    const std::filesystem::path dir(made);
    std::ofstream(dir / "check.py") << script;
    std::ofstream(dir / "in.txt") << input;
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + (dir / "check.py").string() +
                                "' < '" + (dir / "in.txt").string() + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    std::filesystem::remove_all(dir);
    return out;
}

}  // namespace app_python
