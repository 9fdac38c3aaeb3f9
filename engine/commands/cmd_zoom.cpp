// ZOOM: zooms the view to a window picked with two corners.

#include <cstdint>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"

namespace zoom_cmd {

// Step carries the state between mouse events: 1 waits for the first corner, 2 for the opposite
// one. The first click stores first_ and moves on to 2; the second click zooms and ends the
// command.
class CCmd_ZOOM : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        Step = 1;
        SetPromptText(u"CMD_ZOOM");
        Window->Redraw();
        return true;
    }

    // Step 2 hides the cursor, so ending the command has to bring it back.
    void Finish() override { ShowCursor(); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/,
                     COLORREF /*color*/) override {
        if (Step == 1) {
            SetCursorText(u"CORNER_1");
            return;
        }
        SetCursorText(u"CORNER_2");
        Window->DrawRect(dc, first_.x, first_.y, point.x, point.y);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) override {
        if (Step == 1) {
            first_ = point;
            Step = 2;
            HideCursor();
            return;
        }
        ShowCursor();
        // The view is pushed before ZoomRect changes it, so what is saved is the view from before
        // the zoom.
        Window->PushView(VzWindow::kPushCommand);
        Window->ZoomRect(first_.x, first_.y, point.x, point.y);
        Done();
    }

private:
    VzDPoint first_{};
};

}  // namespace zoom_cmd

CBaseCmd* NewCCmd_ZOOM(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new zoom_cmd::CCmd_ZOOM(v, id, w, k);
}
