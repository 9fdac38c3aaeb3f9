// The right-click menu of a surface being drawn, as a user meets it: its items are chosen with the mouse in
// the toolkit's own menu, then every click is a corner. "Continuer" is offered only for a line the user
// sees; the calibration's own lines, kept on a layer switched off while the drawing page shows, are never
// drawn on. Under an X server (QT_QPA_PLATFORM=xcb), where the menu is a real window that waits for the
// user (offscreen nobody can answer it and the engine closes it at once).

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>
#include <vector>

#include "rectify/frame_elements.h"
#include "window_run_fixture.h"

namespace surface_menu_test {

using namespace window_run;

// Clicks the item of the next popup menu that reads `text`, as the user does, once it shows; the texts of
// its items are kept.
class MenuChoice {
public:
    explicit MenuChoice(QString text) : text_(std::move(text)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    QStringList items;

private:
    void Tick() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible())
            return;
        timer_.stop();
        for (QAction* a : menu->actions())
            items << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == text_) {
                const QPoint at = menu->actionGeometry(a).center();
                QTest::mouseMove(menu, at);
                QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                return;
            }
        menu->close();
    }
    QString text_;
    QTimer timer_;
};

class SurfaceMenuTest : public WindowRunTest {
protected:
    void SetUp() override {
        WindowRunTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the menu waits for the user's choice under an X server (QT_QPA_PLATFORM=xcb)";
        OpenPhoto(QStringLiteral("facade.png"));
    }
    // A click of a button at a drawing point of a frame's view, the mouse brought there first.
    void Clic(TFrame1* f, Pt p, Qt::MouseButton button = Qt::LeftButton) {
        QWindow* w = form->windowHandle();
        const QPoint at = w->mapFromGlobal(View(f)->mapToGlobal(Pixel(f, p.x, p.y).toPoint()));
        QTest::mouseMove(w, at);
        QTest::mouseClick(w, button, {}, at);
        QApplication::processEvents();
    }
    // A right click at a drawing point of a frame's view and `text` chosen in its menu; the menu's items.
    QStringList Menu(TFrame1* f, Pt p, const QString& text) {
        MenuChoice choice(text);
        Clic(f, p, Qt::RightButton);
        return choice.items;
    }
    // A run of the frame's drawing button, the user's mouse given by `script` and Escape at its end.
    void Dessine(TFrame1* f, const std::function<void()>& script) {
        bool driven = false;
        QTimer::singleShot(0, [&] {
            script();
            QTest::keyClick(View(f), Qt::Key_Escape);
            driven = true;
        });
        // Should the command still wait, it is ended from its own window's command.
        QTimer::singleShot(8000, [&] { vzWndExeCommand(f->Win(), 1003, 0); });
        f->bDessin->click();
        QApplication::processEvents();
        EXPECT_TRUE(driven);
    }
    // The vertices of every calibration line of a frame's drawing.
    static std::vector<int> LignesDeCalage(TFrame1* f) {
        std::vector<int> counts;
        for (int key = kKeyLigne1; key <= kKeyLigne1 + 3; ++key)
            if (HANDLE e = vzBlockGetEntByKey(f->Model(), key))
                counts.push_back(cPline(e).GetNVers());
        return counts;
    }
};

// A window drawn on the rectified view: a right click before its first corner, "Ligne" chosen in the menu
// (the mode already in force), then its four corners and the first again to close it. The menu offers no
// "Continuer" over the hidden calibration lines, the surface has its four corners and the calibration
// lines are as they were.
TEST_F(SurfaceMenuTest, EveryClickAfterAChoiceInTheMenuIsACornerOfTheSurface) {
    TFrame1* f = Zorv->FrameD;
    QWidget* view = View(f);
    ASSERT_NE(view, nullptr);
    ChooseType(QStringLiteral("Fenêtres"));
    const std::vector<int> lignes = LignesDeCalage(f);
    ASSERT_FALSE(lignes.empty());
    std::vector<Pt> corners;
    for (const Pt& p : std::vector<Pt>{{-150, -60}, {-150, 40}, {-60, 40}, {-60, -60}})
        corners.push_back(Dans(f, p));
    const HANDLE before = vzBlockGetLastEnt(f->Model());
    QStringList items;
    Dessine(f, [&] {
        items = Menu(f, corners[2], QStringLiteral("Ligne"));
        for (const Pt& p : corners)
            Clic(f, p);
        Clic(f, corners[0]);
    });
    cadlink_fixture::SaveScreenAsShown(*form, QStringLiteral("surface_menu_drawn"));

    EXPECT_TRUE(items.contains(QStringLiteral("Ligne"))) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(items.contains(QStringLiteral("Continuer")))
        << "the menu offers to go on with a line the user cannot see";
    EXPECT_EQ(LignesDeCalage(f), lignes) << "a calibration line was drawn on";
    const HANDLE e = vzBlockGetLastEnt(f->Model());
    ASSERT_NE(e, before) << "no surface was drawn";
    cPline pl(e);
    ASSERT_EQ(pl.GetNVers(), 4) << "a corner was lost";
    EXPECT_TRUE(pl.GetClosed());
    // Its area is the rectangle's clicked (shoelace over the corners, within the pixel the clicks round to).
    double twice = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Pt& a = corners[i];
        const Pt& b = corners[(i + 1) % corners.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    const double pixel = vzPropGetFloat(f->Win(), VZ_PROP_WND_PIXELSIZE);
    const double side = std::sqrt(std::fabs(twice) / 2);
    EXPECT_NEAR(vzPropGetFloat(e, VZ_PROP_PLINE_AREA), std::fabs(twice) / 2, 4 * side * pixel);
}

// A wall drawn open ("Valider" in the menu), then gone on with: a right click before the first point,
// "Continuer", and the next clicks are the wall's next points.
TEST_F(SurfaceMenuTest, ContinuerGoesOnWithTheWallAndTheNextClickIsItsNextPoint) {
    TFrame1* f = Zorv->FrameD;
    QWidget* view = View(f);
    ASSERT_NE(view, nullptr);
    ChooseType(QStringLiteral("Murs"));
    std::vector<Pt> points;
    for (const Pt& p : std::vector<Pt>{{-200, 100}, {-100, 100}, {0, 60}, {100, 60}})
        points.push_back(Dans(f, p));
    Dessine(f, [&] {
        Clic(f, points[0]);
        Clic(f, points[1]);
        Menu(f, points[1], QStringLiteral("Valider"));
    });
    const HANDLE wall = vzBlockGetLastEnt(f->Model());
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(cPline(wall).GetNVers(), 2);
    const int key = vzPropGetInt(wall, VZ_PROP_ENT_KEY);
    QStringList items;
    Dessine(f, [&] {
        items = Menu(f, points[3], QStringLiteral("Continuer"));
        Clic(f, points[2]);
        Clic(f, points[3]);
        Menu(f, points[3], QStringLiteral("Valider"));
    });
    cadlink_fixture::SaveScreenAsShown(*form, QStringLiteral("surface_menu_wall_continued"));
    EXPECT_TRUE(items.contains(QStringLiteral("Continuer"))) << items.join(QLatin1Char('|')).toStdString();
    cPline pl(vzBlockGetEntByKey(f->Model(), key));
    ASSERT_EQ(pl.GetNVers(), 4) << "a point was lost after Continuer";
    for (int i = 0; i < 4; ++i) {
        const QPointF at = Pixel(f, pl.GetX(i), pl.GetY(i)), want = Pixel(f, points[i].x, points[i].y);
        EXPECT_LE(std::hypot(at.x() - want.x(), at.y() - want.y()), 1.5) << "point " << i;
    }
}

}  // namespace surface_menu_test
