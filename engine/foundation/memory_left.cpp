/*
 * Estimates how many bytes can still be allocated from the kernel's text files under /proc and the
 * process's address-space limit. The estimate starts at the int64_t maximum; a system figure, when
 * readable, replaces it, and a finite limit can then only lower it.
 */
#include "foundation/memory_left.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A "Key:   123 kB" value of a file under /proc, in bytes; -1 when missing.
int64_t ProcKilobytes(const char* file, const char* key) {
    std::FILE* f = std::fopen(file, "r");
    if (!f)
        return -1;
    int64_t value = -1;
    char line[256];
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, keyLength) != 0)
            continue;
        const char* p = line + keyLength;
        while (*p == ' ' || *p == '\t')
            ++p;
        int64_t kb = 0;
        const auto [end, ec] = std::from_chars(p, line + std::strlen(line), kb);
        // The upper bound on kb keeps kb * 1024 from overflowing. A rejected number leaves -1,
        // which callers can tell from a real 0.
        if (ec == std::errc() && end != p && kb >= 0 && kb < std::numeric_limits<int64_t>::max() / 1024)
            value = kb * 1024;
        break;
    }
    std::fclose(f);
    return value;
}

}  // namespace

int64_t MemoryLeft() {
    int64_t left = std::numeric_limits<int64_t>::max();
    const int64_t available = ProcKilobytes("/proc/meminfo", "MemAvailable:");
    if (available >= 0)
        left = available + std::max<int64_t>(ProcKilobytes("/proc/meminfo", "SwapFree:"), 0);
    rlimit limit{};
    // The second comparison makes the cast of rlim_cur to a signed type below lossless.
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < static_cast<rlim_t>(std::numeric_limits<int64_t>::max())) {
        const int64_t used = std::max<int64_t>(ProcKilobytes("/proc/self/status", "VmSize:"), 0);
        left = std::min(left, static_cast<int64_t>(limit.rlim_cur) - used);
    }
    // A process already using more than its limit gets 0, not a negative size.
    return std::max<int64_t>(left, 0);
}
