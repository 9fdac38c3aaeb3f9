#pragma once

#include <cstdint>

// Bytes of memory the process can still take: the system's available memory and its free swap, bounded by
// what the process's address-space limit leaves when it has one. INT64_MAX when the system tells nothing.
// A reader checks a size that a file's header claims against it before anything is decoded or allocated.
int64_t MemoryLeft();
