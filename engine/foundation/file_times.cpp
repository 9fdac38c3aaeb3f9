/*
 * Reads a file's last-write time through an open descriptor and converts it from Unix seconds and
 * nanoseconds to 100-nanosecond ticks since 1601. The conversion clamps at both ends of the range
 * instead of wrapping round.
 */
#include "foundation/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <string>

#include "foundation/utf_convert.h"

uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
    constexpr int64_t kEpochSeconds = static_cast<int64_t>(kFileTimeUnixEpoch / kFileTimeTicksPerSecond);
    if (nanoseconds < 0 || nanoseconds >= 1'000'000'000)
        nanoseconds = 0;
    if (seconds < -kEpochSeconds)
        return 0;
    // Unsigned, so that the sum cannot overflow: it lies between 0 and INT64_MAX + kEpochSeconds.
    const uint64_t since1601 = static_cast<uint64_t>(seconds) + static_cast<uint64_t>(kEpochSeconds);
    const uint64_t fraction = static_cast<uint64_t>(nanoseconds / 100);
    // Dividing the limit, rather than multiplying the seconds, keeps the test itself from
    // overflowing.
    if (since1601 > (std::numeric_limits<uint64_t>::max() - fraction) / kFileTimeTicksPerSecond)
        return std::numeric_limits<uint64_t>::max();
    return since1601 * kFileTimeTicksPerSecond + fraction;
}

bool GetFileTimes(std::u16string_view fileName, uint64_t* lastWrite) {
    if (fileName.empty() || fileName.find(u'\0') != std::u16string_view::npos)
        return false;
    const std::string native = ToNativePath(fileName);
    // Non-blocking, so that a named pipe cannot hold the caller.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Type and time both come from the opened file, so replacing the path in between cannot mix
    // two files. The result is kept until the descriptor is closed on either outcome.
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    if (!ok)
        return false;
    if (lastWrite)
        *lastWrite = FileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return true;
}
