// TRIM and EXTEND as a user runs them on the view: edges clicked, the right button, objects clicked (with
// Shift for the other edit), the right button again. The trims of every kind of entity are checked against
// shapely (the entity split by the edges, less the part nearest the click), the extends against the
// crossing computed here; each edited object is one undo step that gives back the drawing exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commands/cmd_trim.h"
#include "edit_commands_fixture.h"
#include "engine/foundation/text_test_python.h"
#include "entities/text/text.h"
#include "gui_support/screenshots.h"

namespace edit_trim_commands_test {

using edit_commands_fixture::ArcPoints;
using edit_commands_fixture::BulgePathPoints;
using edit_commands_fixture::EditCommandTest;
using edit_commands_fixture::kExtend;
using edit_commands_fixture::kPi;
using edit_commands_fixture::kTrim;
using edit_commands_fixture::Points;
using edit_commands_fixture::PV;

// Shapely's trim: the subject split by the union of the edges; the part nearest the pick goes and its
// neighbours stay (on a ring, joined round the ring's start). Prints the number of parts shapely keeps,
// the number the engine made, and the largest distance between matching parts (Hausdorff and ends).
const char* kShapelyTrim = R"(
from shapely.geometry import LineString, Point
from shapely.ops import split, unary_union
def check(subject, closed, edges, pick, ours):
    s = LineString(subject)
    cutter = unary_union([LineString(e) for e in edges])
    parts = [p for p in split(s, cutter).geoms if p.length > 1e-9]
    if closed and len(parts) > 1 and Point(s.coords[0]).distance(cutter) > 1e-9:
        parts = [LineString(list(parts[-1].coords) + list(parts[0].coords)[1:])] + parts[1:-1]
    kept = []
    if len(parts) >= 2:
        near = min(range(len(parts)), key=lambda i: parts[i].distance(Point(pick)))
        runs = [parts[near + 1:] + parts[:near]] if closed else [parts[:near], parts[near + 1:]]
        for run in runs:
            if run:
                coords = list(run[0].coords)
                for p in run[1:]:
                    coords += list(p.coords)[1:]
                kept.append(LineString(coords))
    mine = [LineString(p) for p in ours]
    worst = 0.0
    if len(kept) == len(mine):
        for k in kept:
            m = min(mine, key=lambda m: m.hausdorff_distance(k))
            k0, k1, m0, m1 = (Point(k.coords[0]), Point(k.coords[-1]), Point(m.coords[0]), Point(m.coords[-1]))
            ends = min(k0.distance(m0) + k1.distance(m1), k0.distance(m1) + k1.distance(m0))
            worst = max(worst, m.hausdorff_distance(k), ends)
    print(len(kept), len(mine), repr(worst))
)";

std::string PyPoints(const Points& pts) {
    std::string s = "[";
    for (const CGePoint& p : pts)
        s += "(" + PyNum(p.x) + "," + PyNum(p.y) + "),";
    return s + "]";
}

class TrimCommandTest : public EditCommandTest {
public:
    // One trim case: the subject made on the view with its points as shapely sees them, the edges (lines
    // or circles, clicked at their given points), and the click on the subject.
    struct Edge {
        Points points;      // as shapely sees it
        CGePoint click;     // where it is picked
        std::function<VzDbEntity*(TrimCommandTest&)> make;
    };
    struct Case {
        const char* name;
        std::function<VzDbEntity*(TrimCommandTest&)> make;
        std::function<Points(const VzDbEntity&)> points;  // the subject as shapely sees it
        bool closed;
        std::vector<Edge> edges;
        CGePoint pick;
        double tolerance;
    };

    static Edge LineEdge(double x1, double y1, double x2, double y2, CGePoint click) {
        return {{{x1, y1}, {x2, y2}}, click, [=](TrimCommandTest& t) { return t.Line(x1, y1, x2, y2); }};
    }
    static Edge CircleEdge(double cx, double cy, double r, CGePoint click) {
        return {ArcPoints(cx, cy, r, 0, 2 * kPi), click,
                [=](TrimCommandTest& t) { return t.Ready(t.ms_->AddCircle({cx, cy}, r)); }};
    }
};

TEST_F(TrimCommandTest, TrimsEveryKindAsShapelySplitsIt) {
    if (!SystemPythonAvailable())
        GTEST_FAIL() << "no system python";
    const auto fixed = [](Points p) { return [p](const VzDbEntity&) { return p; }; };
    // A spline is cut along the curve it draws: shapely gets those points from the entity before the trim.
    const auto drawn = [](const VzDbEntity& e) { return PiecePoints(e); };
    const std::vector<PV> bulged = {{20, 30, 0.4}, {100, 30, -0.6}, {180, 30}};
    const std::vector<Case> cases = {
        {"line cut twice, middle clicked", [](TrimCommandTest& t) { return t.Line(10, 50, 190, 50); },
         fixed({{10, 50}, {190, 50}}), false,
         {LineEdge(60, 20, 60, 80, {60, 30}), LineEdge(120, 20, 130, 80, {128, 70})}, {90, 50}, 1e-9},
        {"line cut once by a circle, end clicked", [](TrimCommandTest& t) { return t.Line(10, 40, 190, 60); },
         fixed({{10, 40}, {190, 60}}), false, {CircleEdge(150, 50, 25, {150, 75})}, {180, 59}, 1e-3},
        {"polyline with bulges cut by two lines",
         [&](TrimCommandTest& t) { return t.Pline(bulged, false); }, fixed(BulgePathPoints(bulged, false)), false,
         {LineEdge(60, 5, 60, 95, {60, 90}), LineEdge(140, 5, 140, 95, {140, 90})}, {100, 30}, 0.05},
        {"closed polyline clicked across its start",
         [](TrimCommandTest& t) { return t.Pline({{40, 20}, {160, 20}, {160, 80}, {40, 80}}, true); },
         fixed({{40, 20}, {160, 20}, {160, 80}, {40, 80}, {40, 20}}), true,
         {LineEdge(80, 5, 80, 95, {80, 92}), LineEdge(20, 50, 180, 50, {172, 50})}, {50, 20}, 1e-9},
        {"arc cut by a line, one end clicked",
         [](TrimCommandTest& t) { return t.Ready(t.ms_->AddArc({100, 20}, 60, 0.2, 2.6)); },
         fixed(ArcPoints(100, 20, 60, 0.2, 2.6)), false, {LineEdge(100, 5, 100, 95, {100, 92})}, {155, 45}, 1e-3},
        {"clockwise arc cut twice, middle clicked",
         [](TrimCommandTest& t) { return t.Ready(t.ms_->AddArc({100, 20}, 60, 2.9, -2.8)); },
         fixed(ArcPoints(100, 20, 60, 2.9, -2.8)), false,
         {LineEdge(70, 5, 70, 95, {70, 92}), LineEdge(130, 5, 130, 95, {130, 92})}, {100, 80}, 1e-3},
        {"circle cut by a line, top clicked",
         [](TrimCommandTest& t) { return t.Ready(t.ms_->AddCircle({100, 50}, 30)); },
         fixed(ArcPoints(100, 50, 30, 0, 2 * kPi)), true, {LineEdge(40, 55, 160, 55, {45, 55})}, {100, 80}, 1e-3},
        {"circle cut by a circle",
         [](TrimCommandTest& t) { return t.Ready(t.ms_->AddCircle({100, 50}, 30)); },
         fixed(ArcPoints(100, 50, 30, 0, 2 * kPi)), true, {CircleEdge(130, 50, 20, {150, 50})}, {130, 50}, 1e-3},
        {"ellipse cut by a line, top clicked",
         [](TrimCommandTest& t) { return t.Ready(t.ms_->AddEllipse({100, 50}, 70, 30, 0.1, 0, 0)); },
         drawn, true, {LineEdge(10, 60, 190, 60, {15, 60})}, {100, 82}, 0.05},
        {"elliptic arc cut once", [](TrimCommandTest& t) { return t.Ready(t.ms_->AddEllipse({100, 40}, 70, 30, 0, 0, kPi)); },
         drawn, false, {LineEdge(120, 5, 120, 95, {120, 92})}, {160, 55}, 0.05},
        {"rectangle cut by a line", [](TrimCommandTest& t) { return t.Ready(t.ms_->AddRect({100, 50}, 120, 60, 0.0, 0.0, 0)); },
         fixed({{40, 20}, {160, 20}, {160, 80}, {40, 80}, {40, 20}}), true,
         {LineEdge(10, 60, 190, 60, {15, 60})}, {100, 80}, 1e-9},
        {"spline cut by two lines",
         [](TrimCommandTest& t) { return t.Pline({{20, 20}, {70, 80}, {130, 20}, {180, 80}}, false, kFitSpline); },
         drawn, false, {LineEdge(60, 5, 60, 95, {60, 8}), LineEdge(140, 5, 140, 95, {140, 8})}, {100, 50}, 1e-6},
    };
    std::string script = kShapelyTrim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        VzDbEntity* subject = c.make(*this);
        ASSERT_NE(subject, nullptr);
        const Points subjectPoints = c.points(*subject);
        for (const Edge& e : c.edges)
            ASSERT_NE(e.make(*this), nullptr);
        drawing_->undo.Clear();
        const auto before = State();
        const uint64_t last = LastId();
        EXPECT_TRUE(RunCommand(kTrim, [&] {
            for (const Edge& e : c.edges)
                Click(e.click.x, e.click.y);
            EXPECT_EQ(ms_->selection.Count(), c.edges.size());
            RightClick(5, 95);
            Click(c.pick.x, c.pick.y);
            RightClick(5, 95);
        }));
        ExpectCleanEnd();
        EXPECT_TRUE(subject->IsErased()) << "the subject was replaced";
        std::string ours = "[";
        for (VzDbEntity* piece : AddedAfter(last))
            ours += PyPoints(PiecePoints(*piece)) + ",";
        std::string edges = "[";
        for (const Edge& e : c.edges)
            edges += PyPoints(e.points) + ",";
        script += "check(" + PyPoints(subjectPoints) + "," + (c.closed ? "True" : "False") + "," + edges + "],(" +
                  PyNum(c.pick.x) + "," + PyNum(c.pick.y) + ")," + ours + "])\n";
        ExpectUndoSteps(1, before, State(), c.name);
    }
    const std::string out = RunSystemPython(script).value_or("");
    const std::vector<double> v = ParseNumbers(out);
    ASSERT_EQ(v.size(), 3 * cases.size()) << out;
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_GE(v[3 * i], 1) << cases[i].name << ": shapely keeps something";
        EXPECT_EQ(v[3 * i], v[3 * i + 1]) << cases[i].name << ": pieces kept";
        EXPECT_LE(v[3 * i + 2], cases[i].tolerance) << cases[i].name << ": distance to shapely's pieces";
    }
}

// Every object clicked against the same edges is trimmed in its own undo step; the edges stay selected
// and a click on one of them does nothing.
TEST_F(TrimCommandTest, SeveralObjectsAgainstTheSameEdgesEachOneStep) {
    VzDbLine* edge = Line(100, 5, 100, 95);
    VzDbLine* a = Line(20, 30, 180, 30);
    VzDbLine* b = Line(20, 60, 180, 60);
    drawing_->undo.Clear();
    const auto before = State();
    std::vector<size_t> selected;
    EXPECT_TRUE(RunCommand(kTrim, [&] {
        Click(100, 90);
        RightClick(5, 95);
        Click(150, 30);
        selected.push_back(ms_->selection.Count());
        Click(100, 45);  // the edge itself
        Click(50, 60);
        selected.push_back(ms_->selection.Count());
        RightClick(5, 95);
    }));
    ExpectCleanEnd();
    EXPECT_EQ(selected, (std::vector<size_t>{1, 1}));
    EXPECT_FALSE(edge->IsErased());
    EXPECT_TRUE(a->IsErased());
    EXPECT_TRUE(b->IsErased());
    const auto lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]->Start().x, 20);
    EXPECT_NEAR(lines[1]->End().x, 100, 1e-9);
    EXPECT_NEAR(lines[2]->Start().x, 100, 1e-9);
    EXPECT_EQ(lines[2]->End().x, 180);
    ExpectUndoSteps(2, before, State(), "two trims");
}

TEST_F(TrimCommandTest, RightButtonWithoutEdgesEndsAtOnce) {
    Line(20, 30, 180, 30);
    drawing_->undo.Clear();
    const auto before = State();
    bool finished = false;
    EXPECT_TRUE(RunCommand(kTrim, [&] {
        Click(100, 70);  // nothing there
        RightClick(100, 70);
        finished = view_->FindCommandById(kTrim)->Finished;
    }));
    EXPECT_TRUE(finished);
    ExpectCleanEnd();
    EXPECT_TRUE(State() == before);
    EXPECT_FALSE(drawing_->undo.Undo(ms_));
}

// Enter on an empty line ends each step as the right button does: the edges are chosen, then the objects
// are done. With the command window shown the command is typed at its line; without one Enter does the same.
TEST_F(TrimCommandTest, EnterEndsEachStepAsTheRightButtonDoes) {
    struct Case {
        const char* name;
        int32_t id;
        const char16_t* word;
        bool commandWindow;
        double objectEnd, click;  // the object runs from x = 20 to objectEnd along y = 30, clicked at x = click
        double keptStart, keptEnd;
    };
    const Case cases[] = {
        {"trim typed at the command line", kTrim, u"trim", true, 180, 150, 20, 100},
        {"extend typed at the command line", kExtend, u"extend", true, 80, 70, 20, 100},
        {"trim without a command window", kTrim, nullptr, false, 180, 150, 20, 100},
        {"extend without a command window", kExtend, nullptr, false, 80, 70, 20, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceDrawing();
        Line(100, 5, 100, 95);
        Line(20, 30, c.objectEnd, 30);
        drawing_->undo.Clear();
        ASSERT_TRUE(vzPropPutBool(cmdwin_, vzapi::VZ_PROP_CMDWIN_SHOW, c.commandWindow ? 1 : 0));
        CBaseCmd* command = view_->FindCommandById(c.id);
        int32_t stepAfterEdges = 0;
        size_t edges = 0;
        bool finished = false;
        const auto script = [&] {
            Click(100, 90);
            Type(u"");
            stepAfterEdges = command->Step;
            edges = ms_->selection.Count();
            Click(c.click, 30);
            Type(u"");
            finished = command->Finished;
        };
        if (c.word) {
            VzTestResponder::Expect(VzModalKind::CommandLoop, [&](VzModal&) -> intptr_t {
                script();
                return 0;
            });
            Type(c.word);
        } else {
            RunCommand(c.id, script);
        }
        EXPECT_EQ(stepAfterEdges, 2);
        EXPECT_EQ(edges, 1u);
        EXPECT_TRUE(finished);
        ExpectCleanEnd();
        const auto lines = Entities<VzDbLine>(kEntTypeLine);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines[1]->Start().x, c.keptStart, 1e-9);
        EXPECT_NEAR(lines[1]->End().x, c.keptEnd, 1e-9);
    }
}

// Space on an empty line ends the choice of edges as Enter does, with the command window shown or not. The
// one edge picked is the command's own pick: it keeps its vertices in their order, stays an edge for the
// objects, and the run leaves the object's edit as its only undo step.
TEST_F(TrimCommandTest, SpaceEndsTheEdgeChoiceAndLeavesTheOneEdgeAsItIs) {
    struct Case {
        const char* name;
        int32_t id;
        bool commandWindow;
        double objectEnd, click;  // the object runs from x = 20 to objectEnd along y = 30, clicked at x = click
    };
    const Case cases[] = {
        {"trim with the command window", kTrim, true, 180, 150},
        {"extend with the command window", kExtend, true, 80, 70},
        {"trim without a command window", kTrim, false, 180, 150},
        {"extend without a command window", kExtend, false, 80, 70},
    };
    using XY = std::vector<std::pair<double, double>>;
    const auto vertices = [](const VzDbPolyline* p) {
        XY out;
        for (const VzVertex* v = p->FirstVertex(); v; v = v->Next())
            out.emplace_back(v->Point().x, v->Point().y);
        return out;
    };
    const XY edgePoints = {{100, 5}, {100, 50}, {100, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplaceDrawing();
        VzDbPolyline* edge = Pline({{100, 5}, {100, 50}, {100, 95}}, false);
        ASSERT_NE(edge, nullptr);
        Line(20, 30, c.objectEnd, 30);
        drawing_->undo.Clear();
        const auto before = State();
        ASSERT_TRUE(vzPropPutBool(cmdwin_, vzapi::VZ_PROP_CMDWIN_SHOW, c.commandWindow ? 1 : 0));
        CBaseCmd* command = view_->FindCommandById(c.id);
        int32_t stepAfterEdges = 0;
        size_t edges = 0;
        XY edgeDuringRun;
        bool finished = false;
        EXPECT_TRUE(RunCommand(c.id, [&] {
            Click(100, 80);
            TestKey(Wnd(), VK_SPACE, u' ');
            stepAfterEdges = command->Step;
            edges = ms_->selection.Count();
            edgeDuringRun = vertices(edge);
            Click(c.click, 30);
            TestKey(Wnd(), VK_SPACE, u' ');
            finished = command->Finished;
        }));
        EXPECT_EQ(stepAfterEdges, 2) << "Space ended the choice of edges";
        EXPECT_EQ(edges, 1u) << "the edge is still picked";
        EXPECT_TRUE(finished) << "the second Space ended the run";
        ExpectCleanEnd();
        EXPECT_EQ(edgeDuringRun, edgePoints);
        EXPECT_EQ(vertices(edge), edgePoints);
        const auto lines = Entities<VzDbLine>(kEntTypeLine);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0]->Start().x, 20, 1e-9);
        EXPECT_NEAR(lines[0]->End().x, 100, 1e-9);
        ExpectUndoSteps(1, before, State(), c.name);
        EXPECT_EQ(vertices(edge), edgePoints);
    }
}

// A view showing no block: the run ends at once and the grips keep their setting.
TEST_F(TrimCommandTest, NoBlockEndsAtOnceAndKeepsTheGrips) {
    EngineSelSettings().enableGrips = false;
    ASSERT_TRUE(view_->SetBlock(nullptr, false));
    for (int32_t id : {kTrim, kExtend, edit_commands_fixture::kBreak, edit_commands_fixture::kFillet}) {
        vzWndExeCommand(h_, id, 0);
        EXPECT_EQ(view_->CurrentCommand(), nullptr) << id;
        EXPECT_FALSE(EngineSelSettings().enableGrips) << id;
    }
    EngineSelSettings().enableGrips = true;
    for (int32_t id : {kTrim, kExtend, edit_commands_fixture::kBreak, edit_commands_fixture::kFillet}) {
        vzWndExeCommand(h_, id, 0);
        EXPECT_TRUE(EngineSelSettings().enableGrips) << id;
    }
}

// Only lines, polylines, circles, arcs, construction lines, ellipses and rectangles become edges.
TEST_F(TrimCommandTest, EdgeTypes) {
    VzDbEntity* xline = Ready(ms_->AddXline({100, 50}, kPi / 2, false));
    VzDbEntity* text = Ready(ms_->AddText(u"Mur", {20, 80}, 8.0, 0.0));
    VzDbLine* subject = Line(20, 30, 180, 30);
    EXPECT_TRUE(RunCommand(kTrim, [&] {
        Click(100, 70);
        Click(22, 82);
        EXPECT_EQ(ms_->selection.Count(), 1u);
        EXPECT_TRUE(xline->flags & kEntSelected);
        EXPECT_FALSE(text->flags & kEntSelected);
        RightClick(5, 95);
        Click(150, 30);
        RightClick(5, 95);
    }));
    ExpectCleanEnd();
    EXPECT_TRUE(subject->IsErased()) << "trimmed at the construction line";
    EXPECT_TRUE(CCmd_TRIM::IsEdgeType(kEntTypeRect));
    EXPECT_FALSE(CCmd_TRIM::IsEdgeType(kEntTypeText));
}

// The extends of every kind that lengthens, each checked against the crossing computed here, and Shift
// making the other edit in both commands.
TEST_F(TrimCommandTest, ExtendsEveryKindUpToTheNearestEdge) {
    struct Case {
        const char* name;
        int32_t id;
        std::function<VzDbEntity*(TrimCommandTest&)> make;
        CGePoint pick;
        uint32_t keys;
        std::function<void(const VzDbEntity&)> check;
    };
    const auto lineTo = [](double x1, double y1, double x2, double y2) {
        return [=](const VzDbEntity& e) {
            const auto* l = dynamic_cast<const VzDbLine*>(&e);
            ASSERT_NE(l, nullptr);
            EXPECT_NEAR(l->Start().x, x1, 1e-9);
            EXPECT_NEAR(l->Start().y, y1, 1e-9);
            EXPECT_NEAR(l->End().x, x2, 1e-9);
            EXPECT_NEAR(l->End().y, y2, 1e-9);
        };
    };
    // The edges: x = 160 and x = 180 (the nearer one is met), and x = 40.
    // A point of an ellipse centred at (cx, cy) with radii a, b at the polar angle t.
    const auto polar = [](double cx, double cy, double a, double b, double t) {
        const double rho = a * b / std::hypot(b * std::cos(t), a * std::sin(t));
        return CGePoint{cx + rho * std::cos(t), cy + rho * std::sin(t)};
    };
    const std::vector<Case> cases = {
        {"line, end clicked", kExtend, [](TrimCommandTest& t) { return t.Line(60, 40, 120, 50); }, {110, 48}, 0,
         lineTo(60, 40, 160, 40 + 100.0 / 6)},
        {"line, start clicked", kExtend, [](TrimCommandTest& t) { return t.Line(60, 40, 120, 50); }, {70, 42}, 0,
         lineTo(40, 40 - 20.0 / 6, 120, 50)},
        {"trim with Shift extends", kTrim, [](TrimCommandTest& t) { return t.Line(60, 40, 120, 50); }, {110, 48},
         MK_SHIFT, lineTo(60, 40, 160, 40 + 100.0 / 6)},
        {"polyline with a bulge, last segment clicked", kExtend,
         [](TrimCommandTest& t) { return t.Pline({{60, 70, 0.5}, {90, 70}, {140, 60}}, false); }, {130, 62}, 0,
         [](const VzDbEntity& e) {
             const auto* p = dynamic_cast<const VzDbPolyline*>(&e);
             ASSERT_NE(p, nullptr);
             ASSERT_EQ(p->VertexCount(), 3u);
             EXPECT_NEAR(p->LastVertex()->x, 160, 1e-9);
             EXPECT_NEAR(p->LastVertex()->y, 56, 1e-9);
             EXPECT_NEAR(p->FirstVertex()->bulge, 0.5, 1e-12);
         }},
        {"arc", kExtend, [](TrimCommandTest& t) { return t.Ready(t.ms_->AddArc({100, 20}, 70, 1.2, 1.0)); },
         {100 + 70 * std::cos(2.1), 20 + 70 * std::sin(2.1)}, 0,
         [](const VzDbEntity& e) {
             const auto* a = dynamic_cast<const VzDbArc*>(&e);
             ASSERT_NE(a, nullptr);
             // Its circle meets x = 40 where the cosine is -60 / 70 (the engine meets it within 1e-4).
             EXPECT_NEAR(a->startAngle, 1.2, 1e-9);
             const CGePoint end = a->EndPoint();
             EXPECT_NEAR(end.x, 40, 1e-4);
             EXPECT_NEAR(end.y, 20 + std::sqrt(70.0 * 70 - 60 * 60), 1e-4);
         }},
        {"elliptic arc", kExtend,
         [](TrimCommandTest& t) { return t.Ready(t.ms_->AddEllipse({100, 30}, 75, 40, 0, 0, 1.0)); },
         polar(100, 30, 75, 40, 0.95), 0,
         [](const VzDbEntity& e) {
             const auto* el = dynamic_cast<const VzDbEllipse*>(&e);
             ASSERT_NE(el, nullptr);
             CGePoint end;
             el->PointAtAngle(el->startAngle + el->sweep, &end);
             // x = 40 on the ellipse above its centre: y = 30 + 40 sqrt(1 - (60 / 75)^2) = 54. The engine
             // meets an ellipse along 256 chords of it: within 0.02 here.
             EXPECT_NEAR(end.x, 40, 0.02);
             EXPECT_NEAR(end.y, 54, 0.02);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        Line(160, 5, 160, 95);
        Line(180, 5, 180, 95);
        Line(40, 5, 40, 95);
        VzDbEntity* subject = c.make(*this);
        ASSERT_NE(subject, nullptr);
        drawing_->undo.Clear();
        const auto before = State();
        const uint64_t last = LastId();
        EXPECT_TRUE(RunCommand(c.id, [&] {
            Click(160, 90);
            Click(180, 90);
            Click(40, 90);
            RightClick(5, 95);
            Click(c.pick.x, c.pick.y, c.keys);
            RightClick(5, 95);
        }));
        ExpectCleanEnd();
        const std::vector<VzDbEntity*> made = AddedAfter(last);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(subject->IsErased());
        c.check(*made[0]);
        ExpectUndoSteps(1, before, State(), c.name);
    }
}

TEST_F(TrimCommandTest, ExtendWithShiftTrimsAndRefusedObjectsChangeNothing) {
    Line(100, 5, 100, 95);
    VzDbLine* line = Line(20, 30, 180, 30);
    VzDbEntity* circle = Ready(ms_->AddCircle({60, 60}, 20));
    drawing_->undo.Clear();
    const auto before = State();
    EXPECT_TRUE(RunCommand(kExtend, [&] {
        Click(100, 90);
        RightClick(5, 95);
        Click(60, 80);  // a circle has no end to extend
        Click(150, 30, MK_SHIFT);
        RightClick(5, 95);
    }));
    ExpectCleanEnd();
    EXPECT_FALSE(circle->IsErased());
    EXPECT_TRUE(line->IsErased());
    const auto lines = Entities<VzDbLine>(kEntTypeLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[1]->End().x, 100, 1e-9);
    ExpectUndoSteps(1, before, State(), "one trim");
}

// The texts a user sees in each step, the grips switched off meanwhile and back afterwards, and Esc.
TEST_F(TrimCommandTest, PromptsGripsAndEsc) {
    Line(100, 5, 100, 95);
    VzDbLine* line = Line(20, 30, 180, 30);
    EngineSelSettings().enableGrips = true;
    std::vector<std::u16string> seen;
    bool gripsOff = false;
    drawing_->undo.Clear();
    const auto before = State();
    EXPECT_FALSE(RunCommand(kTrim, [&] {
        seen.push_back(view_->CommandPrompt());
        MoveTo(60, 70);
        seen.push_back(view_->CursorText());
        Click(100, 90);
        gripsOff = !EngineSelSettings().enableGrips;
        RightClick(5, 95);
        MoveTo(60, 70);
        seen.push_back(view_->CursorText());
        SaveScreenshot(host_, "trim_objects_step");
        Escape();
    }));
    ExpectCleanEnd(true);
    EXPECT_TRUE(gripsOff);
    EXPECT_FALSE(line->IsErased());
    EXPECT_TRUE(State() == before);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find(u"Trim (<Shift> to Extend)"), std::u16string::npos);
    EXPECT_EQ(seen[1], u"Select cutting edges");
    EXPECT_EQ(seen[2], u"Select object to trim");

    seen.clear();
    EngineSelSettings().enableGrips = false;
    EXPECT_FALSE(RunCommand(kExtend, [&] {
        seen.push_back(view_->CommandPrompt());
        MoveTo(60, 70);
        seen.push_back(view_->CursorText());
        Click(100, 90);
        RightClick(5, 95);
        MoveTo(60, 70);
        seen.push_back(view_->CursorText());
        Escape();
    }));
    ExpectCleanEnd(false);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find(u"Extend (<Shift> to Trim)"), std::u16string::npos);
    EXPECT_EQ(seen[1], u"Select boundary edges");
    EXPECT_EQ(seen[2], u"Select object to extend");
}

}  // namespace edit_trim_commands_test
