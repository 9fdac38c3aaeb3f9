#include "dxf_groups.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

#include "foundation/object_id.h"
#include "foundation/regular_file.h"
#include "foundation/utf_convert.h"

namespace dxf_group_text {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

size_t SkipBlanks(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && dxf_group_text::IsBlank(text[i]))
        ++i;
    return i;
}

}  // namespace dxf_group_text

int DxfTextToInt(std::string_view text) {
    size_t i = dxf_group_text::SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{INT_MAX} + 1)
            value = int64_t{INT_MAX} + 1;  // saturated; further digits change nothing
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool DxfTextIsInteger(std::string_view text) {
    size_t i = dxf_group_text::SkipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    return i + dxf_group_text::SkipBlanks(text.substr(i)) == text.size();
}

double DxfTextToReal(std::string_view text) {
    size_t i = dxf_group_text::SkipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            return 0.0;  // a second sign: no number
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

uint64_t DxfTextToHandle(std::string_view text) {
    if (text.empty() || text.size() > 16)
        return 0;
    char16_t wide[17];
    for (size_t i = 0; i < text.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    return ParseHexHandle(std::u16string_view(wide, text.size()));
}

int CDxfGroup::Int() const { return DxfTextToInt(Text()); }
double CDxfGroup::Real() const { return DxfTextToReal(Text()); }
uint64_t CDxfGroup::Handle() const { return DxfTextToHandle(Text()); }

void CDxfGroupStore::Clear() {
    m_groups.clear();
    m_groups.shrink_to_fit();
    m_bytes.reset();
    m_textBytes = 0;
    m_badCodeLine = 0;
}

void CDxfGroupStore::Load(std::string bytes) {
    Clear();
    const size_t size = bytes.size();
    m_bytes.reset(static_cast<char*>(std::malloc(size + 1)));
    if (!m_bytes)
        throw std::bad_alloc();
    std::memcpy(m_bytes.get(), bytes.data(), size);
    std::string().swap(bytes);  // the caller's copy goes before the groups are made
    Split(size);
}

void CDxfGroupStore::Split(size_t end) {
    char* data = m_bytes.get();
    data[end] = '\0';  // ends a last line that has no line feed

    // The next line from `pos`: its start and length (a CR before the LF dropped); false at the end.
    // Lines are counted from 1.
    constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
    size_t pos = end >= 3 && std::memcmp(data, kByteOrderMark, 3) == 0 ? 3 : 0;
    size_t lines = 0;
    auto nextLine = [&](char*& line, size_t& length) {
        if (pos >= end)
            return false;
        ++lines;
        const void* lf = std::memchr(data + pos, '\n', end - pos);
        const size_t stop = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data) : end;
        line = data + pos;
        length = stop - pos;
        if (lf && length > 0 && line[length - 1] == '\r')
            --length;
        pos = lf ? stop + 1 : end;
        return true;
    };

    // At most one group per two lines: one reservation instead of repeated growth and copies.
    m_groups.reserve(static_cast<size_t>(std::count(data, data + end, '\n')) / 2 + 1);
    // Each value moves down to `packed` with its terminator. It never overtakes the lines still to be read:
    // a group's code line and line feed give at least the byte the terminator takes.
    size_t packed = 0;
    char* codeLine = nullptr;
    size_t codeLength = 0;
    char* value = nullptr;
    size_t valueLength = 0;
    while (nextLine(codeLine, codeLength) && nextLine(value, valueLength)) {
        // A zero byte inside a line ends its text, as it ends a C string (the code's too).
        const void* zero = std::memchr(codeLine, '\0', codeLength);
        const std::string_view code(codeLine, zero ? static_cast<size_t>(static_cast<const char*>(zero) - codeLine)
                                                   : codeLength);
        if (!DxfTextIsInteger(code)) {
            // Blank lines or an end-of-file mark (a DOS editor's 0x1A) left after the last group end the groups
            // as the end of the file does; anything else is a damaged line.
            const bool trailing = std::all_of(codeLine, data + end, [](char c) {
                return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1A' || c == '\0';
            });
            if (!trailing)
                m_badCodeLine = lines - 1;
            break;
        }
        if (valueLength > 0 && value[0] == '\0')
            continue;  // a value line that starts with a zero byte
        CDxfGroup group;
        group.m_code = DxfTextToInt(code);
        std::memmove(data + packed, value, valueLength);
        data[packed + valueLength] = '\0';
        group.m_text = data + packed;
        packed += valueLength + 1;
        m_groups.push_back(group);
        if (group.m_code == 0 && std::strcmp(group.m_text, "EOF") == 0)
            break;
    }
    m_textBytes = packed;

    // The block shrinks to the values; should it move, the groups follow it.
    const uintptr_t oldBase = reinterpret_cast<uintptr_t>(data);
    if (char* shrunk = static_cast<char*>(std::realloc(m_bytes.get(), std::max<size_t>(packed, 1)))) {
        (void)m_bytes.release();
        m_bytes.reset(shrunk);
        if (reinterpret_cast<uintptr_t>(shrunk) != oldBase)
            for (CDxfGroup& g : m_groups)
                g.m_text = shrunk + (reinterpret_cast<uintptr_t>(g.m_text) - oldBase);
    }
}

bool CDxfGroupStore::LoadFile(const std::u16string& path) {
    Clear();
    // Only a regular file: a pipe or a device named .dxf is refused without waiting on it.
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        ::close(fd);
        return false;
    }
    // The file goes straight into the block the values are packed in (one more byte for the terminator).
    // The size the system reports bounds what is read: a file that grows meanwhile is refused.
    const size_t size = static_cast<size_t>(st.st_size);
    m_bytes.reset(static_cast<char*>(std::malloc(size + 1)));
    size_t got = 0;
    const bool ok = m_bytes && ReadIntoBounded(fd, m_bytes.get(), size, got);
    ::close(fd);
    if (!ok) {
        Clear();
        return false;
    }
    Split(got);
    return true;
}

const CDxfGroup* CDxfGroupStore::Next(const CDxfGroup* group) const {
    return group ? At(static_cast<size_t>(group - m_groups.data()) + 1) : nullptr;
}

const CDxfGroup* CDxfGroupStore::Prev(const CDxfGroup* group) const {
    if (!group || group == m_groups.data())
        return nullptr;
    return group - 1;
}
