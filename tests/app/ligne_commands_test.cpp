// The program's drawing commands "LIGNE" and "SURFACE" run in a real engine view: input is posted to the
// view's widget before the command starts (nobody drives the command loop under the offscreen platform, so
// the loop delivers what is queued and ends). Checked: the polyline each run adds (vertices in click order,
// closed or open, unfilled, on the current layer), its length and area (against the shoelace formula and
// shapely), the cursor text and the rubber band drawn while the mouse moves, the base point, Esc and right
// click, one undo step per polyline, and a lost point buffer.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QImage>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink/events.h"
#include "cadlink/program_commands.h"
#include "cadlink_fixture.h"

namespace ligne_commands_test {

struct Pt {
    double x = 0, y = 0;
};

// Calls the program makes to the engine during a run, recorded by standing in for the bound exports.
struct Recorder {
    std::vector<std::u16string> cursorTexts;
    std::vector<Pt> basePoints;
    int ptbufDraws = 0;
    std::vector<std::pair<Pt, Pt>> lines;
};
Recorder* gRec = nullptr;
tfvzCmdCursorText gCursorText = nullptr;
tfvzWndSetBasePoint gBasePoint = nullptr;
tfvzPaint_DrawPtbuf gDrawPtbuf = nullptr;
tfvzPaint_DrawLine gDrawLine = nullptr;

BOOL RecCursorText(HANDLE h, const char16_t* text) {
    gRec->cursorTexts.emplace_back(text != nullptr ? text : u"");
    return gCursorText(h, text);
}
BOOL RecBasePoint(HANDLE h, BOOL on, double x, double y) {
    if (on != 0)
        gRec->basePoints.push_back({x, y});
    return gBasePoint(h, on, x, y);
}
BOOL RecDrawPtbuf(HANDLE h, HANDLE buf, BOOL closed) {
    ++gRec->ptbufDraws;
    return gDrawPtbuf(h, buf, closed);
}
BOOL RecDrawLine(HANDLE h, double x1, double y1, double x2, double y2) {
    gRec->lines.push_back({{x1, y1}, {x2, y2}});
    return gDrawLine(h, x1, y1, x2, y2);
}

// The command steps seen, each with the command's point count as the step begins.
struct Step {
    int mode;
    int count;
};
std::vector<Step>* gSteps = nullptr;
HANDLE gStepCommand = nullptr;

void WatchSteps(const char* handler, const cEvent& event) {
    if (gSteps == nullptr || std::string(handler) != "OnCCmd")
        return;
    gStepCommand = event.GetCmd();
    gSteps->push_back({event.GetMode(), vzPropGetInt(gStepCommand, VZ_PROP_CMD_INT0)});
}

// Watches the command steps while it lives.
class WatchingSteps {
public:
    explicit WatchingSteps(std::vector<Step>& steps) : previous_(SetEventHandlerObserver(WatchSteps)) {
        gSteps = &steps;
    }
    ~WatchingSteps() {
        SetEventHandlerObserver(previous_);
        gSteps = nullptr;
    }

private:
    EventHandlerObserver previous_;
};

// Calls vzCmdResetLastPt on the watched command when it receives its event.
class Forgetter : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        vzCmdResetLastPt(gStepCommand);
        return true;
    }
};
Forgetter* gForgetter = nullptr;

// Records while it lives.
class Recording {
public:
    explicit Recording(Recorder& rec) {
        gRec = &rec;
        gCursorText = std::exchange(pfvzCmdCursorText, RecCursorText);
        gBasePoint = std::exchange(pfvzWndSetBasePoint, RecBasePoint);
        gDrawPtbuf = std::exchange(pfvzPaint_DrawPtbuf, RecDrawPtbuf);
        gDrawLine = std::exchange(pfvzPaint_DrawLine, RecDrawLine);
    }
    ~Recording() {
        pfvzCmdCursorText = gCursorText;
        pfvzWndSetBasePoint = gBasePoint;
        pfvzPaint_DrawPtbuf = gDrawPtbuf;
        pfvzPaint_DrawLine = gDrawLine;
        gRec = nullptr;
    }
};

// One input to post to the view: a mouse move, a left or right click at a drawing point, or Esc.
struct Input {
    // ForgetLastClick: the view forgets the last click (vzCmdResetLastPt), so that a press on the same point
    // reaches the command again.
    enum Kind { Move, Left, Right, Esc, ForgetLastClick } kind;
    Pt at;
};

double ShoelaceArea(const std::vector<Pt>& p) {
    double twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2;
}

double PathLength(const std::vector<Pt>& p, bool closed) {
    double length = 0;
    const size_t n = closed ? p.size() : p.size() - 1;
    for (size_t i = 0; i < n; ++i)
        length += std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
    return length;
}

// Area and perimeter of the polygon by shapely; false when no python3 with shapely is there (the system's
// python3 is tried first: a python3 found first on the path may lack it).
bool ShapelyPolygon(const std::vector<Pt>& p, double* area, double* perimeter) {
    std::ostringstream script;
    script.precision(17);
    script << " -c 'from shapely.geometry import Polygon; g = Polygon([";
    for (const Pt& q : p)
        script << "(" << q.x << "," << q.y << "),";
    script << "]); print(repr(g.area), repr(g.length))' 2>/dev/null";
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        FILE* pipe = popen((python + script.str()).c_str(), "r");
        if (pipe == nullptr)
            continue;
        const int read = std::fscanf(pipe, "%lf %lf", area, perimeter);
        if (pclose(pipe) == 0 && read == 2)
            return true;
    }
    return false;
}

class LigneTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host_ = std::make_unique<QWidget>();
        host_->resize(400, 300);
        host_->show();
        cad_ = std::make_unique<cCad>(host_.get(), 0);
        ASSERT_NE(cad_->GethWin(), nullptr);
        view_ = host_->childAt(200, 150);
        ASSERT_NE(view_, nullptr);
        // 0.1 drawing unit per pixel: every click lands within that of the point asked for.
        ASSERT_EQ(vzWndZoomRect(cad_->GethWin(), 0, 0, 40, 30), 1);
        cadlink_fixture::FocusView(view_);
    }
    void TearDown() override {
        QApplication::processEvents();
        cad_.reset();
        host_.reset();
    }

    HANDLE Win() const { return cad_->GethWin(); }
    HANDLE Model() const { return cad_->GethModele(); }

    QPointF Pixel(Pt p) const {
        int px = 0, py = 0;
        vzWndCoordFromDrw(Win(), p.x, p.y, &px, &py);
        return QPointF(px, py);
    }
    // The drawing point the engine reports for the pixel of p.
    Pt Reported(Pt p) const {
        const QPointF px = Pixel(p);
        Pt r;
        vzWndCoordToDrw(Win(), static_cast<int>(px.x()), static_cast<int>(px.y()), &r.x, &r.y);
        return r;
    }
    double PixelSize() const {
        Pt a, b;
        vzWndCoordToDrw(Win(), 0, 0, &a.x, &a.y);
        vzWndCoordToDrw(Win(), 1, 0, &b.x, &b.y);
        return std::fabs(b.x - a.x);
    }

    void PostMouse(QEvent::Type type, Pt p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF at = Pixel(p);
        QCoreApplication::postEvent(
            view_, new QMouseEvent(type, at, view_->mapToGlobal(at), button, buttons, Qt::NoModifier));
    }
    void Post(const Input& in) {
        switch (in.kind) {
        case Input::Move: PostMouse(QEvent::MouseMove, in.at, Qt::NoButton, Qt::NoButton); break;
        case Input::Left:
        case Input::Right: {
            const Qt::MouseButton b = in.kind == Input::Left ? Qt::LeftButton : Qt::RightButton;
            PostMouse(QEvent::MouseMove, in.at, Qt::NoButton, Qt::NoButton);
            PostMouse(QEvent::MouseButtonPress, in.at, b, b);
            PostMouse(QEvent::MouseButtonRelease, in.at, b, Qt::NoButton);
            break;
        }
        case Input::ForgetLastClick:
            if (gForgetter == nullptr)
                gForgetter = new Forgetter;  // lives as long as the test program
            QCoreApplication::postEvent(gForgetter, new QEvent(QEvent::User));
            break;
        case Input::Esc:
            QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
            break;
        }
    }
    // Posts the input, then runs the command until it ends; the polyline it added, or null.
    HANDLE Run(int id, const std::vector<Input>& inputs) {
        const HANDLE before = vzBlockGetLastEnt(Model());
        for (const Input& in : inputs)
            Post(in);
        vzWndExeCommand(Win(), id, 0);
        QApplication::processEvents();
        const HANDLE after = vzBlockGetLastEnt(Model());
        return after != before ? after : nullptr;
    }
    std::vector<Pt> Vertices(HANDLE pline) const {
        std::vector<Pt> out;
        for (HANDLE v = vzPlineGetFirstVer(pline); v != nullptr; v = vzPlineGetNextVer(pline, v))
            out.push_back({vzPropGetFloat(v, VZ_PROP_VER_X), vzPropGetFloat(v, VZ_PROP_VER_Y)});
        return out;
    }
    int EntityCount() const {
        int n = 0;
        for (HANDLE e = vzBlockGetFirstEnt(Model()); e != nullptr; e = vzBlockGetNextEnt(Model(), e))
            ++n;
        return n;
    }

    std::unique_ptr<QWidget> host_;
    std::unique_ptr<cCad> cad_;
    QWidget* view_ = nullptr;
};

void ExpectSamePoints(const std::vector<Pt>& got, const std::vector<Pt>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "vertex " << i;
    }
}

// Each run: its command, its input, and the points of the polyline it must add (none: it adds nothing).
struct RunCase {
    const char* name;
    int id;
    std::vector<Input> inputs;
    std::vector<Pt> vertices;
};

TEST_F(LigneTest, EachRunAddsOnePolylineThroughTheClickedPoints) {
    using K = Input::Kind;
    const std::vector<RunCase> cases = {
        {"LIGNE, three clicks, right click", kCmdLigne,
         {{K::Left, {5, 5}}, {K::Left, {25, 8}}, {K::Left, {30, 22}}, {K::Right, {33, 25}}},
         {{5, 5}, {25, 8}, {30, 22}}},
        {"LIGNE, two clicks, Esc", kCmdLigne, {{K::Left, {2, 3}}, {K::Left, {37, 27}}, {K::Esc, {}}},
         {{2, 3}, {37, 27}}},
        {"SURFACE, four clicks, Esc", kCmdSurface,
         {{K::Left, {4, 4}}, {K::Left, {34, 4}}, {K::Left, {34, 24}}, {K::Left, {4, 24}}, {K::Esc, {}}},
         {{4, 4}, {34, 4}, {34, 24}, {4, 24}}},
        {"SURFACE, a concave outline, right click", kCmdSurface,
         {{K::Left, {3, 3}}, {K::Left, {30, 3}}, {K::Left, {30, 25}}, {K::Left, {17, 12}}, {K::Left, {3, 25}},
          {K::Right, {20, 28}}},
         {{3, 3}, {30, 3}, {30, 25}, {17, 12}, {3, 25}}},
        {"a second click on the same point counts once", kCmdLigne,
         {{K::Left, {6, 6}}, {K::Left, {6, 6}}, {K::Left, {20, 6}}, {K::Esc, {}}},
         {{6, 6}, {20, 6}}},
        {"SURFACE, two clicks: a closed outline of no area", kCmdSurface,
         {{K::Left, {8, 8}}, {K::Left, {28, 18}}, {K::Right, {30, 20}}}, {{8, 8}, {28, 18}}},
        {"one click adds nothing", kCmdSurface, {{K::Left, {6, 6}}, {K::Right, {20, 20}}}, {}},
        {"no click adds nothing", kCmdLigne, {{K::Move, {10, 10}}, {K::Esc, {}}}, {}},
    };
    const double tol = PixelSize() * 1.01;
    int shapelyChecks = 0;
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pt> want;
        for (const Pt& p : c.vertices)
            want.push_back(Reported(p));
        const int before = EntityCount();
        const HANDLE pline = Run(c.id, c.inputs);
        if (want.empty()) {
            EXPECT_EQ(pline, nullptr);
            EXPECT_EQ(EntityCount(), before);
            continue;
        }
        ASSERT_NE(pline, nullptr);
        EXPECT_EQ(EntityCount(), before + 1);
        EXPECT_NE(vzEntType(pline, VZ_ENT_POLYLINE), 0);
        const bool closed = c.id == kCmdSurface;
        EXPECT_EQ(vzPropGetInt(pline, VZ_PROP_PLINE_CLOSED), closed ? 1 : 0);
        EXPECT_EQ(vzPropGetInt(pline, VZ_PROP_ENT_FILLED), 0);
        EXPECT_EQ(vzPropGetInt(pline, VZ_PROP_PLINE_FIT), 0);
        EXPECT_EQ(vzPropGetInt(pline, VZ_PROP_ENT_KEY), 0);
        ExpectSamePoints(Vertices(pline), want, tol);
        // The measures of the polyline, against the clicked points.
        const std::vector<Pt> got = Vertices(pline);
        EXPECT_NEAR(vzPropGetFloat(pline, VZ_PROP_PLINE_LENGTH), PathLength(got, closed), 1e-9);
        EXPECT_NEAR(vzPropGetFloat(pline, VZ_PROP_PLINE_LENGTH), PathLength(want, closed), 8 * tol);
        if (closed) {
            EXPECT_NEAR(vzPropGetFloat(pline, VZ_PROP_PLINE_AREA), ShoelaceArea(got), 1e-9);
            double area = 0, perimeter = 0;
            if (ShapelyPolygon(got, &area, &perimeter)) {
                ++shapelyChecks;
                EXPECT_NEAR(vzPropGetFloat(pline, VZ_PROP_PLINE_AREA), area, 1e-9);
                EXPECT_NEAR(vzPropGetFloat(pline, VZ_PROP_PLINE_LENGTH), perimeter, 1e-9);
            }
        }
    }
    EXPECT_GT(shapelyChecks, 0) << "no python3 with shapely (tools/install-deps.sh installs it)";
}

TEST_F(LigneTest, TheCursorTextTheRubberBandAndTheBasePointFollowTheClicks) {
    using K = Input::Kind;
    Recorder rec;
    {
        Recording recording(rec);
        // Before any click: the cursor text only.
        ASSERT_EQ(Run(kCmdLigne, {{K::Move, {10, 10}}, {K::Move, {12, 11}}, {K::Esc, {}}}), nullptr);
    }
    ASSERT_FALSE(rec.cursorTexts.empty());
    for (const std::u16string& text : rec.cursorTexts)
        EXPECT_EQ(text, u"Placez le sommet");
    EXPECT_EQ(rec.ptbufDraws, 0);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_TRUE(rec.basePoints.empty());

    rec = Recorder();
    std::vector<Step> steps;
    {
        Recording recording(rec);
        WatchingSteps watching(steps);
        const HANDLE pline = Run(kCmdLigne, {{K::Left, {5, 5}}, {K::Left, {5, 5}}, {K::Move, {20, 15}},
                                             {K::Left, {25, 8}}, {K::Left, {30, 22}}, {K::Move, {35, 12}}, {K::Esc, {}}});
        ASSERT_NE(pline, nullptr);
    }
    // The count as each click and the finish begin: the repeated click counts for nothing; after the run
    // the count is back at 0.
    std::vector<int> atClick, atFinish;
    for (const Step& step : steps) {
        if (step.mode == 5)
            atClick.push_back(step.count);
        if (step.mode == 4)
            atFinish.push_back(step.count);
    }
    // (The view itself passes a press on the last click's point no further.)
    EXPECT_EQ(atClick, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(atFinish, std::vector<int>{3});
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().mode, 3);
    EXPECT_EQ(steps.back().mode, 4);
    EXPECT_EQ(vzPropGetInt(gStepCommand, VZ_PROP_CMD_INT0), 0);

    const double tol = PixelSize() * 1.01;
    // The repeated first click sets no base point; the second point and every later one do.
    ExpectSamePoints(rec.basePoints, {Reported({25, 8}), Reported({30, 22})}, tol);
    EXPECT_GE(rec.ptbufDraws, 2);
    // The rubber band runs from the last point taken to the cursor.
    auto drawn = [&](Pt from, Pt to) {
        const Pt a = Reported(from), b = Reported(to);
        for (const auto& [p, q] : rec.lines)
            if (std::hypot(p.x - a.x, p.y - a.y) <= tol && std::hypot(q.x - b.x, q.y - b.y) <= tol)
                return true;
        return false;
    };
    EXPECT_TRUE(drawn({5, 5}, {20, 15}));
    EXPECT_TRUE(drawn({30, 22}, {35, 12}));
    EXPECT_FALSE(drawn({25, 8}, {35, 12}));
}

// A press on the last point taken that the view lets through (it forgot its last click) adds nothing.
TEST_F(LigneTest, APressOnTheLastPointTakenAddsNothing) {
    using K = Input::Kind;
    const double tol = PixelSize() * 1.01;
    Recorder rec;
    std::vector<Step> steps;
    {
        Recording recording(rec);
        WatchingSteps watching(steps);
        const HANDLE pline = Run(kCmdSurface, {{K::Left, {5, 5}}, {K::ForgetLastClick, {}}, {K::Left, {5, 5}},
                                               {K::Left, {25, 8}}, {K::ForgetLastClick, {}}, {K::Left, {25, 8}},
                                               {K::Left, {30, 22}}, {K::Esc, {}}});
        ASSERT_NE(pline, nullptr);
        ExpectSamePoints(Vertices(pline), {Reported({5, 5}), Reported({25, 8}), Reported({30, 22})}, tol);
    }
    std::vector<int> atClick;
    for (const Step& step : steps)
        if (step.mode == 5)
            atClick.push_back(step.count);
    EXPECT_EQ(atClick, (std::vector<int>{0, 1, 1, 2, 2}));
    // Only the points taken move the base point: from the second on.
    ExpectSamePoints(rec.basePoints, {Reported({25, 8}), Reported({30, 22})}, tol);
}

TEST_F(LigneTest, ThePolylineGoesOnTheCurrentLayerAndEachIsOneUndoStep) {
    using K = Input::Kind;
    const HANDLE drawing = cad_->GethDrw();
    const HANDLE walls = vzDrwAddLayer(drawing, u"Murs", u"1", nullptr, 0);
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(vzPropPutHandle(drawing, VZ_PROP_DRW_LAYER, walls), 1);
    const int before = EntityCount();
    const HANDLE line = Run(kCmdLigne, {{K::Left, {5, 5}}, {K::Left, {15, 5}}, {K::Left, {15, 15}}, {K::Esc, {}}});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(vzPropGetHandle(line, VZ_PROP_ENT_LAYER), walls);
    const HANDLE surface =
        Run(kCmdSurface, {{K::Left, {20, 5}}, {K::Left, {35, 5}}, {K::Left, {35, 25}}, {K::Right, {30, 28}}});
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(vzPropGetHandle(surface, VZ_PROP_ENT_LAYER), walls);
    ASSERT_EQ(EntityCount(), before + 2);

    // Undo takes the surface away whole, then the line; redo brings them back with their vertices.
    ASSERT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_EQ(EntityCount(), before + 1);
    EXPECT_EQ(vzBlockGetLastEnt(Model()), line);
    EXPECT_EQ(Vertices(line).size(), 3u);
    ASSERT_EQ(vzDrwUndo(drawing, 0), 1);
    EXPECT_EQ(EntityCount(), before);
    ASSERT_EQ(vzDrwUndo(drawing, 1), 1);
    ASSERT_EQ(vzDrwUndo(drawing, 1), 1);
    ASSERT_EQ(EntityCount(), before + 2);
    EXPECT_EQ(Vertices(vzBlockGetLastEnt(Model())).size(), 3u);
    EXPECT_EQ(vzPropGetInt(vzBlockGetLastEnt(Model()), VZ_PROP_PLINE_CLOSED), 1);
}

TEST_F(LigneTest, ACommandOfAnotherIdIsLeftToItsOwner) {
    using K = Input::Kind;
    cCmd cmd;
    // The view has the program's two commands already: a second one of either id is refused.
    EXPECT_EQ(cmd.Create(Win(), kCmdLigne, u"LIGNE"), nullptr);
    EXPECT_EQ(cmd.Create(Win(), kCmdSurface, u"SURFACE"), nullptr);
    EXPECT_EQ(cmd.Create(Win(), 30000, u"BAS"), nullptr);
    EXPECT_EQ(cmd.Nom, u"BAS");
    const HANDLE other = cmd.Create(Win(), 30003, u"AUTRE");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(cmd.Nom, u"AUTRE");
    EXPECT_EQ(cmd.GetID(), 30003);
    EXPECT_EQ(cmd.GethWin(), Win());
    EXPECT_EQ(cmd.GethBlock(), Model());
    cmd.SetInt0(7);
    EXPECT_EQ(cmd.GetInt0(), 7);
    EXPECT_EQ(cCmd().GetID(), 0);
    // The program does not start it (it would end at once) and takes none of its clicks.
    const int before = EntityCount();
    EXPECT_EQ(Run(30003, {{K::Left, {5, 5}}, {K::Left, {15, 5}}, {K::Esc, {}}}), nullptr);
    EXPECT_EQ(EntityCount(), before);
    EXPECT_EQ(cmd.GetInt0(), 7);
}

// Without a point buffer every point is refused: the run adds nothing and harms nothing.
TEST_F(LigneTest, WithoutAPointBufferARunTakesNoPoint) {
    using K = Input::Kind;
    const HANDLE kept = std::exchange(hPtBuf, nullptr);
    const int before = EntityCount();
    EXPECT_EQ(Run(kCmdSurface, {{K::Left, {5, 5}}, {K::Left, {15, 5}}, {K::Left, {15, 15}}, {K::Esc, {}}}),
              nullptr);
    EXPECT_EQ(EntityCount(), before);
    hPtBuf = kept;
}

// Closing one view leaves the commands of the others working on the same buffer.
TEST_F(LigneTest, ClosingAnotherViewKeepsTheCommandsWorking) {
    using K = Input::Kind;
    const HANDLE buffer = hPtBuf;
    ASSERT_NE(buffer, nullptr);
    {
        QWidget other;
        other.resize(200, 200);
        other.show();
        cCad second(&other, 0);
        ASSERT_NE(second.GethWin(), nullptr);
    }
    EXPECT_EQ(hPtBuf, buffer);
    const HANDLE pline = Run(kCmdLigne, {{K::Left, {5, 5}}, {K::Left, {15, 5}}, {K::Esc, {}}});
    ASSERT_NE(pline, nullptr);
    EXPECT_EQ(Vertices(pline).size(), 2u);
}

// Grabs the view into a picture when it receives its event: posted among the input, it shows the view as
// the user sees it in the middle of a run.
class Grabber : public QObject {
public:
    explicit Grabber(QWidget* target) : target_(target) {}
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        picture = target_->grab().toImage();
        return true;
    }
    QImage picture;

private:
    QWidget* target_;
};

TEST_F(LigneTest, ASurfaceRunAsTheUserSeesIt) {
    using K = Input::Kind;
    Grabber grabber(host_.get());
    for (const Input& in : std::vector<Input>{{K::Left, {5, 5}}, {K::Left, {32, 6}}, {K::Left, {30, 24}},
                                              {K::Move, {8, 22}}})
        Post(in);
    QCoreApplication::postEvent(&grabber, new QEvent(QEvent::User));
    Post({K::Esc, {}});
    vzWndExeCommand(Win(), kCmdSurface, 0);
    QApplication::processEvents();
    ASSERT_FALSE(grabber.picture.isNull());
    const char* dir = std::getenv("VZ_SCREENSHOT_DIR");
    if (dir != nullptr && *dir != '\0')
        grabber.picture.save(QString::fromLocal8Bit(dir) + "/ligne_surface_running.png");
    cadlink_fixture::SaveScreenshot(*host_, "ligne_surface_done");
    const HANDLE pline = vzBlockGetLastEnt(Model());
    ASSERT_NE(pline, nullptr);
    EXPECT_EQ(Vertices(pline).size(), 3u);
    // The rubber band from the last point to the cursor is on the picture: its middle differs from the
    // background at the picture's corner.
    const QPointF a = Pixel({30, 24}), b = Pixel({8, 22});
    const QPoint mid = view_->mapTo(host_.get(), ((a + b) / 2).toPoint());
    const QRgb background = grabber.picture.pixel(view_->mapTo(host_.get(), QPoint(3, 3)));
    bool marked = false;
    for (int dy = -1; dy <= 1; ++dy)
        marked = marked || grabber.picture.pixel(mid + QPoint(0, dy)) != background;
    EXPECT_TRUE(marked);
}

// Enter, the keypad's Enter and Space, pressed in the view, end a run as a right click does: the points
// taken so far make the polyline, and the clicks after the key start nothing. The keys then reach no
// other command: a second key press does nothing more.
TEST_F(LigneTest, EnterAndSpaceEndARun) {
    using K = Input::Kind;
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const KeyCase keys[] = {{"Return", Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")},
                            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r")},
                            {"Space", Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")}};
    const double tol = PixelSize() * 1.01;
    auto postKey = [this](const KeyCase& k) {
        QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
        QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
    };
    for (const int id : {kCmdLigne, kCmdSurface})
        for (const KeyCase& k : keys) {
            SCOPED_TRACE(std::string(k.name) + (id == kCmdLigne ? " in LIGNE" : " in SURFACE"));
            const int before = EntityCount();
            const HANDLE last = vzBlockGetLastEnt(Model());
            std::vector<Step> steps;
            {
                WatchingSteps watching(steps);
                for (const Input& in : std::vector<Input>{{K::Left, {4, 4}}, {K::Left, {30, 5}}, {K::Left, {28, 24}}})
                    Post(in);
                postKey(k);
                // Clicks after the key: the run is over, they must not become vertices.
                for (const Input& in : std::vector<Input>{{K::Left, {10, 20}}, {K::Left, {36, 27}}})
                    Post(in);
                postKey(k);
                vzWndExeCommand(Win(), id, 0);
                QApplication::processEvents();
            }
            // The run finished with the three points taken before the key.
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.back().mode, 4);
            EXPECT_EQ(steps.back().count, 3);
            EXPECT_EQ(vzPropGetHandle(Win(), VZ_PROP_WND_COMMAND), nullptr);
            const HANDLE pline = vzBlockGetLastEnt(Model());
            ASSERT_NE(pline, last);
            EXPECT_EQ(EntityCount(), before + 1);
            EXPECT_EQ(vzPropGetInt(pline, VZ_PROP_PLINE_CLOSED), id == kCmdSurface ? 1 : 0);
            ExpectSamePoints(Vertices(pline), {Reported({4, 4}), Reported({30, 5}), Reported({28, 24})}, tol);
            vzBlockSelectEnt(Model(), nullptr, 0);
        }
}

// A key other than Enter or Space, or Enter when none of the program's commands runs, is left to the
// engine: the run goes on, and the key changes nothing.
TEST_F(LigneTest, OtherKeysLeaveTheRunGoing) {
    using K = Input::Kind;
    for (const Input& in : std::vector<Input>{{K::Left, {4, 4}}, {K::Left, {30, 5}}})
        Post(in);
    QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::postEvent(view_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    Post({K::Left, {28, 24}});
    Post({K::Esc, {}});
    vzWndExeCommand(Win(), kCmdLigne, 0);
    QApplication::processEvents();
    const HANDLE pline = vzBlockGetLastEnt(Model());
    ASSERT_NE(pline, nullptr);
    EXPECT_EQ(Vertices(pline).size(), 3u);
    // No command: Enter reaches the engine's own handling and adds nothing.
    const int before = EntityCount();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(view_, &enter);
    QApplication::processEvents();
    EXPECT_EQ(EntityCount(), before);
}

}  // namespace ligne_commands_test
