#include "foundation/text_file.h"

#include <sys/stat.h>

#include <cstdio>

#include "foundation/ansi_text.h"
#include "foundation/utf_convert.h"

namespace {

struct FileCloser {
    std::FILE* file;
    ~FileCloser() {
        if (file)
            std::fclose(file);
    }
};

}  // namespace

bool ReadFileBytes(std::u16string_view path, std::string& bytes, size_t maxBytes) {
    bytes.clear();
    if (path.empty())
        return false;
    const std::string native = ToNativePath(path);
    FileCloser f{std::fopen(native.c_str(), "rb")};
    if (f.file == nullptr)
        return false;
    struct stat info {};
    if (fstat(fileno(f.file), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > maxBytes)
        return false;

    // Read in chunks up to one byte beyond the bound, whatever size the file claims (it may change while
    // being read).
    char chunk[64 * 1024];
    for (;;) {
        const size_t n = std::fread(chunk, 1, sizeof chunk, f.file);
        if (bytes.size() + n > maxBytes) {
            bytes.clear();
            return false;
        }
        bytes.append(chunk, n);
        if (n < sizeof chunk)
            break;
    }
    if (std::ferror(f.file)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool ReadTextFile(std::u16string_view path, std::u16string& text, size_t maxBytes) {
    text.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes, maxBytes))
        return false;
    text = DecodeTextFileBytes(bytes);
    return true;
}
