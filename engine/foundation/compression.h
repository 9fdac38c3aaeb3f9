#pragma once

#include <cstdint>

// zlib compression of the engine's packed blocks (RFC 1950 streams: drawing files, recent-file previews,
// image records, raster tiles).

// Packs `sourceLength` bytes with zlib at `level` (0 to 9, or -1 for zlib's default) into `destination`,
// which holds `capacity` bytes. Returns the packed size, or -1 when the arguments are unusable or the packed
// data does not fit.
int64_t CompressBuffer(void* destination, uint64_t capacity, const void* source, uint64_t sourceLength,
                       int level);

// Unpacks one complete zlib stream from `source` into `destination`, which holds `capacity` bytes. Returns
// the unpacked size, or -1 for corrupt or truncated data and for output that does not fit. With a capacity
// of 0 only an empty stream succeeds (returning 0); `destination` may then be null.
int64_t InflateBuffer(void* destination, uint64_t capacity, const void* source, uint64_t sourceLength);
