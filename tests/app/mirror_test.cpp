// The mirroring of user entities between the source and the rectified drawing, as the engine's events drive
// it: which entity types get a twin, the twin's place through the homography of each direction, one twin per
// key however often it is updated, the erase question, a new homography moving every twin, the cost of a
// long polyline, and the visible-area picture of the rectified view checked against numpy.

#include <QApplication>
#include <dlfcn.h>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_python.h"
#include "support/cpu_time.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink/events.h"
#include "cadlink_fixture.h"
#include "rectify/homography.h"
#include "rectify/zorv.h"
#include "base/cent_entity.h"
#include "ui/frame.h"
#include "base/tools.h"

namespace mirror_test {

using namespace vzapi;

// The source quadrilateral and its rectified image: a trapezoid seen in perspective onto a rectangle.
struct Quad {
    double x[4], y[4];
};
const Quad kSource{{-300, 300, 220, -220}, {-200, -200, 180, 180}};
const Quad kRectified{{-150, 150, 150, -150}, {-100, -100, 100, 100}};

void Pose(gHomographie& h, const Quad& from, const Quad& to) {
    h.Source(from.x[0], from.y[0], from.x[1], from.y[1], from.x[2], from.y[2], from.x[3], from.y[3]);
    h.Dest(to.x[0], to.y[0], to.x[1], to.y[1], to.x[2], to.y[2], to.x[3], to.y[3]);
    ASSERT_EQ(h.InitCoef(0), 1);
}

struct Pt {
    double x = 0, y = 0;
};

Pt Map(const gHomographie& h, double x, double y) {
    Pt p;
    EXPECT_EQ(h.CalcPt(x, y, &p.x, &p.y, 0), 1);
    return p;
}

std::vector<HANDLE> Entities(HANDLE model) {
    std::vector<HANDLE> out;
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        if (!vzPropGetBool(e, VZ_PROP_ENT_DELETED))
            out.push_back(e);
    return out;
}

int CountKey(HANDLE model, int key) {
    int n = 0;
    for (HANDLE e : Entities(model))
        n += vzPropGetInt(e, VZ_PROP_ENT_KEY) == key;
    return n;
}

// The boxes the program asks, answered from a script (Yes by default).
class Questions {
public:
    Questions()
        : previous_(SetMessageBoxHandler([this](MessageKind, const QString& text) {
              asked.push_back(text);
              return answerYes ? int(mrYes) : int(mrNo);
          })) {}
    ~Questions() { SetMessageBoxHandler(previous_); }
    std::vector<QString> asked;
    bool answerYes = true;

private:
    MessageBoxHandler previous_;
};

class MirrorTest : public cadlink_fixture::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1000, 420);
        auto* row = new QHBoxLayout(window.get());
        row->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            panel[i] = new QWidget(window.get());
            row->addWidget(panel[i]);
            inner[i] = new QWidget(panel[i]);
        }
        S = std::make_unique<TFrame1>(panel[0], kFrameSource, inner[0]);
        D = std::make_unique<TFrame1>(panel[1], kFrameRectified, inner[1]);
        window->show();
        QApplication::processEvents();

        Zorv = &doc;
        doc.CadS = S.get();
        doc.CadD = D.get();
        doc.Init();  // registers the document's event procedure
        ASSERT_EQ(S->cFrameCalage::InitCadre(800, 600, 255, 0xFF0000, 3, 3), 1);
        ASSERT_EQ(D->cFrameCalage::InitCadre(800, 600, 255, 0xFF0000, 3, 3), 1);
        Pose(doc.Homo, kSource, kRectified);
        Pose(doc.HomoDS, kRectified, kSource);
        doc.Echelle = 0.5;
        doc.NoPartiel = 1;  // no visible-area picture unless a test asks for it
        // An object type of kind surface in both drawings, as the object-type dialog makes them.
        for (TFrame1* f : {S.get(), D.get()}) {
            cLayer l;
            ASSERT_NE(l.Add(f->hDrw, QStringLiteral("Mur"), QStringLiteral("7"), nullptr, 0), nullptr);
            vzPropPutInt(l.hTab, VZ_PROP_TREC_INT4, 1);
            vzPropPutInt(l.hTab, VZ_PROP_TREC_INT0, 2);
            vzPropPutInt(l.hTab, VZ_PROP_TREC_INT1, 40);
            vzPropPutInt(l.hTab, VZ_PROP_LAYER_COLORT, 0x0000FF);
            vzPropPutInt(l.hTab, VZ_PROP_LAYER_FCOLORT, 0x00C000);
            (f == S.get() ? murS : murD) = l.hTab;
        }
        doc.MAJOk = 1;
    }

    void TearDown() override {
        Zorv = nullptr;
        // The program's own procedure takes the document's event types back.
        for (int type : kEventProcRegistrations)
            vzEventSetProc(type, EventProc, 0, Event);
        D.reset();
        S.reset();
        window.reset();
        QApplication::processEvents();
    }

    // A polyline drawn as the program draws one: started, given its layer and vertices, ended (the end
    // reports the new entity).
    HANDLE Pline(TFrame1& f, HANDLE layer, const std::vector<Pt>& pts) {
        HANDLE pl = vzBlockAddPolyline(f.Model(), 0, 0, 0);
        EXPECT_NE(pl, nullptr);
        vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, layer);
        for (const Pt& p : pts)
            vzPlineAddVer(pl, nullptr, p.x, p.y);
        vzPlineEnd(pl);
        return pl;
    }
    HANDLE Twin(TFrame1& other, HANDLE e) {
        return vzBlockGetEntByKey(other.Model(), vzPropGetInt(e, VZ_PROP_ENT_KEY));
    }

    std::unique_ptr<QWidget> window;
    QWidget* panel[2] = {};
    QWidget* inner[2] = {};
    std::unique_ptr<TFrame1> S, D;
    HANDLE murS = nullptr, murD = nullptr;
    cZorv doc;
};

TEST_F(MirrorTest, EachEntityTypeIsMirroredOrLeftAlone) {
    struct Case {
        const char* name;
        std::function<HANDLE(MirrorTest&)> make;
        bool mirrored;
    };
    const Case cases[] = {
        {"polyline on an object type", [](MirrorTest& t) { return t.Pline(*t.S, t.murS, {{0, 0}, {50, 0}, {50, 40}}); }, true},
        {"polyline on layer 0",
         [](MirrorTest& t) {
             return t.Pline(*t.S, vzDrwGetObjectByName(t.S->hDrw, VZ_TABLE_LAYER, u"0"), {{0, 0}, {50, 0}});
         },
         false},
        {"text", [](MirrorTest& t) { return vzBlockAddText2(t.S->Model(), u"A", 10, 20, 0, 2, 1, 0, 0); }, true},
        {"aligned dimension",
         [](MirrorTest& t) { return vzBlockAddDimAli(t.S->Model(), 0, 0, 80, 30, 0, 40, nullptr); }, true},
        {"leader", [](MirrorTest& t) { return vzBlockAddLeader(t.S->Model(), u"L", 60, 60, 5, 10, 10, 0, 0); }, true},
        {"line", [](MirrorTest& t) { return vzBlockAddLine(t.S->Model(), 0, 0, 30, 30); }, false},
        {"circle", [](MirrorTest& t) { return vzBlockAddCircle(t.S->Model(), 5, 5, 20, 0); }, false},
        {"horizontal dimension",
         [](MirrorTest& t) { return vzBlockAddDimHor(t.S->Model(), 0, 0, 80, 30, 50, nullptr); }, false},
    };
    int nextKey = 101;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Entities(D->Model()).size();
        const HANDLE e = c.make(*this);
        ASSERT_NE(e, nullptr);
        const size_t after = Entities(D->Model()).size();
        if (!c.mirrored) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_KEY), 0);
            continue;
        }
        EXPECT_EQ(after, before + 1);
        EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_KEY), nextKey);
        EXPECT_EQ(doc.LastKey, nextKey + 1);
        const HANDLE twin = Twin(*D, e);
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(vzPropGetInt(twin, VZ_PROP_ENT_TYPE), vzPropGetInt(e, VZ_PROP_ENT_TYPE));
        ++nextKey;
    }
    // Before the document is ready nothing is mirrored.
    doc.MAJOk = 0;
    const size_t before = Entities(D->Model()).size();
    Pline(*S, murS, {{0, 0}, {1, 1}});
    EXPECT_EQ(Entities(D->Model()).size(), before);
}

TEST_F(MirrorTest, APolylineOnAnObjectTypeGetsItsTwinThroughTheHomographyOfItsDirection) {
    struct Case {
        const char* name;
        bool fromSource;
    };
    for (const Case c : {Case{"source to rectified", true}, Case{"rectified to source", false}}) {
        SCOPED_TRACE(c.name);
        TFrame1& own = c.fromSource ? *S : *D;
        TFrame1& other = c.fromSource ? *D : *S;
        const gHomographie& h = c.fromSource ? doc.Homo : doc.HomoDS;
        const std::vector<Pt> pts = {{-120, -80}, {140, -60}, {100, 90}, {-90, 70}};
        const HANDLE pl = Pline(own, c.fromSource ? murS : murD, pts);
        const HANDLE twin = Twin(other, pl);
        ASSERT_NE(twin, nullptr);
        EXPECT_GE(vzPropGetInt(pl, VZ_PROP_ENT_KEY), 101);
        EXPECT_EQ(vzPropGetHandle(twin, VZ_PROP_ENT_LAYER), c.fromSource ? murD : murS);
        cPline t(twin);
        ASSERT_EQ(t.GetNVers(), 4);
        for (int i = 0; i < 4; ++i) {
            const Pt m = Map(h, pts[i].x, pts[i].y);
            EXPECT_NEAR(t.GetX(i), m.x, 1e-9) << i;
            EXPECT_NEAR(t.GetY(i), m.y, 1e-9) << i;
        }
        // Both follow the object type: a surface is closed and filled with the type's colours.
        for (HANDLE e : {pl, twin}) {
            EXPECT_TRUE(vzPropGetBool(e, VZ_PROP_PLINE_CLOSED));
            EXPECT_TRUE(vzPropGetBool(e, VZ_PROP_ENT_FILLED));
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_COLORT), 0x0000FF);
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_FCOLORT), 0x00C000);
            EXPECT_EQ(vzPropGetInt(e, VZ_PROP_ENT_FALPHA), 40);
        }
    }
}

TEST_F(MirrorTest, TextsDimensionsAndLeadersMapTheirPointsAndScaleTheTextHeight) {
    // A text of height 2 in the source: height × scale in the rectified drawing, and back.
    const HANDLE text = vzBlockAddText2(S->Model(), u"Porte", 10, 20, 0, 2, 1, 0, 0);
    const HANDLE twin = Twin(*D, text);
    ASSERT_NE(twin, nullptr);
    const Pt m = Map(doc.Homo, 10, 20);
    EXPECT_NEAR(vzPropGetFloat(twin, VZ_PROP_TEXT_POSX), m.x, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(twin, VZ_PROP_TEXT_POSY), m.y, 1e-9);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(twin, VZ_PROP_TEXT_HEIGHT), 1.0);
    EXPECT_EQ(vzPropGetHandle(twin, VZ_PROP_TEXT_TEXTSTYLE), D->hTextStyle);
    EXPECT_EQ(vzPropGetHandle(twin, VZ_PROP_ENT_LAYER), D->LayerTexte.hTab);
    EXPECT_EQ(vzPropGetHandle(text, VZ_PROP_ENT_LAYER), S->LayerTexte.hTab);

    const HANDLE back = vzBlockAddText2(D->Model(), u"Fenêtre", -30, 15, 0, 1, 1, 0, 0);
    const HANDLE backTwin = Twin(*S, back);
    ASSERT_NE(backTwin, nullptr);
    const Pt b = Map(doc.HomoDS, -30, 15);
    EXPECT_NEAR(vzPropGetFloat(backTwin, VZ_PROP_TEXT_POSX), b.x, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(backTwin, VZ_PROP_TEXT_POSY), b.y, 1e-9);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(backTwin, VZ_PROP_TEXT_HEIGHT), 2.0);

    struct PointProps {
        int x, y;
    };
    struct Case {
        const char* name;
        HANDLE entity;
        std::vector<PointProps> points;
        int styleProp;
        HANDLE style;
        HANDLE layer;
    };
    const Case cases[] = {
        {"aligned dimension", vzBlockAddDimAli(S->Model(), -50, -40, 90, 30, 0, 60, nullptr),
         {{VZ_PROP_DIMALI_DP1X, VZ_PROP_DIMALI_DP1Y}, {VZ_PROP_DIMALI_DP2X, VZ_PROP_DIMALI_DP2Y}}, VZ_PROP_DIM_DIMSTYLE,
         D->hDimStyle, D->LayerDim.hTab},
        {"leader", vzBlockAddLeader(S->Model(), u"L", 70, 50, 5, 20, -10, 0, 0),
         {{VZ_PROP_LDR_TPX, VZ_PROP_LDR_TPY}, {VZ_PROP_LDR_P0X, VZ_PROP_LDR_P0Y}}, VZ_PROP_LDR_DIMSTYLE, D->hDimLeader,
         D->LayerLeader.hTab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.entity, nullptr);
        const HANDLE t = Twin(*D, c.entity);
        ASSERT_NE(t, nullptr);
        for (const PointProps& p : c.points) {
            const Pt e = Map(doc.Homo, vzPropGetFloat(c.entity, p.x), vzPropGetFloat(c.entity, p.y));
            EXPECT_NEAR(vzPropGetFloat(t, p.x), e.x, 1e-9);
            EXPECT_NEAR(vzPropGetFloat(t, p.y), e.y, 1e-9);
        }
        EXPECT_EQ(vzPropGetHandle(t, c.styleProp), c.style);
        EXPECT_EQ(vzPropGetHandle(t, VZ_PROP_ENT_LAYER), c.layer);
    }
}

// A grip dragged in the source view moves the twin's vertex; the twin is updated, not copied again.
TEST_F(MirrorTest, AGripMoveUpdatesTheTwin) {
    const HANDLE pl = Pline(*S, murS, {{-100, -50}, {100, -50}, {100, 60}, {-100, 60}});
    const int key = vzPropGetInt(pl, VZ_PROP_ENT_KEY);
    ASSERT_EQ(CountKey(D->Model(), key), 1);
    const HANDLE win = S->Win();
    vzWndZoomRect(win, -200, -150, 200, 150);
    QApplication::processEvents();
    QWidget* view = inner[0]->childAt(inner[0]->width() / 2, inner[0]->height() / 2);
    ASSERT_NE(view, nullptr);
    cadlink_fixture::FocusView(view);
    auto pixel = [&](double x, double y) {
        int px = 0, py = 0;
        vzWndCoordFromDrw(win, x, y, &px, &py);
        return QPointF(px, py);
    };
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent ev(type, at, view->mapToGlobal(at), b, bs, Qt::NoModifier);
        QApplication::sendEvent(view, &ev);
    };
    auto click = [&](QPointF at) {
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    };
    // Select the polyline by its edge, take the grip of vertex 2, drop it at (140, 90).
    click(pixel(0, -50));
    click(pixel(100, 60));
    const QPointF to = pixel(140, 90);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
    click(to);
    cPline s(pl);
    ASSERT_GT(std::abs(s.GetX(2) - 100), 1.0) << "the grip drag did not reach the polyline";
    EXPECT_EQ(CountKey(D->Model(), key), 1);
    cPline t(Twin(*D, pl));
    ASSERT_EQ(t.GetNVers(), 4);
    for (int i = 0; i < 4; ++i) {
        const Pt m = Map(doc.Homo, s.GetX(i), s.GetY(i));
        EXPECT_NEAR(t.GetX(i), m.x, 1e-9) << i;
        EXPECT_NEAR(t.GetY(i), m.y, 1e-9) << i;
    }
}

// The user's erasure as the erase command makes it: one undo step of the source drawing.
void EraseAsCommand(HANDLE drw, HANDLE e) {
    vzDrwUndoRecord(drw, 0);
    vzEntErase(e, 1);
    vzDrwUndoRecord(drw, 1);
}

TEST_F(MirrorTest, ErasingAsksOnceAndErasesTheTwinOnlyOnYes) {
    Questions q;
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        q.asked.clear();
        q.answerYes = yes;
        const HANDLE pl = Pline(*S, murS, {{0, 0}, {60, 0}, {60, 30}});
        const int key = vzPropGetInt(pl, VZ_PROP_ENT_KEY);
        ASSERT_NE(Twin(*D, pl), nullptr);
        EraseAsCommand(S->hDrw, pl);
        ASSERT_EQ(q.asked.size(), 1u);
        EXPECT_EQ(q.asked[0], QStringLiteral("On supprime cet objet ?"));
        EXPECT_EQ(CountKey(S->Model(), key), 0);
        EXPECT_EQ(CountKey(D->Model(), key), yes ? 0 : 1);
        if (yes) {
            // The twin's erasure is an undo step of its own drawing.
            ASSERT_EQ(vzDrwUndo(D->hDrw, 0), 1);
            EXPECT_EQ(CountKey(D->Model(), key), 1);
        } else {
            // The entity comes back with an undo of its drawing; bringing it back asks nothing and leaves
            // its twin alone.
            ASSERT_EQ(vzDrwUndo(S->hDrw, 0), 1);
            EXPECT_EQ(CountKey(S->Model(), key), 1);
            EXPECT_EQ(CountKey(D->Model(), key), 1);
        }
        EXPECT_EQ(q.asked.size(), 1u);
    }
    // A calibration element is never asked about.
    q.asked.clear();
    EraseAsCommand(S->hDrw, S->Pl[0].hEnt);
    EXPECT_TRUE(q.asked.empty());
}

TEST_F(MirrorTest, ANewHomographyMovesEveryTwinAndKeepsTheKeysUnique) {
    const HANDLE pl = Pline(*S, murS, {{-60, -40}, {80, -30}, {70, 50}});
    const HANDLE text = vzBlockAddText2(S->Model(), u"T", 25, -15, 0, 2, 1, 0, 0);
    // Entities of a loaded drawing: a keyed one and, before it in the block, one still without a key.
    vzEventsEnable(0);
    const HANDLE keyless = vzBlockAddText2(S->Model(), u"K", 5, 5, 0, 2, 1, 0, 0);
    const HANDLE keyed = vzBlockAddText2(S->Model(), u"L", -5, 5, 0, 2, 1, 0, 0);
    vzPropPutInt(keyed, VZ_PROP_ENT_KEY, 140);
    vzEventsEnable(1);
    doc.LastKey = 101;

    const Quad moved{{-160, 140, 150, -150}, {-110, -90, 100, 110}};
    Pose(doc.Homo, kSource, moved);
    Pose(doc.HomoDS, moved, kSource);
    doc.RecalculTout();

    cPline s(pl), t(Twin(*D, pl));
    ASSERT_EQ(t.GetNVers(), 3);
    for (int i = 0; i < 3; ++i) {
        const Pt m = Map(doc.Homo, s.GetX(i), s.GetY(i));
        EXPECT_NEAR(t.GetX(i), m.x, 1e-9);
        EXPECT_NEAR(t.GetY(i), m.y, 1e-9);
    }
    const Pt m = Map(doc.Homo, 25, -15);
    EXPECT_NEAR(vzPropGetFloat(Twin(*D, text), VZ_PROP_TEXT_POSX), m.x, 1e-9);
    // Every key once per drawing, the keyless entity above the keyed one, the next key above them all.
    EXPECT_EQ(vzPropGetInt(keyless, VZ_PROP_ENT_KEY), 141);
    EXPECT_EQ(doc.LastKey, 142);
    for (HANDLE e : Entities(S->Model())) {
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        if (key > 100) {
            EXPECT_EQ(CountKey(S->Model(), key), 1) << key;
            EXPECT_EQ(CountKey(D->Model(), key), 1) << key;
        }
    }
}

TEST_F(MirrorTest, ALongPolylineMirrorsInTimeLinearInItsSize) {
    // A polyline of n vertices and its twin, made once; the test then times updates of the twin.
    auto polyline = [&](int n) {
        vzEventsEnable(0);
        HANDLE pl = vzBlockAddPolyline(S->Model(), 0, 0, 0);
        vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, murS);
        for (int i = 0; i < n; ++i)
            vzPlineAddVer(pl, nullptr, 150 * std::cos(2 * M_PI * i / n), 100 * std::sin(2 * M_PI * i / n));
        vzPlineEnd(pl);
        vzEventsEnable(1);
        EXPECT_EQ(cPline(doc.MAJEnt(pl)).GetNVers(), n);
        return pl;
    };
    const HANDLE small = polyline(20000), large = polyline(160000);
    // Eight times the vertices: a linear update takes about eight times as long (up to about three times
    // more as the larger one outgrows the processor's caches); one that walks the vertex list per vertex
    // sixty-four times. Processor time, the best of interleaved turns.
    const cpu_time::Turns t = cpu_time::InTurns([&] { doc.MAJEnt(small); }, [&] { doc.MAJEnt(large); }, 4);
    EXPECT_LT(t.Ratio(), 30.0) << t.small << " s for 20,000 vertices, " << t.large << " s for 160,000";
    EXPECT_EQ(cPline(doc.MAJEnt(large)).GetNVers(), 160000);
}

// ---- the visible-area picture ----

class PartialTest : public MirrorTest {
protected:
    // A 24-bit photo of w × h pixels whose every pixel tells its column and row, made in the source
    // drawing; the rectified frame holds a placed picture to be replaced.
    void MakePhoto(int w, int h) {
        S->Image.hTab = vzDrwAddImage2(S->hDrw, u"PHOTO", w, h, 24, nullptr, false);
        ASSERT_NE(S->Image.hTab, nullptr);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                vzImageSetPixelRGB(S->Image.hTab, c, r, c % 256, r % 256, (c / 256) * 16 + (r / 256) + 1);
        D->Image.hTab = vzDrwAddImage2(D->hDrw, u"IMGSOURCE", 4, 4, 24, nullptr, false);
        vzEventsEnable(0);
        D->Raster.Add(D->Model(), D->Image.hTab, -2, -2, 4, 4, 0);
        vzEventsEnable(1);
        ASSERT_NE(D->Raster.hEnt, nullptr);
    }
    std::vector<int> Pixels(HANDLE img, int w, int h) {
        std::vector<int> out;
        out.reserve(size_t(w) * h * 3);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                int red = 0, green = 0, blue = 0;
                vzImageGetPixelRGB(img, c, r, &red, &green, &blue);
                out.insert(out.end(), {red, green, blue});
            }
        return out;
    }
};

// numpy solves the homography from the four point pairs itself and resamples by rounding down, the pixels
// outside the photo in the drawing's background colour; pixels whose source point lies within 1e-7 of a
// pixel edge may go either way and are not counted.
const char* kNumpyCheck = R"PY(
import sys, numpy as np
d = sys.stdin.read().split()
pos = 0
def take(n, conv=float):
    global pos
    v = [conv(x) for x in d[pos:pos + n]]
    pos += n
    return v
src = np.array(take(8)).reshape(4, 2); dst = np.array(take(8)).reshape(4, 2)
xmin, ymax, pix = take(3)
W, H, pw, ph = take(4, int)
background = take(3, int)
photo = np.array(take(pw * ph * 3, int)).reshape(ph, pw, 3)
got = np.array(take(W * H * 3, int)).reshape(H, W, 3)
A = []; b = []
for (X, Y), (x, y) in zip(src, dst):
    A.append([X, Y, 1, 0, 0, 0, -x * X, -x * Y]); b.append(x)
    A.append([0, 0, 0, X, Y, 1, -y * X, -y * Y]); b.append(y)
h = np.linalg.solve(np.array(A), np.array(b))
c, r = np.meshgrid(np.arange(W), np.arange(H))
x = xmin + c * pix; y = ymax - r * pix
den = h[6] * x + h[7] * y + 1
xs = (h[0] * x + h[1] * y + h[2]) / den; ys = (h[3] * x + h[4] * y + h[5]) / den
col = np.floor(xs).astype(np.int64) + pw // 2; row = np.floor(ys).astype(np.int64) + ph // 2
inside = (col >= 0) & (col < pw) & (row >= 0) & (row < ph)
want = np.empty((H, W, 3), dtype=np.int64)
want[:] = background
want[inside] = photo[row[inside], col[inside]]
edge = (np.abs(xs - np.round(xs)) < 1e-7) | (np.abs(ys - np.round(ys)) < 1e-7)
bad = np.any(want != got, axis=2) & ~edge
print(int(bad.sum()), int(inside.sum()), int((~edge).sum()))
)PY";

TEST_F(PartialTest, TheRectifiedViewShowsThePhotoResampledAsNumpyDoesAcrossTheCentre) {
    if (!std::filesystem::exists(VZ_TEST_SYSTEM_PYTHON) ||
        std::system((std::string(VZ_TEST_SYSTEM_PYTHON) + " -c 'import numpy' 2>/dev/null").c_str()) != 0)
        GTEST_FAIL() << "python3 with numpy is needed";
    const int pw = 120, ph = 90;
    MakePhoto(pw, ph);
    struct Case {
        const char* name;
        Quad rectified;  // image of kSource
        double cx, cy, pix;
    };
    // The identity at a quarter pixel shows any repeated column or row at the centre at once.
    const Case cases[] = {
        {"identity, four screen pixels per photo pixel", kSource, 0.3, -0.2, 0.25},
        {"perspective", kRectified, 0, 0, 0.4},
        {"perspective, off centre", kRectified, 20, -15, 0.13},
    };
    doc.NoPartiel = 0;
    const HANDLE win = D->Win();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pose(doc.Homo, kSource, c.rectified);
        Pose(doc.HomoDS, c.rectified, kSource);
        doc.HomoChange = 1;
        vzWndZoomPos(win, c.cx, c.cy, c.pix);
        // The paint before the view's contents rebuilds the picture.
        D->Raster2Ok = 0;
        vzWndRedraw(win);
        QApplication::processEvents();
        D->Redessine();
        QApplication::processEvents();
        if (D->Raster2Ok == 0)
            doc.TransformePartiel(nullptr);
        ASSERT_EQ(D->Raster2Ok, 1);
        const int W = vzPropGetInt(win, VZ_PROP_WND_WIDTH), H = vzPropGetInt(win, VZ_PROP_WND_HEIGHT);
        const HANDLE img = D->Image.hTab;
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(vzPropGetInt(img, VZ_PROP_IMAGE_WPIX), W);
        EXPECT_EQ(vzPropGetInt(img, VZ_PROP_IMAGE_HPIX), H);
        EXPECT_EQ(vzPropGetHandle(D->Raster.hEnt, VZ_PROP_IMGREF_NAME), img);

        std::ostringstream in;
        in.precision(17);
        for (int i = 0; i < 4; ++i)
            in << c.rectified.x[i] << ' ' << c.rectified.y[i] << ' ';
        for (int i = 0; i < 4; ++i)
            in << kSource.x[i] << ' ' << kSource.y[i] << ' ';
        in << doc.xminold << ' ' << vzPropGetFloat(win, VZ_PROP_WND_YMAX) << ' ' << doc.pixold << ' ' << W << ' ' << H
           << ' ' << pw << ' ' << ph << '\n';
        const int background = vzPropGetInt(D->hDrw, VZ_PROP_DRW_COLORBACKM);  // 0x00BBGGRR
        in << (background & 0xFF) << ' ' << ((background >> 8) & 0xFF) << ' ' << ((background >> 16) & 0xFF) << '\n';
        for (int v : Pixels(S->Image.hTab, pw, ph))
            in << v << ' ';
        for (int v : Pixels(img, W, H))
            in << v << ' ';
        const std::string out = app_python::RunPythonText(kNumpyCheck, in.str());
        std::istringstream res(out);
        long bad = -1, inside = 0, counted = 0;
        res >> bad >> inside >> counted;
        ASSERT_GE(bad, 0) << out;
        EXPECT_EQ(bad, 0) << "of " << counted << " pixels";
        EXPECT_GT(inside, W * H / 10);
    }
    // An unchanged view and homography rebuild nothing.
    const HANDLE img = D->Image.hTab;
    doc.TransformePartiel(nullptr);
    EXPECT_EQ(D->Image.hTab, img);
    // Each rebuild replaced the record before it: the rectified drawing holds the last picture only.
    int records = 0;
    for (HANDLE r = vzDrwGetFirstObject(D->hDrw, VZ_TABLE_IMAGE); r != nullptr; r = vzDrwGetNextObject(D->hDrw, r))
        ++records;
    EXPECT_EQ(records, 1);
}

// The picture is read straight from the photo's pixels: a grey photo held at 8 bits (palette), 24 bits or
// 32 bits gives the same picture.
TEST_F(PartialTest, EveryPhotoDepthGivesTheSamePicture) {
    const int pw = 64, ph = 48;
    MakePhoto(pw, ph);
    Pose(doc.Homo, kSource, kRectified);
    Pose(doc.HomoDS, kRectified, kSource);
    doc.NoPartiel = 0;
    const HANDLE win = D->Win();
    vzWndZoomPos(win, 1.5, -2.5, 0.12);
    const int W = vzPropGetInt(win, VZ_PROP_WND_WIDTH), H = vzPropGetInt(win, VZ_PROP_WND_HEIGHT);
    auto pictureOf = [&](int bits, const char16_t* name) {
        const int bytes = bits / 8;
        const int stride = ((pw * bits + 7) / 8 + 3) / 4 * 4;
        std::vector<uint8_t> data(size_t(stride) * ph, 0);
        for (int r = 0; r < ph; ++r)
            for (int c = 0; c < pw; ++c) {
                const auto grey = static_cast<uint8_t>((3 * c + 5 * r) % 256);
                for (int k = 0; k < bytes; ++k)
                    data[size_t(r) * stride + size_t(c) * bytes + k] = k == 3 ? 255 : grey;
            }
        S->Image.hTab = vzDrwAddImage2(S->hDrw, name, pw, ph, bits, data.data(), false);
        EXPECT_NE(S->Image.hTab, nullptr);
        doc.HomoChange = 1;
        D->Raster2Ok = 0;
        doc.TransformePartiel(nullptr);
        EXPECT_EQ(D->Raster2Ok, 1) << bits << " bits";
        return Pixels(D->Image.hTab, W, H);
    };
    const std::vector<int> p24 = pictureOf(24, u"P24");
    EXPECT_EQ(pictureOf(8, u"P8"), p24);
    EXPECT_EQ(pictureOf(32, u"P32"), p24);
    // Much of the view shows the photo, not the drawing's background.
    const int background = vzPropGetInt(D->hDrw, VZ_PROP_DRW_COLORBACKM);  // 0x00BBGGRR
    int photoPixels = 0;
    for (size_t i = 0; i + 2 < p24.size(); i += 3)
        photoPixels += p24[i] != (background & 0xFF) || p24[i + 1] != ((background >> 8) & 0xFF) ||
                       p24[i + 2] != ((background >> 16) & 0xFF);
    EXPECT_GT(photoPixels, W * H / 8);
}

TEST_F(PartialTest, NothingIsBuiltWithoutAPhotoOrWhenSwitchedOff) {
    struct Case {
        const char* name;
        int noPartiel, sansSource;
        bool photo;
    };
    const Case cases[] = {{"no photo", 0, 0, false}, {"switched off", 1, 0, true}, {"no source", 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.photo && S->Image.hTab == nullptr)
            MakePhoto(40, 30);
        if (!c.photo) {
            D->Raster.hEnt = vzBlockAddLine(D->Model(), 0, 0, 1, 1);  // something placed, no photo
            S->WPhoto = S->HPhoto = 0;
        }
        doc.NoPartiel = c.noPartiel;
        doc.SansSource = c.sansSource;
        doc.HomoChange = 1;
        D->Raster2Ok = 0;
        doc.TransformePartiel(nullptr);
        EXPECT_EQ(D->Raster2Ok, 0);
    }
}

}  // namespace mirror_test

namespace mirror_test {

bool ImageLibraryInstalled() {
    void* probe = ::dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_LOCAL);
    if (probe != nullptr)
        ::dlclose(probe);
    return probe != nullptr;
}

// A façade photographed at an angle: the rectangle kRectified of the plane appears as the trapezoid kSource,
// its windows a regular grid of the plane mapped into the photo. The rectified view must show them upright.
TEST_F(MirrorTest, ScreenshotOfTheRectifiedViewOfAPhotoTakenAtAnAngle) {
    if (!ImageLibraryInstalled())
        GTEST_FAIL() << "the image library is not installed";
    const int w = 800, h = 600;
    QImage photo(w, h, QImage::Format_RGB32);
    photo.fill(QColor(90, 120, 160));
    auto toPhoto = [&](Pt p) { return QPointF(p.x + w / 2, h / 2 - p.y); };
    auto plane = [&](double u, double v) { return toPhoto(Map(doc.HomoDS, u, v)); };
    QPainter paint(&photo);
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(Qt::NoPen);
    paint.setBrush(QColor(205, 180, 140));
    paint.drawPolygon(QPolygonF({plane(-150, -100), plane(150, -100), plane(150, 100), plane(-150, 100)}));
    paint.setBrush(QColor(40, 50, 70));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j) {
            const double u = -130 + i * 55, v = -80 + j * 60;
            paint.drawPolygon(QPolygonF({plane(u, v), plane(u + 30, v), plane(u + 30, v + 40), plane(u, v + 40)}));
        }
    paint.end();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("facade.png"));
    ASSERT_TRUE(photo.save(file, "PNG"));
    doc.MAJOk = 0;
    ASSERT_EQ(S->ChargeImage(file), 0);
    ASSERT_EQ(D->ChargeImage(file), 0);
    // The loaded frames have new drawings: the object type again, and the mirroring on.
    for (TFrame1* f : {S.get(), D.get()}) {
        cLayer l;
        l.Add(f->hDrw, QStringLiteral("Mur"), QStringLiteral("7"), nullptr, 0);
        vzPropPutInt(l.hTab, VZ_PROP_TREC_INT4, 1);
        vzPropPutInt(l.hTab, VZ_PROP_TREC_INT0, 1);
        vzPropPutInt(l.hTab, VZ_PROP_LAYER_COLORT, 0x0000FF);
        (f == S.get() ? murS : murD) = l.hTab;
    }
    doc.MAJOk = 1;
    // The façade's outline drawn on the photo, and its twin in the rectified view.
    Pline(*S, murS, {{-300, -200}, {300, -200}, {220, 180}, {-220, 180}, {-300, -200}});
    doc.NoPartiel = 0;
    doc.HomoChange = 1;
    vzWndZoomRect(S->Win(), -420, -320, 420, 320);
    vzWndZoomRect(D->Win(), -200, -140, 200, 140);
    doc.Redraw();
    QApplication::processEvents();
    EXPECT_EQ(D->Raster2Ok, 1);
    // The rectified view's picture: a window of the plane at (u, v) lies in the middle of a dark square.
    const HANDLE img = D->Image.hTab;
    ASSERT_NE(img, nullptr);
    int px = 0, py = 0;
    ASSERT_TRUE(vzWndCoordFromDrw(D->Win(), -115, -60, &px, &py));
    int r = 0, g = 0, b = 0;
    ASSERT_TRUE(vzImageGetPixelRGB(img, px, py, &r, &g, &b));
    EXPECT_LT(r + g + b, 250) << r << " " << g << " " << b;
    ASSERT_TRUE(vzWndCoordFromDrw(D->Win(), -115, -30, &px, &py));  // wall between two rows of windows
    ASSERT_TRUE(vzImageGetPixelRGB(img, px, py, &r, &g, &b));
    EXPECT_GT(r, 150);
    // The source view shows its photo: the recalculation its paint started did not blank it.
    const QImage left = S->Cad ? inner[0]->grab().toImage() : QImage();
    int sky = 0;
    for (int y = 0; y < left.height(); y += 4)
        for (int x = 0; x < left.width(); x += 4)
            sky += left.pixel(x, y) == qRgb(90, 120, 160);
    EXPECT_GT(sky, 500);
    cadlink_fixture::SaveScreenshot(*window, QStringLiteral("mirror_rectified_view"));
}

}  // namespace mirror_test

namespace mirror_test {

TEST_F(MirrorTest, SelectionAndLayerVisibilityReachBothDrawings) {
    const HANDLE pl = Pline(*S, murS, {{0, 0}, {40, 0}, {40, 40}});
    const int key = vzPropGetInt(pl, VZ_PROP_ENT_KEY);
    ZORVSelect(key);
    EXPECT_EQ(vzBlockGetFirstSel(S->Model()), pl);
    EXPECT_EQ(vzBlockGetFirstSel(D->Model()), Twin(*D, pl));
    ZORVUnSelect();
    EXPECT_EQ(vzBlockGetFirstSel(S->Model()), nullptr);
    EXPECT_EQ(vzBlockGetFirstSel(D->Model()), nullptr);
    ZORVSelect(9999);  // a key no drawing holds selects nothing
    EXPECT_EQ(vzBlockGetFirstSel(S->Model()), nullptr);

    // A layer of another drawing (the object-type dialog's), named in another case.
    const HANDLE proto = vzCreateDrawing();
    cLayer l;
    l.Add(proto, QStringLiteral("MUR"), QStringLiteral("7"), nullptr, 0);
    for (const bool visible : {false, true}) {
        vzPropPutBool(l.hTab, VZ_PROP_LAYER_VISIBLE, visible);
        ZORVLayerVisible(l.hTab);
        EXPECT_EQ(vzPropGetBool(murS, VZ_PROP_LAYER_VISIBLE), visible);
        EXPECT_EQ(vzPropGetBool(murD, VZ_PROP_LAYER_VISIBLE), visible);
    }
    vzDeleteDrawing(proto);
}

TEST_F(MirrorTest, TheStatusBarsShowTheCursor) {
    struct Case {
        const char* name;
        int frame;  // 0 source, 1 rectified
    };
    for (const Case c : {Case{"source", 0}, Case{"rectified", 1}}) {
        SCOPED_TRACE(c.name);
        TFrame1& f = c.frame == 0 ? *S : *D;
        vzWndZoomRect(f.Win(), -100, -80, 100, 80);
        QApplication::processEvents();
        QWidget* view = inner[c.frame]->childAt(inner[c.frame]->width() / 2, inner[c.frame]->height() / 2);
        ASSERT_NE(view, nullptr);
        cadlink_fixture::FocusView(view);
        const QPointF at(40, 30);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        const QStringList parts = f.stPanel[0]->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(parts.size(), c.frame == 0 ? 2 : 5) << f.stPanel[0]->text().toStdString();
        double x = 0, y = 0;
        vzWndCoordToDrw(f.Win(), 40, 30, &x, &y);
        double pixel = vzPropGetFloat(f.Win(), VZ_PROP_WND_PIXELSIZE);
        EXPECT_NEAR(StrToDouble(parts[0], 1e99), x, pixel);
        EXPECT_NEAR(StrToDouble(parts[1], 1e99), y, pixel);
        for (int i = 0; i < parts.size(); ++i)
            if (parts[i] != QStringLiteral("E:"))
                EXPECT_EQ(parts[i].section(u'.', 1).size(), 3) << parts[i].toStdString();
        if (c.frame == 1)
            EXPECT_EQ(parts[3], QStringLiteral("E:"));
    }
}

}  // namespace mirror_test
