#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Lines of the engine's settings file as the writers put them: "KEY=value\n", UTF-8.

// The text in UTF-8 for one line of an 8-bit text file: line breaks dropped (so that a value can never start
// a line of its own), cut to at most `maxBytes` bytes without splitting a character.
std::string LineTextUtf8(std::u16string_view text, size_t maxBytes);

// "KEY=<decimal>\n".
void AppendIntLine(std::string& out, std::u16string_view key, int32_t value);
// "KEY=<text>\n" with the text as LineTextUtf8 gives it.
void AppendTextLine(std::string& out, std::u16string_view key, std::u16string_view text, size_t maxBytes);
