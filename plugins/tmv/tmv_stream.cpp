#include "tmv_stream.h"

#include <limits>

#include "foundation/text_file.h"
#include "foundation/utf_convert.h"

bool CTmvStream::Open(std::u16string_view fileName) {
    Close();
    // Read in large chunks, not character by character; a drawing file has no bound of its own.
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes, std::numeric_limits<size_t>::max()))
        return false;
    bytes_.assign(bytes.begin(), bytes.end());
    return true;
}

void CTmvStream::OpenBytes(std::string_view bytes) {
    Close();
    bytes_.assign(bytes.begin(), bytes.end());
}

void CTmvStream::Close() {
    bytes_.clear();
    bytes_.shrink_to_fit();
    pos_ = 0;
}

bool CTmvStream::ReadHeader(bool& isVersion5) {
    version = 0;
    isVersion5 = false;
    char head[8];
    if (!ReadBytes(head, sizeof head))
        return false;
    if (head[0] != 'T' || head[1] != 'M' || head[2] != 'V')
        return false;
    // The four digits as C's decimal conversion reads them: blanks, a sign, then digits up to the first
    // other character.
    size_t i = 3;
    while (i < 7 && (head[i] == ' ' || (head[i] >= '\t' && head[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < 7 && (head[i] == '+' || head[i] == '-'))
        negative = head[i++] == '-';
    int value = 0;
    for (; i < 7 && head[i] >= '0' && head[i] <= '9'; ++i)
        value = value * 10 + (head[i] - '0');
    version = negative ? -value : value;
    if (version >= kFirst6 && version <= kLast6)
        return true;
    if (version >= kFirst5 && version <= kLast5) {
        isVersion5 = true;
        return true;
    }
    return false;
}

bool CTmvStream::ReadBytes(void* out, size_t n) {
    if (n > Remaining())
        return false;
    if (n) {
        std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
    }
    return true;
}

bool CTmvStream::Skip(size_t n) {
    if (n > Remaining())
        return false;
    pos_ += n;
    return true;
}

bool CTmvStream::ReadText(std::string& out, size_t capacity) {
    out.clear();
    uint16_t n = 0;
    if (!Read(n) || n >= capacity || n > Remaining())
        return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    // The text ends at its first zero byte, as it did in the fixed buffer it was written from.
    out.resize(std::strlen(out.c_str()));
    return true;
}

bool CTmvStream::ReadWideText(std::u16string& out, size_t capacity) {
    out.clear();
    uint16_t n = 0;
    if (!Read(n) || n >= capacity || !Fits(n, 2))
        return false;
    out.resize(n);
    ReadBytes(out.data(), size_t{n} * 2);
    out.resize(UpToTerminator(out).size());
    return true;
}

bool CTmvStream::ReadWideChars(std::u16string& out) {
    out.clear();
    uint32_t n = 0;
    if (!Read(n) || !Fits(n, 2))
        return false;
    out.resize(n);
    ReadBytes(out.data(), size_t{n} * 2);
    out.resize(UpToTerminator(out).size());
    return true;
}
