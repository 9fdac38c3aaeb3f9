// The clean-up commands of a view run by id as a user runs them: join all (465), coincident vertices (119),
// superfluous vertices (120) and overlaps (475). The results are checked against geometry computed here or
// by shapely; each run is one undo step that gives back exactly the drawing before (its saved bytes).

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "command_view_fixture.h"
#include "commands/cmd_view_cleanup.h"
#include "dialogs/input_dialogs.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/polyline.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/test_responder.h"
#include "test_paths.h"

namespace cleanup_commands_test {

namespace fs = std::filesystem;

constexpr int32_t kJoinAll = 465, kDelDupVer = 119, kDelExVer = 120, kDelOver = 475;
constexpr int kPromptId = 101;
constexpr int kEditId = 102;

using Segment = std::pair<CGePoint, CGePoint>;

// What a box showed.
struct Shown {
    std::u16string caption, prompt, text;
    uint32_t type = 0;
};

class CleanupCommandsTest : public CommandViewTest {
protected:
    void SetUp() override {
        CommandViewTest::SetUp();
        CleanupValues().Reset();
        JoinClock().Reset();
    }
    void TearDown() override {
        EXPECT_EQ(VzTestResponder::Clear(), 0u) << "a box that was expected did not open";
        CleanupValues().Reset();
        JoinClock().Reset();
        SetDefaultTexts();
        CommandViewTest::TearDown();
    }

    bool Run(int32_t id) { return vzWndExeCommand(h_, id, 0) != 0; }
    // The message box expected next, answered with OK.
    void ExpectMessage(Shown& shown, const std::string& shot = {}) {
        VzTestResponder::Expect(VzModalKind::MessageBox, [&shown, shot](VzModal& m) -> intptr_t {
            shown.caption = m.caption;
            shown.text = m.text;
            shown.type = m.type;
            if (!shot.empty())
                SaveScreenshot(m.window, shot);
            return IDOK;
        });
    }
    // The Input box expected next: `typed` confirmed, or cancelled when null.
    void ExpectInput(const char16_t* typed, Shown& shown, const std::string& shot = {}) {
        VzTestResponder::Expect(VzModalKind::Dialog, [typed, &shown, shot](VzModal& m) -> intptr_t {
            EXPECT_EQ(m.templateId, kInputDialogId);
            shown.caption = GetWindowText(m.window);
            shown.prompt = GetDlgItemText(m.window, kPromptId);
            shown.text = GetDlgItemText(m.window, kEditId);
            if (!shot.empty())
                SaveScreenshot(m.window, shot);
            if (typed) {
                TestType(m.window, kEditId, typed);
                TestClick(m.window, IDOK);
            } else {
                TestClick(m.window, IDCANCEL);
            }
            return 0;
        });
    }
    std::vector<uint8_t> Saved() {
        const int64_t size = drawing_->SaveToMemory(nullptr, 0);
        std::vector<uint8_t> bytes(size > 0 ? size_t(size) : 0);
        if (size > 0) {
            EXPECT_EQ(drawing_->SaveToMemory(bytes.data(), bytes.size()), size);
        }
        return bytes;
    }
    // One undo step takes the drawing back to `before` exactly, redo to `after`.
    void ExpectOneUndoStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
        ASSERT_TRUE(drawing_->undo.Undo(ms_));
        EXPECT_TRUE(Saved() == before) << "undo does not give the drawing back";
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
        ASSERT_TRUE(drawing_->undo.Redo(ms_));
        EXPECT_TRUE(Saved() == after) << "redo does not give the result again";
    }
    VzDbLine* Line(const CGePoint& a, const CGePoint& b) {
        VzDbLine* l = ms_->AddLine(a, b);
        EXPECT_NE(l, nullptr);
        if (l)
            l->Update();
        return l;
    }
    VzDbPolyline* Pline(const std::vector<CGePoint>& points, bool select = true) {
        CGePolyline list;
        list.SetFromPoints(points.data(), points.size(), false);
        VzDbPolyline* p = ms_->AddPolylineFromPoints(list);
        EXPECT_NE(p, nullptr);
        if (p) {
            EXPECT_EQ(p->VertexCount(), static_cast<int32_t>(points.size()));
            p->Update();
            if (select)
                EXPECT_TRUE(ms_->SelectEntity(p, true));
        }
        return p;
    }
    static std::vector<CGePoint> PointsOf(const VzDbPolyline& p) {
        std::vector<CGePoint> out;
        for (const VzVertex* v = p.FirstVertex(); v; v = v->Next())
            out.push_back(v->Point());
        return out;
    }
    template <class T>
    std::vector<T*> Live(int32_t type) {
        std::vector<T*> out;
        for (VzDbEntity* e = ms_->FirstEntity(); e; e = ms_->NextEntity(e))
            if (!e->IsErased() && e->type == type)
                out.push_back(static_cast<T*>(e));
        return out;
    }
};

// ---- python helper -----------------------------------------------------------------------------------------

std::string Num(double v) {
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// Runs the script on the segments (one "x1 y1 x2 y2" line each) and gives back what it printed.
std::string RunShapely(const std::string& script, const std::vector<Segment>& segments) {
    const fs::path dir = fs::temp_directory_path() / ("vz_cleanup_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream in(dir / "in.txt");
        for (const Segment& s : segments)
            in << Num(s.first.x) << ' ' << Num(s.first.y) << ' ' << Num(s.second.x) << ' ' << Num(s.second.y) << '\n';
    }
    std::ofstream(dir / "check.py") << script;
    const std::string command = std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + (dir / "check.py").string() + "' '" +
                                (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() + "'";
    const int status = std::system(command.c_str());
    std::stringstream out;
    out << std::ifstream(dir / "out.txt").rdbuf();
    fs::remove_all(dir);
    EXPECT_EQ(status, 0) << command;
    return out.str();
}

// A chain's signature, the same whichever end or vertex it starts from: closed or not, its vertices rounded
// to a thousandth and sorted.
std::string Signature(bool closed, std::vector<CGePoint> points) {
    if (closed && points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
        points.pop_back();
    std::vector<std::pair<long long, long long>> keys;
    for (const CGePoint& p : points)
        keys.emplace_back(std::llround(p.x * 1000), std::llround(p.y * 1000));
    std::sort(keys.begin(), keys.end());
    std::string s = closed ? "C" : "O";
    for (const auto& k : keys)
        s += " " + std::to_string(k.first) + "," + std::to_string(k.second);
    return s;
}

// ---- JOINALL -----------------------------------------------------------------------------------------------

// Chains that touch nowhere else (monotone walks and rectangles, each in a region of its own) cut into
// segments, shuffled and half of them turned round, and lone segments: every chain becomes one polyline,
// the lone segments stay, as shapely's linemerge joins them. One undo step gives back the drawing.
TEST_F(CleanupCommandsTest, JoinAllJoinsTheChainsShapelyMergesInOneUndoStep) {
    std::mt19937 rng(7);
    std::vector<Segment> segments;
    size_t chained = 0, chains = 0;
    for (int k = 0; k < 40; ++k) {
        const double ox = (k % 8) * 100.0, oy = (k / 8) * 100.0;
        if (k % 5 == 4) {  // a lone segment
            segments.push_back({{ox, oy}, {ox + 7, oy + 3}});
            continue;
        }
        std::vector<CGePoint> walk{{ox, oy}};
        if (k % 5 == 3) {  // a rectangle
            const double w = 5 + k % 7, h = 3 + k % 4;
            walk = {{ox, oy}, {ox + w, oy}, {ox + w, oy + h}, {ox, oy + h}, {ox, oy}};
        } else {
            std::uniform_int_distribution<int> steps(2, 12), dir(0, 1), len(1, 6);
            const int n = steps(rng);
            for (int i = 0; i < n; ++i) {
                CGePoint p = walk.back();
                (dir(rng) ? p.x : p.y) += len(rng);
                walk.push_back(p);
            }
        }
        for (size_t i = 0; i + 1 < walk.size(); ++i)
            segments.push_back({walk[i], walk[i + 1]});
        chained += walk.size() - 1;
        ++chains;
    }
    std::shuffle(segments.begin(), segments.end(), rng);
    std::bernoulli_distribution flip(0.5);
    for (Segment& s : segments)
        if (flip(rng))
            std::swap(s.first, s.second);
    for (const Segment& s : segments)
        Line(s.first, s.second);
    ms_->UpdateExtents(nullptr);

    const std::string merged = RunShapely(
        "import sys\n"
        "from shapely.geometry import MultiLineString\n"
        "from shapely.ops import linemerge\n"
        "segs=[list(map(float,l.split())) for l in open(sys.argv[1]) if l.strip()]\n"
        "m=linemerge(MultiLineString([[(s[0],s[1]),(s[2],s[3])] for s in segs]))\n"
        "for g in getattr(m,'geoms',[m]):\n"
        "  c=list(g.coords)\n"
        "  print(('C' if g.is_ring else 'O')+' '+' '.join('%r %r'%p for p in c))\n",
        segments);
    std::multiset<std::string> expected;
    std::istringstream lines(merged);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        std::vector<CGePoint> points;
        for (double x, y; in >> x >> y;)
            points.push_back({x, y});
        expected.insert(Signature(kind == "C", points));
    }
    ASSERT_EQ(expected.size(), chains + segments.size() - chained);

    const std::vector<uint8_t> before = Saved();
    Shown box;
    ExpectMessage(box);
    Run(kJoinAll);
    EXPECT_EQ(box.text, u"" + FromUtf8(std::to_string(chains)) + u" polylines have been created\nfrom " +
                            FromUtf8(std::to_string(chained)) + u" entities.");
    EXPECT_EQ(box.type & 0xF0u, MB_ICONINFORMATION);
    EXPECT_EQ(RunningJoinProgress(), nullptr);  // the progress window is gone

    std::multiset<std::string> got;
    for (VzDbPolyline* p : Live<VzDbPolyline>(kEntTypePolyline))
        got.insert(Signature(p->IsClosed(), PointsOf(*p)));
    for (VzDbLine* l : Live<VzDbLine>(kEntTypeLine))
        got.insert(Signature(false, {l->Start(), l->End()}));
    EXPECT_EQ(got, expected);
    EXPECT_EQ(ms_->selection.Count(), 0u);
    ExpectOneUndoStep(before, Saved());
}

// Nothing to join, and an empty block (whose box is 100 x 100): the box says so and no undo step is left.
TEST_F(CleanupCommandsTest, JoinAllWithNothingToJoinSaysSo) {
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty);
        if (!empty) {
            Line({0, 0}, {10, 0});
            Line({20, 0}, {30, 0});
        }
        const std::vector<uint8_t> before = Saved();
        Shown box;
        ExpectMessage(box);
        Run(kJoinAll);
        EXPECT_EQ(box.text, u"Not found entities that can be linked into a polyline.");
        EXPECT_TRUE(Saved() == before);
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
    }
}

// The tolerance follows the extents: 1/200000 of their diagonal. Ends 0.00004 apart touch in a drawing
// 10 units across (tolerance 0.00005), not in one 5 units across (0.000025).
TEST_F(CleanupCommandsTest, JoinAllToleranceIsAFractionOfTheExtents) {
    for (const double across : {10.0, 5.0}) {
        SCOPED_TRACE(across);
        ms_->DestroyAllEntities();
        drawing_->undo.Clear();
        Line({0, 0}, {across / 2, 0});
        Line({across / 2 + 0.00004, 0}, {across, 0});
        ms_->UpdateExtents(nullptr);
        Shown box;
        ExpectMessage(box);
        Run(kJoinAll);
        EXPECT_EQ(box.text, across == 10.0 ? u"1 polylines have been created\nfrom 2 entities."
                                           : u"Not found entities that can be linked into a polyline.");
    }
}

// The progress display: updates closer than 200 ms are skipped except for the phases that start a stage,
// the lines follow the phases, and after Cancel the next update stops the join.
uint64_t g_now = 0;
uint64_t TestNow() { return g_now; }

TEST_F(CleanupCommandsTest, JoinProgressThrottlesFollowsThePhasesAndStopsOnCancel) {
    g_now = 100000;
    JoinClock().now = &TestNow;
    VzViewJoinProgress progress(*view_);
    ASSERT_TRUE(progress.Open());
    const VzProgressWnd& w = progress.Window();
    EXPECT_EQ(GetWindowText(w.Window()), u"Join All");
    EXPECT_EQ(w.Line(0), u"Number of entities: 0");
    EXPECT_EQ(w.Line(1), u"Removed: 0    Added: 0");
    EXPECT_EQ(w.Line(2), u"Elapsed time: 0 min  0.00 sec");

    g_now += 150;
    EXPECT_TRUE(progress.Report(3, 7, 8));  // too soon: nothing changes
    EXPECT_EQ(w.Line(1), u"Removed: 0    Added: 0");
    EXPECT_EQ(progress.LastUpdate(), 100000u);
    EXPECT_TRUE(progress.Report(VzJoinProgress::kCellsStart, 500, 0));  // a stage starts: always shown
    EXPECT_EQ(w.Line(0), u"Creating Tiles...");
    EXPECT_EQ(w.Line(1), u"Done 0 of 500");
    EXPECT_EQ(w.Line(2), u"Elapsed time: 0 min  0.15 sec");
    g_now += 250;
    EXPECT_TRUE(progress.Report(VzJoinProgress::kCellsDone, 500, 0));
    EXPECT_EQ(w.Line(1), u"Done 500 of 500");
    EXPECT_TRUE(progress.Report(VzJoinProgress::kStart, 250, 0));
    EXPECT_EQ(w.Line(0), u"Number of entities: 250");
    g_now += 61 * 1000 + 500;
    EXPECT_TRUE(progress.Report(VzJoinProgress::kJoining, 40, 9));
    EXPECT_EQ(w.Line(0), u"Number of entities: 250");
    EXPECT_EQ(w.Line(1), u"Removed: 40    Added: 9");
    EXPECT_EQ(w.Line(2), u"Elapsed time: 1 min  1.90 sec");

    ASSERT_TRUE(TestClick(w.Window(), VzProgressWnd::kCancelId));
    EXPECT_TRUE(progress.Report(VzJoinProgress::kJoining, 41, 9));  // within 200 ms: not yet looked at
    g_now += 200;
    EXPECT_FALSE(progress.Report(VzJoinProgress::kJoining, 42, 9));
    progress.Close();
    EXPECT_EQ(RunningJoinProgress(), nullptr);
}

// Cancel pressed while the join runs: the join stops at its next update, what it joined stays joined (and
// is one undo step), the rest stays as it was.
int g_clockCalls = 0;
uint64_t ClickCancelOnSecondJoiningUpdate() {
    g_now += 1000;  // every call is a due update
    if (VzViewJoinProgress* running = RunningJoinProgress()) {
        // Cells start, cells done, start, the first joining update (before any piece), then the second
        // (after 64 pieces): the user's click lands just before it looks.
        if (++g_clockCalls == 5)
            TestClick(running->Window().Window(), VzProgressWnd::kCancelId);
    }
    return g_now;
}

TEST_F(CleanupCommandsTest, CancelStopsTheJoinAndKeepsWhatWasJoined) {
    // 300 separate two-segment chains: the join reports every 64 pieces.
    for (int i = 0; i < 300; ++i) {
        const double x = (i % 20) * 10.0, y = (i / 20) * 10.0;
        Line({x, y}, {x + 3, y});
        Line({x + 3, y}, {x + 3, y + 3});
    }
    ms_->UpdateExtents(nullptr);
    g_clockCalls = 0;
    JoinClock().now = &ClickCancelOnSecondJoiningUpdate;
    const std::vector<uint8_t> before = Saved();
    Shown box;
    ExpectMessage(box);
    Run(kJoinAll);
    const size_t made = Live<VzDbPolyline>(kEntTypePolyline).size();
    EXPECT_GE(made, 30u);  // the chains of the first 64 pieces
    EXPECT_LE(made, 40u);
    EXPECT_EQ(Live<VzDbLine>(kEntTypeLine).size(), 600u - 2 * made);
    EXPECT_EQ(box.text, FromUtf8(std::to_string(made)) + u" polylines have been created\nfrom " +
                            FromUtf8(std::to_string(2 * made)) + u" entities.");
    ExpectOneUndoStep(before, Saved());
}

// ---- DELDUPVER ---------------------------------------------------------------------------------------------

TEST_F(CleanupCommandsTest, DeleteDuplicateVerticesWithinAMillionthOfEachPolyline) {
    // Without a selection: an error box, nothing else.
    Shown box;
    ExpectMessage(box);
    Run(kDelDupVer);
    EXPECT_EQ(box.text, u"No selection");
    EXPECT_EQ(box.type & 0xF0u, MB_ICONERROR);

    // 10 units across (6 x 8): vertices nearer than 0.00001 to their neighbour go, 0.00002 stays.
    VzDbPolyline* small = Pline({{0, 0}, {0.000005, 0}, {3, 4}, {3.00002, 4}, {6, 8}, {6, 8.000003}});
    // 1000 units across: 0.0005 apart goes too.
    VzDbPolyline* large = Pline({{0, 100}, {600, 100}, {600.0005, 100}, {600, 900}});
    VzDbLine* line = Line({0, 0}, {1, 1});
    ASSERT_TRUE(ms_->SelectEntity(line, true));
    const CGePoint lineEnd = line->End();
    const std::vector<uint8_t> before = Saved();
    ExpectMessage(box);
    Run(kDelDupVer);
    EXPECT_EQ(box.text, u"3 vertices was removed in 2 polylines");
    EXPECT_EQ(box.type & 0xF0u, MB_ICONINFORMATION);
    EXPECT_EQ(small->VertexCount(), 4);
    EXPECT_EQ(large->VertexCount(), 3);
    EXPECT_EQ(PointsOf(*small)[2].x, 3.00002);
    EXPECT_EQ(line->End().x, lineEnd.x);
    ExpectOneUndoStep(before, Saved());
}

// ---- DELEXVER ----------------------------------------------------------------------------------------------

// A polyline along three sides of a square with small sideways wiggles: the corners stay; shapely's
// Douglas-Peucker simplification with the same deviation keeps the same points.
TEST_F(CleanupCommandsTest, DeleteExtraVerticesAsksTheDeviationAndReducesTheFirstStraightPolyline) {
    const std::vector<CGePoint> wiggly = {{0, 0},    {1, 0.002},  {2, -0.002}, {3, 0.001}, {4, 0},
                                          {4.002, 1}, {3.998, 2}, {4, 4},      {6, 4.003}, {8, 4}};
    // A polyline with an arc segment comes first in the selection: it is passed over.
    VzDbPolyline* arc = Pline({{0, 20}, {5, 20}, {10, 20}});
    arc->VertexAt(0)->bulge = 0.5;
    arc->plineFlags |= kPlineHasBulges;
    arc->Update();
    VzDbPolyline* target = Pline(wiggly);
    std::vector<Segment> asSegments;
    for (size_t i = 0; i + 1 < wiggly.size(); ++i)
        asSegments.push_back({wiggly[i], wiggly[i + 1]});
    const std::string simplified = RunShapely(
        "import sys\n"
        "from shapely.geometry import LineString\n"
        "segs=[list(map(float,l.split())) for l in open(sys.argv[1]) if l.strip()]\n"
        "l=LineString([(s[0],s[1]) for s in segs]+[(segs[-1][2],segs[-1][3])])\n"
        "print(' '.join('%r %r'%p for p in l.simplify(0.05).coords))\n",
        asSegments);
    std::vector<CGePoint> expected;
    std::istringstream in(simplified);
    for (double x, y; in >> x >> y;)
        expected.push_back({x, y});
    ASSERT_EQ(expected.size(), 4u);

    // Cancelled, then a deviation of 0: nothing happens, no box, the deviation stays.
    for (const char16_t* typed : {static_cast<const char16_t*>(nullptr), u"0", u"-1", u"abc"}) {
        Shown input;
        ExpectInput(typed, input);
        Run(kDelExVer);
        EXPECT_EQ(input.caption, u"Coarse polyline");
        EXPECT_EQ(input.prompt, u"Input deviation value, mm.");
        EXPECT_EQ(input.text, u"0.01");
        EXPECT_EQ(target->VertexCount(), 10);
        EXPECT_EQ(CleanupValues().deviation, 0.01);
    }
    EXPECT_FALSE(drawing_->undo.Undo(ms_));

    const std::vector<uint8_t> before = Saved();
    Shown input, box;
    ExpectInput(u"0.05", input);
    ExpectMessage(box);
    Run(kDelExVer);
    EXPECT_EQ(box.text, u"6 vertices was removed in 1 polylines");
    EXPECT_EQ(CleanupValues().deviation, 0.05);
    const std::vector<CGePoint> left = PointsOf(*target);
    ASSERT_EQ(left.size(), expected.size());
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].x, expected[i].x) << i;
        EXPECT_EQ(left[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(arc->VertexCount(), 3);
    ExpectOneUndoStep(before, Saved());

    // The next box proposes the deviation kept.
    ExpectInput(nullptr, input);
    Run(kDelExVer);
    EXPECT_EQ(input.text, u"0.05");
}

TEST_F(CleanupCommandsTest, DeleteExtraVerticesRefusesWithoutASimplePolyline) {
    Shown box;
    ExpectMessage(box);
    Run(kDelExVer);
    EXPECT_EQ(box.text, u"No selection");
    EXPECT_EQ(box.type & 0xF0u, MB_ICONERROR);
    VzDbPolyline* arc = Pline({{0, 20}, {5, 20}, {10, 20}});
    arc->VertexAt(1)->bulge = -0.3;
    arc->plineFlags |= kPlineHasBulges;
    ASSERT_TRUE(ms_->SelectEntity(Line({0, 0}, {5, 5}), true));
    ExpectMessage(box);
    Run(kDelExVer);
    EXPECT_EQ(box.text, u"The polyline must be simple");
    EXPECT_EQ(box.type & 0xF0u, MB_ICONERROR);
}

// ---- DELOVER -----------------------------------------------------------------------------------------------

// Lines on a few common lines, overlapping in every way, with tiny ones among them: afterwards no two live
// lines overlap, and together they cover exactly what the lines covered before (shapely's union), the tiny
// ones left out.
TEST_F(CleanupCommandsTest, DeleteOverlapsLeavesTheSameCoverWithoutOverlap) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> along(0.0, 100.0);
    std::vector<Segment> segments;
    for (int i = 0; i < 60; ++i) {
        const int row = i % 3;
        double a = std::round(along(rng)), b = std::round(along(rng));
        if (a == b)
            b += 1;
        // Rows along x, along y and along a diagonal.
        const auto at = [row](double t) {
            return row == 0 ? CGePoint{t, 0} : row == 1 ? CGePoint{0, t} : CGePoint{t, t};
        };
        segments.push_back({at(a), at(b)});
    }
    for (const Segment& s : segments)
        Line(s.first, s.second);
    Line({50, 50.5}, {50.00001, 50.5});  // tiny: erased, not counted
    ms_->UpdateExtents(nullptr);
    const std::string union_ = RunShapely(
        "import sys\n"
        "from shapely.geometry import MultiLineString\n"
        "from shapely.ops import unary_union\n"
        "segs=[list(map(float,l.split())) for l in open(sys.argv[1]) if l.strip()]\n"
        "print(repr(unary_union(MultiLineString([[(s[0],s[1]),(s[2],s[3])] for s in segs])).length))\n",
        segments);
    const double coverLength = std::stod(union_);

    const std::vector<uint8_t> before = Saved();
    Shown box;
    ExpectMessage(box);
    Run(kDelOver);
    const std::vector<VzDbLine*> live = Live<VzDbLine>(kEntTypeLine);
    std::vector<Segment> after;
    double total = 0.0;
    for (VzDbLine* l : live) {
        after.push_back({l->Start(), l->End()});
        total += std::hypot(l->End().x - l->Start().x, l->End().y - l->Start().y);
    }
    // Same cover, no overlap: the lengths add up to the union's, and the union is unchanged.
    EXPECT_NEAR(total, coverLength, 1e-6);
    const std::string check = RunShapely(
        "import sys\n"
        "from shapely.geometry import MultiLineString\n"
        "from shapely.ops import unary_union\n"
        "segs=[list(map(float,l.split())) for l in open(sys.argv[1]) if l.strip()]\n"
        "print(repr(unary_union(MultiLineString([[(s[0],s[1]),(s[2],s[3])] for s in segs])).length))\n",
        after);
    EXPECT_NEAR(std::stod(check), coverLength, 1e-6);
    const size_t gone = segments.size() + 1 - live.size();
    EXPECT_NE(box.text.find(u"overlapped lines was deleted,\n"), std::u16string::npos) << ToUtf8(box.text);
    EXPECT_EQ(box.text.substr(0, box.text.find(u' ')), FromUtf8(std::to_string(gone - 1)));
    ExpectOneUndoStep(before, Saved());

    // A second run finds nothing.
    ExpectMessage(box);
    Run(kDelOver);
    EXPECT_EQ(box.text, u"Overlapped lines are not found.");
}

TEST_F(CleanupCommandsTest, DeleteOverlapsCountsTheErasedAndTheClipped) {
    Line({0, 0}, {10, 0});
    Line({2, 0}, {5, 0});    // inside the first: erased
    Line({8, 0}, {15, 0});   // in part: drawn over to the first's far end
    Line({0, 5}, {10, 5});   // alone
    Shown box;
    ExpectMessage(box);
    Run(kDelOver);
    EXPECT_EQ(box.text, u"1 overlapped lines was deleted,\n1 lines was clipped.");
}

// ---- the value boxes ---------------------------------------------------------------------------------------

// The three value boxes scripted by their control ids: the coarse box refuses 0, the bulge box takes 0 and
// negative values (no number reads 0), the radius box takes 0 and refuses negative values.
TEST_F(CleanupCommandsTest, ValueBoxesKeepWhatTheyAccept) {
    const struct {
        const char16_t* typed;
        bool coarse, bulge, radius;
        double coarseValue, bulgeValue, radiusValue;
    } cases[] = {
        {u"0.25", true, true, true, 0.25, 0.25, 0.25},
        {u"0", false, true, true, 0.01, 0.0, 0.0},
        {u"-0.5", false, true, false, 0.01, -0.5, 4.0},
        {u"abc", false, true, false, 0.01, 0.0, 4.0},
        {nullptr, false, false, false, 0.01, 0.125, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? ToUtf8(c.typed) : std::string("cancelled"));
        CleanupValues().Reset();
        CleanupValues().bulge = 0.125;
        Shown coarse, bulge, radius;
        ExpectInput(c.typed, coarse);
        EXPECT_EQ(view_->InputCoarseValue(), c.coarse);
        EXPECT_EQ(CleanupValues().deviation, c.coarseValue);
        ExpectInput(c.typed, bulge);
        EXPECT_EQ(view_->InputBulgeValue(), c.bulge);
        EXPECT_EQ(CleanupValues().bulge, c.bulgeValue);
        double value = 4.0;
        ExpectInput(c.typed, radius);
        EXPECT_EQ(view_->InputRadiusValue(value, VzWindow::kRadiusRound, 0.0), c.radius);
        EXPECT_EQ(value, c.radiusValue);
        EXPECT_EQ(coarse.caption, u"Coarse polyline");
        EXPECT_EQ(coarse.text, u"0.01");
        EXPECT_EQ(bulge.caption, u"Bulge segment");
        EXPECT_EQ(bulge.prompt, u"Input bulge value :");
        EXPECT_EQ(bulge.text, u"0.125");
        EXPECT_EQ(radius.caption, u"Vertex Radius");
        EXPECT_EQ(radius.prompt, u"Input radius");
        EXPECT_EQ(radius.text, u"4");
    }
    // The largest radius 2.5 with 4 kept: 2.5 is offered.
    double value = 4.0;
    Shown radius;
    ExpectInput(nullptr, radius);
    EXPECT_FALSE(view_->InputRadiusValue(value, VzWindow::kRadiusFillet, 2.5));
    EXPECT_EQ(radius.caption, u"Fillet Vertex");
    EXPECT_EQ(radius.prompt, u"Input Radius (Max=2.5)");
    EXPECT_EQ(radius.text, u"2.5");
    EXPECT_EQ(value, 4.0);
}

// ---- what a French user sees -------------------------------------------------------------------------------

TEST_F(CleanupCommandsTest, InFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts))) << kVzTestFrenchTexts;
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 250));
    g_now = 0;
    JoinClock().now = &TestNow;
    {
        VzViewJoinProgress progress(*view_);
        ASSERT_TRUE(progress.Open());
        g_now += 1500;
        EXPECT_TRUE(progress.Report(VzJoinProgress::kStart, 1200, 0));
        g_now += 64500;
        EXPECT_TRUE(progress.Report(VzJoinProgress::kJoining, 340, 57));
        const VzProgressWnd& w = progress.Window();
        EXPECT_EQ(GetWindowText(w.Window()), u"Tout joindre");
        EXPECT_EQ(w.Line(0), u"Nombre d'entités : 1200");
        EXPECT_EQ(w.Line(1), u"Supprimées : 340    Ajoutées : 57");
        EXPECT_EQ(w.Line(2), u"Temps écoulé : 1 min  6.00 s");
        EXPECT_EQ(GetWindowText(w.CancelButton()), u"Annuler");
        PumpWindowMessages(w.Window());
        SaveScreenshot(w.Window(), "join_progress_fr");
    }
    Line({10, 10}, {50, 10});
    Line({50, 10}, {50, 40});
    ms_->UpdateExtents(nullptr);
    Shown box;
    ExpectMessage(box, "joinall_result_fr");
    Run(kJoinAll);
    EXPECT_EQ(box.text, u"1 polylignes ont été créées\nà partir de 2 entités.");
    VzDbPolyline* p = Pline({{10, 60}, {20, 60.001}, {30, 60}});
    ASSERT_TRUE(p);
    Shown input;
    ExpectInput(nullptr, input, "coarse_box_fr");
    Run(kDelExVer);
    EXPECT_EQ(input.caption, u"Simplifier la polyligne");
    EXPECT_EQ(input.prompt, u"Entrez l'écart toléré, mm.");
    ExpectMessage(box, "delover_fr");
    Run(kDelOver);
    EXPECT_EQ(box.text, u"Aucune ligne superposée trouvée.");
}

}  // namespace cleanup_commands_test
