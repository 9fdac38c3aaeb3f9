#pragma once

// Polyline-encoded (PE) parameters of HP-GL/2: flags and base-32 or base-64 numbers.

#include <cstddef>
#include <string_view>

// Decodes the number starting at `pos` in `text`, moving `pos` past it. Seven-bit mode: characters 63-94
// are continuing digits (c - 63) and 95 and above end the number (digit c - 95), each digit weighing 32
// times the one before; eight-bit mode: 63-190 continue (c - 63), 191 and above end (c - 191), base 64.
// Only the first five digits count. A number also ends at the end of the text.
long DecodePeNumber(std::string_view text, size_t& pos, bool sevenBit);

// The signed value of a decoded coordinate: the low bit is the sign.
inline long PeSignedValue(long v) { return (v & 1) ? -((v - 1) / 2) : v / 2; }
