#pragma once

#include <cstddef>

// UTF-16 to UTF-8 and back into caller buffers of fixed size, for settings records and encoders that keep
// text in fixed fields. A character is written whole or not at all: text that does not fit is cut at a
// character boundary, never inside a UTF-8 sequence or a surrogate pair. The whole-text conversions are
// ToUtf8 / FromUtf8 (foundation/utf_convert.h).

// Writes the zero-terminated UTF-16 `text` as UTF-8 into `out`, which holds `size` bytes, and returns the
// number of bytes written without the terminator. A size below 3 gives an empty output (terminated when
// size is 1 or 2). A surrogate pair becomes one four-byte sequence, a lone surrogate its three-byte form.
// A character whose bytes leave no room for the terminator ends the text there; the output is always
// terminated. Null text gives an empty output.
size_t WideToUtf8(const char16_t* text, char* out, size_t size);

// Decodes the UTF-8 bytes of zero-terminated `bytes`, of which at most the first limit - 1 are looked at,
// into `out`, which holds `limit` characters, and returns the number of characters written. A four-byte
// sequence gives a surrogate pair; bytes that begin no complete, well-formed sequence are dropped. The
// output is terminated when limit is at least 1. Null bytes give an empty output.
size_t Utf8ToWide(const char* bytes, char16_t* out, size_t limit);

// WideToUtf8 with one UTF-8 byte in each 16-bit element: `out` holds `capacity` elements, and the bytes
// written plus the terminator never exceed capacity (below 3 gives an empty output). Returns the number of
// bytes written. The barcode encoders use it for their byte mode.
size_t WideToUtf8Units(const char16_t* text, char16_t* out, size_t capacity);

// The reverse: the low bytes of the elements of `units` (up to `limit` of them or the first zero) decoded
// as UTF-8 into `out`, which holds `limit` characters. A limit below 5 gives an empty output and 0. The
// engine's settings keep their folder and file names in this form.
size_t Utf8UnitsToWide(const char16_t* units, char16_t* out, size_t limit);
