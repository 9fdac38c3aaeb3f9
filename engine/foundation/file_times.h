#pragma once

#include <cstdint>
#include <string_view>

// FILETIME values: 100-nanosecond ticks since 1601-01-01 00:00 UTC, the form the engine stores file times in.
constexpr uint64_t kFileTimeTicksPerSecond = 10'000'000;
constexpr uint64_t kFileTimeUnixEpoch = 116'444'736'000'000'000;  // 1970-01-01 00:00 UTC

// The file's last-write time as a FILETIME value in `*lastWrite` (when given). False, with `*lastWrite`
// untouched, when the file cannot be opened for reading (missing, no permission, a folder).
bool GetFileTimes(std::u16string_view fileName, uint64_t* lastWrite = nullptr);

// A time of the system's clock (seconds since 1970 UTC, nanoseconds 0 to 999999999) as a FILETIME value;
// times before 1601 give 0, times beyond the value's range its largest value.
uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
