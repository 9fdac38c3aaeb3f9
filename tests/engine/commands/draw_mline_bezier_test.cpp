// The multiline and Bezier commands: vertices from clicks and typed points, closing on the first vertex,
// Shift along the last segment, the popups, Enter, continuing an open curve, the question before a long curve
// is dropped; the geometry drawn (multiline elements against shapely's offset lines, Bezier points by de
// Casteljau from the clicked points) and the undo steps they leave.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "draw_commands_fixture.h"
#include "engine/foundation/text_test_python.h"
#include "entities/linear/bezier.h"
#include "entities/linear/mline.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/draw_buffer.h"

namespace draw_mline_bezier_test {

using draw_commands_fixture::DrawCommandTest;
using draw_commands_fixture::kPi;

constexpr int32_t kMline = 242, kBezier = 243;
// Popup ids of the two commands.
constexpr int32_t kMlEnter = 1, kMlClose = 2, kMlUndo = 15, kMlExit = 21;
constexpr int32_t kBzExit = 1, kBzEnter = 3, kBzClose = 4, kBzUndo = 5, kBzContinue = 6;

using Points = std::vector<CGePoint>;

// ---- the expected Bezier curve, computed here ---------------------------------------------------------------

struct Handles {
    CGePoint in, out;  // handle end points
    bool hasIn = false, hasOut = false;
};

// An inner point's handles lie along the direction from its previous to its next point, a third of the way to
// each neighbour; the end points have none.
std::vector<Handles> ExpectedHandles(const Points& p) {
    std::vector<Handles> h(p.size());
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        const double dx = p[i + 1].x - p[i - 1].x, dy = p[i + 1].y - p[i - 1].y;
        const double len = std::hypot(dx, dy);
        const double ux = dx / len, uy = dy / len;
        const double back = std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y) / 3.0;
        const double on = std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y) / 3.0;
        h[i] = Handles{{p[i].x - ux * back, p[i].y - uy * back}, {p[i].x + ux * on, p[i].y + uy * on}, true, true};
    }
    return h;
}

// De Casteljau: the point at t of the control polygon.
CGePoint DeCasteljau(Points c, double t) {
    for (size_t level = c.size(); level > 1; --level)
        for (size_t i = 0; i + 1 < level; ++i)
            c[i] = CGePoint{c[i].x + (c[i + 1].x - c[i].x) * t, c[i].y + (c[i + 1].y - c[i].y) * t};
    return c[0];
}

// Every vertex point followed by the inner points of its segment at t = k / steps.
Points ExpectedBezierPoints(const Points& p, int steps) {
    const std::vector<Handles> h = ExpectedHandles(p);
    Points out;
    for (size_t i = 0; i < p.size(); ++i) {
        out.push_back(p[i]);
        if (i + 1 == p.size())
            break;
        Points control{p[i]};
        if (h[i].hasOut)
            control.push_back(h[i].out);
        if (h[i + 1].hasIn)
            control.push_back(h[i + 1].in);
        control.push_back(p[i + 1]);
        if (control.size() == 2)
            continue;
        for (int k = 1; k < steps; ++k)
            out.push_back(DeCasteljau(control, double(k) / steps));
    }
    return out;
}

class DrawMlineBezierTest : public DrawCommandTest {
protected:
    std::vector<VzDbMline*> Mlines() const { return Entities<VzDbMline>(kEntTypeMline); }
    std::vector<VzDbBezier*> Beziers() const { return Entities<VzDbBezier>(kEntTypeBezier); }

    static Points MlinePoints(const VzDbMline* m) {
        Points out;
        for (VzVertex* v = m->FirstVertex(); v; v = v->Next())
            out.push_back(v->Point());
        return out;
    }
    static Points BezierPoints(const VzDbBezier* b) {
        Points out;
        for (VzBezVertex* v = b->FirstVertex(); v; v = v->Next())
            out.push_back(v->Point());
        return out;
    }
    static void ExpectPoints(const Points& got, const Points& expected, double tolerance = 1e-9) {
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, tolerance) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, tolerance) << i;
        }
    }
    // The curve's drawn points at the step count against de Casteljau's from the clicked points.
    static void ExpectBezierCurve(const VzDbBezier* b, const Points& clicked) {
        constexpr int kSteps = 12;
        Points drawn;
        std::vector<int32_t> vertexNumbers;
        VzFitSink sink(drawn, vertexNumbers);
        b->ComputePoints(sink, nullptr, kSteps, 0.0);
        ExpectPoints(drawn, ExpectedBezierPoints(clicked, kSteps), 1e-9);
    }
    void ClickAll(const Points& points) {
        for (const CGePoint& p : points)
            Click(p.x, p.y);
    }
    // Types a point and hands it on with Space (Enter would also finish the curve).
    void TypePoint(std::u16string_view text) {
        for (char16_t c : text)
            TestKey(Wnd(), VkOf(c), c, IsShifted(c) ? MK_SHIFT : 0);
        TestKey(Wnd(), VK_SPACE, u' ');
    }
    void Popup(int32_t id, std::vector<VzMenuItem>* items = nullptr) {
        AnswerPopup(id, items);
        RightClick(190, 95);
    }
    // The runs a multiline draws (its elements first).
    static std::vector<Points> Runs(VzDbMline& m) {
        VzDrawBuffer b;
        b.Allocate(20000, 1000);
        b.segmentCount = 16;
        m.Draw(b);
        std::vector<Points> runs;
        for (uint64_t r = 0; r < b.runCount; ++r) {
            const uint64_t start = b.RunStart(r);
            runs.emplace_back(b.points.begin() + long(start), b.points.begin() + long(start + b.RunPointCount(r)));
        }
        return runs;
    }
};

// ---- multiline ----------------------------------------------------------------------------------------------

TEST_F(DrawMlineBezierTest, MultilineClosesOnItsFirstVertexAndIsOneUndoStep) {
    std::u16string first, second;
    EXPECT_TRUE(RunCommand(kMline, [&] {
        MoveTo(20, 20);
        first = view_->CursorText();
        Click(20, 20);
        MoveTo(80, 20);
        second = view_->CursorText();
        ClickAll({{80, 20}, {80, 70}});
        MoveTo(22, 21);  // within the pick box of the first vertex: snapped to it
        Click(22, 21);
        Popup(kMlExit);
    }));
    const std::vector<VzDbMline*> ml = Mlines();
    ASSERT_EQ(ml.size(), 1u);
    EXPECT_TRUE(ml[0]->IsClosed());
    ExpectPoints(MlinePoints(ml[0]), {{20, 20}, {80, 20}, {80, 70}});
    EXPECT_EQ(first, u"1: 20.0, 20.0");
    EXPECT_EQ(second, u"2: 80.0, 20.0 [ L=60.0  A=0.0 ]");
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_FALSE(ms_->NoNotify);
    EXPECT_NEAR(view_->ContinuePoint().x, 80, 1e-12);
    EXPECT_NEAR(view_->ContinueAngle(), kPi / 2, 1e-12);
    EXPECT_EQ(UndoAll(), std::vector<size_t>{0});
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_EQ(Mlines().size(), 1u);
}

// The elements of a drawn multiline are the path's mitred offset lines at the style's distances, as shapely
// computes them.
TEST_F(DrawMlineBezierTest, MultilineElementsAreShapelysOffsetLines) {
    if (!SystemPythonAvailable())
        GTEST_SKIP() << "no system python";
    const Points path = {{20, 20}, {70, 25}, {90, 60}, {40, 80}};
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kMline, [&] {
        ClickAll(path);
        Type(u"");
    }));
    ASSERT_EQ(Mlines().size(), 1u);
    VzDbMline& m = *Mlines()[0];
    ASSERT_NE(m.GetStyle(), nullptr);
    const int32_t elements = m.GetStyle()->LineCount();
    ASSERT_GE(elements, 2);
    const std::vector<Points> runs = Runs(m);
    ASSERT_GE(runs.size(), size_t(elements));
    std::string script = "from shapely.geometry import LineString\nP=LineString([";
    for (const CGePoint& p : path)
        script += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
    script += "])\n";
    for (int32_t i = 0; i < elements; ++i) {
        std::string run = "[";
        for (const CGePoint& p : runs[size_t(i)])
            run += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
        // The element's distance counts to the right of the direction of travel.
        const double d = m.ElementDistance(i);
        script += "print(repr(P.parallel_offset(" + PyNum(std::fabs(d)) + (d > 0 ? ", 'right'" : ", 'left'") +
                  ", join_style=2, mitre_limit=10.0).hausdorff_distance(LineString(" + run + "]))), " +
                  PyNum(std::fabs(m.ElementDistance(i))) + ")\n";
    }
    const std::string out = RunSystemPython(script).value_or("");
    const std::vector<double> v = ParseNumbers(out);
    ASSERT_EQ(v.size(), 2 * size_t(elements)) << out;
    for (int32_t i = 0; i < elements; ++i) {
        EXPECT_LT(v[2 * size_t(i)], 1e-9) << "element " << i;
        EXPECT_GT(v[2 * size_t(i) + 1], 0.0) << "element " << i << " lies on the path";
    }
}

TEST_F(DrawMlineBezierTest, ShiftKeepsTheDirectionOfTheLastSegment) {
    std::u16string readout;
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kMline, [&] {
        ClickAll({{20, 20}, {50, 50}});
        // 40 units from (50, 50) towards (90, 50): along the last segment's 45 degrees instead.
        const VzPixelPoint p = Pixel(90, 50);
        TestMouse(Wnd(), WM_MOUSEMOVE, p.x, p.y, MK_SHIFT);
        readout = view_->CursorText();
        Click(90, 50, MK_SHIFT);
        Popup(kMlEnter);
    }));
    ASSERT_EQ(Mlines().size(), 1u);
    const double d = 40.0 / std::sqrt(2.0);
    ExpectPoints(MlinePoints(Mlines()[0]), {{20, 20}, {50, 50}, {50 + d, 50 + d}});
    EXPECT_EQ(readout.substr(0, 2), u"3:");
    EXPECT_NE(readout.find(u"L=40.0  A=45.0"), std::u16string::npos) << draw_commands_fixture::Narrow(readout);
}

TEST_F(DrawMlineBezierTest, MultilinePopupUndoVertexAndEnterClosed) {
    std::vector<VzMenuItem> none, full;
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kMline, [&] {
        Click(20, 20);
        Popup(0, &none);  // dismissed: the next click is swallowed
        Click(5, 5);
        ClickAll({{60, 20}, {60, 60}});
        Popup(kMlUndo, &full);
        TypePoint(u"@0,40");  // from (60, 20), now the last vertex
        Popup(kMlClose);
    }));
    EXPECT_EQ(Ids(none), std::vector<int>{kMlExit});
    EXPECT_EQ(Ids(full), (std::vector<int>{kMlEnter, kMlClose, -1, kMlUndo, -1, kMlExit}));
    ASSERT_EQ(Mlines().size(), 1u);
    EXPECT_TRUE(Mlines()[0]->IsClosed());
    ExpectPoints(MlinePoints(Mlines()[0]), {{20, 20}, {60, 20}, {60, 60}});
}

TEST_F(DrawMlineBezierTest, EndingWithACurveInProgress) {
    enum class End { Exit, Escape, Interrupt };
    struct Case {
        const char* name;
        int32_t command;
        int vertices;
        End end;
        int answer;  // the answer to the question; 0: no question expected
        bool kept;
    };
    const Case cases[] = {
        {"mline exit, five, keep", kMline, 5, End::Exit, IDNO, true},
        {"mline escape, five, delete", kMline, 5, End::Escape, IDYES, false},
        {"mline escape, three", kMline, 3, End::Escape, 0, false},
        {"mline interrupted, five", kMline, 5, End::Interrupt, 0, false},
        {"bezier escape, five, keep", kBezier, 5, End::Escape, IDNO, true},
        {"bezier exit, five, delete", kBezier, 5, End::Exit, IDYES, false},
        {"bezier escape, three", kBezier, 3, End::Escape, 0, false},
        {"bezier escape, one", kBezier, 1, End::Escape, 0, false},
    };
    size_t kept = 0;
    for (const Case& c : cases) {
        const size_t before = EntityCount();
        const uint64_t idsBefore = drawing_->nextId;
        std::u16string question;
        RunCommand(c.command, [&] {
            view_->RestoreFocus();  // a message box of the case before may have taken it
            ProcessPendingEvents();
            for (int i = 0; i < c.vertices; ++i)
                Click(10 + 20 * i, 10 + 15 * (i % 2));
            MoveTo(150, 80);
            if (c.end == End::Exit)
                AnswerPopup(c.command == kMline ? kMlExit : kBzExit);
            if (c.answer)
                AnswerMessage(c.answer, &question);
            if (c.end == End::Exit)
                RightClick(190, 95);
            else if (c.end == End::Escape)
                Escape();
            else
                vzWndExeCommand(h_, 1003, 0);
        });
        EXPECT_EQ(question.empty(), c.answer == 0) << c.name;
        if (c.answer) {
            EXPECT_EQ(question, u"Are you sure to delete the polyline?") << c.name;
        }
        EXPECT_EQ(EntityCount(), before + (c.kept ? 1 : 0)) << c.name;
        EXPECT_EQ(HiddenCount(), 0u) << c.name;
        EXPECT_EQ(drawing_->nextId, idsBefore + (c.kept ? 1 : 0)) << c.name;
        EXPECT_FALSE(ms_->NoNotify) << c.name;
        kept += c.kept ? 1 : 0;
    }
    // Each kept curve is one undo step.
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
    EXPECT_EQ(kept, 2u);
}

TEST_F(DrawMlineBezierTest, ContinuingAMultilineAddsItsVerticesAsOneUndoStep) {
    SetOneShot(true);
    RunCommand(kMline, [&] {
        ClickAll({{20, 20}, {60, 20}, {60, 60}});
        Type(u"");
    });
    ASSERT_EQ(Mlines().size(), 1u);
    VzDbMline* original = Mlines()[0];
    SetOneShot(false);
    EXPECT_TRUE(RunCommand(kMline, [&] {
        ClickAll({{100, 60}, {100, 20}});
        Click(21, 21);  // on the first vertex: closed
        Popup(kMlExit);
    }, 1));
    ASSERT_EQ(Mlines().size(), 1u);
    EXPECT_EQ(Mlines()[0], original);
    EXPECT_TRUE(original->IsClosed());
    ExpectPoints(MlinePoints(original), {{20, 20}, {60, 20}, {60, 60}, {100, 60}, {100, 20}});
    EXPECT_EQ(HiddenCount(), 0u);
    // The first undo takes back what the continuation added and the closing; the second the multiline.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ASSERT_EQ(EntityCount(), 1u);
    EXPECT_FALSE(original->IsClosed());
    ExpectPoints(MlinePoints(original), {{20, 20}, {60, 20}, {60, 60}});
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    EXPECT_TRUE(original->IsClosed());
    ExpectPoints(MlinePoints(original), {{20, 20}, {60, 20}, {60, 60}, {100, 60}, {100, 20}});
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawMlineBezierTest, ContinueWithoutAnOpenCurveDoesNotStart) {
    for (int32_t id : {kMline, kBezier}) {
        EXPECT_TRUE(vzWndExeCommand(h_, id, 1));
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        EXPECT_EQ(EntityCount(), 0u);
        EXPECT_EQ(HiddenCount(), 0u);
        EXPECT_FALSE(ms_->NoNotify);
    }
}

// ---- Bezier -------------------------------------------------------------------------------------------------

TEST_F(DrawMlineBezierTest, BezierPassesSmoothlyThroughTheClickedPoints) {
    const Points clicked = {{20, 20}, {60, 70}, {110, 30}, {150, 80}, {180, 40}};
    std::u16string readout;
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kBezier, [&] {
        ClickAll({clicked[0], clicked[1], clicked[2]});
        TypePoint(u"150,80");
        MoveTo(180, 40);
        readout = view_->CursorText();
        Click(180, 40);
        Popup(kBzEnter);
    }));
    EXPECT_EQ(readout, u"5: 180.0, 40.0 [ L=50.0  A=306.87 ]");
    const std::vector<VzDbBezier*> curves = Beziers();
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_FALSE(curves[0]->IsClosed());
    ExpectPoints(BezierPoints(curves[0]), clicked);
    ExpectBezierCurve(curves[0], clicked);
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_EQ(UndoAll(), std::vector<size_t>{0});
}

// The rubber band previews the curve with a vertex at the cursor and gives the curve back exactly as it was.
TEST_F(DrawMlineBezierTest, BezierPreviewLeavesTheCurveAsItWas) {
    const Points clicked = {{20, 20}, {60, 70}, {110, 30}};
    SetOneShot(true);
    EXPECT_TRUE(RunCommand(kBezier, [&] {
        ClickAll(clicked);
        for (int i = 0; i < 5; ++i)
            MoveTo(120 + 10 * i, 60 - 5 * i);
        AnswerPopup(kBzUndo);
        RightClick(130, 90);  // the popup's undo: (110, 30) goes, (60, 70) is an end again
        Click(140, 60);
        Popup(kBzEnter);
    }));
    ASSERT_EQ(Beziers().size(), 1u);
    const Points expected = {{20, 20}, {60, 70}, {140, 60}};
    ExpectPoints(BezierPoints(Beziers()[0]), expected);
    ExpectBezierCurve(Beziers()[0], expected);
}

TEST_F(DrawMlineBezierTest, BezierPopupOffersContinueOnlyForAnOpenCurveAndContinuesIt) {
    std::vector<VzMenuItem> before;
    SetOneShot(true);
    RunCommand(kBezier, [&] {
        Popup(0, &before);
        Click(5, 5);  // swallowed
        ClickAll({{20, 20}, {60, 60}, {100, 20}});
        Type(u"");
    });
    EXPECT_EQ(Ids(before), std::vector<int>{kBzExit});
    ASSERT_EQ(Beziers().size(), 1u);
    VzDbBezier* original = Beziers()[0];
    ExpectPoints(BezierPoints(original), {{20, 20}, {60, 60}, {100, 20}});
    // A host handle on the last vertex: the continuation reshapes it and undo gives it back.
    original->LastVertex()->SetHandle(VzBezVertex::kIn, 7.0, 2.0);
    std::vector<VzMenuItem> offered;
    EXPECT_TRUE(RunCommand(kBezier, [&] {
        Popup(kBzContinue, &offered);
        MoveTo(150, 50);
        ClickAll({{140, 60}, {180, 20}});
        Popup(kBzEnter);
    }));
    EXPECT_EQ(Ids(offered), (std::vector<int>{kBzContinue, -1, kBzExit}));
    ASSERT_EQ(Beziers().size(), 1u);
    EXPECT_EQ(Beziers()[0], original);
    const Points all = {{20, 20}, {60, 60}, {100, 20}, {140, 60}, {180, 20}};
    ExpectPoints(BezierPoints(original), all);
    ExpectBezierCurve(original, all);
    EXPECT_EQ(HiddenCount(), 0u);
    // Undo: the curve of three vertices, the host's handle back on its last one.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ExpectPoints(BezierPoints(original), {{20, 20}, {60, 60}, {100, 20}});
    EXPECT_EQ(original->LastVertex()->inLength, 7.0);
    EXPECT_EQ(original->LastVertex()->inAngle, 2.0);
    EXPECT_FALSE(original->LastVertex()->HasOut());
    ASSERT_TRUE(drawing_->undo.Redo(ms_));
    ExpectPoints(BezierPoints(original), all);
    ExpectBezierCurve(original, all);
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

TEST_F(DrawMlineBezierTest, ClosedBezierAndAnInterruptedContinuationKeepsWhatItAdded) {
    SetOneShot(true);
    RunCommand(kBezier, [&] {
        ClickAll({{20, 20}, {60, 20}, {60, 60}});
        Popup(kBzClose);
    });
    ASSERT_EQ(Beziers().size(), 1u);
    EXPECT_TRUE(Beziers()[0]->IsClosed());
    RunCommand(kBezier, [&] {
        ClickAll({{100, 20}, {140, 20}});
        Type(u"");
    });
    ASSERT_EQ(Beziers().size(), 2u);
    VzDbBezier* open = Beziers()[1];
    SetOneShot(false);
    RunCommand(kBezier, [&] {
        Click(160, 60);
        vzWndExeCommand(h_, 1003, 0);  // another command takes over
    }, 2);
    ExpectPoints(BezierPoints(open), {{100, 20}, {140, 20}, {160, 60}});
    EXPECT_EQ(HiddenCount(), 0u);
    EXPECT_FALSE(ms_->NoNotify);
    // The vertex it added is one undo step of its own.
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    ExpectPoints(BezierPoints(open), {{100, 20}, {140, 20}});
    EXPECT_EQ(UndoAll(), (std::vector<size_t>{1, 0}));
}

}  // namespace draw_mline_bezier_test
