#pragma once

// The memory of this process as the system and the allocator count it, for tests and benchmarks that
// compare the peak of some work with what the work leaves held. Figures mean something in the optimised
// build only: the sanitizers keep memory of their own.

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

// A "Vm..." figure of /proc/self/status ("VmRSS:", "VmHWM:") in bytes; -1 when it cannot be read.
inline int64_t ProcessStatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix(key);
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;  // "   1234 kB"
    return -1;
}

// The bytes the allocator has handed out and not got back.
inline int64_t AllocatedBytes() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

// The memory `work` takes: at its peak (resident memory above what the process held before, the
// system's high-water mark started again from there, the memory the allocator kept free given back
// first) and once done (bytes still allocated that were not before). `peak` is -1 when the system keeps no high-water mark to start again.
struct MemoryTaken {
    int64_t peak = -1;
    int64_t held = 0;
};

template <typename Work>
MemoryTaken MeasureMemory(Work work) {
    MemoryTaken taken;
    // Memory freed before is given back first: the work must not find it at hand and hide its peak.
    malloc_trim(0);
    bool reset = false;
    {
        std::ofstream clear("/proc/self/clear_refs");
        reset = static_cast<bool>(clear << "5" << std::flush);
    }
    const int64_t base = ProcessStatusBytes("VmRSS:");
    const int64_t before = AllocatedBytes();
    work();
    if (reset && base >= 0)
        taken.peak = ProcessStatusBytes("VmHWM:") - base;
    taken.held = AllocatedBytes() - before;
    return taken;
}
