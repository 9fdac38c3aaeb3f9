// The paste command: waits for a point (clicked or typed) and pastes the clipboard's drawing data there,
// the lower-left corner of the pasted entities on the point; a paste that fails leaves it waiting.

#include <string_view>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "foundation/lang_table.h"
#include "platform/message_box.h"

namespace {

class CCmd_PASTE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (!View().ClipboardHasData()) {
            View().ShowMessage(EngineLangTable().Lookup(u"PASTE_NODATA"), MB_OK | MB_ICONWARNING);
            return false;
        }
        Step = 1;
        SetPromptText(u"CMD_CBPASTE");
        View().Redraw();
        return true;
    }

    void Finish() override {
        View().Redraw();
        View().RestoreFocus();
    }

    void OnText(std::u16string_view text) override {
        ClickTypedPoint(*this, text, true);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (View().PasteFromClipboard(&point))
            Done();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { ResumeOrExitPopup(*this); }

    void OnMouseMove(VzDC&, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (Step == 1)
            PreviewPickPoint(*this, point, nullptr);
    }
};

}  // namespace

CBaseCmd* NewCCmd_PASTE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_PASTE(v, id, w, k);
}
