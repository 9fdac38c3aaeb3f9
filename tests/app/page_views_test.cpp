// Every page change shows each view as its drawing now is: leaving the calibration page clears the
// selections and switches the calibration layer off in both drawings, so that neither view may keep the
// calibration frame dashed with its grip squares, nor hide the user's outlines drawn meanwhile. Run
// through the main window's buttons right after a calibration, after a wall is drawn on the rectified
// view, and after the drawing is saved and opened again; and the calibration page's lock, which takes the
// calibration off both drawings.

#include <QFile>
#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

#include "engine_boxes.h"
#include "ui/metre_window.h"
#include "window_run_fixture.h"

namespace page_views_test {

using namespace window_run;

class PageViewsTest : public WindowRunTest {
protected:
    std::optional<EngineBoxes> engineBoxes;

    void SetUp() override {
        WindowRunTest::SetUp();
        engineBoxes.emplace();
        // The measurement window is looked at, not waited for.
        MetreShowHandler() = [this](TFMetre&) { ++metres; };
    }
    void TearDown() override {
        MetreShowHandler() = nullptr;
        WindowRunTest::TearDown();
    }

    void Presse(QPushButton* b) {
        b->click();
        QApplication::processEvents();
    }

    // The share of the points along a polyline's edges (17 on each, its ends left aside) where a picture of
    // the view shows the colour of the polyline's layer within a pixel.
    static double Shown(TFrame1* f, const QImage& shown, HANDLE e) {
        const HANDLE layer = vzPropGetHandle(e, VZ_PROP_ENT_LAYER);
        const COLORREF c = COLORREF(vzPropGetInt(layer, VZ_PROP_LAYER_COLOR));
        const QRgb rgb = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)) & 0xFFFFFF;
        cPline pl(e);
        int points = 0, seen = 0;
        for (int i = 0; i + 1 < pl.GetNVers(); ++i) {
            const QPointF a = Pixel(f, pl.GetX(i), pl.GetY(i)), b = Pixel(f, pl.GetX(i + 1), pl.GetY(i + 1));
            for (double t = 0.1; t < 0.91; t += 0.05) {
                const QPoint p = (a + (b - a) * t).toPoint();
                ++points;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx)
                        found = shown.valid(p.x() + dx, p.y() + dy) &&
                                (shown.pixel(p.x() + dx, p.y() + dy) & 0xFFFFFF) == rgb;
                seen += found;
            }
        }
        return points > 0 ? double(seen) / points : 0.0;
    }

    // After a page change, as the user sees the window: each view shows its drawing as it is (a fresh
    // drawing of it paints nothing else), the source view shows no grip square on the corners of the
    // calibration frame, and the copy of the wall of key wall (when given) drawn on the rectified view.
    void ExpectViewsAsTheyAre(const std::string& where, int wall = 0) {
        SCOPED_TRACE(where);
        cadlink_fixture::SaveScreenshot(*form, QString::fromStdString("page_views_" + where));
        TFrame1* source = Zorv->FrameS;
        const QImage shown = Painted(source);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(GripPixels(source, shown, {Zorv->CadS->Cadre.GetX(i), Zorv->CadS->Cadre.GetY(i)}), 0)
                << "a grip square on the calibration frame's corner " << i;
        if (wall != 0) {
            const HANDLE copy = vzBlockGetEntByKey(source->Model(), wall);
            ASSERT_NE(copy, nullptr);
            EXPECT_GT(Shown(source, shown, copy), 0.8) << "the wall's copy is not seen in the source view";
        }
        for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD})
            EXPECT_EQ(StalePixels(f), 0) << "the " << (f == source ? "source" : "rectified")
                                         << " view does not show its drawing as it is";
    }
    // From the calibration page to each other page of the strip, and the measurement window opened from
    // the drawing page.
    void EveryPage(const std::string& when, int wall = 0) {
        for (QPushButton* b : {form->bDessin, form->bFichier}) {
            Presse(form->bCalage);
            Presse(b);
            ExpectViewsAsTheyAre(when + "_" + b->objectName().toStdString(), wall);
        }
        Presse(form->bCalage);
        Presse(form->bDessin);
        const int before = metres;
        Presse(form->bMetre);
        EXPECT_EQ(metres, before + 1);
        ExpectViewsAsTheyAre(when + "_bMetre", wall);
    }

    int metres = 0;
};

TEST_F(PageViewsTest, EachViewShowsItsDrawingAfterEveryPageChange) {
    OpenPhoto(QStringLiteral("facade.png"));
    ASSERT_EQ(Zorv->Mode, kModeRectangle);
    // Calibrated from the calibration page's button, the page then left at once.
    auto* calcul = FZorvTools->Pages->findChild<QPushButton*>(QStringLiteral("bCalcul"));
    ASSERT_NE(calcul, nullptr);
    Presse(calcul);
    ASSERT_TRUE(Zorv->CalculOk);
    Presse(form->bDessin);
    ExpectViewsAsTheyAre("calibrated_bDessin");
    EveryPage("calibrated");

    // A wall drawn on the rectified view.
    ChooseType(QStringLiteral("Murs"));
    std::vector<Pt> points;
    for (const Pt& p : std::vector<Pt>{{-250, -100}, {-250, 80}, {200, 80}, {200, -100}})
        points.push_back(Dans(Zorv->FrameD, p));
    const HANDLE e = Dessine(Zorv->FrameD, points);
    ASSERT_NE(e, nullptr);
    const int wall = vzPropGetInt(e, VZ_PROP_ENT_KEY);
    ASSERT_NE(vzBlockGetEntByKey(Zorv->FrameS->Model(), wall), nullptr);
    EveryPage("drawn", wall);

    // Saved and opened again: the drawing opens on the calibration page.
    const QString file = dir.filePath(QStringLiteral("mur_S.VZD"));
    saveAnswers = {file};
    answers = {false};
    form->aSauveSource->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(QFile::exists(file));
    photoAnswer = file;
    answers = {false, false};
    form->aOuvrirDessin->trigger();
    QApplication::processEvents();
    ASSERT_NE(vzBlockGetEntByKey(Zorv->FrameS->Model(), wall), nullptr);
    Presse(form->bDessin);
    ExpectViewsAsTheyAre("opened_bDessin", wall);
    EveryPage("opened", wall);
    EXPECT_TRUE(engineBoxes->texts.isEmpty()) << engineBoxes->texts.join(u'|').toStdString();
}

// "Verrouiller calcul" on the calibration page takes the calibration off both views at once, and gives it
// back unselected.
TEST_F(PageViewsTest, TheCalibrationLockShowsAtOnce) {
    OpenPhoto(QStringLiteral("facade.png"));
    ASSERT_TRUE(FZorvTools->PageCalage->isVisible());
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        FZorvTools->ckVerrou->click();
        QApplication::processEvents();
        ASSERT_EQ(FZorvTools->ckVerrou->isChecked(), locked);
        ExpectViewsAsTheyAre(locked ? "locked" : "unlocked");
    }
}

}  // namespace page_views_test
