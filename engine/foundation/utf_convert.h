#pragma once

#include <string>
#include <string_view>

// Conversions between the engine's UTF-16 text and UTF-8, the form file names take on their way to the
// operating system. Surrogate pairs become four-byte sequences and back; a lone surrogate is kept as its
// three-byte form so that every UTF-16 text survives the round trip. Invalid UTF-8 bytes are dropped.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (lone surrogate forms excepted).
bool IsValidUtf8(std::string_view bytes);

// A path as the operating system takes it: UTF-8, with '\' turned into '/'.
std::string ToNativePath(std::u16string_view path);
