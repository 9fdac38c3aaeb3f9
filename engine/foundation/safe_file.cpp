#include "foundation/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "foundation/utf_convert.h"

namespace {

// Larger than the C library's default so that many small writes cost few system calls.
constexpr size_t kFileBufferSize = 64 * 1024;
// Longest chain of symbolic links followed, as the system's own limit.
constexpr int kMaxLinks = 40;

// True when something other than a regular file (or a link to one) is at `path`.
bool ExistsAsOtherThanFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno != ENOENT;
    return !S_ISREG(st.st_mode);
}

// The folder part of `path` with its trailing '/', or empty.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path the data of `target` is written under: `target` itself, or for a symbolic link the file at the
// end of its chain of links, which need not exist yet. False when that place holds anything but a regular
// file (errno EISDIR for a folder, EINVAL for a pipe, device or socket) or the links go round in a loop.
bool ResolveWriteTarget(const std::string& target, std::string& resolved) {
    resolved = target;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0)
            return errno == ENOENT || errno == EACCES;  // a new file; creating it tells the rest
        if (S_ISREG(st.st_mode))
            return true;
        if (!S_ISLNK(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            return false;
        }
        if (links == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        // An existing target is named by its real path; a link whose end does not exist yet is followed
        // one step at a time.
        if (char* real = ::realpath(resolved.c_str(), nullptr)) {
            resolved = real;
            std::free(real);
            continue;
        }
        std::string next(static_cast<size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(resolved.c_str(), next.data(), next.size());
        if (n <= 0 || static_cast<size_t>(n) >= next.size())
            return false;
        next.resize(static_cast<size_t>(n));
        resolved = next.front() == '/' ? next : FolderOf(resolved) + next;
    }
}

// True unless a file exists at `path` that the process may not write, as the system decides for its
// effective user and groups.
bool MayReplace(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

}  // namespace

SafeFileWriter::~SafeFileWriter() { Discard(); }

SafeFileWriter::SafeFileWriter(SafeFileWriter&& other) noexcept
    : file(std::exchange(other.file, nullptr)),
      target(std::move(other.target)),
      temp(std::exchange(other.temp, SaveTemporary())),
      failed(std::exchange(other.failed, false)) {}

SafeFileWriter& SafeFileWriter::operator=(SafeFileWriter&& other) noexcept {
    if (this != &other) {
        Discard();
        file = std::exchange(other.file, nullptr);
        target = std::move(other.target);
        temp = std::exchange(other.temp, SaveTemporary());
        failed = std::exchange(other.failed, false);
    }
    return *this;
}

bool SafeFileWriter::Open(std::u16string_view targetPath, bool keepExtension, Filler filler) {
    return OpenNative(ToNativeWritePath(targetPath), keepExtension, filler);
}

bool SafeFileWriter::OpenNative(const std::string& targetPath, bool keepExtension, Filler filler) {
    Discard();
    failed = false;
    target.clear();
    if (targetPath.empty() || targetPath.back() == '/' || targetPath.find('\0') != std::string::npos)
        return false;

    // Writing through a symbolic link replaces the file it points to and keeps the link. Only a regular
    // file is replaced: a pipe, a device or a folder in the target's place is refused and left as it is.
    std::string resolved;
    if (!ResolveWriteTarget(targetPath, resolved))
        return false;
    // A file the user may not write (read-only, another user's) is refused as a write in place would be,
    // rather than replaced by a rename that only the folder's permissions allow.
    if (!MayReplace(resolved)) {
        errno = EACCES;
        return false;
    }

    SaveTemporary made;
    if (!CreateSaveTemporary(resolved, filler == Filler::ByName, keepExtension, made))
        return false;
    // A file written over an existing one keeps that file's permissions.
    struct stat st {};
    if (::stat(resolved.c_str(), &st) == 0)
        ::fchmod(made.fd, st.st_mode & 07777);

    file = ::fdopen(made.fd, "wb");
    if (!file) {
        ::close(made.fd);
        if (!made.unnamed)
            ::unlink(made.path.c_str());
        return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, kFileBufferSize);
    target = std::move(resolved);
    temp = std::move(made);
    return true;
}

bool SafeFileWriter::Write(const void* data, size_t length) {
    if (!file || failed)
        return false;
    if (length == 0)
        return true;
    // The writer belongs to one thread, so the stream lock of fwrite is not needed.
    if (!data || ::fwrite_unlocked(data, 1, length, file) != length)
        failed = true;
    return !failed;
}

bool SafeFileWriter::Commit() {
    if (!file)
        return false;
    if (failed) {
        Discard();
        return false;
    }
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    // On disk before the rename, so that a crash cannot leave an empty or partial target behind; a file
    // without a name gets one now that it is complete.
    ok = ok && ::fsync(::fileno(file)) == 0 && NameSaveTemporary(temp);
    ok = (std::fclose(file) == 0) && ok;
    file = nullptr;
    // What took the target's place since Open is not replaced either.
    ok = ok && !ExistsAsOtherThanFile(target) && ::rename(temp.path.c_str(), target.c_str()) == 0;
    if (!ok) {
        if (!temp.unnamed)
            ::unlink(temp.path.c_str());
        failed = true;
    }
    temp = SaveTemporary();
    return ok;
}

bool SafeFileWriter::CheckWrittenByName() {
    if (!file || failed)
        return false;
    struct stat own {}, now {};
    bool written = !temp.unnamed && ::fstat(::fileno(file), &own) == 0 && ::lstat(temp.path.c_str(), &now) == 0 &&
                   S_ISREG(now.st_mode);
    if (written && now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
        written = now.st_size > 0;  // the file made at Open, still empty: nothing was written
    } else if (written) {
        // A file the writer put there in place of the one made at Open: on disk before it is renamed, as
        // Commit does with its own.
        const int fd = ::open(temp.path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        written = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (!written)
        failed = true;
    return written;
}

void SafeFileWriter::Discard() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temp.unnamed && !temp.path.empty())
        ::unlink(temp.path.c_str());
    temp = SaveTemporary();
}

bool WriteFileSafely(std::u16string_view target, const void* data, size_t length) {
    SafeFileWriter writer;
    if (!writer.Open(target))
        return false;
    writer.Write(data, length);
    return writer.Commit();
}
