/*
 * Reads an operand word strictly first, accepting it only when the whole word is one finite
 * number, and otherwise leaves the result to the lenient decimal reading.
 */
#include "ai_numbers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "foundation/number_text.h"

bool ParseAiNumber(std::string_view word, double& value) {
    std::string_view plain = word;
    // from_chars takes no leading plus sign, so "+5" is parsed as "5".
    if (!plain.empty() && plain.front() == '+')
        plain.remove_prefix(1);
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc() && result.ptr == plain.data() + plain.size() && std::isfinite(value))
        return true;
    // A word with other characters: the lenient reading of typed numbers keeps its digits.
    std::u16string wide;
    for (char c : word.substr(0, 124))
        wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return ParseDecimalText(std::u16string_view(wide), value);
}
