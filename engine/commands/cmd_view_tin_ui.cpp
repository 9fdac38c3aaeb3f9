// The boxes of the view's TIN operations: the Input box, the progress window with its Cancel button and
// the progress box. One TIN operation runs at a time on the GUI thread, so one set serves every view.

#include "commands/cmd_view.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/progress_box.h"
#include "dialogs/progress_wnd.h"
#include "platform/input_pump.h"
#include "platform/window.h"
#include "view/view_tin_ui.h"

namespace {

class VzCmdTinUi final : public VzTinUi {
public:
    bool InputText(VzWindow& view, std::u16string_view caption, std::u16string_view prompt, std::u16string& text,
                   int size) override {
        // Centred on the view.
        const bool confirmed = RunInputDialog(view.Window(), VzPoint{-1, -1}, caption, prompt, text, size);
        view.Redraw();
        return confirmed;
    }

    bool OpenProgressWindow(VzWindow& view, int width, std::u16string_view caption) override {
        window_.Close();
        if (!window_.Open(view.Window(), width, caption))
            return false;
        PumpWindowMessages(window_.Window());
        return true;
    }
    void SetProgressLines(std::u16string_view line1, std::u16string_view line2, std::u16string_view line3) override {
        window_.SetLines(line1, line2, line3);
        if (window_.IsOpen())
            PumpWindowMessages(window_.Window());
    }
    bool PollProgressCancel() override {
        if (window_.IsOpen())
            PumpWindowInput(window_.Window());
        return window_.Cancelled();
    }
    void CloseProgressWindow() override { window_.Close(); }

    bool OpenProgressBox(VzWindow& view, int width, int height, std::u16string_view caption,
                         std::u16string_view text) override {
        box_.Close();
        if (!box_.Open(view.Window(), width, height, caption))
            return false;
        if (!text.empty())
            box_.SetText(text);
        box_.Paint(nullptr);
        return true;
    }
    void SetProgressBoxRange(int64_t low, int64_t high) override { box_.SetRange(low, high); }
    void StepProgressBox() override { box_.Step(); }
    void CloseProgressBox() override { box_.Close(); }

    VzProgressWnd window_;
    VzProgressBox box_;
};

}  // namespace

VzTinUi* VzCmdView::TinUi() {
    static VzCmdTinUi ui;
    return &ui;
}
