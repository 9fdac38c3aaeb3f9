#pragma once

// Plain programs (Python with ctypes, ...) that load a library of this build. A sanitizer build's libraries
// call into the sanitizer runtime, which clang links into the build's own programs only: a plain program
// gets the runtime's shared form preloaded, with leak detection off (its own memory is not ours to check).

#include <string>

#include "support/command_output.h"
#include "support/sanitizer_build.h"

// What a shell command puts before such a program: nothing in a plain build.
inline std::string PlainProcessPrefix() {
    if (!kSanitizerBuild)
        return {};
    static const std::string prefix = [] {
        std::string runtime = CommandOutput("clang -print-file-name=libclang_rt.asan-$(uname -m).so 2>/dev/null");
        while (!runtime.empty() && (runtime.back() == '\n' || runtime.back() == '\r'))
            runtime.pop_back();
        return "LD_PRELOAD='" + runtime + "' ASAN_OPTIONS=detect_leaks=0 ";
    }();
    return prefix;
}
