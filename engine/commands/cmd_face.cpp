// The 3D face command: faces of three or four picked corners, one after another until the command ends. A
// face enters the drawing only when its last corner is picked, so Esc half-way leaves nothing.

#include <string>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/face.h"
#include "foundation/number_text.h"

namespace {

enum : int32_t { kFaceThree = 0, kFaceFour = 1 };
enum : int32_t { kFaceMenuThree = 3, kFaceMenuFour = 4 };

constexpr const char16_t* kFaceModeKeys[] = {u"FACE_3P", u"FACE_4P"};

class CCmd_FACE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override {
        if (!CheckActiveLayer())
            return false;
        if (param == 1)
            Mode = kFaceThree;
        else if (param == 2)
            Mode = kFaceFour;
        Begin();
        return true;
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, false, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (Step < 1 || Step > 4)
            return;
        Corners[static_cast<size_t>(Step - 1)] = ToGe(point);
        const bool last = Step == 4 || (Step == 3 && Mode == kFaceThree);
        if (!last) {
            SetRefPoint(&point);
            ++Step;
            return;
        }
        AddFace(Step);
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        const std::vector<VzMenuItem> items = {
            DrawMenuItem(kFaceMenuThree, kFaceModeKeys[kFaceThree], Mode == kFaceThree),
            DrawMenuItem(kFaceMenuFour, kFaceModeKeys[kFaceFour], Mode == kFaceFour),
            DrawMenuSeparator(),
            DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"),
        };
        const int32_t chosen = View().TrackCommandPopup(items, true);
        if (chosen == kDrawMenuExit) {
            Done();
        } else if ((chosen == kFaceMenuThree && Mode != kFaceThree) || (chosen == kFaceMenuFour && Mode != kFaceFour)) {
            // The corners are picked anew under the new mode's prompt.
            Mode = chosen == kFaceMenuThree ? kFaceThree : kFaceFour;
            Begin();
        }
        // The current mode or a dismissed menu: nothing (the swallow-click flag stays only after the latter).
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        const VzDrawing* drawing = Drawing();
        SetCursorText(IntToText(Step) + u": " + ReadoutLength(drawing, point.x) +
                      u", " + ReadoutLength(drawing, point.y));
        if (Step < 2 || Step > 4)
            return;
        // The cursor stands for the corner being picked.
        VzDPoint p[4];
        for (int i = 0; i < Step - 1; ++i)
            p[i] = ToView(Corners[static_cast<size_t>(i)]);
        p[Step - 1] = point;
        const bool closed = Step == 4 || (Step == 3 && Mode == kFaceThree);
        VzCmdView& view = View();
        view.DrawPointArray(dc, p, Step, closed);
        for (int i = 0; i < Step - 1; ++i)
            view.DrawCross(dc, p[i], 2);
    }

    int32_t Mode = kFaceThree;
    CGePoint Corners[4] = {};

private:
    void Begin() {
        View().SetSwallowClick(false);
        const std::u16string prompt = ModePromptText(u"CMD_FACE", kFaceModeKeys[Mode]);
        SetPromptText(prompt.c_str());
        Step = 1;
        SetRefPoint(nullptr);
    }

    // The face of the corners picked, as one undo step; then the next face, unless the view makes one only.
    void AddFace(int count) {
        VzDbBlock* block = Block();
        auto* face = block ? static_cast<VzDbFace*>(NewEntityOfType(block, kEntTypeFace)) : nullptr;
        if (face) {
            VzFaceCorner corners[4];
            for (int i = 0; i < count; ++i)
                corners[i] = VzFaceCorner{Corners[i].x, Corners[i].y, 0.0};
            BeginTempEntity(face);
            face->SetHiddenEdges(0);
            VzDbEntity* entity = face;
            if (face->SetCorners(corners, count))
                CommitTempEntity(entity);
            else
                DropTempEntity(entity);
        }
        if (View().OneShot()) {
            Done();
            return;
        }
        Step = 1;
        View().Redraw();
    }
};

}  // namespace

CBaseCmd* NewCCmd_FACE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_FACE(v, id, w, k);
}
