// The right-arrow key, the stop key of the strip's "Orthophoto" button, stops the orthophoto from its
// progress window too, which holds the keyboard while the work runs: typed there as the user's own key (it
// goes to the window the display gives the keyboard to, there to its focused widget, the "Arrêter" button),
// it asks the question the window's "Arrêter" asks. Answered Yes, nothing is written (a file of that name
// stays as it was); answered No, the work goes on to the end. Offscreen, and under an X server
// (QT_QPA_PLATFORM=xcb), where the windows are real ones.

#include <QFile>
#include <QFileInfo>

#include "ortho_responder.h"
#include "ui/startup.h"
#include "window_run_fixture.h"

namespace ortho_keys_test {

using namespace window_run;
using ortho_responder::Arret;
using ortho_responder::OrthoResponder;
using ortho_responder::Touche;

class OrthoKeysTest : public WindowRunTest {
protected:
    void SetUp() override {
        WindowRunTest::SetUp();
        OpenPhoto(QStringLiteral("facade.png"));
    }
    // The orthophoto of an earlier run at the target, which a stopped run must leave as it is.
    static bool EcritAncienne(const QString& target) {
        QFile old(target);
        return old.open(QIODevice::WriteOnly | QIODevice::Truncate) && old.write(kAncienne) == qint64(sizeof kAncienne) - 1;
    }
    static constexpr char kAncienne[] = "ancienne orthophoto";
};

TEST_F(OrthoKeysTest, TheRightArrowInTheProgressWindowStopsTheOrthophotoOnceTheQuestionIsAnsweredYes) {
    form->bOrtho->click();
    QApplication::processEvents();
    TFZorvTools& pal = *FZorvTools;
    ASSERT_GT(pal.LargeurRes, 100);
    ASSERT_GT(pal.HauteurRes, 100);
    bool previewed = false;
    pal.Apercu = [&](const QImage&) { return previewed = true; };
    // As BMP: the library's JPEG writer, stopped, keeps a row's buffer (its own) that the leak check counts.
    const QString target = dir.filePath(QStringLiteral("facade_R.bmp"));
    pal.DemandeFichier = [&](const QString&) { return target; };
    const struct {
        const char* etape;
        const char* fenetre;
        bool yes;
        const char* question;
        bool written;
    } cases[] = {{"Calcul", "Calcul de l'image redressée", true, "On arrete le Calcul ?", false},
                 {"Calcul", "Calcul de l'image redressée", false, "On arrete le Calcul ?", true},
                 {"Enregistrement", "Enregistrement de l'image redressée", true, "On arrête l'enregistrement ?", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.etape) + (c.yes ? ", Yes" : ", No"));
        ASSERT_TRUE(EcritAncienne(target));
        OrthoResponder responder;
        responder.arret = Arret::FlecheDroite;
        responder.arretEtape = QString::fromUtf8(c.etape);
        responder.stopYes = c.yes;
        previewed = false;
        pal.Button12->click();
        QApplication::processEvents();
        // Typed once, into the progress window, which had the keyboard.
        ASSERT_EQ(responder.etapesArret, QStringList{QString::fromUtf8(c.etape)});
        EXPECT_EQ(responder.toucheVers.toStdString(), std::string(c.fenetre) + "/bArreter");
        // Asked once, in the step the key was typed in.
        EXPECT_EQ(responder.boxes.count(QString::fromUtf8(c.question)), 1) << responder.boxes.join(u'|').toStdString();
        EXPECT_EQ(responder.etapesQuestion, QStringList{QString::fromUtf8(c.etape)});
        EXPECT_EQ(StopProcess, 0);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (c.written) {
            f.close();
            EXPECT_EQ(QImage(target).size(), QSize(pal.LargeurRes, pal.HauteurRes));
        } else {
            EXPECT_EQ(f.readAll(), QByteArray("ancienne orthophoto"));
        }
        EXPECT_EQ(previewed, c.etape != std::string("Calcul") || !c.yes);
        const QString shots = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
        if (!shots.isEmpty() && !responder.progressScreens.isEmpty())
            responder.progressScreens.last().save(shots + QStringLiteral("/ortho_keys_progress_%1.png").arg(c.etape));
    }
}

// The keys that asked for the stop cannot answer its question: the right arrow pressed again or held down
// (the window system's repeats), or Escape pressed again, while the question shows, leave "Oui" focused;
// Enter then stops the work, in the computation and in the writing, and nothing is written (a file of that
// name stays as it was).
TEST_F(OrthoKeysTest, TheStopKeyPressedAgainOrHeldNeverTurnsTheAnswer) {
    form->bOrtho->click();
    QApplication::processEvents();
    TFZorvTools& pal = *FZorvTools;
    pal.Apercu = [](const QImage&) { return true; };
    const QString target = dir.filePath(QStringLiteral("facade_R.bmp"));
    pal.DemandeFichier = [&](const QString&) { return target; };
    const Touche flecheBas{Qt::Key_Right, true}, flecheHaut{Qt::Key_Right, false};
    const Touche echapBas{Qt::Key_Escape, true}, echapHaut{Qt::Key_Escape, false};
    // Held: the window system repeats the key, an up and a down flagged as repeats, until it is let go. An odd
    // count of repeats: each one would move the focus to the other button.
    QList<Touche> tenue;
    for (int i = 0; i < 5; ++i)
        tenue << Touche{Qt::Key_Right, false, true} << Touche{Qt::Key_Right, true, true};
    tenue << flecheHaut;
    const struct {
        const char* comment;
        const char* nom;  // of its screens
        QList<Touche> premieres, secondes;
    } ways[] = {{"the right arrow pressed twice", "fleche_deux_fois", {flecheBas, flecheHaut}, {flecheBas, flecheHaut}},
                {"the right arrow held down", "fleche_tenue", {flecheBas}, tenue},
                {"Escape pressed twice", "echap_deux_fois", {echapBas, echapHaut}, {echapBas, echapHaut}}};
    const struct {
        const char* etape;
        const char* question;
    } steps[] = {{"Calcul", "On arrete le Calcul ?"}, {"Enregistrement", "On arrête l'enregistrement ?"}};
    for (const auto& way : ways)
        for (const auto& step : steps) {
            SCOPED_TRACE(std::string(way.comment) + ", " + step.etape);
            ASSERT_TRUE(EcritAncienne(target));
            OrthoResponder responder;
            responder.arret = Arret::Touches;
            responder.arretEtape = QString::fromUtf8(step.etape);
            responder.premieres = way.premieres;
            responder.secondes = way.secondes;
            responder.ecranQuestion =
                QStringLiteral("ortho_keys_question_%1_%2").arg(QString::fromUtf8(way.nom), QString::fromUtf8(step.etape));
            pal.Button12->click();
            QApplication::processEvents();
            ASSERT_EQ(responder.etapesArret, QStringList{QString::fromUtf8(step.etape)});
            EXPECT_EQ(responder.boxes.count(QString::fromUtf8(step.question)), 1) << responder.boxes.join(u'|').toStdString();
            // "Oui" had the keyboard when the question showed, and still had it when Enter was typed.
            EXPECT_EQ(responder.focusQuestion, (QStringList{QStringLiteral("Oui"), QStringLiteral("Oui")}));
            EXPECT_EQ(StopProcess, 0);
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("ancienne orthophoto")) << "the stopped orthophoto was written";
        }
}

}  // namespace ortho_keys_test
