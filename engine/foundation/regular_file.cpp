#include "foundation/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "foundation/utf_convert.h"

namespace {

constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

int OpenRegularFileNative(const std::string& native) {
    if (native.empty() || native.find('\0') != std::string::npos) {
        errno = ENOENT;
        return -1;
    }
    // O_NONBLOCK: a pipe opens at once instead of waiting for a writer, so that it can be refused.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = why;
        return -1;
    }
    // Reads of a regular file block as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

int OpenRegularFile(std::u16string_view path) {
    if (path.empty()) {
        errno = ENOENT;
        return -1;
    }
    return OpenRegularFileNative(ToNativePath(path));
}

std::FILE* OpenRegularFileStreamNative(const std::string& native) {
    const int fd = OpenRegularFileNative(native);
    if (fd < 0)
        return nullptr;
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f)
        ::close(fd);
    return f;
}

std::FILE* OpenRegularFileStream(std::u16string_view path) {
    if (path.empty())
        return nullptr;
    return OpenRegularFileStreamNative(ToNativePath(path));
}

bool IsNonRegularFile(std::u16string_view path) {
    struct stat st {};
    return !path.empty() && ::stat(ToNativePath(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool ReadAllBounded(int fd, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    // The reported size only helps to reserve; what decides is what the reads give.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(std::min<size_t>(static_cast<size_t>(st.st_size), std::min<size_t>(maxBytes, 256u << 20)));
    char chunk[kReadChunk];
    for (;;) {
        // One byte beyond the bound tells a file that goes on from one that ends exactly there.
        const size_t room = maxBytes - bytes.size();
        const size_t want = room >= sizeof chunk ? sizeof chunk : room + 1;
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            bytes.clear();
            return false;
        }
        if (n == 0)
            return true;
        if (static_cast<size_t>(n) > room) {
            bytes.clear();
            return false;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

bool ReadIntoBounded(int fd, void* buffer, size_t capacity, size_t& got) {
    got = 0;
    auto* out = static_cast<char*>(buffer);
    for (;;) {
        char probe;
        // Once the buffer is full, one more byte read tells whether the file goes on.
        const bool full = got == capacity;
        const ssize_t n = full ? ::read(fd, &probe, 1) : ::read(fd, out + got, capacity - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        if (full)
            return false;
        got += static_cast<size_t>(n);
    }
}
