// The align command: every selected entity moves so that one side, or the centre, of its own extents lies on
// the picked or typed point (each entity by its own vector); one undo step.

#include <string_view>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "platform/win_defs.h"

namespace {

// Modes 1..7: left, right, top, bottom, centre, centre x, centre y (VzDbBlock::SelAlign). The popup's mode
// items are the mode + 2.
enum : int32_t { kAlignModes = 7, kAlignMenuFirstMode = 3 };

constexpr const char16_t* kAlignModeKeys[kAlignModes] = {u"ALIGN_LEFT",   u"ALIGN_RIGHT", u"ALIGN_TOP",
                                                         u"ALIGN_BOTTOM", u"ALIGN_CENTER", u"ALIGN_CENX",
                                                         u"ALIGN_CENY"};

class CCmd_ALIGN : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override {
        if (param >= 1 && param <= kAlignModes)
            Mode = param;
        VzDbBlock* block = Block();
        if (!block || block->selection.Count() == 0) {
            Message(u"NOSELENTS", MB_OK | MB_ICONERROR);
            return false;
        }
        Step = 1;
        const std::u16string prompt = ModePromptText(u"CMD_ALIGN", kAlignModeKeys[Mode - 1]);
        SetPromptText(prompt.c_str());
        return true;
    }

    void OnText(std::u16string_view text) override {
        ClickTypedPoint(*this, text, true);
    }

    void OnMouseMove(VzDC&, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        PreviewPickPoint(*this, point, nullptr);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        VzDbBlock* block = Block();
        if (!block)
            return;
        {
            VzUndoStep step(Drawing());
            block->SelAlign(Mode, CGePoint{point.x, point.y});
            // The host hears of every move and may close the view or its drawing meanwhile.
            if (Block() == block)
                block->selection.BuildGrips(false);
        }
        if (!View().IsValid())
            return;
        View().UpdateFromBlock();
        if (Block() == block)
            block->Unselect();
        Done();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        const int32_t mode = ChooseModePopup(*this, kAlignModeKeys, Mode - 1, kAlignMenuFirstMode, kDrawMenuExit, false);
        if (mode >= 0) {
            Mode = mode + 1;
            if (!Start(0))
                Done();  // the selection went meanwhile
        }
    }

    // The mode, kept between runs for the life of the view.
    int32_t Mode = 1;
};

}  // namespace

CBaseCmd* NewCCmd_ALIGN(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_ALIGN(view, id, word, key);
}
