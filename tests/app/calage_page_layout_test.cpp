// The calibration page as the main window shows it: a new photo, after a session in any mode with
// distances entered, shows the layout of the mode the page names ("Rectangle") and no distance entered;
// the "4 Points XY" entry box opens wide enough for its whole title and every column of its grid.

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <string>

#include "ui/calibrer.h"
#include "ui/float_edit.h"
#include "window_run_fixture.h"

namespace calage_page_layout_test {

using namespace window_run;

class CalagePageLayoutTest : public WindowRunTest {
protected:
    void SetUp() override {
        WindowRunTest::SetUp();
        // The four-point box of a session in that mode is cancelled, unless a test looks at it.
        previousExec_ = TFCalibrer::SetExecHandler([](QDialog&) { return int(QDialog::Rejected); });
    }
    void TearDown() override {
        TFCalibrer::SetExecHandler(previousExec_);
        WindowRunTest::TearDown();
    }

    // What the page shows: the mode named, the title of the distances panel, each control the modes show
    // or hide, and each distance line's button colour and value.
    static std::string Page() {
        TFZorvTools* t = FZorvTools;
        std::string out = t->cbMode->currentText().toStdString() + " / " + t->LabDist->text().toStdString() + '\n';
        QWidget* label = t->PageCalage->findChild<QLabel*>(QStringLiteral("LabDistMesuree"));
        for (QWidget* w : {static_cast<QWidget*>(t->bMode), static_cast<QWidget*>(t->bModeDist),
                           static_cast<QWidget*>(t->bModeAxe), static_cast<QWidget*>(t->edDist), label,
                           t->panDistances}) {
            if (w == nullptr)
                return out + "a control is missing";
            out += w->objectName().toStdString() + (w->isVisibleTo(t->PageCalage) ? " shown\n" : " hidden\n");
        }
        for (int i = 0; i < 5; ++i) {
            const QColor c = t->bMes[i]->palette().color(QPalette::ButtonText);
            out += t->bMes[i]->objectName().toStdString() + ' ' +
                   (c == QColor(255, 0, 0) ? "red" : c == QColor(0, 128, 0) ? "green" : c.name().toStdString()) +
                   ' ' + t->edMes[i]->text().toStdString() + '\n';
        }
        return out;
    }
    static void ChoisitMode(int mode) {
        const int index = FZorvTools->cbMode->findData(mode);
        ASSERT_GE(index, 0);
        FZorvTools->cbMode->setCurrentIndex(index);
        QApplication::processEvents();
    }
    // A measured distance typed into line n (1-5) and confirmed with Return.
    static void Mesure(int n, const QString& value) {
        TFloatEdit* e = FZorvTools->edMes[n - 1];
        e->setFocus();
        e->setText(value);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(e, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(e, &release);
        QApplication::processEvents();
    }

private:
    TFCalibrer::ExecHandler previousExec_;
};

TEST_F(CalagePageLayoutTest, ANewPhotoShowsTheLayoutOfTheModeThePageNames) {
    const std::string rectangle =
        "Rectangle / AFFINER\n"
        "bMode shown\nbModeDist shown\nbModeAxe shown\nedDist shown\nLabDistMesuree shown\npanDistances shown\n"
        "bMes1 red 0.000\nbMes2 red 0.000\nbMes3 red 0.000\nbMes4 red 0.000\nbMes5 red 0.000\n";
    int photo = 0;
    for (const ModeCalage& m : kModesCalage) {
        SCOPED_TRACE(QString::fromUtf16(m.texte).toStdString());
        OpenPhoto(QStringLiteral("facade%1.png").arg(++photo));
        form->bCalage->click();
        QApplication::processEvents();
        EXPECT_EQ(Page(), rectangle) << "first photo";
        // A session in the mode, with two distances entered.
        ChoisitMode(m.mode);
        ASSERT_EQ(Zorv->Mode, m.mode);
        Mesure(1, QStringLiteral("4.250"));
        Mesure(2, QStringLiteral("3.500"));
        ASSERT_EQ(Zorv->DistR[1], 3.5);
        const std::string session = Page();
        EXPECT_NE(session.find("bMes2 green 3.500"), std::string::npos) << session;

        OpenPhoto(QStringLiteral("facade%1.png").arg(++photo));
        EXPECT_EQ(Zorv->Mode, kModeRectangle);
        form->bCalage->click();
        QApplication::processEvents();
        EXPECT_EQ(Page(), rectangle) << "after a session in that mode";
        if (m.mode == kModeDistancesMultiples)
            cadlink_fixture::SaveScreenshot(*form, QStringLiteral("calage_page_after_distances"));
    }
}

TEST_F(CalagePageLayoutTest, TheFourPointBoxOpensShowingItsTitleAndEveryColumn) {
    OpenPhoto(QStringLiteral("facade.png"));
    form->bCalage->click();
    QApplication::processEvents();
    int ouvertures = 0;
    TFCalibrer::SetExecHandler([&](QDialog& d) {
        ++ouvertures;
        d.show();
        QApplication::processEvents();
        cadlink_fixture::SaveScreenshot(d, QStringLiteral("calage_4points_box"));
        const QString titre = d.windowTitle();
        EXPECT_EQ(titre, QStringLiteral("Saisie des 4 points de calage"));
        // The title bar holds the whole title in the dialog's font, bold as title bars write it.
        QFont gras = d.font();
        gras.setBold(true);
        EXPECT_GT(d.width(), QFontMetrics(gras).horizontalAdvance(titre) + 60) << d.width();
        QTableWidget* t = d.findChild<QTableWidget*>(QStringLiteral("Table4P"));
        if (t == nullptr) {
            ADD_FAILURE() << "no grid";
            return int(QDialog::Rejected);
        }
        // The grid lies wholly in the box, and every column of it in the grid's view: none is scrolled
        // away or cut.
        const QRect grille(t->mapTo(&d, QPoint(0, 0)), t->size());
        EXPECT_TRUE(d.rect().contains(grille)) << grille.right() << " > " << d.width();
        EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
        for (int c = 0; c < t->columnCount(); ++c) {
            SCOPED_TRACE(c);
            EXPECT_GE(t->columnViewportPosition(c), 0);
            EXPECT_LE(t->columnViewportPosition(c) + t->columnWidth(c), t->viewport()->width());
        }
        EXPECT_EQ(t->item(0, 3)->text(), QStringLiteral("X reel"));
        EXPECT_EQ(t->item(0, 4)->text(), QStringLiteral("Y reel"));
        return int(QDialog::Rejected);
    });
    ChoisitMode(kModeQuatrePoints);
    EXPECT_EQ(ouvertures, 1);
}

}  // namespace calage_page_layout_test
