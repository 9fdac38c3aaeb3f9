#pragma once

// A test that needs a second process runs its own test program again, limited to one test, with a variable
// added to the environment that tells that run what to do.

#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

// Starts this test program with only `test` (a gtest filter) and `variable`=`value` added to the
// environment; the child's process id, or -1 when it could not start.
inline pid_t SpawnTestChild(const char* test, const char* variable, const std::string& value) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(variable) + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + test;
    char* argv[] = {program.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}
