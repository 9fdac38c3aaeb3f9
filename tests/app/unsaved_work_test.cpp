// Unsaved work when the program ends or a new photo is opened: every way out (the menu's "Quitter", the
// window's close box, the desktop session ending) asks about each drawing the user changed, as opening a
// new photo does, and stays when a save the user asked for did not happen; a drawing nothing changed
// (only opened, looked at, zoomed, its pages visited, or saved since) is not asked about.

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ui/caption_panel.h"
#include "ui/float_edit.h"
#include "window_run_fixture.h"

namespace unsaved_work_test {

using namespace window_run;

const QString kQuestionS = QStringLiteral("Le plan SOURCE a été modifié, on l'enregistre ?");
const QString kQuestionD = QStringLiteral("Le plan REDRESSE a été modifié, on l'enregistre ?");
const QString kQuestionImage = QStringLiteral("On enregistre l'image dans le dessin ?");

// The program's own question boxes, shown for real (no answering handler), each answered in turn as a user
// does: Escape, or a click on the button of the given text. What the boxes said and offered is kept; a box
// left without a gesture gets Escape.
class VraiesBoites {
public:
    explicit VraiesBoites(std::vector<QString> gestes) : gestes_(std::move(gestes)) {
        previous_ = SetMessageBoxHandler(nullptr);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    ~VraiesBoites() { SetMessageBoxHandler(previous_); }
    VraiesBoites(const VraiesBoites&) = delete;
    VraiesBoites& operator=(const VraiesBoites&) = delete;

    static constexpr const char* kEchap = "";
    std::vector<QString> textes;   // each box's text, in order
    std::vector<QString> boutons;  // each box's buttons, "|" between them

private:
    void Tick() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == dernier_)
            return;
        dernier_ = box;
        textes.push_back(box->text());
        // The buttons as the user sees them, left to right.
        QList<QAbstractButton*> vus = box->buttons();
        std::sort(vus.begin(), vus.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        QStringList b;
        for (QAbstractButton* button : vus)
            b << button->text();
        boutons.push_back(b.join(u'|'));
        if (textes.size() == 1)
            cadlink_fixture::SaveScreenshot(*box, QStringLiteral("unsaved_work_question"));
        const QString geste = gestes_.empty() ? QString() : gestes_.front();
        if (!gestes_.empty())
            gestes_.erase(gestes_.begin());
        if (geste.isEmpty()) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &esc);
            return;
        }
        for (QAbstractButton* button : box->buttons())
            if (button->text() == geste) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << geste.toStdString() << " in " << boutons.back().toStdString();
        box->reject();
    }

    std::vector<QString> gestes_;
    MessageBoxHandler previous_;
    QTimer timer_;
    QPointer<QMessageBox> dernier_;
};

class UnsavedWorkTest : public WindowRunTest {
protected:
    // A fresh main window, as the program starts.
    void Restart() {
        form.reset();
        form = std::make_unique<TForm1>();
        form->ArreteMoteur = false;
        if (FDivers != nullptr)
            FDivers->Execute = [](TFDiagStandard&) { return 2; };
        form->resize(1300, 820);
        form->show();
        QApplication::processEvents();
    }
    // The user's change: a corner of the calibration quadrilateral dragged on the calibration page (the
    // automatic calculation follows, so both drawings change).
    void MoveACorner() {
        form->bCalage->click();
        QApplication::processEvents();
        cPline& cadre = Zorv->CadS->Cadre;
        const Pt to{cadre.GetX(0) - 25, cadre.GetY(0) - 15};
        DragVertex(cadre, 0, to);
        ASSERT_NEAR(cadre.GetX(0), to.x, 2.0);
        ASSERT_TRUE(Changed(Zorv->FrameS));
        ASSERT_TRUE(Changed(Zorv->FrameD));
    }
    // Looks the work over without changing it: the mouse over both views, the rectified view zoomed and
    // panned, every page of the button strip visited.
    void LookAround() {
        for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD})
            Survole(f);
        const HANDLE w = Zorv->FrameD->Win();
        vzWndZoomRect(w, -1, -1, 1, 1);
        QApplication::processEvents();
        vzWndZoomRect(w, -0.5, -2, 2.5, 0.5);
        QApplication::processEvents();
        for (QPushButton* b : {form->bCalage, form->bDessin, form->bOrtho, form->bFichier, form->bCalage, form->bDessin})
            b->click();
        QApplication::processEvents();
        FZorvTools->Active(1);
        QApplication::processEvents();
        Survole(Zorv->FrameD);
    }
};

// The ways out of the program. Each ends the program when it returns true.
struct WayOut {
    const char* name;
    std::function<bool(TForm1&)> run;
};
const WayOut kWaysOut[] = {
    {"Fichier > Quitter",
     [](TForm1& w) {
         w.aQuitter->trigger();
         QApplication::processEvents();
         return !w.isVisible();
     }},
    {"close box",
     [](TForm1& w) {
         QCloseEvent close;
         QApplication::sendEvent(&w, &close);
         if (close.isAccepted())
             w.hide();
         return close.isAccepted();
     }},
    {"session ending", [](TForm1& w) { return w.FinDeSession(); }},
};

TEST_F(UnsavedWorkTest, EveryWayOutAsksAboutEveryChangedDrawing) {
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        // Both drawings are asked about, source first; No to both lets the program end.
        Restart();
        OpenPhoto(QStringLiteral("mur.png"));
        MoveACorner();
        questions.clear();
        answers = {false, false};
        EXPECT_TRUE(way.run(*form));
        EXPECT_EQ(Lignes(questions), Lignes({kQuestionS, kQuestionD}));

        // Yes, then the save dialog cancelled: nothing was saved, so the program stays with its work and
        // asks nothing more.
        Restart();
        OpenPhoto(QStringLiteral("mur.png"));
        MoveACorner();
        const double x0 = Zorv->CadS->Cadre.GetX(0);
        questions.clear();
        answers = {true, false};
        saveAnswers.clear();
        EXPECT_FALSE(way.run(*form));
        EXPECT_EQ(Lignes(questions), Lignes({kQuestionS, kQuestionImage}));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(Zorv->CadS->Cadre.GetX(0), x0);
        EXPECT_TRUE(Changed(Zorv->FrameS));
        EXPECT_TRUE(Changed(Zorv->FrameD));

        // Yes with a file for the source, No for the rectified drawing: the source is written, the program
        // ends.
        const QString saved = dir.filePath(QStringLiteral("mur_S.VZD"));
        QFile::remove(saved);
        questions.clear();
        answers = {true, false, false};
        saveAnswers = {saved};
        EXPECT_TRUE(way.run(*form));
        EXPECT_EQ(Lignes(questions), Lignes({kQuestionS, kQuestionImage, kQuestionD}));
        EXPECT_TRUE(QFileInfo::exists(saved));
        EXPECT_FALSE(Changed(Zorv->FrameS));
    }
}

// The work as a user sees it: the photo, the calibration quadrilateral, the scale and the drawings' state.
struct Travail {
    QString photo, legende;
    std::vector<double> cadre;
    double echelle = 0;
    bool modifieS = false, modifieD = false;
    bool operator==(const Travail&) const = default;
};

Travail TravailEnCours() {
    Travail t;
    t.photo = Zorv->FrameS->FileImage;
    t.legende = Zorv->CadSource->Caption();
    for (int i = 0; i < 4; ++i)
        t.cadre.insert(t.cadre.end(), {Zorv->CadS->Cadre.GetX(i), Zorv->CadS->Cadre.GetY(i)});
    t.echelle = Zorv->Echelle;
    t.modifieS = vzPropGetBool(Zorv->FrameS->hDrw, VZ_PROP_DRW_CHANGED) != 0;
    t.modifieD = vzPropGetBool(Zorv->FrameD->hDrw, VZ_PROP_DRW_CHANGED) != 0;
    return t;
}

// Every way that would give the work up (the program ending, another photo, another drawing opened) asks
// about the changed drawings in boxes that offer a way back: "Annuler", which Escape answers too. Taken at
// the first question or at the second, it leaves the program running with its work as it was, nothing
// saved and nothing else asked.
TEST_F(UnsavedWorkTest, AnnulerAndEscapeKeepTheProgramAndItsWorkOnEveryWay) {
    struct Voie {
        const char* name;
        std::function<void()> run;
        bool nonPuisEchap;  // also "Non" to the first question and Escape on the second
    };
    const QString autre = dir.filePath(QStringLiteral("autre.png"));
    const QString dessin = dir.filePath(QStringLiteral("mur_S.VZD"));
    const Voie voies[] = {
        {"Fichier > Quitter", [this] { form->aQuitter->trigger(); }, true},
        {"close box", [this] { form->close(); }, false},
        {"session ending", [this] { form->FinDeSession(); }, false},
        {"Charger Image",
         [&] {
             photoAnswer = autre;
             form->bNew->click();
         },
         true},
        {"Ouvrir dessin",
         [&] {
             photoAnswer = dessin;
             form->aOuvrirDessin->trigger();
         },
         false},
    };
    // Escape on the first question; "Non" to the first and Escape on the second.
    const std::vector<QString> echap = {VraiesBoites::kEchap};
    const std::vector<QString> nonPuisEchap = {QStringLiteral("&Non"), VraiesBoites::kEchap};
    for (const Voie& voie : voies) {
        std::vector<std::vector<QString>> gestes = {echap};
        if (voie.nonPuisEchap)
            gestes.push_back(nonPuisEchap);
        for (const std::vector<QString>& g : gestes) {
            SCOPED_TRACE(std::string(voie.name) + (g.size() == 1 ? ": Escape" : ": Non, then Escape"));
            Restart();
            OpenPhoto(QStringLiteral("mur.png"), 400, 300);
            if (!QFileInfo::exists(autre)) {
                QImage other(300, 200, QImage::Format_RGB32);
                other.fill(Qt::darkGreen);
                ASSERT_TRUE(other.save(autre));
            }
            if (!QFileInfo::exists(dessin)) {
                answers = {false};  // the photo is not put in the drawing
                saveAnswers = {dessin};
                Zorv->SauvePlanS(QString());
                ASSERT_TRUE(QFileInfo::exists(dessin));
            }
            MoveACorner();
            const Travail avant = TravailEnCours();
            const QDateTime ecrit = QFileInfo(dessin).lastModified();
            saveTitles.clear();
            {
                VraiesBoites boites(g);
                voie.run();
                QApplication::processEvents();
                const std::vector<QString> asked =
                    g.size() == 1 ? std::vector<QString>{kQuestionS} : std::vector<QString>{kQuestionS, kQuestionD};
                EXPECT_EQ(Lignes(boites.textes), Lignes(asked));
                for (const QString& b : boites.boutons)
                    EXPECT_EQ(b.toStdString(), "&Oui|&Non|Annuler");
            }
            EXPECT_TRUE(form->isVisible());
            EXPECT_TRUE(saveTitles.empty());
            EXPECT_EQ(QFileInfo(dessin).lastModified(), ecrit);
            EXPECT_TRUE(TravailEnCours() == avant);
            EXPECT_TRUE(Zorv->CalculOk);
        }
    }
}

// Moving any calibration element is a change to save, as any drawing is: the quadrilateral's corner, a
// calibration line, a distance line, the target point, the orthophoto frame (an orthophoto made after it
// changes nothing). Another photo then asks about the drawing moved, and its way back (Escape) leaves the
// photo and the calibration as they were; "Non" gives them up for the new photo.
TEST_F(UnsavedWorkTest, EveryCalibrationMoveIsWorkThatANewPhotoAsksAbout) {
    struct Mouvement {
        const char* name;
        int mode;                                  // the calibration mode chosen first
        std::function<HANDLE()> prepare;           // shows and selects the element; the element
        bool rectified;                            // moved in the rectified view
        std::vector<QString> questions;            // asked by the new photo, answered Non
    };
    auto calage = [this](int mode) {
        form->bCalage->click();
        QApplication::processEvents();
        auto* list = FZorvTools->cbMode;
        list->setCurrentIndex(list->findData(mode));
        QApplication::processEvents();
        if (!FZorvTools->bMode->isHidden())
            FZorvTools->bMode->click();
        QApplication::processEvents();
    };
    const Mouvement mouvements[] = {
        {"coin du cadre", kModeRectangle, [] { return Zorv->CadS->Cadre.hEnt; }, false, {kQuestionS, kQuestionD}},
        {"ligne de calage", kModeParalleles, [] { return Zorv->CadS->Pl[0].hEnt; }, false, {kQuestionS, kQuestionD}},
        {"ligne de distance", kModeDistancesMultiples,
         [] {
             FZorvTools->bMes[0]->click();
             return Zorv->CadS->PlDistR[0].hEnt;
         },
         false, {kQuestionS, kQuestionD}},
        {"point cible", kModeRectangle,
         [] {
             FZorvTools->bModeAxe->click();
             return Zorv->CadS->PCible.hEnt;
         },
         false, {kQuestionS, kQuestionD}},
        {"cadre de l'orthophoto", kModeRectangle,
         [this] {
             form->bOrtho->click();
             QApplication::processEvents();
             FZorvTools->ORecadrer->click();
             return Zorv->CadD->hRect;
         },
         true, {kQuestionD}},
    };
    auto etendue = [](HANDLE e) {
        return std::vector<double>{vzPropGetFloat(e, VZ_PROP_ENT_XMIN), vzPropGetFloat(e, VZ_PROP_ENT_YMIN),
                                   vzPropGetFloat(e, VZ_PROP_ENT_XMAX), vzPropGetFloat(e, VZ_PROP_ENT_YMAX)};
    };
    const QString autre = dir.filePath(QStringLiteral("autre.png"));
    for (const Mouvement& m : mouvements) {
        SCOPED_TRACE(m.name);
        Restart();
        OpenPhoto(QStringLiteral("mur.png"), 400, 300);
        calage(m.mode);
        ASSERT_EQ(Zorv->Mode, m.mode);
        // The mode chosen is saved: the move alone is the change.
        Zorv->PlansEnregistres();
        const HANDLE e = m.prepare();
        QApplication::processEvents();
        ASSERT_NE(e, nullptr);
        // A grip of the element (a polyline's vertex, the point, the frame's corner) dragged by a fifth of
        // the view's height.
        TFrame1* f = m.rectified ? Zorv->FrameD : Zorv->FrameS;
        QWidget* view = View(f);
        ASSERT_NE(view, nullptr);
        cadlink_fixture::FocusView(view);
        const std::vector<double> avantMouvement = etendue(e);
        Pt from{avantMouvement[0], avantMouvement[1]};
        // A calibration line's own segment is vertices 1-2 (0 and 3 extend it out of sight).
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        const int vertex = key >= kKeyLigne1 && key <= kKeyLigne1 + 3 ? 1 : 0;
        if (vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_POLYLINE)
            from = {cPline(e).GetX(vertex), cPline(e).GetY(vertex)};
        else if (vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_POINT)
            from = {cPoint(e).GetX(), cPoint(e).GetY()};
        const double pas = vzPropGetFloat(f->Win(), VZ_PROP_WND_YMAX) - vzPropGetFloat(f->Win(), VZ_PROP_WND_YMIN);
        const QPointF to = Pixel(f, from.x + pas / 5, from.y + pas / 5);
        Click(view, Pixel(f, from.x, from.y));
        Send(view, QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton);
        Click(view, to);
        ASSERT_NE(etendue(e), avantMouvement) << "the grip was not dragged";
        // An orthophoto of the work, saved.
        form->bOrtho->click();
        QApplication::processEvents();
        FZorvTools->Apercu = [](const QImage&) { return true; };
        FZorvTools->Question = [](const QString&) { return true; };
        FZorvTools->Message = [](const QString&) {};  // where the picture was written
        FZorvTools->DemandeFichier = [this](const QString&) { return dir.filePath(QStringLiteral("mur_R.jpg")); };
        FZorvTools->Button12->click();
        QApplication::processEvents();
        ASSERT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("mur_R.jpg"))));
        const Travail avant = TravailEnCours();
        const std::vector<double> deplace = etendue(e);
        const HANDLE image = Zorv->FrameS->Image.hTab;
        if (!QFileInfo::exists(autre)) {
            QImage other(300, 200, QImage::Format_RGB32);
            other.fill(Qt::darkGreen);
            ASSERT_TRUE(other.save(autre));
        }
        photoAnswer = autre;
        {
            // The real question, left with Escape.
            VraiesBoites boites({VraiesBoites::kEchap});
            form->bNew->click();
            QApplication::processEvents();
            EXPECT_EQ(Lignes(boites.textes), Lignes({m.questions.front()}));
        }
        EXPECT_TRUE(TravailEnCours() == avant);
        EXPECT_EQ(Zorv->FrameS->Image.hTab, image);
        EXPECT_EQ(etendue(e), deplace);
        EXPECT_TRUE(Zorv->CalculOk);

        questions.clear();
        answers = {false, false};
        form->bNew->click();
        QApplication::processEvents();
        EXPECT_EQ(Lignes(questions), Lignes(m.questions));
        EXPECT_EQ(Zorv->FrameS->FileImage, autre);
    }
}

// A new photo asks the same questions: a save the user asked for that did not happen keeps the work.
TEST_F(UnsavedWorkTest, ANewPhotoKeepsTheWorkWhenItsSaveDidNotHappen) {
    OpenPhoto(QStringLiteral("mur.png"));
    MoveACorner();
    const QString first = photoAnswer;
    const double x0 = Zorv->CadS->Cadre.GetX(0);
    ASSERT_TRUE(dir.isValid());
    QImage other(300, 200, QImage::Format_RGB32);
    other.fill(Qt::darkGreen);
    photoAnswer = dir.filePath(QStringLiteral("autre.png"));
    ASSERT_TRUE(other.save(photoAnswer));
    questions.clear();
    answers = {true, false};  // save the source, without the photo in it; then the dialog is cancelled
    form->bNew->click();
    QApplication::processEvents();
    EXPECT_EQ(Lignes(questions), Lignes({kQuestionS, kQuestionImage}));
    EXPECT_EQ(Zorv->FrameS->FileImage, first);
    EXPECT_EQ(Zorv->CadS->Cadre.GetX(0), x0);
    EXPECT_TRUE(Changed(Zorv->FrameS));
    // No to both: the new photo replaces the work.
    questions.clear();
    answers = {false, false};
    form->bNew->click();
    QApplication::processEvents();
    EXPECT_EQ(Lignes(questions), Lignes({kQuestionS, kQuestionD}));
    EXPECT_EQ(Zorv->FrameS->FileImage, photoAnswer);
}

// Values typed on the calibration page (a measured distance, the camera coefficient) are kept in the
// drawings' records: quitting asks about both drawings.
TEST_F(UnsavedWorkTest, TypedValuesAreWorkToSave) {
    OpenPhoto(QStringLiteral("mur.png"));
    form->bCalage->click();
    QApplication::processEvents();
    FZorvTools->edDist->setFocus();
    FZorvTools->edDist->selectAll();
    FZorvTools->edDist->insert(QStringLiteral("6.250"));
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(FZorvTools->edDist, &ret);
    QApplication::processEvents();
    ASSERT_EQ(Zorv->DistR[0], 6.25);
    questions.clear();
    answers = {false, false};
    form->close();
    EXPECT_EQ(Lignes(questions), Lignes({kQuestionS, kQuestionD}));
    EXPECT_FALSE(form->isVisible());
}

// After the session's questions are answered the program may still be closed by the desktop: it does not
// ask the same questions again.
TEST_F(UnsavedWorkTest, TheSessionsAnswersAreNotAskedAgainWhenTheWindowCloses) {
    OpenPhoto(QStringLiteral("mur.png"));
    MoveACorner();
    questions.clear();
    answers = {false, false};
    EXPECT_TRUE(form->FinDeSession());
    EXPECT_EQ(questions.size(), 2u);
    questions.clear();
    form->close();
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(UnsavedWorkTest, ADrawingNothingChangedIsNotAskedAbout) {
    // The folder box that follows a new photo is answered (confirmed as it stands).
    FDivers->Execute = [](TFDiagStandard&) { return 1; };
    OpenPhoto(QStringLiteral("premiere.png"));
    EXPECT_FALSE(Changed(Zorv->FrameS));
    EXPECT_FALSE(Changed(Zorv->FrameD));
    LookAround();
    EXPECT_FALSE(Changed(Zorv->FrameS));
    EXPECT_FALSE(Changed(Zorv->FrameD));
    questions.clear();
    // Another photo: nothing to ask.
    OpenPhoto(QStringLiteral("seconde.png"), 640, 480);
    EXPECT_TRUE(questions.empty()) << questions.front().toStdString();
    LookAround();

    // A change, saved through the files page: from then on the drawings are unchanged again, whatever
    // the user looks at.
    MoveACorner();
    form->bFichier->click();
    QApplication::processEvents();
    answers = {false};  // the photo is not put in the source drawing
    saveAnswers = {dir.filePath(QStringLiteral("seconde_S.VZD")), dir.filePath(QStringLiteral("seconde_R.VZD"))};
    FZorvTools->Button8->click();
    FZorvTools->Button9->click();
    QApplication::processEvents();
    EXPECT_TRUE(saveAnswers.empty());
    LookAround();
    EXPECT_FALSE(Changed(Zorv->FrameS));
    EXPECT_FALSE(Changed(Zorv->FrameD));
    questions.clear();
    form->aQuitter->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(questions.empty()) << questions.front().toStdString();
    EXPECT_FALSE(form->isVisible());
}

// The user's entity erased with its twin (the erase question answered Yes) is a change of both drawings.
TEST_F(UnsavedWorkTest, AnEntityErasedWithItsTwinIsAChangeOfBothDrawings) {
    OpenPhoto(QStringLiteral("mur.png"));
    ChooseType(QStringLiteral("Fenêtres"));
    const HANDLE e = Dessine(Zorv->FrameS, {{-150, -60}, {-150, 40}, {-60, 40}, {-60, -60}});
    ASSERT_NE(e, nullptr);
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD})
        vzPropPutBool(f->hDrw, VZ_PROP_DRW_CHANGED, 0);
    answers = {true};
    vzEntErase(e, 1);
    QApplication::processEvents();
    ASSERT_EQ(CountKey(Zorv->FrameD, vzPropGetInt(e, VZ_PROP_ENT_KEY)), 0);
    questions.clear();
    answers = {false, false};
    form->close();
    EXPECT_EQ(Lignes(questions), Lignes({kQuestionS, kQuestionD}));
}

}  // namespace unsaved_work_test
