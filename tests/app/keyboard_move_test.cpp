// The arrow keys move the selection of a view (the keyboard move, on by default), and the program follows
// such a move as it follows a grip moved with the mouse: a drawn line or surface moves with its twin in
// the other drawing (in the two DXF exports too), the calibration quadrilateral moved on the photo gives the
// results of where it stands.
// Ctrl+Z takes back each press whole in both drawings, Ctrl+Y does it again. The keys are typed through the
// toolkit into the window that has the keyboard, as the user's own; offscreen and under an X server.

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include <array>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app_python.h"
#include "support/cpu_time.h"
#include "window_run_fixture.h"

namespace keyboard_move_test {

using namespace window_run;

// What a drawing holds of one entity: its vertices.
std::vector<Pt> Sommets(HANDLE e) {
    std::vector<Pt> out;
    cPline pl(e);
    for (int i = 0; i < pl.GetNVers(); ++i)
        out.push_back({pl.GetX(i), pl.GetY(i)});
    return out;
}

bool Memes(const std::vector<Pt>& a, const std::vector<Pt>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

// The same vertices, each coordinate within rel times its size (0: exactly).
void ExpectSommets(const std::vector<Pt>& got, const std::vector<Pt>& want, double rel) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, rel * (1 + std::fabs(want[i].x))) << "vertex " << i;
        EXPECT_NEAR(got[i].y, want[i].y, rel * (1 + std::fabs(want[i].y))) << "vertex " << i;
    }
}

// Counts the paintings of a widget while it lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : widget_(w) { widget_->installEventFilter(this); }
    ~PaintCounter() override { widget_->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QWidget* widget_;
};

// The results as the user reads them.
struct Resultats {
    double Echelle = 0, AX = 0, AY = 0;
    QString memo;
};

class KeyboardMoveTest : public WindowRunTest {
protected:
    void SetUp() override {
        WindowRunTest::SetUp();
        OpenPhoto(QStringLiteral("facade.png"));
    }

    // The vertices mapped from the source drawing into the rectified one.
    static std::vector<Pt> Redresses(const std::vector<Pt>& source) {
        std::vector<Pt> out;
        for (const Pt& p : source)
            out.push_back(Dans(Zorv->FrameD, p));
        return out;
    }

    static Resultats Lit() {
        return {Zorv->Echelle, Zorv->AX, Zorv->AY, FZorvTools->Memo2->toPlainText()};
    }
    // The results are those a calculation gives for where the calibration elements stand now.
    static void ExpectAJour(const char* what) {
        SCOPED_TRACE(what);
        const Resultats maintenant = Lit();
        Zorv->Calcul();
        QApplication::processEvents();
        const Resultats calcule = Lit();
        EXPECT_NEAR(maintenant.Echelle, calcule.Echelle, 1e-9 * calcule.Echelle);
        EXPECT_NEAR(maintenant.AX, calcule.AX, 1e-9);
        EXPECT_NEAR(maintenant.AY, calcule.AY, 1e-9);
        EXPECT_EQ(maintenant.memo, calcule.memo);
    }
    // The rectified quadrilateral is the source one seen through the calibration.
    static void ExpectCadreRedresse() {
        ExpectSommets(Sommets(Zorv->CadD->Cadre.hEnt), Redresses(Sommets(Zorv->CadS->Cadre.hEnt)), 1e-6);
    }

    // The DXF files the two exports ("Export Source", "Export Résultat") write: their names, the source
    // file's first.
    std::array<QString, 2> Exporte() {
        const std::array<QString, 2> files{dir.filePath(QStringLiteral("source.DXF")), dir.filePath(QStringLiteral("redresse.DXF"))};
        for (const QString& file : files) {
            QFile::remove(file);
            saveAnswers = {file};
            (file == files[0] ? form->aExportSource : form->aExportDestination)->trigger();
            QApplication::processEvents();
            EXPECT_TRUE(QFile::exists(file));
        }
        return files;
    }
    // The vertices of the polyline on layer in the two exported files, read by ezdxf: the source file's,
    // then the rectified file's.
    std::vector<std::vector<Pt>> Exportes(const QString& layer) {
        const auto [source, redresse] = Exporte();
        const std::string script =
            "import sys, ezdxf\n"
            "layer = sys.stdin.readline().strip().casefold()\n"
            "for name in sys.stdin.read().split('\\n'):\n"
            "    for e in ezdxf.readfile(name).modelspace().query('POLYLINE LWPOLYLINE'):\n"
            "        if e.dxf.layer.casefold() == layer:\n"
            "            points = e.get_points('xy') if e.dxftype() == 'LWPOLYLINE' else [(p.x, p.y) for p in e.points()]\n"
            "            print(name, ' '.join(repr(v) for p in points for v in p))\n";
        const std::string printed = app_python::RunPythonText(
            script, layer.toStdString() + "\n" + source.toStdString() + "\n" + redresse.toStdString());
        const QStringList lines = QString::fromStdString(printed).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 2) << "ezdxf read " << printed;
        std::vector<std::vector<Pt>> out(2);
        for (const QString& line : lines) {
            const QStringList fields = line.split(u' ');
            std::vector<Pt>& points = out[fields[0] == source ? 0 : 1];
            for (qsizetype i = 1; i + 1 < fields.size(); i += 2)
                points.push_back({fields[i].toDouble(), fields[i + 1].toDouble()});
        }
        return out;
    }

    // The user's key: the view has the keyboard in the active main window, and the toolkit hands the key
    // to the window the display gives the keyboard to.
    void Touche(TFrame1* f, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* view = View(f);
        ASSERT_NE(view, nullptr);
        if (!view->hasFocus() || !form->isActiveWindow()) {
            form->activateWindow();
            view->setFocus(Qt::MouseFocusReason);
            QElapsedTimer waited;
            waited.start();
            while (!(form->isActiveWindow() && view->hasFocus()) && waited.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_TRUE(view->hasFocus());
        QWindow* w = QGuiApplication::focusWindow();
        ASSERT_NE(w, nullptr) << "no window has the keyboard";
        QTest::keyClick(w, key, mods);
        QApplication::processEvents();
    }
};

// Each element moved by three presses (right, right ten times as far with Shift, up) in each view, then
// Ctrl+Z three times and Ctrl+Y three times; a drawn entity then turned and scaled by the keys and undone. After each key: the element stands where the presses so far
// put it, its twin in the other drawing is its image through the calibration (read back through the
// engine's exports), and for the quadrilateral the results are those of where it stands; once every
// press is undone, everything is back exactly.
TEST_F(KeyboardMoveTest, ArrowMovesAreFollowedInBothDrawingsAndUndoneAndRedoneWhole) {
    enum Kind { kLigne, kSurface, kCadre };
    struct Cas {
        const char* what;
        Kind kind;
        bool source;  // the view pressed in
    };
    const Cas cases[] = {
        {"line, source view", kLigne, true},          {"line, rectified view", kLigne, false},
        {"surface, source view", kSurface, true},     {"surface, rectified view", kSurface, false},
        {"quadrilateral, source view", kCadre, true}, {"quadrilateral, rectified view", kCadre, false},
    };
    // The keyboard move is on by default, by steps of a tenth of a drawing unit.
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
        EXPECT_NE(vzPropGetBool(f->Win(), VZ_PROP_WND_KEYMOVE), 0);
        EXPECT_EQ(vzPropGetFloat(f->Win(), VZ_PROP_WND_KEYSTEP), 0.1);
    }
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPhoto(QStringLiteral("facade.png"));
        TFrame1* f = c.source ? Zorv->FrameS : Zorv->FrameD;
        HANDLE e = nullptr;
        if (c.kind == kCadre) {
            // The calibration page, where the quadrilateral of the photo can be edited; one corner out of
            // the rectangle, so that moving the whole quadrilateral changes the orientation.
            form->bCalage->click();
            QApplication::processEvents();
            cPline& cadre = Zorv->CadS->Cadre;
            DragVertex(cadre, 2, {cadre.GetX(2) + 40, cadre.GetY(2) + 25});
            vzBlockSelectEnt(Zorv->FrameS->Model(), nullptr, 0);
            e = (c.source ? Zorv->CadS : Zorv->CadD)->Cadre.hEnt;
        } else {
            ChooseType(c.kind == kLigne ? QStringLiteral("Murs") : QStringLiteral("Fenêtres"));
            std::vector<Pt> points;
            const std::vector<Pt> photo = c.kind == kLigne ? std::vector<Pt>{{-260, -250}, {270, -235}}
                                                           : std::vector<Pt>{{-150, -60}, {-150, 40}, {-60, 40}};
            for (const Pt& p : photo)
                points.push_back(Dans(f, p));
            e = Dessine(f, points);
        }
        ASSERT_NE(e, nullptr);
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        vzBlockSelectEnt(f->Model(), e, 1);
        f->Redessine();
        QApplication::processEvents();

        // A step the eye sees in the pictures of the views.
        vzPropPutFloat(f->Win(), VZ_PROP_WND_KEYSTEP, 3.0);
        const double d = vzPropGetFloat(f->Win(), VZ_PROP_WND_KEYSTEP);
        ASSERT_EQ(d, 3.0);
        struct Press {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            Pt by;
        };
        const Press presses[] = {
            {Qt::Key_Right, Qt::NoModifier, {d, 0}},
            {Qt::Key_Right, Qt::ShiftModifier, {10 * d, 0}},
            {Qt::Key_Up, Qt::NoModifier, {0, d}},
        };
        // Where the element stands after each number of presses, and the results then.
        std::vector<std::vector<Pt>> places{Sommets(e)};
        std::vector<Resultats> resultats{Lit()};
        const std::vector<Pt> autre = Sommets(vzBlockGetEntByKey((c.source ? Zorv->FrameD : Zorv->FrameS)->Model(), key));
        // Checks the element and what follows it after n presses.
        const auto verifie = [&](size_t n, const char* when) {
            SCOPED_TRACE(std::string(when) + ", presses in effect: " + std::to_string(n));
            std::vector<Pt> expected = places[0];
            for (Pt& p : expected)
                for (size_t k = 0; k < n; ++k) {
                    p.x += presses[k].by.x;
                    p.y += presses[k].by.y;
                }
            ExpectSommets(Sommets(e), expected, n == 0 ? 0.0 : 1e-12);
            if (c.kind != kCadre) {
                ExpectTwinVertices(key);
            } else if (c.source) {
                ExpectCadreRedresse();
                ExpectAJour(when);
                if (n == 0) {
                    EXPECT_EQ(Lit().memo, resultats[0].memo);
                    EXPECT_EQ(Lit().Echelle, resultats[0].Echelle);
                } else {
                    EXPECT_NE(Lit().memo, resultats[0].memo) << "the results did not follow";
                }
            }
        };
        if (c.kind == kCadre && !c.source) {
            // The rectified quadrilateral is the source one seen through the calibration: the keys cannot
            // put it anywhere else, and nothing of the calibration moves.
            for (const Press& p : presses)
                Touche(f, p.key, p.mods);
            ExpectCadreRedresse();
            EXPECT_TRUE(Memes(Sommets(Zorv->CadS->Cadre.hEnt), autre));
            EXPECT_EQ(Lit().memo, resultats[0].memo);
            for (int i = 0; i < 3; ++i)
                Touche(f, Qt::Key_Z, Qt::ControlModifier);
            ExpectCadreRedresse();
            EXPECT_EQ(Lit().memo, resultats[0].memo);
            continue;
        }
        for (size_t n = 1; n <= 3; ++n) {
            Touche(f, presses[n - 1].key, presses[n - 1].mods);
            verifie(n, "pressed");
        }
        if (c.kind != kCadre) {
            // The two files exported now hold the entity where it stands, the rectified one its image.
            const std::vector<std::vector<Pt>> files = Exportes(c.kind == kLigne ? QStringLiteral("Murs") : QStringLiteral("Fenêtres"));
            ExpectSommets(files[c.source ? 0 : 1], Sommets(e), 1e-9);
            ExpectSommets(files[1], Redresses(files[0]), 1e-6);
        }
        const QString shot = QStringLiteral("keyboard_move_") + QString::fromUtf8(c.what).replace(u' ', u'_');
        cadlink_fixture::SaveScreenAsShown(*form, shot + QStringLiteral("_moved"));
        for (size_t n = 3; n >= 1; --n) {
            Touche(f, Qt::Key_Z, Qt::ControlModifier);
            verifie(n - 1, "undone");
        }
        cadlink_fixture::SaveScreenAsShown(*form, shot + QStringLiteral("_undone"));
        ExpectSommets(Sommets(vzBlockGetEntByKey((c.source ? Zorv->FrameD : Zorv->FrameS)->Model(), key)), autre, 1e-9);
        for (size_t n = 1; n <= 3; ++n) {
            Touche(f, Qt::Key_Y, Qt::ControlModifier);
            verifie(n, "redone");
        }
        if (c.kind == kCadre)
            continue;
        // Turned (Page Up) and scaled (Home) about the selection's centre: the twin follows each, and each
        // is undone whole.
        const std::vector<Pt> deplace = Sommets(e);
        // The view's undo ends the selection: the entity is selected again.
        vzBlockSelectEnt(f->Model(), e, 1);
        f->Redessine();
        for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_Home}) {
            Touche(f, k);
            ExpectTwinVertices(key);
        }
        EXPECT_FALSE(Memes(Sommets(e), deplace));
        for (int i = 0; i < 2; ++i) {
            Touche(f, Qt::Key_Z, Qt::ControlModifier);
            ExpectTwinVertices(key);
        }
        ExpectSommets(Sommets(e), deplace, 1e-9);
    }
}

// What the user has of a drawn line and of the calibration: the line in each drawing, the photo's
// quadrilateral, the calibration, and the two exported files.
struct Etat {
    std::vector<Pt> source, redresse, cadre;
    std::array<double, 8> homo{};
    std::array<QByteArray, 2> fichiers;  // what each exported file draws
};

// What a DXF file draws: its entities section, group by group, without the handles, which the drawing
// numbers anew as it makes objects (the rectified view's picture made again).
QByteArray Entites(const QByteArray& file) {
    const QList<QByteArray> lines = file.split('\n');
    QByteArray out;
    bool entities = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed(), value = lines[i + 1].trimmed();
        if (code == "2" && value == "ENTITIES")
            entities = true;
        else if (code == "0" && value == "ENDSEC")
            entities = false;
        if (entities && code != "5" && code != "330")
            out += code + ' ' + value + '\n';
    }
    EXPECT_FALSE(out.isEmpty()) << "no entities section";
    return out;
}

// The largest distance between the vertices of two lines of as many vertices.
double Ecart(const std::vector<Pt>& a, const std::vector<Pt>& b) {
    double d = a.size() == b.size() ? 0.0 : INFINITY;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        d = std::max(d, std::hypot(a[i].x - b[i].x, a[i].y - b[i].y));
    return d;
}

class TwinUndoTest : public KeyboardMoveTest {
protected:
    Etat Releve(int key) {
        Etat e;
        e.source = Sommets(vzBlockGetEntByKey(Zorv->FrameS->Model(), key));
        e.redresse = Sommets(vzBlockGetEntByKey(Zorv->FrameD->Model(), key));
        e.cadre = Sommets(Zorv->CadS->Cadre.hEnt);
        std::copy(std::begin(Zorv->Homo.Mr), std::end(Zorv->Homo.Mr), e.homo.begin());
        const std::array<QString, 2> files = Exporte();
        for (int i = 0; i < 2; ++i) {
            QFile file(files[i]);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            e.fichiers[i] = Entites(file.readAll());
        }
        return e;
    }
    // Everything as it was, to the last digit and byte.
    static void ExpectEtat(const Etat& got, const Etat& want, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(Memes(got.cadre, want.cadre)) << "the quadrilateral is " << Ecart(got.cadre, want.cadre) << " off";
        EXPECT_EQ(got.homo, want.homo) << "the calibration differs";
        EXPECT_TRUE(Memes(got.source, want.source)) << "the photo's line is " << Ecart(got.source, want.source) << " off";
        EXPECT_TRUE(Memes(got.redresse, want.redresse))
            << "the rectified line is " << Ecart(got.redresse, want.redresse) << " off";
        EXPECT_TRUE(got.fichiers[0] == want.fichiers[0]) << "the source export differs";
        EXPECT_TRUE(got.fichiers[1] == want.fichiers[1]) << "the rectified export differs";
    }
    // Ctrl+key typed in each view of views in turn: 'S' in the photo's view, on the calibration page; 'D' in
    // the rectified view, on the drawing page.
    void Tape(const char* views, Qt::Key key) {
        for (const char* v = views; *v != 0; ++v) {
            (*v == 'S' ? form->bCalage : form->bDessin)->click();
            QApplication::processEvents();
            Touche(*v == 'S' ? Zorv->FrameS : Zorv->FrameD, key, Qt::ControlModifier);
        }
    }
};

// A line moved by an arrow key or by a grip in one view (its twin follows in the other), then the
// calibration changed by a corner of the photo's quadrilateral dragged 12 screen pixels on the calibration
// page: the two moves undone, whatever the order of the views the Ctrl+Z go to, bring both drawings and
// both exported files back to where they started, to the last digit; redone, in either order, to where
// the two moves left them. On the photo the two steps lie in one drawing's undo, which takes them back in
// the one order it holds them.
TEST_F(TwinUndoTest, TwoMovesUndoneInEitherOrderOfTheViewsBringBothDrawingsBack) {
    enum Deplacement { kFleche, kPoignee };
    struct Cas {
        const char* what;
        Deplacement move;
        bool source;          // the line drawn and moved in the photo's view, else in the rectified view
        const char* annule;   // the views the Ctrl+Z go to, in turn
        const char* refait;   // the views the Ctrl+Y go to, in turn
    };
    const Cas cases[] = {
        {"arrow, photo", kFleche, true, "SS", "SS"},
        {"arrow, rectified, reverse order", kFleche, false, "SD", "DS"},
        {"arrow, rectified, crossed", kFleche, false, "DS", "SD"},
        {"arrow, rectified, reverse undo, redo crossed", kFleche, false, "SD", "SD"},
        {"grip, photo", kPoignee, true, "SS", "SS"},
        {"grip, rectified, reverse order", kPoignee, false, "SD", "DS"},
        {"grip, rectified, crossed", kPoignee, false, "DS", "SD"},
        {"grip, rectified, reverse undo, redo crossed", kPoignee, false, "SD", "SD"},
    };
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPhoto(QStringLiteral("facade.png"));
        TFrame1* f = c.source ? Zorv->FrameS : Zorv->FrameD;
        ChooseType(QStringLiteral("Murs"));
        const HANDLE e = Dessine(f, {Dans(f, {-260, -250}), Dans(f, {270, -235})});
        ASSERT_NE(e, nullptr);
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        const Etat depart = Releve(key);

        // The line selected on the drawing page and moved by 12 screen pixels to the right (its first end
        // also 7 up by a grip).
        form->bDessin->click();
        QApplication::processEvents();
        vzBlockSelectEnt(f->Model(), e, 1);
        f->Redessine();
        QApplication::processEvents();
        const double pix = vzPropGetFloat(f->Win(), VZ_PROP_WND_PIXELSIZE);
        if (c.move == kFleche) {
            vzPropPutFloat(f->Win(), VZ_PROP_WND_KEYSTEP, 12 * pix);
            Touche(f, Qt::Key_Right);
        } else {
            const Pt from = Sommets(e).front();
            DragGrip(f, from, {from.x + 12 * pix, from.y + 7 * pix});
        }
        ASSERT_FALSE(Memes(Sommets(e), c.source ? depart.source : depart.redresse)) << "the line did not move";
        ExpectTwinVertices(key);

        // The calibration: the top-right corner of the quadrilateral dragged 12 screen pixels to the right.
        form->bCalage->click();
        QApplication::processEvents();
        FZorvTools->bMode->click();
        QApplication::processEvents();
        cPline& cadre = Zorv->CadS->Cadre;
        int coin = 0;
        for (int i = 1; i < 4; ++i)
            if (cadre.GetX(i) + cadre.GetY(i) > cadre.GetX(coin) + cadre.GetY(coin))
                coin = i;
        const double pixS = vzPropGetFloat(Zorv->FrameS->Win(), VZ_PROP_WND_PIXELSIZE);
        DragVertex(cadre, coin, {cadre.GetX(coin) + 12 * pixS, cadre.GetY(coin)});
        ExpectTwinVertices(key);
        const Etat fin = Releve(key);
        ASSERT_NE(fin.homo, depart.homo) << "the calibration did not change";
        ASSERT_FALSE(Memes(fin.cadre, depart.cadre));

        Tape(c.annule, Qt::Key_Z);
        ExpectEtat(Releve(key), depart, "undone");
        const QString shot = QStringLiteral("twin_undo_") + QString::fromUtf8(c.what).replace(u' ', u'_').remove(u',');
        cadlink_fixture::SaveScreenAsShown(*form, shot + QStringLiteral("_undone"));
        Tape(c.refait, Qt::Key_Y);
        ExpectEtat(Releve(key), fin, "redone");
        ExpectTwinVertices(key);
    }
}

// The arrow keys moving n surfaces at once: each surface's twin follows, and the presses cost processor time in
// line with n (n against 4n, in turns). Their twins' drawings are painted once a press, not once a surface.
TEST_F(KeyboardMoveTest, ManySurfacesMovedByTheKeysFollowInLinearTime) {
    const auto presses = [this](int n) {
        OpenPhoto(QStringLiteral("facade.png"));
        ChooseType(QStringLiteral("Fenêtres"));
        TFrame1* f = Zorv->FrameS;
        const HANDLE first = Dessine(f, {{-150, -60}, {-150, 40}, {-60, 40}});
        EXPECT_NE(first, nullptr);
        const HANDLE layer = vzPropGetHandle(first, VZ_PROP_ENT_LAYER);
        std::vector<HANDLE> surfaces;
        for (int k = 0; k < n; ++k) {
            const HANDLE pl = vzBlockAddPolyline(f->Model(), 0, 0, 0);
            vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, layer);
            const double x = -300 + (k % 30) * 20, y = -250 + (k / 30) * 10;
            for (const Pt& p : std::vector<Pt>{{x, y}, {x + 8, y}, {x + 8, y + 6}, {x, y + 6}})
                vzPlineAddVer(pl, nullptr, p.x, p.y);
            vzPlineEnd(pl);  // its twin is made as for a surface the user draws
            surfaces.push_back(pl);
        }
        for (HANDLE e : surfaces)
            vzBlockSelectEnt(f->Model(), e, 1);
        Touche(f, Qt::Key_Left);
        PaintCounter paints(View(Zorv->FrameD));
        const double seconds = cpu_time::SecondsOf([&] {
            for (int i = 0; i < 3; ++i)
                Touche(f, Qt::Key_Right);
        });
        EXPECT_LE(paints.count, 6) << "the rectified view painted for " << n << " surfaces in 3 presses";
        for (HANDLE e : {surfaces.front(), surfaces.back()}) {
            const std::vector<Pt> v = Sommets(e);
            EXPECT_NEAR(v[0].x, -300 + ((e == surfaces.front() ? 0 : n - 1) % 30) * 20 + 0.2, 1e-9);
            ExpectTwinVertices(vzPropGetInt(e, VZ_PROP_ENT_KEY));
        }
        return seconds;
    };
    const cpu_time::Turns t = cpu_time::InTurns([&] { return presses(300); }, [&] { return presses(1200); }, 2);
    std::printf("3 presses: %.3f s for 300 surfaces, %.3f s for 1200\n", t.small, t.large);
    EXPECT_LT(t.Ratio(), 8.0) << t.small << " s for 300 surfaces, " << t.large << " s for 1200";
}

}  // namespace keyboard_move_test
