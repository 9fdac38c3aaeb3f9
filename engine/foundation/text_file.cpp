/*
 * Loads a whole file under a size bound, as raw bytes or as UTF-16 text, the text form being the
 * byte form passed through a decoder.
 */
#include "foundation/text_file.h"

#include <unistd.h>

#include "foundation/ansi_text.h"
#include "foundation/regular_file.h"

bool ReadFileBytes(std::u16string_view path, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    // The result is held so that the descriptor is closed after a failed read too.
    const bool ok = ReadAllBounded(fd, bytes, maxBytes);
    ::close(fd);
    return ok;
}

bool ReadTextFile(std::u16string_view path, std::u16string& text, size_t maxBytes) {
    text.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes, maxBytes))
        return false;
    text = DecodeTextFileBytes(bytes);
    return true;
}
