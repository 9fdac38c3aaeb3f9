// The texts a view shows next to its cursor: the command prompt (in a box) and the prompt text (lines).

#include <string>
#include <string_view>

#include "foundation/lang_table.h"
#include "view/view_window.h"

namespace {

std::u16string_view Cut(std::u16string_view text, size_t most) {
    return text.substr(0, std::min(text.size(), most));
}

}  // namespace

void VzWindow::SetPrompt(const char16_t* key) {
    commandPrompt_.clear();
    // The command dialogue follows: history, current prompt and an attached command window.
    ShowCommandPrompt(key);
    if (!key)
        return;
    commandPrompt_ = u" ";
    commandPrompt_ += Cut(EngineLangTable().Lookup(key), kCommandPromptChars);
    commandPrompt_ += u" ";
}

void VzWindow::SetPromptText(const char16_t* key) {
    promptText_.clear();
    if (key)
        promptText_.assign(Cut(EngineLangTable().Lookup(key), kPromptTextChars));
}
