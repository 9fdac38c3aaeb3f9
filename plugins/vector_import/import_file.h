#pragma once

// The whole content of a file to import, read at once: the readers work on the bytes in memory.

#include <optional>
#include <string>
#include <string_view>

// The file's bytes; nothing when it cannot be opened or read.
std::optional<std::string> ReadImportFile(std::u16string_view fileName);
