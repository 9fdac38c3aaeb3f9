#include "hpgl_numbers.h"

#include <charconv>

namespace {

bool IsHpglNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

double HpglNumberValue(std::string_view token) {
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

}  // namespace

void ParseHpglNumbers(std::string_view text, std::vector<double>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (!IsHpglNumberChar(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        ++i;  // a sign starts a number, later signs start the next one
        while (i < text.size() && IsHpglNumberChar(text[i]) && text[i] != '+' && text[i] != '-')
            ++i;
        out.push_back(HpglNumberValue(text.substr(start, i - start)));
    }
}
