/*
 * Writes counts and durations into language-table formats: numbers become text first, then
 * FillTinConversions puts them in by position, ignoring each conversion's type, width and
 * precision, so padding and decimals must already be in the arguments.
 */
#include "view/view_tin_text.h"

#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

std::u16string TinLangText(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

std::u16string FillTinConversions(std::u16string_view format, std::initializer_list<std::u16string_view> args) {
    std::u16string out;
    out.reserve(format.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Flags, width, precision and length up to the conversion letter.
        size_t j = i + 1;
        while (j < format.size() && std::u16string_view(u"-+ #0123456789.lhz").find(format[j]) != std::u16string_view::npos)
            ++j;
        // A conversion cut off before its letter, such as a closing "%02", is copied as it stands
        // and takes no argument.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        if (next != args.end())
            out.append(*next++);
        i = j;
    }
    return out;
}

std::u16string TinCountText(uint64_t value, int width) {
    std::u16string text = UInt64ToText(value);
    // Compared as int, so a zero or negative width adds no zeros; longer numbers are never cut.
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<size_t>(width) - text.size(), u'0');
    return text;
}

// 125,670 ms give 2 minutes and a rest of 5,670 ms, so "05" in whole seconds, cut and not rounded;
// minutes are never carried into hours.
std::u16string TinElapsedText(uint64_t milliseconds, bool precise) {
    const uint64_t minutes = milliseconds / 60000;
    const uint64_t rest = milliseconds % 60000;
    std::u16string seconds;
    if (precise) {
        seconds = FormatNumber(static_cast<double>(rest) / 1000.0, 2, false, false);
    } else {
        seconds = TinCountText(rest / 1000, 2);
    }
    return FillTinConversions(TinLangText(precise ? u"TIN_ELAPSEDTIME" : u"TIN_ELAPSEDTIME2"),
                              {TinCountText(minutes), seconds});
}
