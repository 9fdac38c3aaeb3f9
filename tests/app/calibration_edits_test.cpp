// The calibration follows its elements whatever moves them in the main window: a grip, the view's undo and
// redo (Ctrl+Z, Ctrl+Y), the moves and rotations of the view's menu. After each the results are those a
// calculation gives for where the elements stand, and a drawing saved then opens with the scale and the
// quantities shown when it was saved. A calculation refused says why in a box and keeps the results in
// place. The view's menu over the calibration elements offers only what keeps them
// whole, and the keys that would erase them are refused. A drawing saved with its calibration refused says
// so at the save and at its opening, naming the element to put right, and shows no scale meanwhile.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine_boxes.h"
#include "ui/float_edit.h"
#include "window_run_fixture.h"

namespace calibration_edits_test {

using namespace window_run;

// The results as the user reads them, and the numbers behind them.
struct Resultats {
    double Echelle = 0, AX = 0, AY = 0;
    double redresse[8] = {};  // the rectified quadrilateral
    double mur = 0;           // the length of the user's wall in the rectified drawing
    QString memo;             // the results page
    QString statut;           // the source frame's status line

    // The same results; with cadre, the same rectified quadrilateral too (a refused calculation keeps the
    // results, while the rectified quadrilateral keeps showing the source one through them).
    void Compare(const Resultats& o, const char* what, bool cadre = true) const {
        SCOPED_TRACE(what);
        auto rel = [](double a) { return 1e-6 * (1 + std::fabs(a)); };
        EXPECT_NEAR(o.Echelle, Echelle, rel(Echelle));
        EXPECT_NEAR(o.AX, AX, 1e-5);
        EXPECT_NEAR(o.AY, AY, 1e-5);
        for (int i = 0; i < 8 && cadre; ++i)
            EXPECT_NEAR(o.redresse[i], redresse[i], rel(redresse[i])) << i;
        EXPECT_NEAR(o.mur, mur, rel(mur));
    }
};

class CalibrationEditsTest : public WindowRunTest {
protected:
    std::optional<EngineBoxes> engineBoxes;
    int murKey = 0;

    void SetUp() override {
        WindowRunTest::SetUp();
        engineBoxes.emplace();
    }

    // A photo and a wall drawn on "Murs" below the calibration elements, then the calibration page (the quadrilateral
    // selected); with a distance, the length of distance line 1 typed in and the line shown and selected
    // by its button.
    void Prepare(bool distance = true) {
        OpenPhoto(QStringLiteral("facade.png"));
        ChooseType(QStringLiteral("Murs"));
        const HANDLE mur = Dessine(Zorv->FrameS, {{-260, -250}, {270, -235}});
        ASSERT_NE(mur, nullptr);
        murKey = vzPropGetInt(mur, VZ_PROP_ENT_KEY);
        form->bCalage->click();
        QApplication::processEvents();
        if (distance) {
            FZorvTools->edDist->SetValue(7.5);
            FZorvTools->bModeDist->click();
            QApplication::processEvents();
            ASSERT_TRUE(Zorv->DistOk);
        }
        messages.clear();
    }

    static Resultats Lit() {
        Resultats r;
        r.Echelle = Zorv->Echelle;
        r.AX = Zorv->AX;
        r.AY = Zorv->AY;
        for (int i = 0; i < 4; ++i) {
            r.redresse[2 * i] = Zorv->CadD->Cadre.GetX(i);
            r.redresse[2 * i + 1] = Zorv->CadD->Cadre.GetY(i);
        }
        return r;
    }
    Resultats LitTout() const {
        Resultats r = Lit();
        r.mur = vzPropGetFloat(vzBlockGetEntByKey(Zorv->FrameD->Model(), murKey), VZ_PROP_PLINE_LENGTH);
        r.memo = FZorvTools->Memo2->toPlainText();
        r.statut = Zorv->FrameS->stPanel[1]->text();
        return r;
    }
    // The results are those a calculation gives for where the elements stand now.
    void ExpectAJour(const char* what) {
        const Resultats maintenant = LitTout();
        Zorv->Calcul();
        QApplication::processEvents();
        maintenant.Compare(LitTout(), what);
    }

    static QWidget* Vue() { return View(Zorv->FrameS); }
    static void Touche(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(Vue(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(Vue(), &release);
        QApplication::processEvents();
    }
    static void CtrlZ() { Touche(Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a")); }
    static void CtrlY() { Touche(Qt::Key_Y, Qt::ControlModifier, QStringLiteral("\x19")); }
    // A right press in the source view on a drawing point.
    static void ClicDroit(Pt at) {
        const QPointF p = Pixel(Zorv->FrameS, at.x, at.y);
        Send(Vue(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        Send(Vue(), QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();
    }
    static QStringList EntreesMenu(TFrame1* f) {
        QStringList out;
        for (QAction* a : f->popCalage->actions())
            if (a->isVisible() && !a->isSeparator())
                out << a->text();
        return out;
    }

    void SauveEtRouvre() {
        const QString file = dir.filePath(QStringLiteral("calage_S.VZD"));
        QFile::remove(file);
        saveAnswers = {file};
        answers = {false};  // the photo stays out of the file
        form->aSauveSource->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(QFile::exists(file));
        photoAnswer = file;
        answers = {false, false};
        form->aOuvrirDessin->trigger();
        QApplication::processEvents();
        ASSERT_EQ(Zorv->FrameS->FileImage, dir.filePath(QStringLiteral("facade.png")));
    }
};

// A calibration element moved by its grip, then the move undone and redone with the keys: each step gives
// the results of where the elements stand, and the drawing saved after it opens with the scale and the
// quantities shown when it was saved. For the quadrilateral's corner, a calibration line and the measured
// distance line.
TEST_F(CalibrationEditsTest, UndoAndRedoOfACalibrationMoveRecalculateAndTheSavedDrawingKeepsItsResults) {
    struct Cas {
        const char* what;
        int mode;
        int key;     // the element moved
        int vertex;  // its vertex dragged
        Pt by;       // how far
        bool redo;   // redone before the save, else left undone
    };
    const Cas cases[] = {
        {"quadrilateral corner, undone", kModeRectangle, kKeyCadre, 0, {-70, -45}, false},
        {"quadrilateral corner, undone and redone", kModeRectangle, kKeyCadre, 2, {55, 30}, true},
        {"calibration line, undone and redone", kModeParalleles, kKeyLigne1 + 2, 1, {-20, -60}, true},
        {"measured line, undone", kModeRectangle, kKeyDist1, 1, {-90, 25}, false},
    };
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        if (c.mode != kModeRectangle) {
            const int index = FZorvTools->cbMode->findData(c.mode);
            ASSERT_GE(index, 0);
            FZorvTools->cbMode->setCurrentIndex(index);
            QApplication::processEvents();
            ASSERT_EQ(Zorv->Mode, c.mode);
        }
        cPline pl(vzBlockGetEntByKey(Zorv->FrameS->Model(), c.key));
        ASSERT_NE(pl.hEnt, nullptr);
        vzBlockSelectEnt(Zorv->FrameS->Model(), pl.hEnt, 1);
        Zorv->FrameS->Redessine();
        const Resultats avant = LitTout();
        const Pt from{pl.GetX(c.vertex), pl.GetY(c.vertex)};
        DragVertex(pl, c.vertex, {from.x + c.by.x, from.y + c.by.y});
        ASSERT_NEAR(pl.GetX(c.vertex), from.x + c.by.x, 2.0);
        const Resultats deplace = LitTout();
        EXPECT_GT(std::fabs(deplace.Echelle - avant.Echelle), 1e-3 * avant.Echelle) << "the move changes the scale";
        ExpectAJour("moved");

        CtrlZ();
        EXPECT_EQ(pl.GetX(c.vertex), from.x);
        avant.Compare(LitTout(), "undone");
        EXPECT_EQ(LitTout().memo, avant.memo);
        ExpectAJour("undone");
        if (c.redo) {
            CtrlY();
            EXPECT_NEAR(pl.GetX(c.vertex), from.x + c.by.x, 2.0);
            deplace.Compare(LitTout(), "redone");
            ExpectAJour("redone");
        }
        const Resultats montre = LitTout();
        SauveEtRouvre();
        montre.Compare(LitTout(), "saved and opened again");
        EXPECT_EQ(LitTout().memo, montre.memo);
        EXPECT_TRUE(engineBoxes->texts.isEmpty()) << engineBoxes->texts.join(u'|').toStdString();
        form.reset();
        form = main_window_for_test::Open(1300, 820);
    }
}

// Every calculation refused while the elements are moved, or by the "Calcul" button, says why in a box;
// the results in place stay, and the next move that can stand brings them back up to date.
TEST_F(CalibrationEditsTest, EveryRefusedCalculationSaysWhyAndKeepsTheResults) {
    Prepare();
    cPline& cadre = Zorv->CadS->Cadre;
    cPline& ligne = Zorv->CadS->PlDistR[0];
    struct Cas {
        const char* what;
        std::function<void()> fait;
        QString message;
    };
    const auto calcul = [] {
        FZorvTools->bCalcul->click();
        QApplication::processEvents();
    };
    const Cas cases[] = {
        {"corners crossed",
         [&] {
             const Pt c3{cadre.GetX(3), cadre.GetY(3)};
             DragVertex(cadre, 0, {c3.x + 200, c3.y + 250});
         },
         cZorv::MessageCadreCroise()},
        {"\"Calcul\" on the crossed corners",
         calcul,
         cZorv::MessageCadreCroise()},
        {"a corner dropped on another",
         [&] {
             CtrlZ();
             messages.clear();
             vzBlockSelectEnt(Zorv->FrameS->Model(), cadre.hEnt, 1);  // the undo left nothing selected
             DragVertex(cadre, 0, {cadre.GetX(1), cadre.GetY(1)});
         },
         cZorv::MessageCadre()},
        {"\"Calcul\" on the corner dropped on another",
         calcul,
         cZorv::MessageCadre()},
        {"the measured line's end dropped on its other end",
         [&] {
             CtrlZ();
             messages.clear();
             vzBlockSelectEnt(Zorv->FrameS->Model(), ligne.hEnt, 1);
             DragVertex(ligne, 1, {ligne.GetX(0), ligne.GetY(0)});
         },
         cZorv::MessageEchelle()},
    };
    vzBlockSelectEnt(Zorv->FrameS->Model(), cadre.hEnt, 1);
    const Resultats avant = LitTout();
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        c.fait();
        EXPECT_EQ(Lignes(messages), Lignes({c.message}));
        EXPECT_EQ(Zorv->FrameS->stPanel[1]->text(), avant.statut);
        avant.Compare(LitTout(), "kept", false);
        EXPECT_EQ(FZorvTools->Memo2->toPlainText(), avant.memo);
    }
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("calibration_refused"));
    // The line back where it was: the results are those of before.
    messages.clear();
    CtrlZ();
    EXPECT_TRUE(messages.empty()) << Lignes(messages);
    avant.Compare(LitTout(), "back");
    EXPECT_EQ(Zorv->FrameS->stPanel[1]->text(), avant.statut);
}

// The quadrilateral, selected as every photo leaves it, and the other calibration elements: the view's
// menu over them offers what keeps the calibration whole; a move and a rotation from it are followed by
// the results, as a grip move is; the keys that erase are refused, and the erasures the engine would run
// otherwise leave every element in place.
TEST_F(CalibrationEditsTest, TheMenuOverTheCalibrationOffersWhatKeepsItWhole) {
    Prepare(false);
    cPline& cadre = Zorv->CadS->Cadre;
    constexpr int kPropSelected = 5033;
    EXPECT_NE(vzPropGetBool(cadre.hEnt, kPropSelected), 0) << "the calibration page selects the quadrilateral";
    // A corner out of the rectangle, so that moving the quadrilateral changes the orientation.
    DragVertex(cadre, 2, {cadre.GetX(2) + 40, cadre.GetY(2) + 25});
    const QStringList tout = {QStringLiteral("Tout désélectionner"), QStringLiteral("Déplacer"),
                              QStringLiteral("Rotation")};

    struct Commande {
        const char* what;
        QAction* TFrame1::*action;
        std::vector<Pt> clics;
    };
    const Commande commandes[] = {
        {"Déplacer", &TFrame1::aDeplace, {{0, 0}, {35, 20}}},
        {"Rotation", &TFrame1::aTourne, {{0, 0}, {100, 15}}},
    };
    for (const Commande& c : commandes) {
        SCOPED_TRACE(c.what);
        vzBlockSelectEnt(Zorv->FrameS->Model(), cadre.hEnt, 1);
        ClicDroit({cadre.GetX(1), cadre.GetY(1)});
        ASSERT_TRUE(Zorv->FrameS->popCalage->isVisible());
        EXPECT_EQ(EntreesMenu(Zorv->FrameS), tout);
        if (c.action == &TFrame1::aDeplace) {
            QImage menu = Zorv->FrameS->popCalage->grab().toImage();
            const QString shots = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                menu.save(shots + QStringLiteral("/calibration_menu.png"));
        }
        Zorv->FrameS->popCalage->hide();
        const Resultats avant = Lit();
        const double x0 = cadre.GetX(0);
        cadlink_fixture::FocusView(Vue());
        for (const Pt& p : c.clics)
            PostClick(Vue(), Pixel(Zorv->FrameS, p.x, p.y));
        (Zorv->FrameS->*c.action)->trigger();
        QApplication::processEvents();
        EXPECT_GT(std::fabs(cadre.GetX(0) - x0), 1.0) << "the quadrilateral did not move";
        EXPECT_GT(std::fabs(Lit().AX - avant.AX), 1e-3) << "the results did not follow";
        ExpectAJour(c.what);
    }

    // Delete and Ctrl+X are refused with the reason; the erase command of the engine erases nothing.
    vzBlockSelectEnt(Zorv->FrameS->Model(), cadre.hEnt, 1);
    for (int i = 0; i < 4; ++i)
        vzBlockSelectEnt(Zorv->FrameS->Model(), Zorv->CadS->Pl[i].hEnt, 1);
    messages.clear();
    Touche(Qt::Key_Delete);
    Touche(Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    // Copying them is refused too, so that nothing is pasted as a second element of a role.
    Touche(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    Touche(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(Lignes(messages), Lignes({TFrame1::MessageElementsProteges(), TFrame1::MessageElementsProteges(),
                                        TFrame1::MessageElementsNonCopiables()}));
    vzWndExeCommand(Zorv->FrameS->Win(), 411, 0);
    QApplication::processEvents();
    EXPECT_TRUE(Zorv->VerifSource(Zorv->FrameS).isEmpty());
    for (int key : {kKeyCadre, kKeyLigne1, kKeyLigne1 + 1, kKeyLigne1 + 2, kKeyLigne1 + 3, kKeyCible, kKeyDist1})
        EXPECT_EQ(CountKey(Zorv->FrameS, key), 1) << key;
    EXPECT_FALSE(vzPropGetBool(cadre.hEnt, VZ_PROP_ENT_DELETED));
    // The user's own wall is erased as ever.
    vzBlockSelectEnt(Zorv->FrameS->Model(), nullptr, 0);
    vzBlockSelectEnt(Zorv->FrameS->Model(), vzBlockGetEntByKey(Zorv->FrameS->Model(), murKey), 1);
    answers = {true};
    Touche(Qt::Key_Delete);
    EXPECT_EQ(CountKey(Zorv->FrameS, murKey), 0);

    // Over the images of the calibration elements in the rectified view, nothing that moves them; over
    // the orthophoto frame, a move and a rotation.
    struct Cas {
        HANDLE entity;
        QStringList entrees;
    };
    const Cas cases[] = {
        {Zorv->CadD->Cadre.hEnt, {QStringLiteral("Tout désélectionner")}},
        {Zorv->CadD->hRect, tout},
    };
    TFrame1* d = Zorv->FrameD;
    for (const Cas& c : cases) {
        vzBlockSelectEnt(d->Model(), nullptr, 0);
        vzBlockSelectEnt(d->Model(), c.entity, 1);
        EXPECT_TRUE(d->MenuCalage(10, 10));
        EXPECT_EQ(EntreesMenu(d), c.entrees);
        d->popCalage->hide();
    }
    // Nothing selected: the view's own menu.
    vzBlockSelectEnt(d->Model(), nullptr, 0);
    EXPECT_FALSE(d->MenuCalage(10, 10));
    EXPECT_TRUE(engineBoxes->texts.isEmpty()) << engineBoxes->texts.join(u'|').toStdString();
}

// A source drawing saved while its calibration is refused keeps the elements as they stand: the save says
// so, naming the element to put right; opened again, one box says it opens without its rectified view and
// names that element, no scale is shown that no calculation stands for, the calibration page stays open,
// and putting the element right brings the results back. For the refusals told by the automatic
// calculation, by the scale alone, and by the elements themselves when nothing was calculated.
TEST_F(CalibrationEditsTest, ADrawingSavedWithARefusedCalibrationSaysWhatToPutRight) {
    struct Cas {
        const char* what;
        bool autoCalcul;
        int key;     // the element spoilt
        int vertex;  // its vertex dragged
        QString raison;
        QString element;
    };
    const Cas cases[] = {
        {"measured line of no length, automatic calculation", true, kKeyDist1, 1, cZorv::MessageEchelle(),
         QStringLiteral("la ligne de distance mesurée")},
        {"measured line of no length, no automatic calculation", false, kKeyDist1, 1, cZorv::MessageEchelle(),
         QStringLiteral("la ligne de distance mesurée")},
        {"crossed quadrilateral, no automatic calculation", false, kKeyCadre, 0, cZorv::MessageCadreCroise(),
         QStringLiteral("le cadre de calage")},
    };
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        if (!c.autoCalcul) {
            FZorvTools->ckAutoDraw->click();
            ASSERT_EQ(Zorv->AutoDraw, 0);
        }
        const QString echelle = FormatNombre(QStringLiteral("0.000000"), Zorv->Echelle);
        ASSERT_TRUE(Zorv->FrameS->stPanel[1]->text().contains(echelle));
        cPline pl(vzBlockGetEntByKey(Zorv->FrameS->Model(), c.key));
        ASSERT_NE(pl.hEnt, nullptr);
        const Pt from{pl.GetX(c.vertex), pl.GetY(c.vertex)};
        vzBlockSelectEnt(Zorv->FrameS->Model(), pl.hEnt, 1);
        if (c.key == kKeyDist1) {
            DragVertex(pl, c.vertex, {pl.GetX(0), pl.GetY(0)});
        } else {
            const Pt c3{pl.GetX(3), pl.GetY(3)};
            DragVertex(pl, c.vertex, {c3.x + 200, c3.y + 250});
        }
        ASSERT_NE(pl.GetX(c.vertex), from.x);

        messages.clear();
        const QString file = dir.filePath(QStringLiteral("refus_S.VZD"));
        QFile::remove(file);
        saveAnswers = {file};
        answers = {false};
        form->aSauveSource->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(QFile::exists(file));
        // Said before the file is chosen: the reason, the element, and how the drawing will open.
        ASSERT_FALSE(messages.empty());
        const QString avertissement = messages.front();
        EXPECT_TRUE(avertissement.contains(c.raison.trimmed())) << avertissement.toStdString();
        EXPECT_TRUE(avertissement.contains(c.element)) << avertissement.toStdString();
        EXPECT_TRUE(avertissement.contains(QStringLiteral("sans son image redressée"))) << avertissement.toStdString();

        messages.clear();
        photoAnswer = file;
        answers = {false, false};
        form->aOuvrirDessin->trigger();
        QApplication::processEvents();
        form->FormPaint();
        cadlink_fixture::SaveScreenshot(*form, QStringLiteral("calibration_refused_opened"));
        ASSERT_EQ(Zorv->FrameS->FileImage, dir.filePath(QStringLiteral("facade.png")));
        EXPECT_FALSE(Zorv->CalculOk);
        // One box for the refusal, naming the element.
        int refus = 0;
        for (const QString& m : messages)
            if (m.contains(c.raison.trimmed())) {
                ++refus;
                EXPECT_TRUE(m.contains(c.element)) << m.toStdString();
                EXPECT_TRUE(m.contains(QStringLiteral("sans son image redressée"))) << m.toStdString();
            }
        EXPECT_EQ(refus, 1) << Lignes(messages);
        // No scale that no calculation stands for: not in the status line, the results or the information.
        for (const QString& shown : {Zorv->FrameS->stPanel[1]->text(), FZorvTools->Memo2->toPlainText(),
                                     FZorvTools->Memo1->toPlainText()}) {
            EXPECT_FALSE(shown.contains(echelle)) << shown.toStdString();
            EXPECT_FALSE(shown.contains(FormatNombre(QStringLiteral("0.00000"), Zorv->Echelle))) << shown.toStdString();
        }
        EXPECT_TRUE(Zorv->FrameS->stPanel[1]->text().contains(QStringLiteral("Echelle : -")))
            << Zorv->FrameS->stPanel[1]->text().toStdString();
        EXPECT_TRUE(FZorvTools->Memo1->toPlainText().contains(QStringLiteral("Echelle : -")));
        // The calibration page, where the element is put right, stays open; the rest waits for a result.
        EXPECT_TRUE(form->bCalage->isEnabled());
        EXPECT_FALSE(form->bMetre->isEnabled());

        // The element put right: a result again, with its scale shown.
        messages.clear();
        cPline lu(vzBlockGetEntByKey(Zorv->FrameS->Model(), c.key));
        ASSERT_NE(lu.hEnt, nullptr);
        vzBlockSelectEnt(Zorv->FrameS->Model(), lu.hEnt, 1);
        DragVertex(lu, c.vertex, from);
        FZorvTools->bCalcul->click();
        QApplication::processEvents();
        form->FormPaint();
        EXPECT_TRUE(messages.empty()) << Lignes(messages);
        EXPECT_TRUE(Zorv->CalculOk);
        EXPECT_TRUE(Zorv->FrameS->stPanel[1]->text().contains(FormatNombre(QStringLiteral("0.000000"), Zorv->Echelle)));
        EXPECT_TRUE(form->bMetre->isEnabled());
        form.reset();
        form = main_window_for_test::Open(1300, 820);
    }
}

}  // namespace calibration_edits_test
