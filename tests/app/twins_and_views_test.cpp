// Undo and redo of the user's drawing keep the source and the rectified drawings twins, so that the
// drawing page's tree and the quantities list see what the user sees; and the views show the drawings as
// they are at once: an entity undone leaves the rectified view, the orthophoto frame leaves it with its page,
// a new entity is listed in the tree without waiting for a page change.

#include <QPushButton>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine_boxes.h"
#include "ui/metre.h"
#include "window_run_fixture.h"

namespace twins_and_views_test {

using namespace window_run;

class TwinsAndViewsTest : public WindowRunTest {
protected:
    // The engine's own boxes an undo may open are cancelled under an X server as offscreen (made once the
    // application is).
    std::optional<EngineBoxes> engineBoxes;

    void SetUp() override {
        WindowRunTest::SetUp();
        engineBoxes.emplace();
        OpenPhoto(QStringLiteral("facade.png"));
        ChooseType(QStringLiteral("Fenêtres"));
    }

    // A window drawn on the wall of the photo, in a frame's drawing units.
    std::vector<Pt> Fenetre(TFrame1* f) const {
        std::vector<Pt> out;
        for (const Pt& p : std::vector<Pt>{{-150, -60}, {-150, 40}, {-60, 40}, {-60, -60}})
            out.push_back(Dans(f, p));
        return out;
    }
    // The two drawings hold the entity of key and its twin, live, once each, the twin's vertices the
    // entity's mapped (or neither of them when gone).
    void ExpectTwins(int key, bool live) {
        const int n = live ? 1 : 0;
        EXPECT_EQ(CountKey(Zorv->FrameS, key), n);
        EXPECT_EQ(CountKey(Zorv->FrameD, key), n);
        if (live)
            ExpectTwinVertices(key);
    }
    // The windows the rectified drawing's quantities list counts.
    static int Quantities() {
        cMetre metre;
        metre.Calcul(Zorv->FrameD->Model(), nullptr);
        int n = 0;
        for (int i = 0; i < metre.Count(); ++i)
            if (metre.Row(i)->GetNomLayer() == QStringLiteral("Fenêtres"))
                n += metre.Row(i)->Nb;
        return n;
    }
};

// A window drawn on either side, then undone and redone again and again, in the drawing it was drawn on:
// each step leaves both drawings, the tree, the quantities list and both views in step.
TEST_F(TwinsAndViewsTest, UndoAndRedoKeepTheDrawingsTwins) {
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
        SCOPED_TRACE(f == Zorv->FrameS ? "drawn on the source" : "drawn on the rectified drawing");
        const HANDLE e = Dessine(f, Fenetre(f));
        ASSERT_NE(e, nullptr);
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        ASSERT_GT(key, 100);
        ExpectTwins(key, true);
        // Listed in the tree at once, without a page change.
        EXPECT_EQ(TreeKeys(), std::vector<int>{key});
        const int quantities = Quantities();
        EXPECT_EQ(quantities, 1);
        TFrame1* o = f == Zorv->FrameS ? Zorv->FrameD : Zorv->FrameS;
        const HANDLE twin = vzBlockGetEntByKey(o->Model(), key);

        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(testing::Message() << "cycle " << cycle);
            questions.clear();
            answers = {true};  // the twin goes with it
            Commande(f, kWndCmdUndo);
            EXPECT_EQ(Lignes(questions), Lignes({QStringLiteral("On supprime cet objet ?")}));
            ExpectTwins(key, false);
            EXPECT_TRUE(TreeKeys().empty());
            EXPECT_EQ(Quantities(), quantities - 1);
            for (TFrame1* v : {Zorv->FrameS, Zorv->FrameD})
                EXPECT_EQ(StalePixels(v), 0) << "the " << (v == Zorv->FrameS ? "source" : "rectified") << " view";

            questions.clear();
            Commande(f, kWndCmdRedo);
            EXPECT_TRUE(questions.empty());
            ExpectTwins(key, true);
            // The same twin back, not a copy that the other drawing's own undo would double.
            EXPECT_EQ(vzBlockGetEntByKey(o->Model(), key), twin);
            EXPECT_EQ(TreeKeys(), std::vector<int>{key});
            EXPECT_EQ(Quantities(), quantities);
            for (TFrame1* v : {Zorv->FrameS, Zorv->FrameD})
                EXPECT_EQ(StalePixels(v), 0) << "the " << (v == Zorv->FrameS ? "source" : "rectified") << " view";
        }
        cadlink_fixture::SaveScreenshot(*form, QStringLiteral("twins_redone"));

        // The twin kept at the undo (No): the redone entity finds it, no second one is made.
        answers = {false};
        Commande(f, kWndCmdUndo);
        EXPECT_EQ(CountKey(f, key), 0);
        EXPECT_EQ(CountKey(f == Zorv->FrameS ? Zorv->FrameD : Zorv->FrameS, key), 1);
        Commande(f, kWndCmdRedo);
        ExpectTwins(key, true);

        // Undone for good: both go.
        answers = {true};
        Commande(f, kWndCmdUndo);
        ExpectTwins(key, false);
        EXPECT_EQ(StalePixels(Zorv->FrameD), 0);
    }
}

// A corner of the user's window dragged by its grip, then the drag undone and redone: the twin follows the
// entity every time.
TEST_F(TwinsAndViewsTest, AnUndoneGripMoveIsMirroredToo) {
    const HANDLE e = Dessine(Zorv->FrameS, Fenetre(Zorv->FrameS));
    ASSERT_NE(e, nullptr);
    const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
    cPline pl(e);
    const Pt from{pl.GetX(2), pl.GetY(2)}, to{from.x + 40, from.y + 30};
    vzBlockSelectEnt(Zorv->FrameS->Model(), e, 1);
    Zorv->FrameS->Redessine();
    QApplication::processEvents();
    DragVertex(pl, 2, to);
    ASSERT_NEAR(pl.GetX(2), to.x, 1.5);
    ExpectTwins(key, true);
    // Saved as it is (the flags of a written drawing), then undone: both drawings hold a change again.
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD})
        vzPropPutBool(f->hDrw, VZ_PROP_DRW_CHANGED, 0);
    Commande(Zorv->FrameS, kWndCmdUndo);
    EXPECT_NEAR(pl.GetX(2), from.x, 1e-9);
    ExpectTwins(key, true);
    EXPECT_TRUE(Changed(Zorv->FrameS));
    EXPECT_TRUE(Changed(Zorv->FrameD));
    EXPECT_EQ(StalePixels(Zorv->FrameD), 0);
    Commande(Zorv->FrameS, kWndCmdRedo);
    EXPECT_NEAR(pl.GetX(2), to.x, 1.5);
    ExpectTwins(key, true);
    EXPECT_EQ(StalePixels(Zorv->FrameD), 0);
}

// A window selected by its edge in the source view, a corner dragged by its grip, the drag undone with
// Ctrl+Z and redone with Ctrl+Y: after each step both views show the corner's grip where the corner is now
// and none where it was (the rectified view after the drop, the source view after the undo).
TEST_F(TwinsAndViewsTest, GripSquaresAreShownWhereTheCornersAre) {
    const HANDLE e = Dessine(Zorv->FrameS, Fenetre(Zorv->FrameS));
    ASSERT_NE(e, nullptr);
    const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
    QWidget* view = View(Zorv->FrameS);
    ASSERT_NE(view, nullptr);
    cadlink_fixture::FocusView(view);
    Click(view, Pixel(Zorv->FrameS, -150, -10));
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD})
        ASSERT_TRUE(vzPropGetBool(vzBlockGetEntByKey(f->Model(), key), VZ_PROP_ENT_SELECTED)) << "not selected";
    // The corner of each drawing, where it is now.
    const auto corner = [&](TFrame1* f) {
        cPline pl(vzBlockGetEntByKey(f->Model(), key));
        return Pt{pl.GetX(2), pl.GetY(2)};
    };
    const auto gripPixels = [](TFrame1* f, Pt p) { return GripPixels(f, Painted(f), p); };
    // Most of the 7 x 7 inside of a square (the cursor's cross-hair may run through it).
    constexpr int kShown = 30;
    const Pt before[2] = {corner(Zorv->FrameS), corner(Zorv->FrameD)};
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD})
        ASSERT_GE(gripPixels(f, corner(f)), kShown) << "no grip on the selected window's corner";
    const Pt to{before[0].x + 40, before[0].y + 30};
    cPline pl(e);
    DragVertex(pl, 2, to);
    const Pt dropped[2] = {corner(Zorv->FrameS), corner(Zorv->FrameD)};
    ASSERT_NEAR(dropped[0].x, to.x, 1.5) << "the grip was not dragged";

    const auto ctrlKey = [&](int k, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::ControlModifier, text);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::ControlModifier, text);
        QApplication::sendEvent(view, &release);
        QApplication::processEvents();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const Pt* was;  // the corners before the step (source, rectified)
        const Pt* now;  // and after it
    };
    const Step steps[] = {
        {"dropped", [] {}, before, dropped},
        {"undone", [&] { ctrlKey(Qt::Key_Z, QStringLiteral("\x1a")); }, dropped, before},
        {"redone", [&] { ctrlKey(Qt::Key_Y, QStringLiteral("\x19")); }, before, dropped},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        cadlink_fixture::SaveScreenshot(*form, QStringLiteral("grips_") + QString::fromLatin1(s.what));
        for (int v = 0; v < 2; ++v) {
            TFrame1* f = v == 0 ? Zorv->FrameS : Zorv->FrameD;
            SCOPED_TRACE(v == 0 ? "the source view" : "the rectified view");
            ASSERT_NEAR(corner(f).x, s.now[v].x, 1e-6);
            ASSERT_TRUE(vzPropGetBool(vzBlockGetEntByKey(f->Model(), key), VZ_PROP_ENT_SELECTED));
            EXPECT_EQ(gripPixels(f, s.was[v]), 0) << "a grip square left where the corner was";
            EXPECT_GE(gripPixels(f, s.now[v]), kShown) << "no grip on the corner";
        }
    }
}

// The undo of the twin's own drawing brings the pair back together too.
TEST_F(TwinsAndViewsTest, TheOtherDrawingsUndoBringsThePairBack) {
    const HANDLE e = Dessine(Zorv->FrameS, Fenetre(Zorv->FrameS));
    ASSERT_NE(e, nullptr);
    const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
    answers = {true};
    Commande(Zorv->FrameS, kWndCmdUndo);
    ExpectTwins(key, false);
    // The rectified drawing's own step (its twin's erasure) undone there: the source entity comes back,
    // the very one the source's redo would bring back.
    Commande(Zorv->FrameD, kWndCmdUndo);
    ExpectTwins(key, true);
    EXPECT_EQ(vzBlockGetEntByKey(Zorv->FrameS->Model(), key), e);
    Commande(Zorv->FrameS, kWndCmdRedo);
    ExpectTwins(key, true);
    EXPECT_EQ(TreeKeys(), std::vector<int>{key});
    for (TFrame1* v : {Zorv->FrameS, Zorv->FrameD})
        EXPECT_EQ(StalePixels(v), 0);
}

// The orthophoto frame is shown on its page only: leaving the page takes it off the rectified view at once.
// The page is reached from each page of the button strip and left for each.
TEST_F(TwinsAndViewsTest, TheOrthophotoFrameLeavesTheViewWithItsPage) {
    for (QPushButton* leave : {form->bDessin, form->bCalage, form->bFichier, form->bDessin}) {
        SCOPED_TRACE(leave->text().toStdString());
        form->bOrtho->click();
        QApplication::processEvents();
        ASSERT_FALSE(vzPropGetBool(Zorv->CadD->hRect, VZ_PROP_ENT_HIDDEN));
        const QImage shown = Picture(Zorv->FrameD);
        EXPECT_EQ(StalePixels(Zorv->FrameD), 0);
        cadlink_fixture::SaveScreenshot(*form, QStringLiteral("ortho_frame_shown_") + leave->text());
        leave->click();
        QApplication::processEvents();
        EXPECT_TRUE(vzPropGetBool(Zorv->CadD->hRect, VZ_PROP_ENT_HIDDEN));
        const QImage left = Picture(Zorv->FrameD);
        // The frame covers most of the view while it is shown.
        EXPECT_GT(Differences(shown, left), shown.width() * shown.height() / 4) << "the frame is not shown, or stays";
        EXPECT_EQ(StalePixels(Zorv->FrameD), 0);
        cadlink_fixture::SaveScreenshot(*form, QStringLiteral("ortho_frame_left_") + leave->text());
    }
}

}  // namespace twins_and_views_test
