#include "foundation/utf_text.h"

#include <string>
#include <string_view>

#include "foundation/utf_convert.h"

namespace {

// Below this many bytes no output is written at all.
constexpr size_t kMinUtf8Size = 3;
constexpr size_t kMinUnitsLimit = 5;

// Length of the UTF-8 sequence that begins with `lead` (ToUtf8 writes only well-formed sequences).
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// The UTF-8 bytes of `text` that fit, with the terminator, into `size` bytes.
std::string FittingUtf8(const char16_t* text, size_t size) {
    if (text == nullptr || size < kMinUtf8Size)
        return {};
    std::string all = ToUtf8(std::u16string_view(text));
    size_t used = 0;
    while (used < all.size()) {
        const size_t n = SequenceLength(static_cast<unsigned char>(all[used]));
        if (used + n + 1 > size)
            break;
        used += n;
    }
    all.resize(used);
    return all;
}

}  // namespace

size_t WideToUtf8(const char16_t* text, char* out, size_t size) {
    if (out == nullptr || size == 0)
        return 0;
    const std::string bytes = FittingUtf8(text, size);
    bytes.copy(out, bytes.size());
    out[bytes.size()] = 0;
    return bytes.size();
}

size_t Utf8ToWide(const char* bytes, char16_t* out, size_t limit) {
    if (out == nullptr || limit == 0)
        return 0;
    size_t length = 0;
    if (bytes != nullptr)
        while (length < limit - 1 && bytes[length] != 0)
            ++length;
    // Every character takes at least as many bytes as UTF-16 units, so the output fits in limit - 1.
    const std::u16string text = FromUtf8(std::string_view(bytes ? bytes : "", length));
    text.copy(out, text.size());
    out[text.size()] = 0;
    return text.size();
}

size_t WideToUtf8Units(const char16_t* text, char16_t* out, size_t capacity) {
    if (out == nullptr || capacity == 0)
        return 0;
    const std::string bytes = FittingUtf8(text, capacity);
    for (size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
    out[bytes.size()] = 0;
    return bytes.size();
}

size_t Utf8UnitsToWide(const char16_t* units, char16_t* out, size_t limit) {
    if (out == nullptr || limit == 0)
        return 0;
    if (units == nullptr || limit < kMinUnitsLimit) {
        out[0] = 0;
        return 0;
    }
    std::string bytes;
    for (size_t i = 0; i < limit && units[i] != 0; ++i)
        bytes.push_back(static_cast<char>(units[i] & 0xFF));
    return Utf8ToWide(bytes.c_str(), out, limit);
}
