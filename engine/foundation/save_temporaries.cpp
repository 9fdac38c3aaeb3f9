#include "foundation/save_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "foundation/utf_convert.h"

namespace save_temporaries_detail {

// Bytes of the target's name kept in a temporary name: with the dot, ".tmp-", the process's mark (up to 40
// bytes) and an extension (up to 17), the name stays within the system's 255 bytes.
constexpr size_t kMaxNameInTemp = 190;
// Longest extension a temporary name repeats.
constexpr size_t kMaxExtensionInTemp = 16;
constexpr int kCreateAttempts = 64;
constexpr char kHexDigits[] = "0123456789abcdef";

std::string SaveFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SaveNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension a temporary name of `name` may end in (".dxf"), or empty.
std::string SaveEndingOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot > kMaxExtensionInTemp + 1)
        return std::string();
    return Utf8NamePart(std::string_view(name).substr(dot), kMaxExtensionInTemp + 1);
}

// "<folder>.<name, cut>.tmp-" for a temporary name ending in `endingSize` bytes, or empty when even the
// shortest such path would pass the system's limit. The name is cut between characters, bad bytes made
// '_': a writer that gets the name as text finds the very file.
std::string TempPrefix(const std::string& folder, const std::string& name, size_t endingSize) {
    constexpr size_t kFixed = 1 + 5 + 40;  // ".", ".tmp-" and the longest mark
    const size_t used = folder.size() + kFixed + endingSize;
    if (used >= PATH_MAX)
        return std::string();
    return folder + "." + Utf8NamePart(name, std::min(kMaxNameInTemp, size_t{PATH_MAX} - 1 - used)) + ".tmp-";
}

// The state letter and the start (clock ticks after the system's start) of a process, from /proc; false when
// they cannot be read.
bool ReadProcessStat(long pid, char& state, unsigned long long& start) {
    char path[40];
    char* end = std::to_chars(path, path + 20, pid).ptr;
    const std::string_view proc = "/proc/";
    std::string file(proc);
    file.append(path, end);
    file += "/stat";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[1024];
    ssize_t n = 0;
    size_t got = 0;
    while (got < sizeof buffer && (n = ::read(fd, buffer + got, sizeof buffer - got)) > 0)
        got += static_cast<size_t>(n);
    ::close(fd);
    // "pid (name) state ppid ... starttime ...": the name may hold spaces and parentheses, so the fields are
    // counted after its last ')'; the start is the 20th field after it.
    const std::string_view text(buffer, got);
    const size_t close = text.rfind(')');
    if (close == std::string_view::npos)
        return false;
    std::string_view rest = text.substr(close + 1);
    for (int field = 0; field < 20; ++field) {
        const size_t from = rest.find_first_not_of(' ');
        if (from == std::string_view::npos)
            return false;
        rest.remove_prefix(from);
        const size_t to = std::min(rest.find(' '), rest.size());
        const std::string_view word = rest.substr(0, to);
        if (field == 0)
            state = word.empty() ? '?' : word[0];
        if (field == 19)
            return std::from_chars(word.data(), word.data() + word.size(), start).ec == std::errc();
        rest.remove_prefix(to);
    }
    return false;
}

// "<process id>-<start>-" of a process (start 0 when it cannot be read).
std::string ProcessMark(long pid) {
    char state = 0;
    unsigned long long start = 0;
    if (!ReadProcessStat(pid, state, start))
        start = 0;
    char text[48];
    char* p = std::to_chars(text, text + 20, pid).ptr;
    *p++ = '-';
    p = std::to_chars(p, p + 21, start).ptr;
    *p++ = '-';
    return std::string(text, p);
}

// True unless the process that wrote a temporary file has surely ended: no process has its id, or the one
// that has it started at another time (the id was given again), or it is a zombie.
bool ProcessRuns(long pid, unsigned long long start) {
    if (pid <= 0 || pid > INT_MAX)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    char state = 0;
    unsigned long long now = 0;
    if (!ReadProcessStat(pid, state, now))
        return true;  // cannot tell: left alone
    if (state == 'Z' || state == 'X')
        return false;
    return start == 0 || now == start;
}

std::string SaveRandomDigits() {
    std::random_device random;
    uint32_t bits = random();
    std::string digits;
    for (int i = 0; i < 8; ++i, bits >>= 4)
        digits.push_back(kHexDigits[bits & 15]);
    return digits;
}

// Whether `tail` (what follows the prefix) is "<pid>-<start>-<8 hex digits>" and then nothing or
// `ending`; the pid and start it names.
bool ParseMark(std::string_view tail, const std::string& ending, long& pid, unsigned long long& start) {
    const char* p = tail.data();
    const char* end = p + tail.size();
    auto r = std::from_chars(p, end, pid);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != '-')
        return false;
    r = std::from_chars(r.ptr + 1, end, start);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != '-')
        return false;
    p = r.ptr + 1;
    if (end - p < 8)
        return false;
    for (int i = 0; i < 8; ++i)
        if (std::string_view(kHexDigits).find(p[i]) == std::string_view::npos)
            return false;
    const std::string_view left(p + 8, static_cast<size_t>(end - p - 8));
    return left.empty() || left == ending;
}

void ClearStale(const std::string& target, int depth) {
    const std::string folder = SaveFolderOf(target);
    const std::string name = SaveNameOf(target);
    const std::string ending = SaveEndingOf(name);
    // The two prefixes a temporary of this target can have: without and with its extension at the end.
    std::string prefixes[2] = {TempPrefix(folder, name, 0), TempPrefix(folder, name, ending.size())};
    for (std::string& prefix : prefixes)
        prefix.erase(0, folder.size());
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;  // removed once the folder is read
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        for (const std::string& prefix : prefixes) {
            long pid = 0;
            unsigned long long start = 0;
            if (!prefix.empty() && entryName.size() > prefix.size() &&
                entryName.substr(0, prefix.size()) == prefix &&
                ParseMark(entryName.substr(prefix.size()), ending, pid, start) && !ProcessRuns(pid, start)) {
                stale.push_back(folder + std::string(entryName));
                break;
            }
        }
    }
    ::closedir(dir);
    for (const std::string& path : stale) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // A file filled by its name (by a plug-in) may have had a temporary file of its own writer.
        if (depth == 0)
            ClearStale(path, 1);
        ::unlink(path.c_str());
    }
}

bool Create(const std::string& target, bool named, bool keepExtension, SaveTemporary& out) {
    out = SaveTemporary();
    const std::string folder = SaveFolderOf(target);
    const std::string name = SaveNameOf(target);
    const std::string ending = keepExtension ? SaveEndingOf(name) : std::string();
    const std::string prefix = TempPrefix(folder, name, ending.size());
    if (prefix.empty() || name.empty()) {
        errno = ENAMETOOLONG;
        return false;
    }
    ClearStale(target, 0);
    const std::string mark = prefix + ProcessMark(static_cast<long>(::getpid()));
    // Unnamed where the file system has such files and the file can be named later through /proc (naming
    // it straight from its descriptor needs a privilege).
    if (!named && ::access("/proc/self/fd", X_OK) == 0) {
        // 0666 lets the process's umask give the file its usual permissions.
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            out.fd = fd;
            out.unnamed = true;
            out.digitsAt = mark.size();
            out.path = mark + SaveRandomDigits() + ending;
            return true;
        }
    }
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        std::string path = mark + SaveRandomDigits() + ending;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            out.fd = fd;
            out.digitsAt = mark.size();
            out.path = std::move(path);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool Name(SaveTemporary& file) {
    if (!file.unnamed)
        return file.fd >= 0;
    char link[40] = "/proc/self/fd/";
    *std::to_chars(link + 14, link + 30, file.fd).ptr = '\0';
    // The mark and the ending stay; only the random digits change when the name is taken.
    const std::string mark = file.path.substr(0, file.digitsAt);
    const std::string ending = file.path.substr(file.digitsAt + 8);
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        if (::linkat(AT_FDCWD, link, AT_FDCWD, file.path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            file.unnamed = false;
            return true;
        }
        if (errno != EEXIST)
            return false;
        file.path = mark + SaveRandomDigits() + ending;
    }
    return false;
}

}  // namespace save_temporaries_detail

void ClearStaleSaveTemporaries(const std::string& target) { save_temporaries_detail::ClearStale(target, 0); }

std::string SaveTemporaryProcessMark(long pid) { return save_temporaries_detail::ProcessMark(pid); }

bool CreateSaveTemporary(const std::string& target, bool named, bool keepExtension, SaveTemporary& out) {
    return save_temporaries_detail::Create(target, named, keepExtension, out);
}

bool NameSaveTemporary(SaveTemporary& file) { return save_temporaries_detail::Name(file); }
