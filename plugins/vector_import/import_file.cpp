/*
 * Gathers a file's bytes in 64 KiB chunks, with the handle closed on every return.
 */
#include "import_file.h"

#include <cstdio>
#include <memory>

#include "foundation/utf_convert.h"

std::optional<std::string> ReadImportFile(std::u16string_view fileName) {
    if (fileName.empty())
        return std::nullopt;
    const std::string path = ToNativePath(fileName);
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char chunk[1 << 16];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, n);
    // fread gives 0 at the end and on an error alike: without this test a partial read would pass
    // as the whole file.
    if (std::ferror(file.get()))
        return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return bytes;
}
