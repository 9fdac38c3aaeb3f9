// The characters the text classes keep.
#include "entities/text/text_chars.h"

#include <algorithm>

std::u16string PrintableText(std::u16string_view text, size_t maxUnits) {
    std::u16string kept;
    kept.reserve(std::min(text.size(), maxUnits));
    for (char16_t c : text) {
        if (c < u' ')
            continue;
        if (kept.size() == maxUnits)
            break;
        kept.push_back(c);
    }
    // A high surrogate cut off from its partner would leave half a character.
    if (!kept.empty() && kept.size() == maxUnits && kept.back() >= 0xD800 && kept.back() <= 0xDBFF)
        kept.pop_back();
    return kept;
}
