/*
 * Looks up dialog texts by language key, fills placeholders and puts the results into windows and
 * controls. FormatDialogText scans the format once and takes the next argument at each known
 * conversion; AppendArg then writes it by the argument's own kind, not by the conversion letter.
 * SetDlgItemTextFormat and FormatLocalFileTime build on that scanner, while ApplyDialogTexts goes
 * through DialogText.
 */
#include "dialogs/dialog_text.h"

#include <charconv>
#include <ctime>

#include "foundation/file_times.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {

// A whole number in decimal, at least `width` characters wide, padded with zeros or blanks on the left.
void AppendInteger(std::u16string& out, int64_t value, int width, bool zeroPad) {
    // The longest int64_t takes 20 characters with its sign, so to_chars has room enough.
    char digits[24];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    std::u16string_view sign;
    const char* first = digits;
    if (*first == '-') {
        sign = u"-";
        ++first;
    }
    const int length = static_cast<int>(r.ptr - first) + static_cast<int>(sign.size());
    if (!zeroPad && width > length)
        out.append(static_cast<size_t>(width - length), u' ');
    out += sign;
    // Zeros go between sign and digits, blanks before the sign: -5 at width 4 becomes -005 or,
    // with blanks, two blanks and -5.
    if (zeroPad && width > length)
        out.append(static_cast<size_t>(width - length), u'0');
    for (const char* p = first; p != r.ptr; ++p)
        out += static_cast<char16_t>(*p);
}

void AppendArg(std::u16string& out, const VzTextArg& arg, int width, bool zeroPad) {
    switch (arg.kind) {
    case VzTextArg::Kind::Text:
        if (width > static_cast<int>(arg.text.size()))
            out.append(static_cast<size_t>(width) - arg.text.size(), u' ');
        out += arg.text;
        break;
    case VzTextArg::Kind::Integer:
        AppendInteger(out, arg.integer, width, zeroPad);
        break;
    case VzTextArg::Kind::Character:
        // The width is not applied to a character.
        out += static_cast<char16_t>(arg.integer);
        break;
    }
}

}  // namespace

std::u16string DialogText(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

std::u16string FormatDialogText(std::u16string_view format, std::initializer_list<VzTextArg> args) {
    std::u16string out;
    const VzTextArg* next = args.begin();
    size_t i = 0;
    while (i < format.size()) {
        const char16_t c = format[i];
        // A percent sign that ends the format is copied like an ordinary character.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            ++i;
            continue;
        }
        if (format[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        // %[0][width]conversion
        size_t j = i + 1;
        bool zeroPad = false;
        if (format[j] == u'0') {
            zeroPad = true;
            ++j;
        }
        int width = 0;
        // The limit is tested before each digit, so the width ends at 9999 at most and cannot
        // overflow. In %12345d the width stops at 1234, the 5 is then taken for an unknown
        // conversion, and the whole placeholder is copied as text.
        while (j < format.size() && format[j] >= u'0' && format[j] <= u'9' && width < 1000)
            width = width * 10 + (format[j++] - u'0');
        if (j < format.size() && format[j] == u'l')  // %ld, %ls
            ++j;
        // The format ended inside a placeholder, such as %05: the rest is copied from the percent
        // sign on.
        if (j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        const char16_t conversion = format[j];
        if (conversion == u's' || conversion == u'd' || conversion == u'i' || conversion == u'u' ||
            conversion == u'c') {
            // A number given for %s is padded with blanks even when the placeholder has the 0
            // flag.
            if (next != args.end())
                AppendArg(out, *next++, width, zeroPad && conversion != u's');
        } else {
            out.append(format.substr(i, j + 1 - i));
        }
        i = j + 1;
    }
    return out;
}

bool SetDlgItemTextFormat(HWND dialog, int id, std::u16string_view format, std::initializer_list<VzTextArg> args) {
    std::u16string text = FormatDialogText(format, args);
    if (text.size() > kMaxFormattedItemText)
        text.resize(kMaxFormattedItemText);
    SetDlgItemText(dialog, id, text);
    return !text.empty();
}

void ApplyDialogTexts(HWND dialog, std::span<const VzKeyedText> texts) {
    for (const VzKeyedText& t : texts) {
        if (t.id == 0)
            SetWindowText(dialog, DialogText(t.key));
        else
            SetDlgItemText(dialog, t.id, DialogText(t.key));
    }
}

std::u16string_view CutToBuffer(std::u16string_view text, int size) {
    // The test also keeps a negative size from becoming a huge size_t.
    return size < 2 ? std::u16string_view() : CutText(text, static_cast<size_t>(size - 1));
}

std::u16string FormatLocalFileTime(uint64_t fileTime, std::u16string_view format) {
    // The subtraction below is unsigned, so an earlier time would wrap around to a far later one.
    if (fileTime < kFileTimeUnixEpoch)
        return {};
    const std::time_t seconds = static_cast<std::time_t>((fileTime - kFileTimeUnixEpoch) / kFileTimeTicksPerSecond);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    // std::tm counts months from 0 and years from 1900: 4 and 124 are written as 5 and 2024.
    return FormatDialogText(format, {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour,
                                     local.tm_min});
}
