// The linetype display range of a view (the pixel lengths between which a linetype is drawn with its
// pattern) and its defaults for new views.

#include <charconv>
#include <string>
#include <string_view>

#include "view/view_window.h"

namespace {

constexpr int32_t kDefaultMin = 10, kDefaultMax = 3000;
constexpr size_t kMostDigits = 30;
int32_t g_defaultMin = kDefaultMin, g_defaultMax = kDefaultMax;

bool Valid(int64_t lower, int64_t upper) {
    return lower > 0 && 2 * lower < upper;
}

// The next run of decimal digits from `at`; false when there is none, it is longer than kMostDigits or its
// value does not fit.
bool NextNumber(std::u16string_view text, size_t& at, int32_t& value) {
    while (at < text.size() && !(text[at] >= u'0' && text[at] <= u'9'))
        ++at;
    std::string digits;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        if (digits.size() == kMostDigits)
            return false;
        digits.push_back(char(text[at++]));
    }
    if (digits.empty())
        return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

void VzWindow::ResetLinetypeRangeDefaults() {
    g_defaultMin = kDefaultMin;
    g_defaultMax = kDefaultMax;
}

int32_t VzWindow::DefaultLinetypeMin() { return g_defaultMin; }
int32_t VzWindow::DefaultLinetypeMax() { return g_defaultMax; }

std::u16string VzWindow::GetLinetypeRangeText() const {
    char buffer[32];
    std::string text(buffer, std::to_chars(buffer, buffer + sizeof buffer, linetypeMin_).ptr);
    text += " - ";
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, linetypeMax_).ptr);
    return std::u16string(text.begin(), text.end());
}

bool VzWindow::SetLinetypeRangeText(std::u16string_view text) {
    size_t at = 0;
    int32_t lower = 0, upper = 0;
    if (!NextNumber(text, at, lower) || !NextNumber(text, at, upper) || !Valid(lower, upper))
        return false;
    g_defaultMin = linetypeMin_ = lower;
    g_defaultMax = linetypeMax_ = upper;
    return true;
}

bool VzWindow::SetLinetypeRangeMin(int32_t pixels) {
    if (!Valid(pixels, linetypeMax_))
        return false;
    g_defaultMin = linetypeMin_ = pixels;
    return true;
}

bool VzWindow::SetLinetypeRangeMax(int32_t pixels) {
    if (!Valid(linetypeMin_, pixels))
        return false;
    g_defaultMax = linetypeMax_ = pixels;
    return true;
}
