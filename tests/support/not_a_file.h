#pragma once

// Things that are not files, given where a reader or a writer expects one: named pipes, devices, folders
// and links to them. A reader must refuse them without waiting (opening a pipe for reading waits for a
// writer), a writer must refuse them and leave them as they are.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace not_a_file {

namespace fs = std::filesystem;

// What sits at a path: its kind (a link is not followed) and, for a link, what it points to. Equal before
// and after a refused write when the write left it alone.
struct Entry {
    fs::file_type type = fs::file_type::none;
    fs::path linkTarget;
    bool operator==(const Entry&) const = default;
};

inline Entry Look(const fs::path& p) {
    std::error_code ec;
    Entry e{fs::symlink_status(p, ec).type(), {}};
    if (e.type == fs::file_type::symlink)
        e.linkTarget = fs::read_symlink(p, ec);
    return e;
}

inline std::string Describe(const Entry& e) {
    return std::to_string(static_cast<int>(e.type)) + (e.linkTarget.empty() ? "" : " -> " + e.linkTarget.string());
}

inline void PrintTo(const Entry& e, std::ostream* os) { *os << Describe(e); }

inline bool MakePipe(const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }

// A character device for a writer to refuse, made as `path`: a null device of its own when the process may
// make devices (as root), so that a writer that wrongly replaced it would replace only that copy and never
// the system's /dev/null. A process that cannot make devices cannot write into /dev either: it gets a link
// to /dev/null. False when neither is safe (root without the right to make devices).
inline bool MakeNullDevice(const fs::path& path) {
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return true;
    if (::geteuid() == 0)
        return false;
    std::error_code ec;
    fs::create_symlink("/dev/null", path, ec);
    return !ec;
}

// Watches a call that may open the named pipe `pipe`: once `seconds` have passed, it opens the pipe's other
// ends again and again (the writing end, closed at once, so that a reader meets the pipe's end; the reading
// end, emptied, so that a writer goes on), and the call ends instead of holding the test program for ever.
// A call that still runs after twice that time (reading a device that never ends) ends the test program
// with a message: a failure, never a hang.
class PipeWatch {
public:
    PipeWatch(fs::path pipe, double seconds) : pipe_(std::move(pipe)), thread_([this, seconds] { Run(seconds); }) {}
    ~PipeWatch() { Stop(); }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Ends the watch; true when the time ran out before.
    bool Stop() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return late_;
    }

private:
    void Run(double seconds) {
        std::unique_lock<std::mutex> hold(lock_);
        if (changed_.wait_for(hold, std::chrono::duration<double>(seconds), [this] { return done_; }))
            return;
        late_ = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!changed_.wait_for(hold, std::chrono::milliseconds(50), [this] { return done_; })) {
            const int writer = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            const int reader = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (reader >= 0) {
                char sink[4096];
                while (::read(reader, sink, sizeof sink) > 0) {
                }
                ::close(reader);
            }
            if (std::chrono::steady_clock::now() > giveUp) {
                std::fprintf(stderr, "a reader still runs after %g s (near %s): the test program ends\n", 2 * seconds,
                             pipe_.c_str());
                std::abort();
            }
        }
    }

    fs::path pipe_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    bool late_ = false;
    std::thread thread_;
};

// Runs `call` on the calling thread (the engine's windows and boxes belong to it) and returns what it
// returns. `call` may open the named pipe `pipe`: when it has not returned within `seconds`, the test fails,
// and the watch above frees the call. A refusal takes a moment; the two minutes are a limit only a call
// that waits on the pipe reaches, never a slow machine (a sanitized test program on busy cores).
template <class Call>
auto WithinDeadline(const fs::path& pipe, Call&& call, double seconds = 120) {
    PipeWatch watch(pipe, seconds);
    auto result = call();
    if (watch.Stop())
        ADD_FAILURE() << "still waiting on " << pipe << " after " << seconds << " s";
    return result;
}

}  // namespace not_a_file
