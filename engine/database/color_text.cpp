#include "database/color_text.h"

#include <array>

#include "foundation/text_case.h"

namespace {

std::u16string_view Trim(std::u16string_view t) {
    while (!t.empty() && (t.front() == u' ' || t.front() == u'\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == u' ' || t.back() == u'\t'))
        t.remove_suffix(1);
    return t;
}

// A decimal number of at most three digits; -1 when the text is not one.
int SmallNumber(std::u16string_view t) {
    t = Trim(t);
    if (t.empty() || t.size() > 3)
        return -1;
    int value = 0;
    for (char16_t c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

bool ColorFromText(uint32_t& color, std::u16string_view text, bool acceptSpecial) {
    text = Trim(text);
    if (text.empty())
        return false;
    if (EqualsNoCase(text, u"ByLayer") || EqualsNoCase(text, u"ByBlock")) {
        if (!acceptSpecial)
            return false;
        color = EqualsNoCase(text, u"ByLayer") ? 0x80000100u : 0x80000000u;
        return true;
    }
    static constexpr std::array<std::u16string_view, 7> kNames = {u"red",  u"yellow",  u"green", u"cyan",
                                                                   u"blue", u"magenta", u"white"};
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (EqualsNoCase(text, kNames[i])) {
            color = 0x80000000u + static_cast<uint32_t>(i + 1);
            return true;
        }
    }
    const size_t comma1 = text.find(u',');
    if (comma1 == std::u16string_view::npos) {
        const int index = SmallNumber(text);
        if (index < 1 || index > 255)
            return false;
        color = 0x80000000u + static_cast<uint32_t>(index);
        return true;
    }
    const size_t comma2 = text.find(u',', comma1 + 1);
    if (comma2 == std::u16string_view::npos || text.find(u',', comma2 + 1) != std::u16string_view::npos)
        return false;
    const int r = SmallNumber(text.substr(0, comma1));
    const int g = SmallNumber(text.substr(comma1 + 1, comma2 - comma1 - 1));
    const int b = SmallNumber(text.substr(comma2 + 1));
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return false;
    color = static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
    return true;
}
