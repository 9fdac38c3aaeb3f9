// The engine's about box, shown over a view: the engine's name, version, when it was built and the file it
// was loaded from.

#include <string>

#include "foundation/utf_convert.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"
#include "view/view_window.h"

namespace {

constexpr size_t kMaxBuildTextChars = 30;
constexpr size_t kMaxPathChars = 255;

std::u16string Cut(std::u16string text, size_t limit) {
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

}  // namespace

void VzWindow::ShowAboutBox() {
    InUse hold(this);  // the box runs a message loop, in which the host may delete the view
    const VzEngineGlobals& g = EngineGlobals();
    const std::u16string name = g.messageCaption + u" (x64)";
    std::u16string text = name + u"  ver. " + g.shortVersionText;
    text += u"\n Compiled at " + Cut(FromUtf8(__DATE__), kMaxBuildTextChars) + u"  " +
            Cut(FromUtf8(__TIME__), kMaxBuildTextChars);
    text += u"\n Path: " + Cut(EngineModuleFile(), kMaxPathChars);
    VzMessageBox(window_ && IsWindow(window_) ? window_ : nullptr, text, g.messageCaption, MB_OK | MB_ICONINFORMATION);
    // The box may have outlived the view (its host deleted it meanwhile).
    if (!IsValid())
        return;
    Redraw();
    if (window_ && IsWindow(window_))
        SetFocus(window_);
}
