#pragma once

// What the tests of the editing commands share: the drawing command fixture with the drawing's saved bytes
// (to compare a drawing before and after undo), the curves of model space as python outlines for shapely,
// and the answers of the boxes the commands open.

#include <gtest/gtest.h>

#include <cmath>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "engine/editing/break_shapely.h"
#include "engine/foundation/text_test_python.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"

namespace edit_commands_support {

// The Input box's edit.
constexpr int kInputBoxEdit = 102;

// A polyline of (x, y, bulge) vertices added to the block as a user would have drawn it.
inline VzDbPolyline* AddPolylineTo(VzDbBlock& block, const std::vector<std::array<double, 3>>& vertices, bool closed) {
    VzDbPolyline* pl = block.AddPolyline(0, closed, nullptr);
    if (!pl)
        return nullptr;
    for (const auto& v : vertices)
        pl->AddVertex(CGePoint{v[0], v[1]}, v[2]);
    pl->SetPendingAdd(false);
    pl->flags |= kEntChanged;
    pl->Update();
    block.UpdateExtents(nullptr);
    return pl;
}

class EditCommandTest : public draw_commands_fixture::DrawCommandTest {
protected:
    // The drawing as it would be saved.
    std::vector<uint8_t> Bytes() const {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
        if (size > 0)
            drawing_->SaveToMemory(bytes.data(), bytes.size());
        return bytes;
    }
    VzDbPolyline* AddPolyline(const std::vector<std::array<double, 3>>& vertices, bool closed) {
        return AddPolylineTo(*ms_, vertices, closed);
    }
    // Starts the undo history afresh once a test's drawing is built, so that a command's steps are the
    // only ones.
    void ForgetSetUp() {
        ms_->Unselect();
        drawing_->undo.Clear();
    }
    // The live entities of model space added after the first `before` ones, in list order.
    std::vector<VzDbEntity*> LiveAfter(size_t before) const {
        std::vector<VzDbEntity*> out;
        size_t i = 0;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e), ++i)
            if (i >= before && !(e->flags & kEntErased))
                out.push_back(e);
        return out;
    }
    size_t ListCount() const {
        size_t n = 0;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            ++n;
        return n;
    }
    // One undo takes the drawing back to `before` and is the only step; redo gives `after` again.
    void ExpectOneExactUndoStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_TRUE(Bytes() == before) << "undo gives back the drawing as it was";
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_TRUE(Bytes() == after) << "redo gives the edit again";
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "the command made one undo step";
    }

    // After a box or a popup the view takes the focus back once the toolkit has seen the box go.
    void Refocus() {
        ProcessPendingEvents();
        view_->RestoreFocus();
        ProcessPendingEvents();
    }
    // The next Input box is answered: `typed` replaces its text and OK is pressed (Cancel when `cancel`);
    // what it showed goes to `shown` when given.
    struct BoxSeen {
        std::u16string caption;
        std::u16string text;
    };
    static void AnswerInputBox(std::u16string typed, bool cancel = false, BoxSeen* shown = nullptr) {
        VzTestResponder::Expect(VzModalKind::Dialog, [typed, cancel, shown](VzModal& m) -> intptr_t {
            if (shown) {
                shown->caption = m.caption;
                shown->text = GetDlgItemText(m.window, kInputBoxEdit);
            }
            if (cancel) {
                TestClick(m.window, IDCANCEL);
            } else {
                TestType(m.window, kInputBoxEdit, typed);
                TestClick(m.window, IDOK);
            }
            return 0;
        });
    }
    // The next message box is answered with OK; its caption, text and type are kept.
    struct MessageSeen {
        std::u16string caption;
        std::u16string text;
        uint32_t type = 0;
        int count = 0;
    };
    static void WatchMessage(MessageSeen& seen) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [&seen](VzModal& m) -> intptr_t {
            seen.caption = m.caption;
            seen.text = m.text;
            seen.type = m.type;
            ++seen.count;
            return IDOK;
        });
    }
};

// ---- outlines as python expressions (the helpers of break_shapely.h: L, A, P) ----

inline std::string PyList(const std::vector<CGePoint>& points) {
    std::string s = "[";
    for (const CGePoint& p : points)
        s += PyPoint(p) + ",";
    return s + "]";
}

// The outline of a line, polyline, circle, arc or rectangle; empty for other entities.
inline std::string PyOutline(const VzDbEntity* e) {
    switch (e->type) {
    case kEntTypeLine: {
        const auto* l = static_cast<const VzDbLine*>(e);
        return "L(" + PyNum(l->Start().x) + "," + PyNum(l->Start().y) + "," + PyNum(l->End().x) + "," +
               PyNum(l->End().y) + ")";
    }
    case kEntTypePolyline: {
        const auto* pl = static_cast<const VzDbPolyline*>(e);
        std::string s = "P([";
        for (const VzVertex* v = pl->FirstVertex(); v; v = v->Next())
            s += "(" + PyNum(v->x) + "," + PyNum(v->y) + "," + PyNum(v->bulge) + "),";
        return s + "]," + (pl->IsClosed() ? "True" : "False") + ")";
    }
    case kEntTypeCircle: {
        const auto* c = static_cast<const VzDbCircle*>(e);
        return "A(" + PyNum(c->Center().x) + "," + PyNum(c->Center().y) + "," + PyNum(c->Radius()) + ",0," +
               PyNum(2 * draw_commands_fixture::kPi) + ")";
    }
    case kEntTypeArc: {
        const auto& a = static_cast<const VzDbArc*>(e)->Geometry();
        return "A(" + PyNum(a.cx) + "," + PyNum(a.cy) + "," + PyNum(a.radius) + "," + PyNum(a.startAngle) + "," +
               PyNum(a.sweep) + ")";
    }
    case kEntTypeRect: {
        const auto* r = static_cast<const VzDbRect*>(e);
        const double c = std::cos(r->Angle()), s = std::sin(r->Angle());
        std::vector<CGePoint> corners;
        for (const auto& k : {std::array<double, 2>{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}) {
            const double x = k[0] * r->Width() / 2, y = k[1] * r->Height() / 2;
            corners.push_back(CGePoint{r->Center().x + x * c - y * s, r->Center().y + x * s + y * c});
        }
        return PyList(corners);
    }
    default:
        return {};
    }
}

// Runs the helpers of break_shapely.h and `body` with the system's python; every number it printed.
inline std::vector<double> PythonNumbers(const std::string& body) {
    const auto out = RunSystemPython(std::string(kBreakCheckHelpers) + "\nfrom shapely.geometry import Polygon\n"
                                     "from shapely.ops import linemerge\n" + body);
    return out ? ParseNumbers(*out) : std::vector<double>{};
}

}  // namespace edit_commands_support
