#pragma once

// A part of a test run in a child process under limits the test itself must not take: a largest file size
// (as on a full disk: any write past it fails, SIGXFSZ ignored) or another user (a superuser's test checks
// what an ordinary user may do). The child is a fresh run of the test program limited to the current test,
// so that it holds no lock that a thread of the parent held: the test sees limited_child::Job() set, does
// its part, answers through Say and ends with End.
//
//     if (!limited_child::Job().empty()) { ... limited_child::Say(name, ok, text); ... limited_child::End(); }
//     const limited_child::Answers a = limited_child::RunAgain(job, limits);

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace limited_child {

// The user ordinary tests run as when the tests themselves run as the superuser.
constexpr long long kNobody = 65534;

constexpr int kAnswerFd = 3;
constexpr const char* kJob = "VZ_LIMITED_CHILD_JOB";
constexpr const char* kUser = "VZ_LIMITED_CHILD_USER";

struct Answer {
    bool value = false;  // what the part returned
    std::string text;    // what it said
};

struct Answers {
    bool ran = false;                      // the child started and answered
    std::string why;                       // why it did not
    std::map<std::string, Answer> byName;  // its answers
};

// In the child: the job the parent gave (empty in the parent).
inline std::string Job() {
    const char* job = std::getenv(kJob);
    return job ? job : "";
}

// In the child: the largest file it may write from now on (negative: no limit); false when refused.
inline bool LimitFileSize(long long bytes) {
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes < 0 ? limit.rlim_max : static_cast<rlim_t>(bytes);
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

inline void Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(kAnswerFd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

// In the child: one answer (names and texts hold no line break or tab).
inline void Say(const std::string& name, bool value, std::string text) {
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    Send(name + '\t' + (value ? '1' : '0') + '\t' + text + '\n');
}

// In the child: becomes the user the parent asked for; false (said to the parent) when it cannot.
inline bool BecomeUser() {
    const char* user = std::getenv(kUser);
    if (user == nullptr)
        return true;
    const auto id = static_cast<uid_t>(std::atoll(user));
    if (::setgroups(0, nullptr) == 0 && ::setgid(static_cast<gid_t>(id)) == 0 && ::setuid(id) == 0)
        return true;
    Send(std::string("!cannot become user ") + user + '\n');
    return false;
}

// In the child: the end, without the rest of the test program.
[[noreturn]] inline void End() {
    ::close(kAnswerFd);
    ::_exit(0);
}

// In the parent: runs the current test again in a child process given job (and, when user is not
// negative, running as that user); its answers once it ended.
inline Answers RunAgain(const std::string& job, long long user = -1) {
    Answers a;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kJob) + "=" + job);
    if (user >= 0)
        env.push_back(std::string(kUser) + "=" + std::to_string(user));
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) {
        a.why = "no pipe";
        return a;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The reading end goes first: it may be the very number the answers go to.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kAnswerFd);
    if (fds[1] != kAnswerFd)
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string program = "/proc/self/exe";
    std::string quiet = "--gtest_brief=1";
    char* argv[] = {program.data(), const_cast<char*>(filter.c_str()), quiet.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        a.why = "no child";
        return a;
    }
    std::string got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got.append(buffer, size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    size_t start = 0;
    while (start < got.size()) {
        size_t end = got.find('\n', start);
        if (end == std::string::npos)
            end = got.size();
        const std::string line = got.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line[0] == '!') {
            a.why = line.substr(1);
            return a;
        }
        const size_t tab1 = line.find('\t');
        if (tab1 == std::string::npos || tab1 + 1 >= line.size())
            continue;
        std::string text = line.size() > tab1 + 3 ? line.substr(tab1 + 3) : std::string();
        for (char& c : text)
            if (c == '\r')
                c = '\n';
        a.byName[line.substr(0, tab1)] = {line[tab1 + 1] == '1', text};
    }
    a.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!a.ran)
        a.why = "the child did not end well (status " + std::to_string(status) + ")";
    return a;
}

}  // namespace limited_child
