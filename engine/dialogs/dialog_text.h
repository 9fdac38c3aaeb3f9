#pragma once

// The texts of the engine's dialogs: language keys looked up in the engine's language table, and texts with
// printf-style placeholders filled without the C library (no locale is involved).

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/win_defs.h"

// The text of a language key; the key itself when the table does not hold it.
std::u16string DialogText(std::u16string_view key);

// One argument of a formatted text: a text, a whole number or a character.
struct VzTextArg {
    enum class Kind { Text, Integer, Character };
    Kind kind = Kind::Text;
    std::u16string_view text;
    int64_t integer = 0;

    VzTextArg(std::u16string_view t) : kind(Kind::Text), text(t) {}
    VzTextArg(const std::u16string& t) : kind(Kind::Text), text(t) {}
    VzTextArg(const char16_t* t) : kind(Kind::Text), text(t ? std::u16string_view(t) : std::u16string_view()) {}
    VzTextArg(int v) : kind(Kind::Integer), integer(v) {}
    VzTextArg(int64_t v) : kind(Kind::Integer), integer(v) {}
    VzTextArg(char16_t c) : kind(Kind::Character), integer(c) {}
};

// Fills the placeholders of `format` in order: %s a text, %d (or %i, %u) a whole number with an optional
// '0' flag and width (%02d), %c a character, %% a percent sign. A text argument given for %d or a number
// for %s is written as it is; a placeholder without an argument left writes nothing; an unknown conversion
// is copied as it stands.
std::u16string FormatDialogText(std::u16string_view format, std::initializer_list<VzTextArg> args);

// A file time (100 ns ticks since 1601, UTC) in local time through `format`, whose five %d placeholders take
// day, month, year, hour and minute in that order; empty for a time before 1970 or one the system cannot
// convert.
std::u16string FormatLocalFileTime(uint64_t fileTime, std::u16string_view format);

// Longest text SetDlgItemTextFormat sets; longer results are cut.
inline constexpr size_t kMaxFormattedItemText = 32031;

// Sets a control's text to the formatted text (cut to kMaxFormattedItemText characters). True when that
// text is not empty.
bool SetDlgItemTextFormat(HWND dialog, int id, std::u16string_view format, std::initializer_list<VzTextArg> args);

// A control and the language key of its text; id 0 stands for the dialog's caption.
struct VzKeyedText {
    int id = 0;
    std::u16string_view key;
};

// Sets the caption and the control texts from their keys.
void ApplyDialogTexts(HWND dialog, std::span<const VzKeyedText> texts);

// The first `size` - 1 characters of a text (a caller's buffer of `size` characters with its terminator),
// never ending between the two halves of a surrogate pair; empty for a size below 2.
std::u16string_view CutToBuffer(std::u16string_view text, int size);
