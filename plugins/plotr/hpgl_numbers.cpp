/*
 * Cuts a parameter text into number tokens and converts each one, standing in 0 for a token that
 * cannot be converted.
 */
#include "hpgl_numbers.h"

#include <charconv>

namespace {

bool IsHpglNumberChar(char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

double HpglNumberValue(std::string_view token) {
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    // A conversion that stops early still counts, so "1.2.3" reads as 1.2.
    return result.ec == std::errc() ? value : 0.0;
}

}  // namespace

bool HpglNumberReader::Next(double& value) {
    while (pos_ < text_.size() && !IsHpglNumberChar(text_[pos_]))
        ++pos_;
    if (pos_ >= text_.size())
        return false;
    const size_t start = pos_;
    ++pos_;  // a sign starts a number, later signs start the next one
    // Stopping at a sign lets "10-20" read as 10 and -20 without a separator.
    while (pos_ < text_.size() && IsHpglNumberChar(text_[pos_]) && text_[pos_] != '+' && text_[pos_] != '-')
        ++pos_;
    value = HpglNumberValue(text_.substr(start, pos_ - start));
    return true;
}

void ParseHpglNumbers(std::string_view text, std::vector<double>& out) {
    out.clear();
    HpglNumberReader numbers(text);
    double value = 0.0;
    while (numbers.Next(value))
        out.push_back(value);
}
