// The refusal of a path longer than a record keeps, told in characters.

#include "foundation/path_too_long.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/utf_convert.h"

namespace {

std::u16string Number(size_t value) {
    return IntToText(static_cast<int32_t>(std::min<size_t>(value, std::numeric_limits<int32_t>::max())));
}

// A surrogate pair is one character; anything else, a lone surrogate too, is one per place.
size_t CharacterCount(std::u16string_view text) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i, ++characters)
        if (IsSurrogatePairAt(text, i))
            ++i;
    return characters;
}

}  // namespace

std::u16string PathTooLongText(std::u16string_view key, std::u16string_view placesKey, std::u16string_view path,
                               size_t most) {
    const size_t characters = CharacterCount(path);
    if (characters == path.size())
        return FormatLangText(EngineLangTable().Lookup(key), {Number(characters), Number(most), path});
    return FormatLangText(EngineLangTable().Lookup(placesKey),
                          {Number(characters), Number(path.size()), Number(most), path});
}
