// The multi-line text command: two clicks give a rectangle, the multi-line text entry box gives the text,
// which is placed at the rectangle's lower left corner with the rectangle's width as its wrap width. One
// text per run; the box of the next run offers the last text typed.

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/cmd_classes.h"
#include "commands/cmd_dim_temp.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_text_box.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "dialogs/input_dialogs.h"
#include "entities/text/mtext.h"
#include "foundation/lang_table.h"

namespace mtext_cmd {

// Characters the text entry box keeps.
constexpr int kTextBufferSize = 8000;

}  // namespace mtext_cmd

class CCmd_MTEXT : public CTempEntityCmd {
public:
    using CTempEntityCmd::CTempEntityCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        Commit = false;
        VzDbBlock* block = Block();
        if (!block || !BeginPending(block->NewMText(true)))
            return false;
        Step = 1;
        SetPromptText(Key.c_str());
        return true;
    }

    void Finish() override {
        if (LiveEntity() && !Cancelled && Commit && Text() && TextBoxHasVisible(TextBuffer))
            CommitPending();
        ShowCursor();
        EndPendingRun();
        Step = 0;
    }

    void OnText(std::u16string_view typed) override {
        VzDPoint p;
        if ((Step == 1 || Step == 2) && ParsePointInput(*Window, typed, p, false, false))
            ClickAt(p);
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        const VzDrawing* drawing = Drawing();
        if (Step == 1) {
            SetCursorText(ReadoutPoint(drawing, point));
        } else if (Step == 2) {
            Window->DrawRect(dc, Corner1.x, Corner1.y, point.x, point.y);
            SetCursorText(u"@ " + ReadoutPoint(drawing, VzDPoint{point.x - Corner1.x, point.y - Corner1.y}));
        }
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (!LiveEntity()) {
            Done();  // the text went behind the command's back: nothing left to place
            return;
        }
        if (Step == 1) {
            Corner1 = point;
            Step = 2;
            HideCursor();
            SetRefPoint(&point);
            return;
        }
        if (Step != 2)
            return;
        Corner2 = point;
        ShowCursor();
        VzDbEntity* pending = TempEntity;
        std::u16string typed = TextBuffer;
        const std::u16string caption(EngineLangTable().Lookup(u"MTEXT_INPUT"));
        const bool confirmed = RunTextEntryDialog(Window->Window(), caption, typed, mtext_cmd::kTextBufferSize, true);
        // The box ran a message loop: the view or the text may have gone meanwhile.
        if (!Window->IsValid())
            return;
        if (confirmed)
            TextBuffer = typed;
        if (confirmed && !typed.empty() && LiveEntity() == pending) {
            VzDbMText* text = Text();
            text->SetText(MTextFromTextBox(typed));
            text->SetPosition(CGePoint{std::min(Corner1.x, Corner2.x), std::min(Corner1.y, Corner2.y)});
            text->SetWrapWidth(std::fabs(Corner2.x - Corner1.x));
            text->MarkChanged();
            Commit = true;
        }
        Done();
    }

    VzDPoint Corner1;
    VzDPoint Corner2;
    // The last text typed (as the box gives it), offered by the box of the next run.
    std::u16string TextBuffer;
    // The text is added when the run ends.
    bool Commit = false;

private:
    VzDbMText* Text() { return static_cast<VzDbMText*>(LiveEntity()); }
};

CBaseCmd* NewCCmd_MTEXT(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_MTEXT(v, id, w, k);
}
