// The camera calibration dialog driven offscreen: its layout and texts, the table read from the user's
// general folder, a synthetic calibration photo of a known target measured through the calibration line,
// the measurements and their mean, saving, merging and deleting definitions, the coefficient choice for a
// new photo, and the main window's command.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink_fixture.h"
#include "rectify/zorv.h"
#include "ui/calibrer.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "zorv_fixture.h"

namespace calibrer_test {

using namespace vzapi;

// The pinhole camera of the synthetic photos: focal length in pixels, distance to the target (metres),
// the target's two marks 2 m apart in a plane facing the camera.
constexpr int kW = 1200, kH = 800;
constexpr double kFocalePixels = 2500.0;
constexpr double kDistance = 10.0;
constexpr double kLongueur = 2.0;

struct Point {
    double x, y;
};

// Where the pinhole camera images the object point (X, Y) (metres, Y up): pixel coordinates, rows down.
Point Projette(double X, double Y) {
    return {kW / 2.0 + kFocalePixels * X / kDistance, kH / 2.0 - kFocalePixels * Y / kDistance};
}

// Runs exiftool on a file with tags.
void Etiquette(const QString& file, QStringList tags) {
    tags << QStringLiteral("-q") << QStringLiteral("-overwrite_original") << file;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/exiftool"), tags);
    ASSERT_TRUE(p.waitForFinished(60000));
}

// A wall photo with two red marks of the target, tagged as a Canon; w × h pixels.
QString PhotoCible(const QString& file, int w = kW, int h = kH, const QString& modele = QStringLiteral("Canon EOS 5D")) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(180, 175, 160));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(w / 10, h / 10, w * 8 / 10, h * 8 / 10), QColor(200, 195, 180));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 20, 20));
    const double a = 20.0 * M_PI / 180.0;
    const Point A = Projette(-0.9, 0.35);
    const Point B = Projette(-0.9 + kLongueur * std::cos(a), 0.35 + kLongueur * std::sin(a));
    p.drawEllipse(QPointF(A.x, A.y), 7.0, 7.0);
    p.drawEllipse(QPointF(B.x, B.y), 7.0, 7.0);
    p.end();
    EXPECT_TRUE(image.save(file, "JPG", 97));
    Etiquette(file, {QStringLiteral("-Make=Canon"), QStringLiteral("-Model=") + modele,
                     QStringLiteral("-FocalLength=24"), QStringLiteral("-FocalLengthIn35mmFilm=24")});
    return file;
}

// The centres of the red marks found in the photo file (left one first), in pixel coordinates.
std::vector<Point> TrouveMarques(const QString& file) {
    const QImage image(file);
    double sx[2] = {0, 0}, sy[2] = {0, 0}, sw[2] = {0, 0};
    for (int r = 0; r < image.height(); ++r)
        for (int c = 0; c < image.width(); ++c) {
            const QRgb px = image.pixel(c, r);
            const double poids = qRed(px) - (qGreen(px) + qBlue(px)) / 2.0 - 40.0;
            if (poids <= 0)
                continue;
            const int k = c < image.width() / 2 ? 0 : 1;
            sx[k] += poids * (c + 0.5);
            sy[k] += poids * (r + 0.5);
            sw[k] += poids;
        }
    std::vector<Point> marques;
    for (int k = 0; k < 2; ++k)
        if (sw[k] > 0)
            marques.push_back({sx[k] / sw[k], sy[k] / sw[k]});
    return marques;
}

QString Cellule(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* it = t->item(r, c);
    return it ? it->text() : QString();
}

QByteArray Octets(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CalibrerTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ancienMesDoc = MesDoc;
        MesDoc = dir.path();
        previousMessages_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages.push_back(text);
            if (EstQuestion(kind)) {
                const bool yes = !answers.empty() && answers.front();
                if (!answers.empty())
                    answers.erase(answers.begin());
                return yes ? int(mrYes) : int(mrNo);
            }
            return int(mrOk);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest& r) {
            requests.push_back(r);
            return photoAnswer;
        });
        previousExec_ = TFCalibrer::SetExecHandler([this](QDialog& d) {
            ++dialogs;
            if (!modal) {
                ADD_FAILURE() << "unexpected dialog " << d.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            return modal(d);
        });
        dlg = std::make_unique<TFCalibrer>();
        FCalibrer = dlg.get();
    }

    void TearDown() override {
        dlg.reset();
        TFCalibrer::SetExecHandler(previousExec_);
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
        MesDoc = ancienMesDoc;
    }

    QString Fichier() const { return dir.filePath(QStringLiteral("ZorvModele.txt")); }

    void EcritTable(const QStringList& lignes) {
        QFile f(Fichier());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    }

    void Montre() {
        dlg->resize(1300, 820);
        dlg->show();
        QApplication::processEvents();
    }

    // Opens the synthetic photo through the "Ouvrir" button.
    void OuvrePhoto(int w = kW, int h = kH) {
        photoAnswer = PhotoCible(dir.filePath(QStringLiteral("cible_%1x%2.jpg").arg(w).arg(h)), w, h);
        dlg->Ouvrir->click();
        QApplication::processEvents();
    }

    // The key of the calibration photo as a definition's cells 3 to 9.
    QString Cle() { return dlg->ModeleEnCours(nullptr); }

    // The names shown in the definitions grid, in row order.
    QStringList NomsAffiches() const {
        QStringList noms;
        for (int r = 1; r < dlg->Table->rowCount(); ++r)
            if (dlg->LigneDeRangee(r) >= 0)
                noms << Cellule(dlg->Table, r, 1);
        return noms;
    }

    void SelectionneRangees(std::initializer_list<int> rows) {
        dlg->Table->clearSelection();
        for (int r : rows)
            dlg->Table->selectionModel()->select(dlg->Table->model()->index(r, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Types a measurement and adds it.
    void Mesure(const QString& reel, const QString& distance) {
        dlg->eDReel->setText(reel);
        dlg->eDDist->setText(distance);
        dlg->bAjoute->click();
    }

    QTemporaryDir dir;
    std::unique_ptr<TFCalibrer> dlg;
    std::vector<QString> messages;
    std::vector<bool> answers;
    std::vector<OpenFileRequest> requests;
    QString photoAnswer;
    std::function<int(QDialog&)> modal;  // answers the name and choice dialogs; none: a test failure
    int dialogs = 0;

private:
    QString ancienMesDoc;
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
    TFCalibrer::ExecHandler previousExec_;
};

TEST_F(CalibrerTest, LayoutAndTexts) {
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Calibration de l'appareil Photo"));
    EXPECT_EQ(dlg->Table->columnCount(), 11);
    const QStringList titres{QString(), QStringLiteral("Nom"), QStringLiteral("Fabricant"), QStringLiteral("Modèle"),
                             QStringLiteral("No Série"), QStringLiteral("Largeur"), QStringLiteral("Hauteur"),
                             QStringLiteral("Focale"), QStringLiteral("Foc 35mm"), QStringLiteral("Coefficient"),
                             QStringLiteral("D")};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(Cellule(dlg->Table, 0, c), titres[c]);
    EXPECT_EQ(dlg->Table->columnWidth(0), 20);
    EXPECT_EQ(dlg->Table->columnWidth(1), 200);
    const QStringList res{QStringLiteral("Réel"), QStringLiteral("Dist"), QStringLiteral("Coef"), QStringLiteral("Ecart/Moy")};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Cellule(dlg->TableRes, 0, c), res[c]);
    EXPECT_EQ(dlg->ckTout->text(), QStringLiteral("Toutes les définitions"));
    EXPECT_EQ(dlg->pmTable->actions().size(), 3);
    EXPECT_EQ(dlg->popFusion->text(), QStringLiteral("Fusionner les définitions"));
    EXPECT_EQ(dlg->bSauve->text(), QStringLiteral("Enregistre la définition"));
    EXPECT_FALSE(dlg->bSauve->isEnabled());
    EXPECT_FALSE(dlg->bAjoute->isEnabled());
    EXPECT_EQ(dlg->eDPixel->text(), QStringLiteral("0.0000"));
    EXPECT_TRUE(dlg->eDPixel->isReadOnly());
    EXPECT_TRUE(dlg->eDReel->font().bold());
    EXPECT_EQ(dlg->eDReel->font().pointSize(), 14);
    EXPECT_TRUE(dlg->panCoef->isHidden());
    EXPECT_TRUE(dlg->pan4Points->isHidden());
    // Every control is reachable by its name.
    for (const char* nom : {"Ouvrir", "InfoImage", "Panel4", "Button4", "ckTout", "Button5", "Table", "Panel3", "BitBtn2",
                            "BitBtn1", "eDReel", "eDDist", "eDPixel", "eCoef", "bAjoute", "TableRes", "lMoyenne",
                            "Button2", "bSauve", "cbCoef", "Table4P"})
        EXPECT_NE(dlg->findChild<QWidget*>(QString::fromLatin1(nom)), nullptr) << nom;
    // The grid starts collapsed and Button4 toggles it.
    EXPECT_EQ(dlg->Panel4->maximumHeight(), 150);
    dlg->Button4->click();
    EXPECT_EQ(dlg->Panel4->maximumHeight(), 350);
    dlg->Button4->click();
    EXPECT_EQ(dlg->Panel4->maximumHeight(), 150);
}

TEST_F(CalibrerTest, ShowingReadsTheTableAndShowsTheNamedLines) {
    EcritTable({QStringLiteral(" |Canon A|Canon|EOS|1|4000|3000|24 mm|24 mm|48|"), QString(),
                QStringLiteral(" |Nikon|NIKON|D90||4288|2848|18 mm|27 mm|51.5|"),
                QStringLiteral(" |Court|")});
    Montre();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Calibration"));
    EXPECT_TRUE(dlg->ckTout->isChecked());
    EXPECT_FALSE(dlg->popFusion->isEnabled());
    EXPECT_EQ(NomsAffiches(), (QStringList{QStringLiteral("Canon A"), QStringLiteral("Nikon"), QStringLiteral("Court")}));
    EXPECT_EQ(dlg->Table->rowCount(), 5);  // titles, three definitions, the empty row
    EXPECT_EQ(dlg->LigneDeRangee(2), 2);
    EXPECT_EQ(Cellule(dlg->Table, 2, 9), QStringLiteral("51.5"));
    EXPECT_EQ(Cellule(dlg->Table, 2, 4), QString());
    EXPECT_EQ(dlg->RemplirLigne(2), QStringLiteral(" |Nikon|NIKON|D90||4288|2848|18 mm|27 mm|51.5||"));
    // Without a photo, only lines holding the key of no photo would show: none.
    dlg->ckTout->click();
    EXPECT_TRUE(NomsAffiches().isEmpty());
    // Saving keeps the blank line.
    dlg->BitBtn2->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Octets(Fichier()), QByteArray(" |Canon A|Canon|EOS|1|4000|3000|24 mm|24 mm|48|\r\n\r\n"
                                            " |Nikon|NIKON|D90||4288|2848|18 mm|27 mm|51.5|\r\n |Court|\r\n"));
}

TEST_F(CalibrerTest, TheCoefficientOfAKnownTargetIsTheRootOfTheFocalLengthInPixels) {
    Montre();
    OuvrePhoto();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, QStringLiteral("Chargement d'une Image"));
    EXPECT_EQ(requests[0].filterIndex, 2);
    ASSERT_NE(dlg->Image.hTab, nullptr);
    EXPECT_EQ(dlg->Image.GetWPix(), kW);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Calibration : ") + QrnFicReduit(photoAnswer));
    EXPECT_FALSE(dlg->ckTout->isChecked());
    EXPECT_TRUE(dlg->popFusion->isEnabled());
    EXPECT_EQ(dlg->Image.Fabricant, QStringLiteral("Canon"));
    EXPECT_TRUE(Cle().startsWith(QStringLiteral("Canon|Canon EOS 5D||1200|800|"))) << Cle().toStdString();

    // The calibration line: from (-W/4, 0) to (W/4, 0), yellow, on its own layer, selected for dragging.
    ASSERT_NE(dlg->Ligne.hEnt, nullptr);
    EXPECT_EQ(dlg->Ligne.GetNVers(), 2);
    EXPECT_DOUBLE_EQ(dlg->Ligne.GetX(0), -kW / 4);
    EXPECT_DOUBLE_EQ(dlg->Ligne.GetX(1), kW / 4);
    EXPECT_EQ(dlg->eDPixel->text(), QStringLiteral("600.0000"));
    EXPECT_EQ(vzPropGetInt(dlg->Ligne.hEnt, VZ_PROP_ENT_COLOR), 0x00FFFF);
    EXPECT_EQ(dlg->Ligne.GetLayer(), dlg->LayerLigne.hTab);
    EXPECT_EQ(vzBlockGetFirstSel(dlg->Cad->GethModele()), dlg->Ligne.hEnt);

    // The user drags the line's ends onto the two marks, found here in the photo's own pixels.
    const std::vector<Point> marques = TrouveMarques(photoAnswer);
    ASSERT_EQ(marques.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        dlg->Ligne.SetX(i, marques[i].x - kW / 2);
        dlg->Ligne.SetY(i, kH / 2 - marques[i].y);
    }
    vzEntUpdate(dlg->Ligne.hEnt);
    dlg->CalibrationModifiee(dlg->Cad->GethWin());
    const double pixels = StrToDouble(dlg->eDPixel->text(), 0);
    EXPECT_NEAR(pixels, kFocalePixels * kLongueur / kDistance, 0.5);

    // Distance typed before the real length: the real length is asked for.
    dlg->eDDist->setText(QStringLiteral("10"));
    EXPECT_EQ(dlg->eCoef->text(), QStringLiteral("manque Dist sur plan"));
    EXPECT_FALSE(dlg->bAjoute->isEnabled());
    dlg->eDReel->setText(QStringLiteral("2"));
    const double attendu = std::sqrt(kFocalePixels);
    EXPECT_NEAR(StrToDouble(dlg->eCoef->text(), 0), attendu, 0.01);
    EXPECT_TRUE(dlg->bAjoute->isEnabled());
    // The coefficient follows the line, not the text shown of its length.
    dlg->eDPixel->setText(QStringLiteral("1"));
    EXPECT_NEAR(dlg->CalculCoef(), attendu, 0.01);
    dlg->bAjoute->click();

    // Other distances of the same target: the same camera, the same coefficient.
    dlg->eDReel->setText(QStringLiteral("4"));
    dlg->eDDist->setText(QStringLiteral("20"));
    dlg->bAjoute->click();
    EXPECT_EQ(Cellule(dlg->TableRes, 1, 0), QStringLiteral("2"));
    EXPECT_EQ(Cellule(dlg->TableRes, 1, 1), QStringLiteral("10"));
    EXPECT_EQ(Cellule(dlg->TableRes, 2, 0), QStringLiteral("4"));
    EXPECT_EQ(dlg->TableRes->rowCount(), 4);
    EXPECT_NEAR(dlg->Moyenne(), attendu, 0.01);
    EXPECT_EQ(Cellule(dlg->TableRes, 1, 3), QStringLiteral("0.000"));
    EXPECT_TRUE(dlg->lMoyenne->text().startsWith(QStringLiteral("Moyenne : 50.0")));
    EXPECT_TRUE(dlg->bSauve->isEnabled());
    dlg->eDReel->setText(QStringLiteral("2.5"));
    dlg->Cad->Regen(nullptr);
    dlg->Cad->Redraw();
    cadlink_fixture::SaveScreenshot(*dlg, QStringLiteral("calibrer_mesures"));

    // Not selected, the line shows yellow over the photo.
    dlg->Cad->UnSelect();
    dlg->Cad->Redraw();
    QApplication::processEvents();
    const QImage vue = dlg->Panel3->grab().toImage();
    int jaunes = 0;
    for (int y = 0; y < vue.height(); ++y)
        for (int x = 0; x < vue.width(); ++x) {
            const QRgb px = vue.pixel(x, y);
            jaunes += qRed(px) > 220 && qGreen(px) > 220 && qBlue(px) < 60;
        }
    EXPECT_GT(jaunes, 200);
    cadlink_fixture::SaveScreenshot(*dlg->Panel3, QStringLiteral("calibrer_ligne"));
}

TEST_F(CalibrerTest, PhotoInformationAndPhotosThatCannotBeOpened) {
    Montre();
    // Without a photo the list says so; leaving it restores its title.
    QEvent entre(QEvent::Enter), sort(QEvent::Leave);
    QApplication::sendEvent(dlg->InfoImage, &entre);
    EXPECT_EQ(dlg->InfoImage->currentText(), QStringLiteral("Pas d'image chargée"));
    QApplication::sendEvent(dlg->InfoImage, &sort);
    EXPECT_EQ(dlg->InfoImage->currentText(), QStringLiteral("Info sur l'image"));

    // Cancelled: nothing changes.
    photoAnswer.clear();
    dlg->Ouvrir->click();
    EXPECT_EQ(dlg->Image.hTab, nullptr);
    EXPECT_EQ(dlg->Ligne.hEnt, nullptr);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Calibration"));
    EXPECT_TRUE(messages.empty());

    // A file that is no picture: told, no photo and no line; the coefficient has no pixel length.
    photoAnswer = dir.filePath(QStringLiteral("faux.jpg"));
    {
        QFile f(photoAnswer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une image");
    }
    dlg->Ouvrir->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Chargement de l'image '") + photoAnswer + QStringLiteral("' impossible"));
    EXPECT_EQ(dlg->Image.hTab, nullptr);
    EXPECT_EQ(dlg->Ligne.hEnt, nullptr);
    dlg->eDReel->setText(QStringLiteral("2"));
    dlg->eDDist->setText(QStringLiteral("10"));
    EXPECT_EQ(dlg->eCoef->text(), QStringLiteral("Dist pixel nulle !!"));
    EXPECT_FALSE(dlg->bAjoute->isEnabled());
    EXPECT_EQ(vzDrwGetObjectByName(dlg->Cad->GethDrw(), VZ_TABLE_IMAGE, u"IMAGE"), nullptr);

    // With a photo the list holds its summary, the maker and model among it.
    OuvrePhoto();
    QApplication::sendEvent(dlg->InfoImage, &entre);
    QStringList items;
    for (int i = 0; i < dlg->InfoImage->count(); ++i)
        items << dlg->InfoImage->itemText(i);
    EXPECT_EQ(items.size(), 14);
    EXPECT_TRUE(items.join(u'\n').contains(QStringLiteral("Canon EOS 5D"))) << items.join(u'\n').toStdString();
}

TEST_F(CalibrerTest, MeasurementsTheirMeanAndDeviations) {
    Montre();
    OuvrePhoto();
    // The line is W/2 = 600 pixels long: real length 12, distance d give sqrt(50 d).
    struct Cas {
        const char* distance;
        const char* coef;
    };
    const Cas cas[] = {{"46.08", "48"}, {"50", "50"}, {"54.08", "52"}};
    for (const Cas& c : cas) {
        Mesure(QStringLiteral("12"), QString::fromLatin1(c.distance));
        EXPECT_EQ(dlg->eCoef->text(), QString::fromLatin1(c.coef));
    }
    EXPECT_EQ(dlg->lMoyenne->text(), QStringLiteral("Moyenne : 50.00000"));
    EXPECT_TRUE(dlg->bSauve->isEnabled());
    EXPECT_EQ(Cellule(dlg->TableRes, 1, 3), QStringLiteral("2.000"));
    EXPECT_EQ(Cellule(dlg->TableRes, 2, 3), QStringLiteral("0.000"));
    EXPECT_EQ(Cellule(dlg->TableRes, 3, 3), QStringLiteral("-2.000"));

    // A zero coefficient is refused.
    dlg->eDReel->setText(QStringLiteral("0"));
    EXPECT_EQ(dlg->eCoef->text(), QStringLiteral("manque Dist sur plan"));
    dlg->bAjouteClick();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), QStringLiteral("Coefficient NUL, Ajout impossible"));
    EXPECT_EQ(dlg->TableRes->rowCount(), 5);
    // A negative quotient has no root: no coefficient and nothing to add.
    Mesure(QStringLiteral("-12"), QStringLiteral("50"));
    EXPECT_EQ(dlg->eCoef->text(), QStringLiteral("Distance négative !!"));
    EXPECT_FALSE(dlg->bAjoute->isEnabled());
    EXPECT_EQ(dlg->TableRes->rowCount(), 5);

    // Deleting: No keeps the row, Yes removes it; the title row is never deleted.
    dlg->TableRes->setCurrentCell(2, 0);
    answers = {false};
    dlg->Button2->click();
    EXPECT_EQ(dlg->TableRes->rowCount(), 5);
    answers = {true};
    dlg->Button2->click();
    EXPECT_EQ(messages.back(), QStringLiteral("On Supprime la ligne en cours ?"));
    EXPECT_EQ(dlg->TableRes->rowCount(), 4);
    EXPECT_EQ(Cellule(dlg->TableRes, 2, 2), QStringLiteral("52"));
    EXPECT_DOUBLE_EQ(dlg->Moyenne(), 50.0);
    dlg->TableRes->setCurrentCell(0, 0);
    const size_t avant = messages.size();
    dlg->Button2->click();
    EXPECT_EQ(messages.size(), avant);
    EXPECT_EQ(dlg->TableRes->rowCount(), 4);
    // Removing every measurement disables saving the definition.
    for (int i = 0; i < 2; ++i) {
        dlg->TableRes->setCurrentCell(1, 0);
        answers = {true};
        dlg->Button2->click();
    }
    EXPECT_FALSE(dlg->bSauve->isEnabled());
    EXPECT_DOUBLE_EQ(dlg->Moyenne(), 0.0);

    // Another photo empties the measurements, and no definition can be saved from none.
    Mesure(QStringLiteral("12"), QStringLiteral("50"));
    EXPECT_TRUE(dlg->bSauve->isEnabled());
    OuvrePhoto(800, 600);
    EXPECT_EQ(dlg->TableRes->rowCount(), 2);
    EXPECT_EQ(Cellule(dlg->TableRes, 1, 0), QString());
    EXPECT_EQ(dlg->eDReel->text(), QStringLiteral("0.000"));
    EXPECT_FALSE(dlg->bSauve->isEnabled());
    EXPECT_EQ(dlg->eDPixel->text(), QStringLiteral("400.0000"));
}

TEST_F(CalibrerTest, SavingADefinitionAsksItsNameAndReplacesOnlyWhenTold) {
    EcritTable({QStringLiteral(" |canon_canon eos 5d |Autre|X||1|1|||40|")});
    Montre();
    OuvrePhoto();
    Mesure(QStringLiteral("12"), QStringLiteral("50"));  // 50
    std::vector<QString> proposes;
    std::vector<QString> noms{QStringLiteral("   "), QStringLiteral(" Canon_CANON EOS 5D"), QStringLiteral("Mon Canon")};
    modal = [&](QDialog& d) {
        auto* input = qobject_cast<QInputDialog*>(&d);
        EXPECT_NE(input, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nom de la définition"));
        proposes.push_back(input->textValue());
        if (noms.empty())
            return int(QDialog::Rejected);
        input->setTextValue(noms.front());
        noms.erase(noms.begin());
        return int(QDialog::Accepted);
    };
    // An empty name is asked again; the next exists (other case, blanks): No asks again, the last is new.
    answers = {false};
    dlg->bSauve->click();
    ASSERT_EQ(proposes.size(), 3u);
    for (const QString& p : proposes)
        EXPECT_EQ(p, QStringLiteral("CANON_CANON EOS 5D"));
    EXPECT_EQ(messages.back(), QStringLiteral("Cette définition est déjà dans la liste\nOn remplace ?"));
    ASSERT_EQ(dlg->Definitions.Count(), 2);
    EXPECT_EQ(dlg->Definitions.Lignes.at(1), QStringLiteral(" |Mon Canon|") + Cle() + QStringLiteral("50|"));
    // Only this camera's definitions are shown now.
    EXPECT_EQ(NomsAffiches(), QStringList{QStringLiteral("Mon Canon")});

    // Cancel without a merge: the file is unchanged.
    const QByteArray avant = Octets(Fichier());
    dlg->BitBtn1->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(Octets(Fichier()), avant);

    // Shown again: the file's content, the unsaved definition gone. Replacing on Yes.
    Montre();
    OuvrePhoto();
    Mesure(QStringLiteral("12"), QStringLiteral("46.08"));  // 48
    noms = {QStringLiteral("CANON_CANON EOS 5D")};
    proposes.clear();
    answers = {true};
    dlg->bSauve->click();
    ASSERT_EQ(dlg->Definitions.Count(), 1);
    EXPECT_EQ(dlg->Definitions.Lignes.at(0), QStringLiteral(" |CANON_CANON EOS 5D|") + Cle() + QStringLiteral("48|"));
    // Not confirmed: nothing added.
    noms.clear();
    dlg->bSauve->click();
    EXPECT_EQ(dlg->Definitions.Count(), 1);
    dlg->BitBtn2->click();
    cDefinitions lu;
    ASSERT_TRUE(lu.Charge(Fichier()));
    EXPECT_EQ(lu.Lignes, dlg->Definitions.Lignes);
}

// The box that asks the definition's name opens wide enough for its whole title in the title bar (its
// font, the box's own in bold, with room for the frame's icon and buttons).
TEST_F(CalibrerTest, TheBoxOfTheDefinitionsNameShowsItsWholeTitle) {
    EcritTable({});
    Montre();
    OuvrePhoto();
    Mesure(QStringLiteral("12"), QStringLiteral("50"));
    int width = 0, needed = 0;
    modal = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        QFont bold = d.font();
        bold.setBold(true);
        width = d.width();
        needed = QFontMetrics(bold).horizontalAdvance(d.windowTitle()) +
                 5 * std::max(d.style()->pixelMetric(QStyle::PM_TitleBarHeight), 24);
        // On a display, the box as the user sees it, title bar and all.
        cadlink_fixture::SaveScreenAsShown(d, QStringLiteral("calibrer_definition_name_box"));
        d.hide();
        return int(QDialog::Rejected);
    };
    dlg->bSauve->click();
    ASSERT_EQ(dialogs, 1);
    EXPECT_GE(width, needed);
}

TEST_F(CalibrerTest, MergingAndDeletingTheSelectedDefinitions) {
    Montre();
    OuvrePhoto();
    const QString cle = Cle();
    QStringList lignes;
    for (int i = 0; i < 9; ++i)
        lignes << (i == 2 || i == 5 || i == 7 ? QStringLiteral(" |Def%1|").arg(i) + cle + QString::number(44 + i) + u'|'
                                              : QStringLiteral(" |Autre%1|Nikon|D%1||1|1|||30|").arg(i));
    EcritTable(lignes);
    dlg->hide();
    Montre();
    OuvrePhoto();
    EXPECT_EQ(NomsAffiches(), (QStringList{QStringLiteral("Def2"), QStringLiteral("Def5"), QStringLiteral("Def7")}));
    dlg->Button4->click();
    dlg->ckTout->click();
    SelectionneRangees({3, 6});
    cadlink_fixture::SaveScreenshot(*dlg, QStringLiteral("calibrer_definitions"));
    dlg->ckTout->click();

    // Fewer than two rows: told, nothing merged.
    SelectionneRangees({1});
    dlg->popFusion->trigger();
    EXPECT_EQ(messages.back(), QStringLiteral("Il faut au moins sélectionner 2 lignes\ncliquez sur la ligne pour Sélect/Désélect"));
    // (46 + 49 + 51) / 3; No keeps everything.
    SelectionneRangees({1, 2, 3});
    answers = {false};
    dlg->popFusion->trigger();
    const QString question = QStringLiteral("Le coefficient moyen est de ") + FloatToStrGeneral(146.0 / 3) +
                             QStringLiteral("\nOn fusionne les 3 définitions");
    EXPECT_EQ(messages.back(), question);
    EXPECT_EQ(dlg->Definitions.Count(), 9);
    EXPECT_EQ(dlg->Definitions.Modifie, 0);
    answers = {true};
    dlg->popFusion->trigger();
    ASSERT_EQ(dlg->Definitions.Count(), 7);
    EXPECT_EQ(dlg->Definitions.Lignes.at(2), QStringLiteral(" |Def2|") + cle + FloatToStrGeneral(146.0 / 3) + QStringLiteral("||"));
    EXPECT_EQ(dlg->Definitions.Lignes.at(5), lignes.at(6));
    EXPECT_EQ(dlg->Definitions.Lignes.at(6), lignes.at(8));
    EXPECT_EQ(dlg->Definitions.Modifie, 1);
    EXPECT_EQ(NomsAffiches(), QStringList{QStringLiteral("Def2")});
    // With every definition shown, merging does nothing.
    dlg->ckTout->click();
    SelectionneRangees({1, 2});
    const size_t n = messages.size();
    dlg->popFusion->trigger();
    EXPECT_EQ(messages.size(), n);

    // Deleting: nothing selected, one, several, the Delete key.
    dlg->Table->clearSelection();
    dlg->Supprimeladfinition1->trigger();
    EXPECT_EQ(messages.back(), QStringLiteral("Aucune ligne sélectionnée !"));
    SelectionneRangees({1});
    answers = {false};
    dlg->Supprimeladfinition1->trigger();
    EXPECT_EQ(messages.back(), QStringLiteral("On supprime Cette définition ?"));
    EXPECT_EQ(dlg->Definitions.Count(), 7);
    SelectionneRangees({1, 4});
    answers = {true};
    dlg->Supprimeladfinition1->trigger();
    EXPECT_EQ(messages.back(), QStringLiteral("On supprime les 2 définitions sélectionnées ?"));
    ASSERT_EQ(dlg->Definitions.Count(), 5);
    EXPECT_EQ(dlg->Definitions.Cellule(0, 2), QStringLiteral("Autre1"));
    EXPECT_EQ(dlg->Definitions.Cellule(2, 2), QStringLiteral("Autre4"));
    dlg->Table->setCurrentCell(1, 1);
    answers = {true};
    QKeyEvent suppr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(dlg->Table, &suppr);
    EXPECT_EQ(messages.back(), QStringLiteral("On supprime cette définition ?"));
    EXPECT_EQ(dlg->Definitions.Count(), 4);
    EXPECT_EQ(dlg->Definitions.Cellule(0, 2), QStringLiteral("Def2"));

    // Cancel with a merge not saved: any answer but Yes saves.
    answers = {false};
    dlg->BitBtn1->click();
    EXPECT_EQ(messages.back(), QStringLiteral("On abandonne les modifications ?"));
    cDefinitions lu;
    ASSERT_TRUE(lu.Charge(Fichier()));
    EXPECT_EQ(lu.Lignes, dlg->Definitions.Lignes);
    EXPECT_EQ(lu.Cellule(0, 11), QString());
    EXPECT_EQ(lu.GetCoefDbl(0), StrToDouble(FloatToStrGeneral(146.0 / 3), 0));
}

TEST_F(CalibrerTest, AFailedSaveIsToldAndTheDialogStaysOpen) {
    MesDoc = dir.filePath(QStringLiteral("absent"));
    Montre();
    dlg->Definitions.Lignes << QStringLiteral(" |A|b|");
    dlg->BitBtn2->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().startsWith(QStringLiteral("Enregistrement impossible du fichier ")));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("absent/ZorvModele.txt"))));
}

class CoefficientTest : public CalibrerTest {
protected:
    // A photo of the Canon in the document's drawing: its engine image.
    HANDLE PhotoDocument(int w, int h) {
        const QString file = PhotoCible(dir.filePath(QStringLiteral("doc_%1x%2.jpg").arg(w).arg(h)), w, h);
        const HANDLE drawing = vzCreateDrawing();
        drawings.push_back(drawing);
        cImage image;
        return image.Add(drawing, QStringLiteral("IMAGE SOURCE"), file);
    }
    void TearDown() override {
        for (HANDLE drawing : drawings)
            vzDeleteDrawing(drawing);
        CalibrerTest::TearDown();
    }
    std::vector<HANDLE> drawings;  // every drawing the test made
};

TEST_F(CoefficientTest, NoneOneOrAChoiceAmongSeveral) {
    const HANDLE paysage = PhotoDocument(kW, kH);
    ASSERT_NE(paysage, nullptr);
    const QString cle = dlg->ModeleEnCours(paysage);
    EXPECT_TRUE(cle.startsWith(QStringLiteral("Canon|Canon EOS 5D||1200|800|"))) << cle.toStdString();
    EXPECT_GE(dlg->InfoImage->count(), 1);

    // No definition: 0, no dialog; the dialog never shown reads the file itself.
    EcritTable({QStringLiteral(" |Nikon|NIKON|D90||4288|2848|18 mm|27 mm|51.5|")});
    EXPECT_EQ(dlg->Coefficient(paysage), 0.0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(dlg->Definitions.Count(), 1);

    // One: its coefficient, no dialog; the portrait photo of the same camera does not match it.
    dlg->Definitions.Lignes << QStringLiteral(" |Un|") + cle + QStringLiteral("49.25|");
    EXPECT_EQ(dlg->Coefficient(paysage), 49.25);
    EXPECT_EQ(dialogs, 0);
    const HANDLE portrait = PhotoDocument(kH, kW);
    EXPECT_EQ(dlg->Coefficient(portrait), 0.0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(dlg->panCoef->isHidden());

    // Two: the "Saisie" dialog with the first selected.
    dlg->Definitions.Lignes << QStringLiteral(" |Deux|") + cle + QStringLiteral("51.5|");
    struct Cas {
        int choix;      // item to select; -1: type a text
        bool confirme;
        double attendu;
    };
    const Cas cas[] = {{1, true, 49.25}, {2, true, 51.5}, {0, true, 0.0}, {2, false, 0.0}, {-1, true, 0.0}};
    for (const Cas& c : cas) {
        modal = [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Saisie"));
            EXPECT_TRUE(d.isAncestorOf(dlg->panCoef));
            EXPECT_EQ(dlg->cbCoef->currentIndex(), 1);
            EXPECT_EQ(dlg->cbCoef->count(), 3);
            EXPECT_EQ(dlg->cbCoef->itemText(0), QStringLiteral("<Aucun> Coef par défaut"));
            EXPECT_EQ(dlg->cbCoef->itemText(1), QStringLiteral("   Un  "));
            EXPECT_EQ(dlg->cbCoef->itemText(2), QStringLiteral("   Deux  "));
            if (c.choix >= 0)
                dlg->cbCoef->setCurrentIndex(c.choix);
            else
                dlg->cbCoef->setEditText(QStringLiteral("autre chose"));
            if (c.choix == 2 && c.confirme) {
                d.show();
                cadlink_fixture::SaveScreenshot(d, QStringLiteral("calibrer_choix"));
            }
            return int(c.confirme ? QDialog::Accepted : QDialog::Rejected);
        };
        const int avant = dialogs;
        EXPECT_EQ(dlg->Coefficient(paysage), c.attendu) << c.choix << " " << c.confirme;
        EXPECT_EQ(dialogs, avant + 1);
        EXPECT_TRUE(dlg->panCoef->isHidden());
        EXPECT_EQ(dlg->panCoef->parentWidget(), dlg.get());
    }
    // A coefficient that is no number gives 0.
    dlg->Definitions.Lignes = QStringList{QStringLiteral(" |Un|") + cle + QStringLiteral("n/a|")};
    EXPECT_EQ(dlg->Coefficient(paysage), 0.0);
}

// The main window's command shows the dialog, and a new photo takes its coefficient from the table.
class CalibrerFenetreTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousMessages_ = SetMessageBoxHandler([](MessageKind, const QString&) { return int(mrNo); });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photoAnswer; });
        form = std::make_unique<TForm1>();
        form->ArreteMoteur = false;
        ancienMesDoc = MesDoc;
        MesDoc = dir.path();
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        MesDoc = ancienMesDoc;
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }
    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;
    QString photoAnswer;
    QString ancienMesDoc;
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

TEST_F(CalibrerFenetreTest, TheCommandShowsTheDialogAndNewPhotosTakeTheirCoefficient) {
    ASSERT_NE(FCalibrer, nullptr);
    ASSERT_TRUE(Zorv->Dialogues.Coefficient);
    bool vu = false;
    QTimer::singleShot(0, [&] {
        vu = FCalibrer->isVisible();
        EXPECT_EQ(FCalibrer->windowTitle(), QStringLiteral("Calibration"));
        FCalibrer->BitBtn1->click();
    });
    form->aCalibrer->trigger();
    EXPECT_TRUE(vu);
    EXPECT_FALSE(FCalibrer->isVisible());

    // The document's view passes the changes of the dialog's own window on to it.
    FCalibrer->show();
    photoAnswer = PhotoCible(dir.filePath(QStringLiteral("cible.jpg")), 600, 400);
    FCalibrer->Ouvrir->click();
    ASSERT_NE(FCalibrer->Ligne.hEnt, nullptr);
    EXPECT_EQ(FCalibrer->eDPixel->text(), QStringLiteral("300.0000"));
    // The engine reports the changed line to the document, whose view passes it on.
    FCalibrer->Ligne.SetX(1, 0);
    vzEntUpdate(FCalibrer->Ligne.hEnt);
    QApplication::processEvents();
    EXPECT_EQ(FCalibrer->eDPixel->text(), QStringLiteral("150.0000"));
    FCalibrer->eDPixel->clear();
    Zorv->Vue->CalibrationModifiee(Zorv->FrameS->Cad->GethWin());  // another window: nothing
    EXPECT_EQ(FCalibrer->eDPixel->text(), QString());
    Zorv->Vue->CalibrationModifiee(FCalibrer->Cad->GethWin());
    EXPECT_EQ(FCalibrer->eDPixel->text(), QStringLiteral("150.0000"));
    FCalibrer->hide();

    // A definition for the photo's camera: the new rectification uses its coefficient.
    photoAnswer = PhotoCible(dir.filePath(QStringLiteral("facade.jpg")), 400, 300);
    HANDLE drw = vzCreateDrawing();
    cImage image;
    const HANDLE h = image.Add(drw, QStringLiteral("X"), photoAnswer);
    const QString cle = FCalibrer->ModeleEnCours(h);
    vzDeleteDrawing(drw);
    QFile f(dir.filePath(QStringLiteral("ZorvModele.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QStringLiteral(" |Canon|") + cle + QStringLiteral("47.5|\r\n")).toUtf8());
    f.close();
    FCalibrer->Definitions.Charge(f.fileName());
    form->bNew->click();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Zorv->Coef, 47.5);
    EXPECT_FALSE(Zorv->CoefNul);
}

// The four-point input of mode 5: the quadrilateral's vertices shown, the typed real coordinates read
// (asked again while a cell is no number), the rectification then maps the photo onto them.
class QuatrePointsTest : public zorv_test::ZorvTest {
protected:
    void SetUp() override {
        app_engine::EnsureOffscreenApplication();
        ZorvTest::SetUp();
        previousMessages_ = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            messages.push_back(text);
            return int(mrOk);
        });
        dlg = std::make_unique<TFCalibrer>();
    }
    void TearDown() override {
        dlg.reset();
        TFCalibrer::SetExecHandler(nullptr);
        SetMessageBoxHandler(previousMessages_);
        ZorvTest::TearDown();
    }
    std::unique_ptr<TFCalibrer> dlg;
    std::vector<QString> messages;

private:
    MessageBoxHandler previousMessages_;
};

TEST_F(QuatrePointsTest, TheTypedCoordinatesAreReadAgainUntilTheyAreNumbers) {
    SetCamera({22, -17, 50});
    const double s = 0.02;
    for (int i = 0; i < 4; ++i) {
        Put(S.Cadre, i, zorv_test::kRect[i][0], zorv_test::kRect[i][1]);
        doc.P4P[i] = {0, 0};
    }
    doc.Mode = kModeQuatrePoints;
    int tours = 0;
    TFCalibrer::SetExecHandler([&](QDialog& d) {
        ++tours;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Saisie des 4 points de calage"));
        EXPECT_TRUE(d.isAncestorOf(dlg->Table4P));
        QTableWidget* t = dlg->Table4P;
        if (tours == 1) {
            const QStringList titres{QStringLiteral("No"), QStringLiteral("X pix"), QStringLiteral("Y pix"),
                                     QStringLiteral("X reel"), QStringLiteral("Y reel")};
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(Cellule(t, 0, c), titres[c]);
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(Cellule(t, j + 1, 0), QString::number(j));
                EXPECT_EQ(Cellule(t, j + 1, 1), FormatNombre(QStringLiteral("0.000"), S.Cadre.GetX(j)));
                EXPECT_EQ(Cellule(t, j + 1, 2), FormatNombre(QStringLiteral("0.000"), S.Cadre.GetY(j)));
                EXPECT_EQ(Cellule(t, j + 1, 3), QStringLiteral("0.000"));
                EXPECT_FALSE(t->item(j + 1, 1)->flags() & Qt::ItemIsEditable);
                EXPECT_TRUE(t->item(j + 1, 3)->flags() & Qt::ItemIsEditable);
            }
            d.show();
            cadlink_fixture::SaveScreenshot(d, QStringLiteral("calibrer_4points"));
            for (int j = 0; j < 4; ++j) {
                t->item(j + 1, 3)->setText(FloatToStrGeneral(zorv_test::kRect[j][0] * s));
                t->item(j + 1, 4)->setText(FloatToStrGeneral(zorv_test::kRect[j][1] * s));
            }
            t->item(3, 4)->setText(QStringLiteral("1,5"));  // a comma: no number
            return int(QDialog::Accepted);
        }
        // Asked again with what was typed kept.
        EXPECT_EQ(Cellule(t, 3, 4), QStringLiteral("1,5"));
        t->item(3, 4)->setText(FloatToStrGeneral(zorv_test::kRect[2][1] * s));
        return int(QDialog::Accepted);
    });
    dlg->Mode4Points(doc);
    EXPECT_EQ(tours, 2);
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Erreur de saisie des valeurs numériques")});
    EXPECT_TRUE(dlg->pan4Points->isHidden());
    EXPECT_EQ(dlg->pan4Points->parentWidget(), dlg.get());
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(doc.P4P[i].x, zorv_test::kRect[i][0] * s);
        EXPECT_DOUBLE_EQ(doc.P4P[i].y, zorv_test::kRect[i][1] * s);
    }
    // The calculation ran on them: a photographed plane point lands on its real coordinates.
    EXPECT_TRUE(doc.CalculOk);
    const auto ph = cam.Photo(123, -321);
    gPoint q;
    doc.CalculPoint(kFrameSource, ph[0], ph[1], q);
    EXPECT_NEAR(q.x, 123 * s, 1e-9);
    EXPECT_NEAR(q.y, -321 * s, 1e-9);

    // Cancelled: the coordinates stay as they were.
    TFCalibrer::SetExecHandler([](QDialog&) { return int(QDialog::Rejected); });
    dlg->Mode4Points(doc);
    EXPECT_DOUBLE_EQ(doc.P4P[2].y, zorv_test::kRect[2][1] * s);
}

}  // namespace calibrer_test
