#pragma once

// The multi-line text entry box's text as a multi-line text's string (the leader's and the multi-line text
// command's texts).

#include <string>
#include <string_view>

// The box gives its lines ending in CR LF (a lone CR or LF counts too); a multi-line text marks a line break
// with "\P" (its string drops control characters).
std::u16string MTextFromTextBox(std::u16string_view box);
// Whether the box's text holds some character other than blanks and line breaks.
bool TextBoxHasVisible(std::u16string_view box);
