// The engine's message box over a view and its about box.

#include <string>
#include <string_view>

#include "foundation/utf_convert.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"
#include "view/view_window.h"

namespace {

constexpr size_t kBuildTextChars = 30;
constexpr size_t kModulePathChars = 255;

std::u16string Cut(std::u16string text, size_t most) {
    if (text.size() > most)
        text.resize(most);
    return text;
}

}  // namespace

int VzWindow::ShowMessage(std::u16string_view text, uint32_t type) {
    const HWND focus = GetFocus();
    const HWND owner = window_ && IsWindow(window_) ? window_ : nullptr;
    const int answer = VzMessageBox(owner, text, EngineGlobals().messageCaption, type);
    if (focus && IsWindow(focus))
        SetFocus(focus);
    return answer;
}

std::u16string VzWindow::AboutText() const {
    const VzEngineGlobals& g = EngineGlobals();
    std::u16string text = g.messageCaption + u" (x64)";
    text += u"  ver. ";
    text += g.shortVersionText;
    text += u"\n Compiled at ";
    text += Cut(FromUtf8(__DATE__), kBuildTextChars);
    text += u"  ";
    text += Cut(FromUtf8(__TIME__), kBuildTextChars);
    text += u"\n Path: ";
    text += Cut(EngineModuleFile(), kModulePathChars);
    return text;
}

void VzWindow::ShowAboutBox() {
    InUse hold(this);  // the box runs a message loop, in which the host may delete the view
    const HWND owner = window_ && IsWindow(window_) ? window_ : nullptr;
    VzMessageBox(owner, AboutText(), EngineGlobals().messageCaption, MB_OK | MB_ICONINFORMATION);
    // The box may have outlived the view (its host deleted it meanwhile).
    if (!IsValid())
        return;
    Redraw();
    RestoreFocus();
}
