/*
 * Converts text-box content to a multi-line text string and tests it for visible characters.
 */
#include "commands/cmd_text_box.h"

std::u16string MTextFromTextBox(std::u16string_view box) {
    std::u16string text;
    text.reserve(box.size());
    for (size_t i = 0; i < box.size(); ++i) {
        const char16_t c = box[i];
        if (c == u'\r' || c == u'\n') {
            // Skips the LF of a pair, so "a\r\nb" gets one "\P", not two.
            if (c == u'\r' && i + 1 < box.size() && box[i + 1] == u'\n')
                ++i;
            text += u"\\P";
            continue;
        }
        text += c;
    }
    return text;
}

bool TextBoxHasVisible(std::u16string_view box) { return box.find_first_not_of(u" \t\r\n") != std::u16string_view::npos; }
