#include "foundation/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>

#include "foundation/utf_convert.h"

namespace {

// Larger than the C library's default so that many small writes cost few system calls.
constexpr size_t kFileBufferSize = 64 * 1024;
// Bytes of the target's name kept in the temporary name, so that it stays within the 255-byte name limit.
constexpr size_t kMaxNameInTemp = 200;
constexpr int kCreateAttempts = 64;
constexpr char kHexDigits[] = "0123456789abcdef";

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

// Longest extension a temporary name repeats.
constexpr size_t kMaxExtensionInTemp = 16;

// Creates a fresh temporary file beside `target`; returns its descriptor (-1 on failure) and its path. With
// `keepExtension` the name ends in the target's extension (".plan.tso.tmp-0123abcd.tso").
int CreateTempBeside(const std::string& target, std::string& tempPath, bool keepExtension) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string suffix;
    const size_t dot = name.rfind('.');
    if (keepExtension && dot != std::string::npos && dot > 0 && name.size() - dot <= kMaxExtensionInTemp + 1)
        suffix = Utf8NamePart(name.substr(dot), kMaxExtensionInTemp + 1);
    // The name is cut between characters: a writer that gets the temporary name as text (a plug-in) must
    // find the very file made here. The whole path stays within the system's limit too.
    constexpr size_t kFixedInTemp = 1 + 5 + 8;  // ".", ".tmp-" and the eight digits
    const size_t used = folder.size() + kFixedInTemp + suffix.size();
    if (used >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const std::string prefix =
        folder + "." + Utf8NamePart(name, std::min(kMaxNameInTemp, size_t{PATH_MAX} - 1 - used)) + ".tmp-";

    std::random_device random;
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        uint32_t bits = random();
        std::string path = prefix;
        for (int i = 0; i < 8; ++i, bits >>= 4)
            path.push_back(kHexDigits[bits & 15]);
        path += suffix;
        // 0666 lets the process's umask give a new file its usual permissions.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempPath = std::move(path);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

}  // namespace

SafeFileWriter::~SafeFileWriter() { Discard(); }

SafeFileWriter::SafeFileWriter(SafeFileWriter&& other) noexcept
    : file(std::exchange(other.file, nullptr)),
      target(std::move(other.target)),
      temp(std::move(other.temp)),
      failed(std::exchange(other.failed, false)) {}

SafeFileWriter& SafeFileWriter::operator=(SafeFileWriter&& other) noexcept {
    if (this != &other) {
        Discard();
        file = std::exchange(other.file, nullptr);
        target = std::move(other.target);
        temp = std::move(other.temp);
        failed = std::exchange(other.failed, false);
    }
    return *this;
}

bool SafeFileWriter::Open(std::u16string_view targetPath, bool keepExtension) {
    return OpenNative(ToNativeWritePath(targetPath), keepExtension);
}

bool SafeFileWriter::OpenNative(const std::string& targetPath, bool keepExtension) {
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

    std::string tempPath;
    const int fd = CreateTempBeside(resolved, tempPath, keepExtension);
    if (fd < 0)
        return false;
    // A file written over an existing one keeps that file's permissions.
    struct stat st {};
    if (::stat(resolved.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);

    file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, kFileBufferSize);
    target = std::move(resolved);
    temp = std::move(tempPath);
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
    // On disk before the rename, so that a crash cannot leave an empty or partial target behind.
    ok = ok && ::fsync(::fileno(file)) == 0;
    ok = (std::fclose(file) == 0) && ok;
    file = nullptr;
    // What took the target's place since Open is not replaced either.
    ok = ok && !ExistsAsOtherThanFile(target) && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        failed = true;
    }
    temp.clear();
    return ok;
}

bool SafeFileWriter::CheckWrittenByName() {
    if (!file || failed)
        return false;
    struct stat own {}, now {};
    bool written = ::fstat(::fileno(file), &own) == 0 && ::lstat(temp.c_str(), &now) == 0 && S_ISREG(now.st_mode);
    if (written && now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
        written = now.st_size > 0;  // the file made at Open, still empty: nothing was written
    } else if (written) {
        // A file the writer put there in place of the one made at Open: on disk before it is renamed, as
        // Commit does with its own.
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
    if (!temp.empty()) {
        ::unlink(temp.c_str());
        temp.clear();
    }
}

bool WriteFileSafely(std::u16string_view target, const void* data, size_t length) {
    SafeFileWriter writer;
    if (!writer.Open(target))
        return false;
    writer.Write(data, length);
    return writer.Commit();
}
