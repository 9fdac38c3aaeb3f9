// The view's command dialogue as a command window shows it: the history of prompts and entries, the current
// prompt and the characters typed so far. The command window itself belongs to a higher layer, which the
// view reaches only through the registered hooks.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "view/view_window.h"

namespace {

// Set by the layer that builds command windows; null until it has built one.
const VzWindow::CmdWindowHooks* gCmdWindowHooks = nullptr;

// What a command window's prompt line holds at most.
constexpr size_t kCmdWindowTextChars = 250;

}  // namespace

void VzWindow::SetCmdWindowHooks(const CmdWindowHooks* hooks) { gCmdWindowHooks = hooks; }

bool VzWindow::CmdWindowShown() const {
    void* window = CommandWindow();
    return window && gCmdWindowHooks && gCmdWindowHooks->isShown(window);
}

void VzWindow::SetCommandWindow(void* window) {
    // Command windows are registered as live objects of the kind Other; the watch notices when one goes.
    commandWindow_ = window ? VzLiveWatch<void>(window, VzLiveKind::Other) : VzLiveWatch<void>();
    if (!CommandWindow() || !gCmdWindowHooks)
        return;
    gCmdWindowHooks->setHistory(window, history_);
    if (!command_ || currentPrompt_.empty()) {
        gCmdWindowHooks->setPrompt(window, nullptr);
    } else {
        const std::u16string prompt(CutText(currentPrompt_, kCmdWindowTextChars));
        gCmdWindowHooks->setPrompt(window, prompt.c_str());
    }
}

void VzWindow::ShowCommandPrompt(const char16_t* key) {
    if (!key) {
        ShowPromptLine(nullptr);
        return;
    }
    const std::u16string text(EngineLangTable().Lookup(key));
    ShowPromptLine(&text);
}

void VzWindow::ShowPromptLine(const std::u16string* text) {
    ++promptCount_;
    void* window = CommandWindow();
    if (window && gCmdWindowHooks) {
        // The line shown so far goes into the history before the window shows the new prompt.
        AddHistoryLine(gCmdWindowHooks->composeLine(window));
        if (text) {
            const std::u16string prompt(CutText(*text, kCmdWindowTextChars));
            gCmdWindowHooks->setPrompt(window, prompt.c_str());
        } else {
            gCmdWindowHooks->setPrompt(window, nullptr);
        }
    } else if (text) {
        AddHistoryLine(*text);
    }
    // Back at "COMMAND", nothing shown before (an answer such as an unknown word) is the prompt any more.
    if (text)
        currentPrompt_.assign(CutText(*text, kCurrentPromptChars));
    else
        currentPrompt_.clear();
}

void VzWindow::AddHistoryLine(std::u16string_view line) {
    if (line.empty())
        return;
    // A line never fills the history alone: room stays for the separator and the terminator.
    line = CutText(line, kHistoryUnits - 9);
    if (history_.size() + line.size() + 8 > kHistoryUnits - 1) {
        // The oldest lines go: everything up to the first line end far enough in to make room.
        const size_t end = history_.find(u"\r\n", line.size() + 1);
        if (end == std::u16string::npos)
            history_.clear();
        else
            history_.erase(0, end + 2);
    }
    if (!history_.empty())
        history_ += u"\r\n";
    history_ += line;
    if (void* window = CommandWindow(); window && gCmdWindowHooks)
        gCmdWindowHooks->setHistory(window, history_);
}

void VzWindow::PushTypedText() {
    if (CmdWindowShown())
        gCmdWindowHooks->setTypedText(CommandWindow(), CutText(typedText_, kCmdWindowTextChars));
}

void VzWindow::ShowUnknownCommand(std::u16string_view word) {
    const std::u16string message = FormatLangText(EngineLangTable().Lookup(u"UNKNOWN_COMMAND"), {u"\"", word, u"\""});
    ShowPromptLine(&message);
    ShowPromptLine(nullptr);
}
