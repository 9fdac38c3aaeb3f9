#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading whole small files (settings, option and exchange text files) with a bound on their size, so that
// a wrong or damaged file cannot make the engine take all memory.

// Default bound of the files read here.
inline constexpr size_t kMaxTextFileBytes = 16u * 1024 * 1024;

// Reads the file at the engine path `path` ('\' is taken as '/') into `bytes`. False, with `bytes` empty,
// when the file cannot be opened or read, is not a regular file, or holds more than `maxBytes` bytes.
bool ReadFileBytes(std::u16string_view path, std::string& bytes, size_t maxBytes = kMaxTextFileBytes);

// Reads an 8-bit text file and decodes it with DecodeTextFileBytes (UTF-8, else Windows-1252). Fails as
// ReadFileBytes does.
bool ReadTextFile(std::u16string_view path, std::u16string& text, size_t maxBytes = kMaxTextFileBytes);
