#include "foundation/cfg_file.h"

#include <climits>
#include <cstdint>

#include "foundation/ansi_text.h"
#include "foundation/text_case.h"
#include "foundation/text_file.h"
#include "foundation/utf_convert.h"

namespace {

// Below this capacity no value is given out.
constexpr size_t kMinValueCapacity = 4;
// GetInt and GetBool look at this many characters of a value (and the terminator).
constexpr size_t kNumberCapacity = 30;

bool IsCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The leading integer of `text` as C's decimal conversion reads it, clamped to the int range.
int LeadingInt(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > static_cast<int64_t>(INT_MAX) + 1)
            magnitude = static_cast<int64_t>(INT_MAX) + 1;  // stays clamped, no overflow
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

// The text of one line: up to its first zero character (a damaged or binary file), without a CR before
// the line feed.
std::u16string_view LineText(std::u16string_view line) {
    if (!line.empty() && line.back() == u'\r')
        line.remove_suffix(1);
    const size_t zero = line.find(u'\0');
    if (zero != std::u16string_view::npos)
        line = line.substr(0, zero);
    return line;
}

}  // namespace

void CfgEntryInit(CfgEntry& entry) {
    entry.key.clear();
    entry.value.clear();
}

void CfgEntrySet(CfgEntry& entry, std::u16string_view key, std::u16string_view value) {
    entry.key.assign(key);
    entry.value.assign(value);
}

bool CfgEntryGetValue(const CfgEntry& entry, std::u16string_view key, char16_t* out, size_t capacity) {
    if (out == nullptr || capacity == 0)
        return false;
    out[0] = 0;
    if (entry.key.empty() || entry.value.empty() || capacity < kMinValueCapacity || !EqualsNoCase(entry.key, key))
        return false;
    const size_t n = SurrogateSafeLength(entry.value, capacity - 1);
    entry.value.copy(out, n);
    out[n] = 0;
    return true;
}

void CfgEntryFree(CfgEntry& entry) {
    entry.key = std::u16string();
    entry.value = std::u16string();
}

bool VzCfgFile::Load(std::u16string_view fileName, std::u16string_view signature) {
    FreeEntries();
    std::string bytes;
    if (!ReadFileBytes(fileName, bytes, kMaxTextFileBytes))
        return false;
    return LoadBytes(bytes, signature);
}

bool VzCfgFile::LoadBytes(std::string_view bytes, std::u16string_view signature) {
    FreeEntries();
    const std::u16string text = DecodeTextFileBytes(bytes);
    const std::u16string_view all = text;

    size_t start = 0;
    if (!signature.empty()) {
        const size_t end = all.find(u'\n');
        const std::u16string_view first = LineText(all.substr(0, end));
        if (first.substr(0, signature.size()) != signature)
            return false;
        start = end == std::u16string_view::npos ? all.size() : end + 1;
    }

    // Only lines ended by a line feed count; the text after the last one is not a line.
    while (entries.size() < kMaxEntries) {
        const size_t end = all.find(u'\n', start);
        if (end == std::u16string_view::npos)
            break;
        const std::u16string_view line = LineText(all.substr(start, end - start));
        start = end + 1;
        const size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos)
            continue;
        CfgEntry& entry = entries.emplace_back();
        CfgEntrySet(entry, line.substr(0, equals), line.substr(equals + 1));
    }
    return true;
}

bool VzCfgFile::GetText(std::u16string_view key, char16_t* out, size_t capacity) const {
    if (out == nullptr || capacity == 0)
        return false;
    for (const CfgEntry& entry : entries)
        if (CfgEntryGetValue(entry, key, out, capacity))
            return true;
    out[0] = 0;
    return false;
}

bool VzCfgFile::GetText(std::u16string_view key, std::u16string& value) const {
    for (const CfgEntry& entry : entries) {
        if (!entry.value.empty() && !entry.key.empty() && EqualsNoCase(entry.key, key)) {
            value = entry.value;
            return true;
        }
    }
    value.clear();
    return false;
}

int VzCfgFile::GetInt(std::u16string_view key, int def, int lo, int hi) const {
    char16_t text[kNumberCapacity];
    if (!GetText(key, text, kNumberCapacity))
        return def;
    const int value = LeadingInt(text);
    if (lo < hi && (value < lo || value > hi))
        return def;
    return value;
}

bool VzCfgFile::GetBool(std::u16string_view key, bool def) const {
    char16_t text[kNumberCapacity];
    if (!GetText(key, text, kNumberCapacity))
        return def;
    return LeadingInt(text) != 0;
}

void VzCfgFile::FreeEntries() {
    entries.clear();
    entries.shrink_to_fit();
}
