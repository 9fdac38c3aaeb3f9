// PRINT: the Print dialog on the view's print options, then printing on the engine's printer, print
// preview of the page, or the print window picked with two corners in the view (after which the dialog
// comes back).

#include <cstdint>

#include "commands/cmd_classes.h"
#include "commands/cmd_corner_pick.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/layout_page.h"
#include "dialogs/print_dialog.h"
#include "view/view_print_settings.h"

namespace print_cmd {

class CCmd_PRINT : public CCornerPickCmd {
public:
    using CCornerPickCmd::CCornerPickCmd;

    bool Start(int32_t param) override {
        SetPromptText(u"CMD_PRINT");
        Window->LeavePrintPreview();
        if (param == 1) {
            DialogResult = kPrintDialogPrint;
        } else {
            const int result = RunPrintDialog(*Window);
            DialogResult = result < 0 ? kPrintDialogCancelled : result;
            KeepOptionsInPage();
        }
        switch (DialogResult) {
        case kPrintDialogPick:
            Step = 1;
            Window->Redraw();
            Window->RestoreFocus();
            return true;
        case kPrintDialogPrint:
            PrintNow();
            break;
        default:
            break;
        }
        Window->Redraw();
        Window->RestoreFocus();
        return false;
    }

    void Finish() override {
        ShowCursor();
        if (DialogResult == kPrintDialogPreview && !Cancelled)
            Window->SetPrintPreview(true, nullptr);
        Window->Redraw();
        Window->RestoreFocus();
    }

    int DialogResult = 0;

private:
    // The picked print window; the dialog comes back.
    void CornersPicked(const VzDRect& picked) override {
        Window->PrintParams().window = CGeLine{picked.x0, picked.y0, picked.x1, picked.y1};
        KeepOptionsInPage();
    }

    // A sheet keeps its print options in the drawing (the view's page is a copy of the sheet's).
    void KeepOptionsInPage() {
        if (VzDbBlock* block = Block(); block && block->page)
            block->page->print = Window->PrintParams();
    }

    // The view's print options on the engine's printer; nothing without one. A print that fails (a printer
    // refusing the document) is reported.
    void PrintNow() {
        VzPrintSettings& settings = EnginePrintSettings();
        if (!settings.HasDevice())
            return;
        settings.UpdatePageMetrics();
        if (VzDbBlock* block = Block())
            settings.SetJobName(PrintJobNameOf(*block));
        const VzPagePrintSettings params = Window->PrintParams();
        const bool keptBlack = Window->printMonochrome_;
        Window->printMonochrome_ = params.option6 != 0;
        const bool printed = Window->Print(params);
        Window->printMonochrome_ = keptBlack;
        if (!printed)
            Message(u"PRINT_FAILED", MB_OK | MB_ICONERROR);
    }
};

}  // namespace print_cmd

CBaseCmd* NewCCmd_PRINT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new print_cmd::CCmd_PRINT(v, id, w, k);
}
