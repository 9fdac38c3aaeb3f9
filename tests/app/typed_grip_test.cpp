// A grip moved to a position typed in the view's box (Tab while the grip is taken) is followed as a grip
// dropped with the mouse: the entity's twin in the other drawing, the drawing page's tree, the quantities
// list and the changed drawings. Under an X server (QT_QPA_PLATFORM=xcb), where the box is a real window
// that takes the keyboard from the view while the user types, as it does for the user.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ui/metre.h"
#include "window_run_fixture.h"

namespace typed_grip_test {

using namespace window_run;

// Answers the next modal window that opens as a user does: the text typed into its line, then Enter.
class TypedAnswer {
public:
    explicit TypedAnswer(QString text) : text_(std::move(text)) {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    QString title;  // the title of the window answered; empty while none opened

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        auto* edit = modal != nullptr ? modal->findChild<QLineEdit*>() : nullptr;
        if (edit == nullptr)
            return;
        timer_.stop();
        title = modal->windowTitle();
        edit->setFocus();
        edit->setText(text_);
        cadlink_fixture::SaveScreenAsShown(*modal, QStringLiteral("typed_grip_box"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    }

    QString text_;
    QTimer timer_;
};

class TypedGripTest : public WindowRunTest {
protected:
    void SetUp() override {
        WindowRunTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the typed grip position's box is answered under an X server (QT_QPA_PLATFORM=xcb)";
        OpenPhoto(QStringLiteral("facade.png"));
        ChooseType(QStringLiteral("Fenêtres"));
    }

    // The tree's line of the entity of key.
    static std::string TreeText(int key) {
        for (QTreeWidgetItemIterator it(FZorvTools->TV); *it; ++it)
            if ((*it)->parent() != nullptr && (*it)->parent()->parent() != nullptr &&
                (*it)->data(0, Qt::UserRole).toInt() == key)
                return (*it)->text(0).toStdString();
        return std::string();
    }
    // The window quantities of the rectified drawing: their count and their summed area.
    static std::pair<int, double> Quantities() {
        cMetre metre;
        metre.Calcul(Zorv->FrameD->Model(), nullptr);
        std::pair<int, double> out{0, 0.0};
        for (int i = 0; i < metre.Count(); ++i)
            if (metre.Row(i)->GetNomLayer() == QStringLiteral("Fenêtres")) {
                out.first += metre.Row(i)->Nb;
                out.second += metre.Row(i)->Surf;
            }
        return out;
    }
};

// On either view: a corner of a window drawn there taken by its grip, Tab, a position typed: the corner
// lands exactly there, its twin follows in the other drawing, the tree and the quantities give the new
// size, both drawings are changed; the view's undo brings everything back.
TEST_F(TypedGripTest, ATypedGripPositionIsFollowedAsAMouseDrop) {
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
        SCOPED_TRACE(f == Zorv->FrameS ? "source view" : "rectified view");
        std::vector<Pt> corners;
        for (const Pt& p : std::vector<Pt>{{-150, -60}, {-150, 40}, {-60, 40}, {-60, -60}})
            corners.push_back(Dans(f, p));
        const HANDLE e = Dessine(f, corners);
        ASSERT_NE(e, nullptr);
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        ExpectTwinVertices(key);
        QApplication::processEvents();
        const std::string treeBefore = TreeText(key);
        ASSERT_FALSE(treeBefore.empty());
        const std::pair<int, double> before = Quantities();
        const double areaBefore = vzPropGetFloat(vzBlockGetEntByKey(Zorv->FrameD->Model(), key), VZ_PROP_PLINE_AREA);
        for (TFrame1* g : {Zorv->FrameS, Zorv->FrameD})
            vzPropPutBool(g->hDrw, VZ_PROP_DRW_CHANGED, 0);

        // The window selected, its third corner taken by its grip as a user clicks it, the view having
        // the keyboard in the active main window.
        cPline pl(e);
        const Pt from{pl.GetX(2), pl.GetY(2)};
        const Pt typed = Dans(f, {-20.25, 75.5});
        vzBlockSelectEnt(f->Model(), e, 1);
        f->Redessine();
        QWidget* view = View(f);
        ASSERT_NE(view, nullptr);
        form->activateWindow();
        QElapsedTimer waited;
        waited.start();
        while (!form->isActiveWindow() && waited.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_TRUE(form->isActiveWindow());
        view->setFocus();
        QApplication::processEvents();
        Click(view, Pixel(f, from.x, from.y));
        Send(view, QEvent::MouseMove, Pixel(f, from.x + 5, from.y + 5), Qt::NoButton, Qt::NoButton);

        TypedAnswer answer(QString::number(typed.x, 'g', 17) + u',' + QString::number(typed.y, 'g', 17));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(view, &tab);
        QApplication::processEvents();
        ASSERT_EQ(answer.title, QStringLiteral("Position de la poignée"));

        EXPECT_EQ(pl.GetX(2), typed.x);
        EXPECT_EQ(pl.GetY(2), typed.y);
        ExpectTwinVertices(key);
        QApplication::processEvents();
        const HANDLE rectified = vzBlockGetEntByKey(Zorv->FrameD->Model(), key);
        EXPECT_NE(TreeText(key), treeBefore);
        EXPECT_EQ(TreeText(key), FZorvTools->TexteEntite(rectified).toStdString());
        const double area = vzPropGetFloat(rectified, VZ_PROP_PLINE_AREA);
        EXPECT_GT(std::fabs(area - areaBefore), 1e-3 * areaBefore);
        const std::pair<int, double> after = Quantities();
        EXPECT_EQ(after.first, before.first);
        EXPECT_NEAR(after.second - before.second, area - areaBefore, 1e-9 * before.second);
        EXPECT_TRUE(Changed(Zorv->FrameS));
        EXPECT_TRUE(Changed(Zorv->FrameD));
        cadlink_fixture::SaveScreenshot(*form, QStringLiteral("typed_grip_moved"));

        // Undone: the corner and its twin come back, the tree and the quantities with them.
        Commande(f, kWndCmdUndo);
        EXPECT_NEAR(pl.GetX(2), from.x, 1e-9 * (1 + std::fabs(from.x)));
        EXPECT_NEAR(pl.GetY(2), from.y, 1e-9 * (1 + std::fabs(from.y)));
        ExpectTwinVertices(key);
        QApplication::processEvents();
        EXPECT_EQ(TreeText(key), treeBefore);
        EXPECT_NEAR(Quantities().second, before.second, 1e-9 * before.second);
    }
}

}  // namespace typed_grip_test
