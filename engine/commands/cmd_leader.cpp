// The leader command: two points in the order the user chose (arrow first or text first), then the text in
// the multi-line text box; one leader per run.

#include <cmath>
#include <string>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_dim_lin.h"
#include "commands/cmd_dim_temp.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_text_box.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "dialogs/input_dialogs.h"
#include "entities/annotation/leader.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/lang_table.h"

namespace leader_cmd {

constexpr int32_t kPopupTextFirst = 4;
constexpr int32_t kPopupArrowFirst = 5;
// Characters the text box keeps.
constexpr int kLeaderTextSize = 8000;
// Half width of the previewed arrowhead as a share of its length.
constexpr double kHeadHalfWidth = 0.1667;

}  // namespace leader_cmd

class CCmd_LEADER : public CTempEntityCmd {
public:
    using CTempEntityCmd::CTempEntityCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        VzDbBlock* block = Block();
        if (!block)
            return false;
        if (!TempEntity) {
            VzDbLeader* leader = block->NewLeader();
            if (!leader)
                return false;
            if (const VzDbDimStyle* style = leader->DimStyle())
                leader->SetLandingDist(style->settings.textHeight);
            BeginPending(leader);
        }
        Step = 1;
        const std::u16string prompt = ModePromptText(Key.c_str(), TextFirst ? u"LDR_MENU_FTEXT" : u"LDR_MENU_FPT0");
        Window->SetPrompt(prompt.c_str());
        return true;
    }

    void Finish() override {
        EndPendingRun();
        Step = 0;
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p;
        if (ParsePointInput(*Window, text, p, false, false))
            ClickAt(p);
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        // The text point's letter is the Cyrillic Te (U+0422), as the readouts have always shown it.
        const std::u16string arrowLetter = u"A: ", textLetter = u"\u0422: ";
        if (Step == 1) {
            SetCursorText((TextFirst ? textLetter : arrowLetter) + ReadoutPoint(Drawing(), point));
            return;
        }
        if (Step != 2 || !LiveEntity())
            return;
        const VzDPoint a = TextFirst ? point : FirstPoint;
        const VzDPoint t = TextFirst ? FirstPoint : point;
        DrawPreview(dc, a, t);
        SetCursorText((TextFirst ? arrowLetter : textLetter) + ReadoutPoint(Drawing(), point));
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        auto* leader = static_cast<VzDbLeader*>(LiveEntity());
        if (!leader) {
            Done();  // nothing left to build
            return;
        }
        const CGePoint p{point.x, point.y};
        if (Step == 1) {
            FirstPoint = point;
            Step = 2;
            if (TextFirst)
                leader->SetTextPoint(p);
            else
                leader->SetStartPoint(p);
            Window->Redraw();
            return;
        }
        if (Step != 2)
            return;
        if (OnEarlierPoint(point, FirstPoint)) {
            Window->Redraw();
            return;
        }
        SecondPoint = point;
        if (TextFirst)
            leader->SetStartPoint(p);
        else
            leader->SetTextPoint(p);
        std::u16string text = TextBuffer;
        const std::u16string caption(EngineLangTable().Lookup(u"MTEXT_INPUT"));
        const bool confirmed = RunTextEntryDialog(Window->Window(), caption, text, leader_cmd::kLeaderTextSize, true);
        // The box may have outlived the view or the leader.
        if (!Window->IsValid() || TempEntity != leader)
            return;
        if (!confirmed || text.empty()) {
            Window->Redraw();
            return;
        }
        TextBuffer = text;
        leader->SetText(MTextFromTextBox(text));
        CommitPending();
        Done();
        Window->Redraw();
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        std::vector<VzMenuItem> extra;
        if (Step == 1) {
            const VzLangTable& texts = EngineLangTable();
            VzMenuItem arrowFirst, textFirst;
            arrowFirst.id = leader_cmd::kPopupArrowFirst;
            arrowFirst.text = texts.Lookup(u"LDR_MENU_FPT0");
            arrowFirst.checked = !TextFirst;
            textFirst.id = leader_cmd::kPopupTextFirst;
            textFirst.text = texts.Lookup(u"LDR_MENU_FTEXT");
            textFirst.checked = TextFirst;
            extra.push_back(arrowFirst);
            extra.push_back(textFirst);
        }
        switch (RunResumeExitPopup(*Window, extra)) {
        case kCmdPopupExit:
            Done();
            break;
        case leader_cmd::kPopupTextFirst:
            TextFirst = true;
            if (!Start(0))
                Done();
            break;
        case leader_cmd::kPopupArrowFirst:
            TextFirst = false;
            if (!Start(0))
                Done();
            break;
        default:
            break;
        }
    }

    // False: the first point is the arrow point; true: the text point. Kept from run to run.
    bool TextFirst = false;
    VzDPoint FirstPoint{};
    VzDPoint SecondPoint{};
    // The last leader text as the box gave it, offered again by the next run.
    std::u16string TextBuffer;

private:
    // The leader from its arrow point A to its text point T: a plain line when shorter than the style's
    // arrowhead, else the line from the head's base and the head's outline.
    void DrawPreview(VzDC& dc, const VzDPoint& a, const VzDPoint& t) const {
        if (a.x == t.x && a.y == t.y)
            return;
        const auto* leader = static_cast<const VzDbLeader*>(TempEntity);
        const VzDbDimStyle* style = leader->DimStyle();
        const double length = style ? style->settings.arrowSize * style->settings.overallScale : 0.0;
        const double distance = std::hypot(t.x - a.x, t.y - a.y);
        if (!(distance >= length) || length <= 0.0) {
            Window->DrawLine(dc, a, t);
            return;
        }
        const double angle = std::atan2(t.y - a.y, t.x - a.x);
        CGePoint base;
        PolarPoint(CGePoint{a.x, a.y}, base, angle, length);
        Window->DrawLine(dc, VzDPoint{base.x, base.y}, t);
        const double w = length * leader_cmd::kHeadHalfWidth;
        const double px = -std::sin(angle) * w, py = std::cos(angle) * w;
        const VzDPoint head[3] = {a, VzDPoint{base.x + px, base.y + py}, VzDPoint{base.x - px, base.y - py}};
        Window->DrawPointArray(dc, head, 3, true);
    }
};

CBaseCmd* NewCCmd_LEADER(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_LEADER(v, id, w, k);
}
