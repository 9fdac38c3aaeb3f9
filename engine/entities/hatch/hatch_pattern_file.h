#pragma once

#include <string>
#include <string_view>

// Reading a named pattern from a hatch pattern file (.pat, 8-bit text).
//
// A pattern is a header line "*NAME,description" followed by its data lines, and ends at the next header,
// at an empty line or at the end of the file; lines beginning with ';' are comments anywhere. The name
// matches exactly, letter case included, and must be followed at once by a comma.
//
// `fileName` without a folder is taken from `supportFolder`. The data lines of the pattern are collected
// into `text` (replaced), each ended by LF. True when the collected text holds more than 3 characters;
// false (text empty) when the file cannot be read, the pattern is missing or too short, or its text would
// exceed kHatchPatternFileTextMax characters (a longer pattern is refused rather than cut mid-line).
bool ReadHatchPatternFile(std::u16string_view fileName, std::u16string_view supportFolder,
                          std::u16string_view patternName, std::u16string& text);
