// The characters a text entity keeps.
#include "entities/text/text_chars.h"

#include <algorithm>

std::u16string KeptTextChars(std::u16string_view text, size_t limit) {
    std::u16string kept;
    kept.reserve(std::min(text.size(), limit));
    for (char16_t c : text) {
        if (c < u' ')
            continue;
        if (kept.size() == limit)
            break;
        kept.push_back(c);
    }
    // A high surrogate cut off from its partner would leave half a character.
    if (!kept.empty() && kept.size() == limit && kept.back() >= 0xD800 && kept.back() <= 0xDBFF)
        kept.pop_back();
    return kept;
}
