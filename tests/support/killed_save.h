#pragma once

// Saves killed midway, as a user's "kill -9" or a crash ends them, and the temporary files of other
// processes that a save must leave alone.
//
//     const pid_t killed = killed_save::KillDuring([&] { Save(target); }, 4096);
//     killed_save::LiveProcess live;  // its temporaries stay
//     killed_save::FakeTemporary(folder, "plan.vzd", live.Pid());

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "foundation/save_temporaries.h"

namespace killed_save {

// Runs save() in a child process (a fork of this one) that is killed with SIGKILL as soon as it writes a
// file past `bytes` bytes: in the middle of the save. The child's process id, once it has ended so; -1 when
// it was not killed (the save wrote less, or the child could not be made).
inline pid_t KillDuring(const std::function<void()>& save, rlim_t bytes) {
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        struct sigaction kill {};
        kill.sa_handler = [](int) { ::kill(::getpid(), SIGKILL); };
        ::sigaction(SIGXFSZ, &kill, nullptr);
        sigset_t set;
        ::sigemptyset(&set);
        ::sigaddset(&set, SIGXFSZ);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        save();
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? pid : -1;
}

// A process of this user that runs until the object goes ("sleep").
class LiveProcess {
public:
    LiveProcess() {
        char sleep[] = "sleep", seconds[] = "600";
        char* argv[] = {sleep, seconds, nullptr};
        char* envp[] = {nullptr};
        if (::posix_spawnp(&pid_, "sleep", nullptr, nullptr, argv, envp) != 0)
            pid_ = -1;
    }
    ~LiveProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// Makes a file named as the temporary file of a save of folder/name that process `pid` writes (with the
// process start `start` instead of its own when not empty); its name.
inline std::string FakeTemporary(const std::string& folder, const std::string& name, long pid,
                                 const std::string& ending = "", const std::string& start = "") {
    std::string mark = SaveTemporaryProcessMark(pid);
    if (!start.empty())
        mark = std::to_string(pid) + "-" + start + "-";
    const std::string file = "." + name + ".tmp-" + mark + "0123abcd" + ending;
    const int fd = ::open((folder + "/" + file).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, "part", 4);
        ::close(fd);
    }
    return file;
}

// The names in a folder, hidden ones too, sorted.
inline std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace killed_save
