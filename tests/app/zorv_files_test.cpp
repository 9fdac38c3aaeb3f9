// The document's drawing files through the main window: a source drawing saved and opened again gives back
// the whole document (calibration, mode, distances, scale, angles, user entities and their twins, keys);
// a rectified drawing opens by itself; a source drawing whose photo moved with it finds it, one whose photo
// is gone opens without it; damaged, foreign and incomplete files are refused with the open document
// kept; a failed write leaves nothing behind; the names proposed and written; exports without their
// plug-in say so.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink_fixture.h"
#include "documents_folder.h"
#include "engine_boxes.h"
#include "save_dialog_user.h"
#include "rectify/zorv.h"
#include "ui/calibrer.h"
#include "ui/caption_panel.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "ui/layer_dlg_model.h"
#include "ui/main_window.h"
#include "base/tools.h"
#include "ui/tools_palette.h"
#include "ui/zorv_files.h"

namespace zorv_files_test {

using namespace vzapi;

QString MakePhoto(const QString& file, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter p(&image);
    p.fillRect(QRect(w / 8, h / 5, w * 3 / 4, h * 3 / 4), QColor(200, 180, 140));
    p.end();
    image.save(file, "PNG");
    return file;
}

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// What a user entity is: its type and where it lies (every vertex of a polyline, a text's position).
struct Ent {
    int type = 0;
    std::vector<double> xy;
    QString text;
};

// The entities of a model space by key, the user's (keys above 100) and the calibration elements.
std::map<int, Ent> Entities(HANDLE model) {
    std::map<int, Ent> out;
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e)) {
        if (vzPropGetBool(e, VZ_PROP_ENT_DELETED))
            continue;
        Ent ent;
        ent.type = vzPropGetInt(e, VZ_PROP_ENT_TYPE);
        if (ent.type == VZ_ENT_POLYLINE) {
            cPline pl(e);
            for (int i = 0; i < pl.GetNVers(); ++i)
                ent.xy.insert(ent.xy.end(), {pl.GetX(i), pl.GetY(i)});
        } else if (ent.type == VZ_ENT_TEXT) {
            ent.xy = {vzPropGetFloat(e, VZ_PROP_TEXT_POSX), vzPropGetFloat(e, VZ_PROP_TEXT_POSY)};
            ent.text = FromVzText(vzPropGetStr(e, VZ_PROP_TEXT_TEXT));
        }
        out[vzPropGetInt(e, VZ_PROP_ENT_KEY)] = ent;
    }
    return out;
}

// The document's values a drawing file must give back.
struct Etat {
    int Mode = 0, ModeAxe = 0;
    double Coef = 0, Dcc = 0, Echelle = 0, AX = 0, AY = 0, AZ = 0, Dist = 0;
    double DistR[5] = {};
    double P4P[8] = {};
    QString NoDossier, Societe;
    std::map<int, Ent> source, redresse;
    int LastKey = 0;
    bool CalculOk = false;
};

Etat Releve(const cZorv& z) {
    Etat e;
    e.Mode = z.Mode;
    e.ModeAxe = z.ModeAxe;
    e.Coef = z.Coef;
    e.Dcc = z.Dcc;
    e.Echelle = z.Echelle;
    e.AX = z.AX;
    e.AY = z.AY;
    e.AZ = z.AZ;
    e.Dist = z.Dist;
    for (int i = 0; i < 5; ++i)
        e.DistR[i] = z.DistR[i];
    for (int i = 0; i < 4; ++i) {
        e.P4P[2 * i] = z.P4P[i].x;
        e.P4P[2 * i + 1] = z.P4P[i].y;
    }
    e.NoDossier = z.NoDossier;
    e.Societe = z.Societe;
    e.source = Entities(z.CadS->Model());
    e.redresse = Entities(z.CadD->Model());
    e.LastKey = z.LastKey;
    e.CalculOk = z.CalculOk;
    return e;
}

// Compares field by field; reals to a few units of their last place (a recalculation from the same
// calibration gives the same numbers).
void Compare(const Etat& a, const Etat& b) {
    auto near = [](double x, double y) { return std::abs(x - y) <= 1e-9 * std::max(1.0, std::abs(x)); };
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.ModeAxe, b.ModeAxe);
    EXPECT_PRED2(near, a.Coef, b.Coef);
    EXPECT_PRED2(near, a.Dcc, b.Dcc);
    EXPECT_PRED2(near, a.Echelle, b.Echelle);
    EXPECT_PRED2(near, a.AX, b.AX);
    EXPECT_PRED2(near, a.AY, b.AY);
    EXPECT_PRED2(near, a.AZ, b.AZ);
    EXPECT_PRED2(near, a.Dist, b.Dist);
    for (int i = 0; i < 5; ++i)
        EXPECT_PRED2(near, a.DistR[i], b.DistR[i]) << "distance " << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_PRED2(near, a.P4P[i], b.P4P[i]) << "typed point value " << i;
    EXPECT_EQ(a.NoDossier, b.NoDossier);
    EXPECT_EQ(a.Societe, b.Societe);
    EXPECT_EQ(a.CalculOk, b.CalculOk);
    EXPECT_EQ(a.LastKey, b.LastKey);
    for (const auto* pair : {&a.source, &a.redresse}) {
        const auto& other = pair == &a.source ? b.source : b.redresse;
        SCOPED_TRACE(pair == &a.source ? "source drawing" : "rectified drawing");
        ASSERT_EQ(pair->size(), other.size());
        for (const auto& [key, ent] : *pair) {
            SCOPED_TRACE(key);
            ASSERT_EQ(other.count(key), 1u);
            const Ent& o = other.at(key);
            EXPECT_EQ(ent.type, o.type);
            EXPECT_EQ(ent.text, o.text);
            ASSERT_EQ(ent.xy.size(), o.xy.size());
            for (size_t i = 0; i < ent.xy.size(); ++i)
                EXPECT_NEAR(ent.xy[i], o.xy[i], 1e-6 * std::max(1.0, std::abs(ent.xy[i]))) << i;
        }
    }
}

class ZorvFilesTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousMessages_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages.push_back(text);
            if (!EstQuestion(kind))
                infos.push_back(text);
            if (EstQuestion(kind)) {
                if (onQuestion)
                    onQuestion(text);
                const bool yes = answers.empty() ? defaultYes : answers.front();
                if (!answers.empty())
                    answers.erase(answers.begin());
                return yes ? int(mrYes) : int(mrNo);
            }
            return int(mrOk);
        });
        previousOpen_ = SetOpenFileHandler([this](const OpenFileRequest& r) {
            openRequests.push_back(r);
            return openAnswer;
        });
        previousSave_ = SetSaveFileHandler([this](const SaveFileRequest& r) {
            saveRequests.push_back(r);
            SaveFileAnswer a;
            a.fileName = saveAnswer.isNull() ? r.fileName : saveAnswer;
            a.filterIndex = saveFilter;
            return a;
        });
        documents_.emplace(dir.filePath(QStringLiteral("Documents")));
        form = std::make_unique<TForm1>();
        form->ArreteMoteur = false;
        // The folder box a new photo opens and the calibration's own boxes (the typed points) are cancelled,
        // under an X server as offscreen.
        if (FDivers != nullptr)
            FDivers->Execute = [](TFDiagStandard&) { return 2; };
        previousExec_ = TFCalibrer::SetExecHandler([](QDialog&) { return int(QDialog::Rejected); });
        engineBoxes_.emplace();
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        documents_.reset();
        TFCalibrer::SetExecHandler(previousExec_);
        SetSaveFileHandler(previousSave_);
        SetOpenFileHandler(previousOpen_);
        SetMessageBoxHandler(previousMessages_);
    }

    cZorv& Z() { return *Zorv; }

    // A rectification of a generated photo in the test folder, with a calibration seen in perspective,
    // a distance, the folder texts and user entities (a text and a polyline of each drawing, each
    // mirrored into the other).
    void Prepare(const QString& photoName = QStringLiteral("facade.png")) {
        openAnswer = MakePhoto(dir.filePath(photoName), 400, 300);
        form->bNew->click();
        QApplication::processEvents();
        ASSERT_TRUE(Z().CalculOk);
        cPline& cadre = Z().FrameS->Cadre;
        const double x[4] = {-120, -95, 105, 130}, y[4] = {-80, 70, 60, -90};
        for (int i = 0; i < 4; ++i) {
            cadre.SetX(i, x[i]);
            cadre.SetY(i, y[i]);
        }
        cadre.Update();
        Z().DistR[0] = Z().Dist = 7.25;
        Z().DistOk = true;
        Z().NoDossier = QStringLiteral("D-42");
        Z().Societe = QStringLiteral("Relevés & Cie");
        Z().Calcul();
        ASSERT_TRUE(Z().CalculOk);
        const HANDLE t = vzBlockAddText2(Z().FrameS->Model(), u"Porte", 10, 20, 0, 5, 1, 0, 0);
        ASSERT_NE(t, nullptr);
        const HANDLE t2 = vzBlockAddText2(Z().FrameD->Model(), u"Fenêtre", -3, 4, 0, 1, 1, 0, 0);
        ASSERT_NE(t2, nullptr);
        QApplication::processEvents();
        // Each text has its twin.
        ASSERT_NE(vzBlockGetEntByKey(Z().FrameD->Model(), vzPropGetInt(t, VZ_PROP_ENT_KEY)), nullptr);
        ASSERT_NE(vzBlockGetEntByKey(Z().FrameS->Model(), vzPropGetInt(t2, VZ_PROP_ENT_KEY)), nullptr);
        messages.clear();
        infos.clear();
    }

    // Saves the source drawing under its proposed name; the file written.
    QString SaveSource(bool embedPhoto = false) {
        answers = {embedPhoto};
        saveAnswer = QString();
        Z().SauvePlanS(QString());
        return saveRequests.empty() ? QString() : saveRequests.back().fileName;
    }

    // Starts a new rectification of another photo, so that nothing of the saved one is left.
    void Other() {
        openAnswer = MakePhoto(dir.filePath(QStringLiteral("autre.png")), 320, 240);
        form->bNew->click();  // the changed drawings are not saved
        QApplication::processEvents();
        messages.clear();
        infos.clear();
    }

    // Opens a drawing as the palette's button does, then lets the windows paint.
    void Load(const QString& file) {
        Z().LoadPlanS(file);
        QApplication::processEvents();
    }

    bool Said(const QString& text) const { return std::find(messages.begin(), messages.end(), text) != messages.end(); }

    std::unique_ptr<TForm1> form;
    QTemporaryDir dir;
    std::vector<QString> messages;  // every box, questions included
    std::vector<QString> infos;     // the information boxes
    std::vector<bool> answers;
    bool defaultYes = false;  // the answer to questions left unscripted
    std::function<void(const QString&)> onQuestion;  // what happens while a question is on screen
    QString openAnswer;
    std::vector<OpenFileRequest> openRequests;
    QString saveAnswer;  // null: accept the proposed name
    int saveFilter = 1;
    std::vector<SaveFileRequest> saveRequests;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousOpen_;
    SaveFileHandler previousSave_;
    TFCalibrer::ExecHandler previousExec_;
    // The engine's own boxes (a file it cannot read) are cancelled under an X server as offscreen (made once
    // the application is).
    std::optional<EngineBoxes> engineBoxes_;
    std::optional<DocumentsFolderScope> documents_;
};

TEST_F(ZorvFilesTest, SourceDrawingSavedAndOpenedGivesTheDocumentBack) {
    Prepare();
    const Etat before = Releve(Z());
    ASSERT_GE(before.source.size(), 14u);
    ASSERT_GT(before.LastKey, 101);

    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("zorv_files_before_save"));
    const QString file = SaveSource();
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].title, QStringLiteral("Sauvegarde du fichier Source"));
    EXPECT_EQ(saveRequests[0].filter, QStringLiteral("Fichier Vzd|*.VZD"));
    EXPECT_EQ(saveRequests[0].fileName, dir.filePath(QStringLiteral("facade.png_S.vzd")));
    EXPECT_EQ(file, dir.filePath(QStringLiteral("facade.png_S.vzd")));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(Said(QStringLiteral("Fichier ") + file + QStringLiteral(" sauvegardé")));
    // The written file is the drawing's own and counts as unchanged.
    EXPECT_EQ(vzPropGetBool(Z().CadS->hDrw, VZ_PROP_DRW_CHANGED), 0);
    EXPECT_TRUE(LitVariablesFichier(file).startsWith(QStringLiteral("ZORVIX_SOURCE|")));

    Other();
    ASSERT_NE(Z().FrameS->FileImage, before.source.empty() ? QString() : dir.filePath(QStringLiteral("facade.png")));
    // The user moves a corner of the new photo's quadrilateral.
    Z().CadS->Cadre.SetX(0, Z().CadS->Cadre.GetX(0) - 10);
    Z().CadS->Cadre.Update();

    openAnswer = file;
    form->aOuvrirDessin->trigger();
    QApplication::processEvents();
    ASSERT_EQ(openRequests.back().title, QStringLiteral("Ouverture d'un fichier Source"));
    EXPECT_TRUE(infos.empty()) << infos.front().toStdString();
    // The open document was changed: its save is offered before it goes.
    EXPECT_TRUE(Said(QStringLiteral("Le plan SOURCE a été modifié, on l'enregistre ?")));
    EXPECT_EQ(Z().FrameS->FileImage, dir.filePath(QStringLiteral("facade.png")));
    EXPECT_EQ(Z().FrameD->FileImage, dir.filePath(QStringLiteral("facade.png")));
    EXPECT_EQ(Z().SansSource, 0);
    EXPECT_TRUE(Z().DistOk);
    EXPECT_EQ(vzPropGetBool(Z().CadS->hDrw, VZ_PROP_DRW_CHANGED), 0) << "the source drawing is its file";
    EXPECT_EQ(FZorvTools->TagActif(), 5);
    Compare(before, Releve(Z()));
    // The calibration page shows the loaded distance.
    EXPECT_EQ(FZorvTools->edDist->Value(), 7.25);
    EXPECT_EQ(FZorvTools->edMes[0]->Value(), 7.25);
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("zorv_files_source_opened"));
    // The calibration page shows its fields (asked for by the open), and the source frame its tool strip.
    EXPECT_TRUE(FZorvTools->cbMode->isVisible());
    EXPECT_TRUE(Z().FrameS->panMenuGen->isVisible());
    // The frames are bound to the loaded drawing's elements.
    EXPECT_TRUE(Z().VerifSource(Z().FrameS).isEmpty());
    EXPECT_EQ(vzPropGetInt(Z().FrameS->Cadre.hEnt, VZ_PROP_ENT_KEY), kKeyCadre);
    EXPECT_EQ(Z().FrameS->Raster.hEnt, vzBlockGetEntByKey(Z().FrameS->Model(), kKeyPhoto));
}

TEST_F(ZorvFilesTest, ModesAndTypedPointsComeBack) {
    Prepare();
    Z().P4P[0] = {1.5, 2.5, 0};
    Z().P4P[1] = {1.5, 9.25, 0};
    Z().P4P[2] = {12, 9.25, 0};
    Z().P4P[3] = {12, 2.5, 0};
    Z().ActiveMode(kModeQuatrePoints);
    QApplication::processEvents();  // the rectified elements follow the new solution when the view paints
    ASSERT_TRUE(Z().CalculOk);
    const Etat before = Releve(Z());
    EXPECT_EQ(before.Mode, kModeQuatrePoints);
    const QString file = SaveSource();
    Other();
    EXPECT_EQ(Z().Mode, kModeRectangle);
    Load(file);
    Compare(before, Releve(Z()));
    EXPECT_EQ(FZorvTools->cbMode->currentData().toInt(), kModeQuatrePoints);
    EXPECT_FALSE(FZorvTools->edDist->isVisibleTo(FZorvTools->PageCalage));  // no distance in this mode
}

// A drawing saved in the four-points mode opens as it was saved: the entry box of its typed points shows
// once (the calibration page starts its editing), accepting it as it stands (its cells show the points
// rounded) or cancelling it changes nothing and leaves nothing to save, and the information page and the
// status bar give the same scale. Every later visit to the calibration page shows the box again, and
// changes nothing either when it is answered so.
TEST_F(ZorvFilesTest, AFourPointsDrawingOpensWithItsEntryBoxOnceAndNothingChanged) {
    Prepare();
    const gPoint typed[4] = {{1.23456, 2.5, 0}, {1.5, 9.254321, 0}, {12.0004, 9.25, 0}, {12, 2.5, 0}};
    std::copy(std::begin(typed), std::end(typed), Z().P4P);
    Z().ActiveMode(kModeQuatrePoints);
    QApplication::processEvents();
    ASSERT_TRUE(Z().CalculOk);
    const QString file = SaveSource();
    for (const int answer : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        SCOPED_TRACE(answer == QDialog::Accepted ? "accepted" : "cancelled");
        Other();
        QStringList shown;
        QString picture = QStringLiteral("zorv_files_4_points_box");
        const auto answerBox = [&](QDialog& d) {
            shown << d.windowTitle();
            // On a display, the box as the user sees it.
            if (!qEnvironmentVariable("VZ_SCREENSHOT_DIR").isEmpty() &&
                QGuiApplication::platformName() != QLatin1String("offscreen")) {
                d.show();
                cadlink_fixture::SaveScreenAsShown(d, picture);
                d.hide();
            }
            return answer;
        };
        const TFCalibrer::ExecHandler previous = TFCalibrer::SetExecHandler(answerBox);
        openAnswer = file;
        form->aOuvrirDessin->trigger();
        QApplication::processEvents();
        TFCalibrer::SetExecHandler(previous);
        EXPECT_EQ(shown, QStringList{QStringLiteral("Saisie des 4 points de calage")});
        EXPECT_TRUE(infos.empty()) << infos.front().toStdString();
        EXPECT_EQ(Z().Mode, kModeQuatrePoints);
        ASSERT_TRUE(Z().CalculOk);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Z().P4P[i].x, typed[i].x) << i;
            EXPECT_EQ(Z().P4P[i].y, typed[i].y) << i;
        }
        EXPECT_EQ(vzPropGetBool(Z().CadS->hDrw, VZ_PROP_DRW_CHANGED), 0);
        EXPECT_EQ(vzPropGetBool(Z().CadD->hDrw, VZ_PROP_DRW_CHANGED), 0);
        // Quitting asks nothing.
        messages.clear();
        EXPECT_TRUE(form->SauveAvantDeQuitter());
        EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        // The information page (its tab clicked) and the status bar give the document's scale.
        FZorvTools->Pages->tabBar()->setCurrentIndex(FZorvTools->Pages->indexOf(FZorvTools->PageInfo));
        QApplication::processEvents();
        ASSERT_EQ(FZorvTools->Pages->currentWidget(), FZorvTools->PageInfo);
        EXPECT_TRUE(FZorvTools->Memo1->toPlainText().contains(
            QStringLiteral("Echelle : ") + FormatNombre(QStringLiteral("0.00000"), Z().Echelle) +
            QStringLiteral(" U/Pixel")))
            << FZorvTools->Memo1->toPlainText().toStdString();
        EXPECT_TRUE(Z().FrameS->stPanel[1]->text().contains(
            QStringLiteral("Echelle U/Pixel : ") + FormatNombre(QStringLiteral("0.000000"), Z().Echelle)))
            << Z().FrameS->stPanel[1]->text().toStdString();

        // Every later visit to the calibration page (from the drawing page, with the main window's
        // buttons) shows the box once more; answered the same way, it changes nothing either.
        for (int visit = 1; visit <= 2; ++visit) {
            SCOPED_TRACE(testing::Message() << "visit " << visit);
            form->bDessin->click();
            QApplication::processEvents();
            ASSERT_EQ(FZorvTools->Pages->currentWidget(), FZorvTools->PageDessin);
            shown.clear();
            picture = QStringLiteral("zorv_files_4_points_box_visit_%1").arg(visit);
            const TFCalibrer::ExecHandler before = TFCalibrer::SetExecHandler(answerBox);
            form->bCalage->click();
            QApplication::processEvents();
            TFCalibrer::SetExecHandler(before);
            EXPECT_EQ(shown, QStringList{QStringLiteral("Saisie des 4 points de calage")});
            ASSERT_EQ(FZorvTools->Pages->currentWidget(), FZorvTools->PageCalage);
            ASSERT_TRUE(Z().CalculOk);
            EXPECT_EQ(vzPropGetBool(Z().CadS->hDrw, VZ_PROP_DRW_CHANGED), 0);
            EXPECT_EQ(vzPropGetBool(Z().CadD->hDrw, VZ_PROP_DRW_CHANGED), 0);
            messages.clear();
            EXPECT_TRUE(form->SauveAvantDeQuitter());
            EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
        }
    }

    // A cell typed wrong is refused and the box shows again; cancelled then, the box leaves the points as
    // they were and nothing changed.
    form->bDessin->click();
    QApplication::processEvents();
    int opened = 0;
    infos.clear();
    const TFCalibrer::ExecHandler previous = TFCalibrer::SetExecHandler([&](QDialog& d) {
        if (++opened > 1)
            return int(QDialog::Rejected);
        auto* table = d.findChild<QTableWidget*>();
        EXPECT_NE(table, nullptr);
        if (table != nullptr && table->item(2, 3) != nullptr)
            table->item(2, 3)->setText(QStringLiteral("douze"));
        return int(QDialog::Accepted);
    });
    form->bCalage->click();
    QApplication::processEvents();
    TFCalibrer::SetExecHandler(previous);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(infos, std::vector<QString>{QStringLiteral("Erreur de saisie des valeurs numériques")});
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Z().P4P[i].x, typed[i].x) << i;
        EXPECT_EQ(Z().P4P[i].y, typed[i].y) << i;
    }
    EXPECT_TRUE(Z().CalculOk);
    EXPECT_EQ(vzPropGetBool(Z().CadS->hDrw, VZ_PROP_DRW_CHANGED), 0);
    EXPECT_EQ(vzPropGetBool(Z().CadD->hDrw, VZ_PROP_DRW_CHANGED), 0);
}

TEST_F(ZorvFilesTest, RectifiedDrawingOpensByItself) {
    Prepare();
    const auto rectified = Entities(Z().FrameD->Model());
    saveAnswer = QString();
    Z().SauvePlanD(QString());
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].title, QStringLiteral("Sauvegarde du fichier Redressé"));
    const QString file = dir.filePath(QStringLiteral("facade.png_R.vzd"));
    EXPECT_EQ(saveRequests[0].fileName, dir.filePath(QStringLiteral("facade.png_R.vzd")));
    ASSERT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(LitVariablesFichier(file).startsWith(QStringLiteral("ZORVIX_DEST|")));
    const double echelle = Z().Echelle;

    Other();
    Load(file);  // the tag sends it to the rectified frame, without a word
    EXPECT_TRUE(infos.empty()) << infos.front().toStdString();
    EXPECT_EQ(Z().SansSource, 1);
    // From the record (15 significant digits), not recalculated: there is no source to calculate on.
    EXPECT_NEAR(Z().Echelle, echelle, 1e-14 * echelle);
    EXPECT_TRUE(Entities(Z().FrameS->Model()).empty());
    EXPECT_EQ(Z().FrameS->FileImage, QString());
    EXPECT_EQ(FZorvTools->TagActif(), 6);
    // The rectified frame is bound to what it loaded, never to the drawings the load replaced.
    const auto loaded = Entities(Z().FrameD->Model());
    ASSERT_EQ(loaded.size(), rectified.size());
    for (const auto& [key, ent] : rectified)
        EXPECT_EQ(loaded.count(key), 1u) << key;
    ASSERT_NE(Z().FrameD->Cadre.hEnt, nullptr);
    EXPECT_EQ(Z().FrameD->Cadre.hEnt, vzBlockGetEntByKey(Z().FrameD->Model(), kKeyCadre));
    EXPECT_EQ(FromVzText(vzPropGetStr(Z().FrameD->LayerCadre.hTab, VZ_PROP_TREC_NAME)), QStringLiteral("LAYERCADRE"));
    EXPECT_NE(Z().FrameD->Image.hTab, nullptr);
    // The drawing page and the buttons that work on the rectified drawing, not the calibration.
    form->FormPaint();
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("zorv_files_rectified_opened"));
    EXPECT_TRUE(form->bDessin->isEnabled());
    EXPECT_EQ(form->panS->Caption(), QStringLiteral("IMAGE SOURCE"));
    EXPECT_EQ(form->panD->Caption(), QStringLiteral("IMAGE REDRESSEE :") + QrnFicReduit(file));
    EXPECT_FALSE(form->bCalage->isEnabled());
}

TEST_F(ZorvFilesTest, PhotoMovedWithItsDrawingIsFound) {
    Prepare();
    const Etat before = Releve(Z());
    const QString file = SaveSource();
    Other();
    // The photo and its drawing go to another folder together, written as on another computer.
    QDir(dir.path()).mkdir(QStringLiteral("ailleurs"));
    const QString moved = dir.filePath(QStringLiteral("ailleurs/facade.png"));
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("facade.png")), moved));
    const QString movedFile = dir.filePath(QStringLiteral("ailleurs/facade.png_S.vzd"));
    ASSERT_TRUE(QFile::rename(file, movedFile));

    Load(movedFile);
    EXPECT_TRUE(infos.empty()) << infos.front().toStdString();
    EXPECT_EQ(Z().FrameS->FileImage, moved);
    EXPECT_EQ(Z().FrameD->FileImage, moved);
    EXPECT_GT(Z().FrameD->Image.GetWPix(), 0);
    Compare(before, Releve(Z()));
}

// A drawing made on another computer names its photo as that computer did: a Windows path, another case.
// The photo lying beside the drawing is found.
TEST_F(ZorvFilesTest, PhotoNamedAsOnAnotherComputerIsFoundBesideTheDrawing) {
    Prepare();
    const QString file = SaveSource();
    Other();
    QDir(dir.path()).mkdir(QStringLiteral("copie"));
    const QString photo = dir.filePath(QStringLiteral("copie/facade.png"));
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("facade.png")), photo));
    const char* const stored[] = {"C:\\Photos\\facade.png", "D:\\Chantier\\FACADE.PNG", "/home/autre/photos/facade.png",
                                  "photos\\Facade.png"};
    for (const char* name : stored) {
        SCOPED_TRACE(name);
        const QString copy = dir.filePath(QStringLiteral("copie/plan_S.VZD"));
        QFile::remove(copy);
        const HANDLE h = vzCreateDrawing();
        ASSERT_TRUE(vzDrwLoad(h, VzText(file), nullptr));
        const HANDLE image = vzDrwGetObjectByName(h, VZ_TABLE_IMAGE, u"IMGSOURCE");
        ASSERT_NE(image, nullptr);
        vzPropPutStr(image, VZ_PROP_IMAGE_FILENAME, VzText(QString::fromUtf8(name)));
        ASSERT_TRUE(vzDrwSave(h, VzText(copy), 0, nullptr));
        vzDeleteDrawing(h);
        infos.clear();
        Load(copy);
        EXPECT_TRUE(infos.empty()) << infos.front().toStdString();
        EXPECT_EQ(Z().FrameS->FileImage, photo);
        EXPECT_EQ(Z().FrameD->FileImage, photo);
        EXPECT_TRUE(Z().CalculOk);
    }
    // Not beside the drawing either: reported with the name as stored, the opening goes on.
    ASSERT_TRUE(QFile::remove(photo));
    infos.clear();
    Load(dir.filePath(QStringLiteral("copie/plan_S.VZD")));
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], QStringLiteral("Fichier 'photos/Facade.png' inconnu !"));
    EXPECT_TRUE(Z().CalculOk);
}

TEST_F(ZorvFilesTest, PhotoGoneOpensWithoutIt) {
    Prepare();
    const Etat before = Releve(Z());
    const QString file = SaveSource();
    Other();
    const QString photo = dir.filePath(QStringLiteral("facade.png"));
    ASSERT_TRUE(QFile::remove(photo));

    Load(file);
    // The rectified frame's photo is reported missing; the opening goes on with the calibration.
    EXPECT_TRUE(Said(QStringLiteral("Fichier '") + photo + QStringLiteral("' inconnu !")));
    EXPECT_TRUE(Z().CalculOk);
    EXPECT_NE(Z().FrameD->Cadre.hEnt, nullptr);
    EXPECT_EQ(Z().FrameD->Image.hTab, nullptr);
    const Etat after = Releve(Z());
    EXPECT_NEAR(after.Echelle, before.Echelle, 1e-9 * before.Echelle);
    EXPECT_NEAR(after.AX, before.AX, 1e-9);
    // Every user entity of the source and its twin are back.
    for (const auto& [key, ent] : before.source)
        if (key > kKeyUser) {
            EXPECT_EQ(after.source.count(key), 1u) << key;
            EXPECT_EQ(after.redresse.count(key), 1u) << key;
        }
}

TEST_F(ZorvFilesTest, PhotoStoredInTheDrawingTravelsWithIt) {
    Prepare();
    const QString file = SaveSource(true);
    EXPECT_EQ(vzPropGetBool(Z().FrameS->Image.hTab, VZ_PROP_IMAGE_EMBED), 1);
    Other();
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("facade.png"))));
    Load(file);
    // The source frame shows the stored photo.
    EXPECT_EQ(Z().FrameS->Image.GetWPix(), 400);
    EXPECT_EQ(Z().FrameS->Image.GetHPix(), 300);
    EXPECT_TRUE(Z().CalculOk);
}

TEST_F(ZorvFilesTest, FilesThatCannotServeAreRefusedAndTheDocumentKept) {
    Prepare();
    const QString good = SaveSource();
    const QByteArray bytes = ReadAll(good);
    ASSERT_GT(bytes.size(), 1000);

    // A drawing of the engine with no record, as another program writes one.
    const QString foreign = dir.filePath(QStringLiteral("autre_programme.VZD"));
    {
        const HANDLE h = vzCreateDrawing();
        vzBlockAddLine(vzPropGetHandle(h, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 10, 10);
        ASSERT_TRUE(vzDrwSave(h, VzText(foreign), 0, nullptr));
        vzDeleteDrawing(h);
    }
    // A source drawing without its distance line 3.
    const QString incomplete = dir.filePath(QStringLiteral("incomplet.VZD"));
    {
        const HANDLE h = vzCreateDrawing();
        ASSERT_TRUE(vzDrwLoad(h, VzText(good), nullptr));
        const HANDLE model = vzPropGetHandle(h, VZ_PROP_DRW_BLOCK_MODEL);
        ASSERT_TRUE(vzBlockDeleteEnt(model, vzBlockGetEntByKey(model, kKeyDist1 + 2)));
        ASSERT_TRUE(vzDrwSave(h, VzText(incomplete), 0, nullptr));
        vzDeleteDrawing(h);
    }
    const QString truncated = dir.filePath(QStringLiteral("tronque.VZD"));
    WriteAll(truncated, bytes.left(bytes.size() * 2 / 3));
    const QString garbage = dir.filePath(QStringLiteral("garbage.VZD"));
    {
        QByteArray g(5000, '\0');
        for (int i = 0; i < g.size(); ++i)
            g[i] = static_cast<char>((i * 7919 + 13) % 251);
        WriteAll(garbage, g);
    }
    const QString picture = MakePhoto(dir.filePath(QStringLiteral("image.VZD")), 30, 20);
    const QString header = dir.filePath(QStringLiteral("entete.VZD"));
    WriteAll(header, bytes.left(64));
    const QString missing = dir.filePath(QStringLiteral("absent.VZD"));

    struct Case {
        QString file;
        QString message;  // a message the refusal shows (empty: any)
    };
    const Case cases[] = {
        {missing, QStringLiteral("Fichier '") + missing + QStringLiteral("' inconnu !")},
        {foreign, QStringLiteral("Le fichier '") + foreign + QStringLiteral("' n'est pas un plan ZORVIX")},
        {picture, QStringLiteral("Le fichier '") + picture + QStringLiteral("' n'est pas un plan ZORVIX")},
        {garbage, QStringLiteral("Le fichier '") + garbage + QStringLiteral("' n'est pas un plan ZORVIX")},
        {truncated, QString()},
        {header, QString()},
        {incomplete, QStringLiteral("Pas de ligne de distance 3 !\n")},
    };
    const Etat before = Releve(Z());
    const QString photo = Z().FrameS->FileImage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        messages.clear();
        Load(c.file);
        ASSERT_FALSE(messages.empty());
        if (!c.message.isEmpty())
            EXPECT_TRUE(Said(c.message)) << messages.front().toStdString();
        EXPECT_EQ(Z().FrameS->FileImage, photo);
        EXPECT_EQ(Z().SansSource, 0);
        Compare(before, Releve(Z()));
        // The rectified drawing's own open refuses them the same way.
        messages.clear();
        Z().LoadPlanD(c.file);
        EXPECT_FALSE(messages.empty());
        Compare(before, Releve(Z()));
    }
}

// A folder text holding the record's separator would shift the record's later fields: both saves are
// refused before anything is asked, nothing is written, and the drawings stay marked as changed.
TEST_F(ZorvFilesTest, ASaveWhoseRecordCannotBeWrittenIsRefusedBeforeAnyQuestion) {
    Prepare();
    Z().Societe = QStringLiteral("Relevés | Cie");
    const QString message = QStringLiteral("Sauvegarde impossible : le caractère « | » n'est pas admis dans « Société ».\n"
                                           "Retirez-le, puis enregistrez à nouveau.");
    for (int frame : {kFrameSource, kFrameRectified}) {
        SCOPED_TRACE(frame);
        messages.clear();
        if (frame == kFrameSource)
            Z().SauvePlanS(QString());
        else
            Z().SauvePlanD(QString());
        EXPECT_TRUE(saveRequests.empty()) << "no file dialog";
        ASSERT_EQ(messages.size(), 1u) << "no question either";
        EXPECT_EQ(messages[0], message);
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.vzd"), QStringLiteral("*.VZD")}).isEmpty());
    EXPECT_TRUE(Z().PlanModifie(Z().CadS));

    // Taken out, the save goes through and the record reads back whole.
    Z().Societe = QStringLiteral("Relevés et Cie");
    const QString file = SaveSource();
    ASSERT_TRUE(QFileInfo(file).isFile());
    const QString record = LitVariablesFichier(file);
    EXPECT_EQ(STR(record, 13, QStringLiteral("|")), QStringLiteral("Relevés et Cie"));
    EXPECT_EQ(record.count(u'|'), 31);
}

// A name longer than a drawing keeps is refused by the engine with its reason in French, told in
// characters: emoji take two of the places it counts, and the reason says so; nothing is written.
TEST_F(ZorvFilesTest, ANameTooLongIsRefusedWithItsLengthInCharacters) {
    Prepare();
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct Case {
        const char* what;
        QString name;
        QString reason;
    };
    const QString folder = dir.path() + QLatin1Char('/');
    const QString emojiName = folder + emoji.repeated(60) + QLatin1Char('/') + emoji.repeated(60) +
                              QLatin1Char('/') + QStringLiteral("plan.vzd");
    const QString plainName = folder + QString(250 - folder.size() - 4, u'p') + QStringLiteral("_S.vzd");
    const qsizetype emojiCharacters = folder.size() + 120 + 2 + 8;
    const std::vector<Case> cases = {
        {"emoji", emojiName,
         QStringLiteral("Le chemin du fichier est trop long (%1 caractères qui occupent %2 emplacements, 250 au "
                        "plus ; certains caractères, comme les émojis, en occupent deux)")
             .arg(emojiCharacters)
             .arg(emojiCharacters + 120)},
        {"plain letters", plainName,
         QStringLiteral("Le chemin du fichier est trop long (252 caractères, 250 au plus)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.name).path()));
        infos.clear();
        answers = {false};
        saveAnswer = c.name;
        Z().SauvePlanS(QString());
        EXPECT_EQ(FromVzText(vzGetErrorStr()), c.reason);
        const QString said = QStringLiteral("Sauvegarde de ") + c.name + QStringLiteral(" impossible !");
        EXPECT_EQ(infos, std::vector<QString>{said});
        EXPECT_FALSE(QFileInfo::exists(c.name));
    }
}

// A drawing file is read once: the drawing checked is the drawing opened. A file changed on disk while the
// user answers the question about the work in progress (a synchronised folder, another program writing it)
// cannot take its place half-written.
TEST_F(ZorvFilesTest, TheDrawingCheckedIsTheDrawingOpened) {
    Prepare();
    const Etat before = Releve(Z());
    const QString source = SaveSource();
    saveAnswer = QString();
    Z().SauvePlanD(QString());
    const QString rectified = dir.filePath(QStringLiteral("facade.png_R.vzd"));
    ASSERT_TRUE(QFileInfo(rectified).isFile());
    const auto rectifiedEntities = Entities(Z().FrameD->Model());

    struct Case {
        QString file;
        const char16_t* question;
    };
    for (const Case& c : {Case{source, u"Le plan SOURCE a été modifié, on l'enregistre ?"},
                          Case{rectified, u"Le plan REDRESSE a été modifié, on l'enregistre ?"}}) {
        SCOPED_TRACE(c.file.toStdString());
        const QByteArray bytes = ReadAll(c.file);
        Other();
        // Work in progress, so that its save is offered before it goes.
        Z().CadS->Cadre.SetX(0, Z().CadS->Cadre.GetX(0) - 10);
        Z().CadS->Cadre.Update();
        Z().CadD->Cadre.SetX(0, Z().CadD->Cadre.GetX(0) - 10);
        Z().CadD->Cadre.Update();
        int cut = 0;
        onQuestion = [&](const QString& text) {
            if (text == QString::fromUtf16(c.question) && cut++ == 0)
                WriteAll(c.file, bytes.left(bytes.size() / 2));
        };
        Load(c.file);
        onQuestion = nullptr;
        EXPECT_EQ(cut, 1);
        EXPECT_FALSE(Said(QStringLiteral("Impossible de charger le fichier")));
        WriteAll(c.file, bytes);
        TFrame1* frame = c.file == source ? Z().FrameS : Z().FrameD;
        if (c.file == source) {
            EXPECT_TRUE(infos.empty()) << infos.front().toStdString();
            Compare(before, Releve(Z()));
        } else {
            EXPECT_EQ(Z().SansSource, 1);
            const auto loaded = Entities(Z().FrameD->Model());
            EXPECT_EQ(loaded.size(), rectifiedEntities.size());
            EXPECT_NE(Z().FrameD->Cadre.hEnt, nullptr);
        }
        // The frame's view shows the drawing read, which is the frame's own, with the file's settings.
        EXPECT_EQ(frame->Cad->GethDrw(), frame->hDrw);
        EXPECT_EQ(vzPropGetHandle(frame->Win(), VZ_PROP_WND_DRAWING), frame->hDrw);
        EXPECT_EQ(QrnCad(frame->hDrw), frame->Cad.get());
        const bool isSource = frame == Z().FrameS;
        EXPECT_EQ(vzPropGetInt(frame->hDrw, VZ_PROP_DRW_LWDISPLAY), isSource ? 2 : 0);
        EXPECT_EQ(vzPropGetFloat(frame->hDrw, VZ_PROP_DRW_LWSCALE), isSource ? 3.0 : 1.0);
        EXPECT_EQ(vzPropGetInt(frame->hDrw, VZ_PROP_DRW_COLORBACKM), 192 | (192 << 8) | (192 << 16));
        EXPECT_EQ(vzPropGetBool(frame->hDrw, VZ_PROP_DRW_CHANGED), 0);
        // Drawn on and undone as any drawing of the frame.
        const HANDLE t = vzBlockAddText2(frame->Model(), u"Après", 1, 2, 0, 1, 1, 0, 0);
        ASSERT_NE(t, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(vzPropGetHandle(t, VZ_PROP_ENT_BLOCK), frame->Model());
    }
}

TEST_F(ZorvFilesTest, AFailedWriteLeavesNothingHalfWritten) {
    Prepare();
    // The target is a folder: the engine writes its temporary file, cannot put it in place and says so.
    const QString target = dir.filePath(QStringLiteral("dossier.VZD"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dossier.VZD")));
    WriteAll(target + QStringLiteral("/dedans.txt"), "garde");
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    saveAnswer = target;
    answers = {false, true};  // no photo in the file; replace it
    Z().SauvePlanS(QString());
    EXPECT_TRUE(Said(QStringLiteral("Sauvegarde de ") + target + QStringLiteral(" impossible !")));
    EXPECT_FALSE(Said(QStringLiteral("Fichier ") + target + QStringLiteral(" sauvegardé")));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_EQ(ReadAll(target + QStringLiteral("/dedans.txt")), QByteArray("garde"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

TEST_F(ZorvFilesTest, AReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    Prepare();
    QDir(dir.path()).mkdir(QStringLiteral("lecture"));
    const QString folder = dir.filePath(QStringLiteral("lecture"));
    const QString target = folder + QStringLiteral("/plan.VZD");
    WriteAll(target, "ancien");
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    saveAnswer = target;
    answers = {false, true};
    Z().SauvePlanS(QString());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(Said(QStringLiteral("Sauvegarde de ") + target + QStringLiteral(" impossible !")));
    EXPECT_EQ(ReadAll(target), QByteArray("ancien"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plan.VZD")});
}

TEST_F(ZorvFilesTest, NamesProposedAndWritten) {
    struct NameCase {
        const char* photo;
        const char* suffix;
        const char* proposed;
    };
    const NameCase names[] = {
        {"/photos/facade.jpg", "_S.vzd", "/photos/facade.jpg_S.vzd"},
        {"/photos/facade.jpg", "_R.vzd", "/photos/facade.jpg_R.vzd"},
        {"/photos/v2.0/mur", "_S.DXF", "/photos/v2.0/mur_S.DXF"},
        {"/facade.jpg", "_S.vzd", "/facade.jpg_S.vzd"},
        {"", "_S.vzd", ""},
    };
    for (const NameCase& n : names)
        EXPECT_EQ(NomPropose(QString::fromUtf8(n.photo), QString::fromUtf8(n.suffix)), QString::fromUtf8(n.proposed))
            << n.photo;

    Prepare();
    struct SaveCase {
        QString typed;
        QString written;
    };
    // The name keeps the case the user typed; the extension the program puts in is in lower case.
    const SaveCase saves[] = {
        {dir.filePath(QStringLiteral("plan.txt")), dir.filePath(QStringLiteral("plan.vzd"))},
        {dir.filePath(QStringLiteral("plan2")), dir.filePath(QStringLiteral("plan2.vzd"))},
        {dir.filePath(QStringLiteral("rt2_S.vzd")), dir.filePath(QStringLiteral("rt2_S.vzd"))},
        {dir.filePath(QStringLiteral("plan4.VZD")), dir.filePath(QStringLiteral("plan4.VZD"))},
        {dir.filePath(QStringLiteral("Plan5.Vzd")), dir.filePath(QStringLiteral("Plan5.Vzd"))},
        {dir.filePath(QStringLiteral("v2.0/Mur")), dir.filePath(QStringLiteral("v2.0/Mur.vzd"))},
    };
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("v2.0")));
    for (const SaveCase& s : saves) {
        SCOPED_TRACE(s.typed.toStdString());
        saveAnswer = s.typed;
        answers = {false};
        messages.clear();
        Z().SauvePlanS(QString());
        EXPECT_TRUE(QFileInfo(s.written).isFile());
        EXPECT_TRUE(Said(QStringLiteral("Fichier ") + s.written + QStringLiteral(" sauvegardé")));
        // No other spelling of the name was written beside it.
        const QFileInfo written(s.written);
        EXPECT_EQ(written.dir().entryList({written.completeBaseName() + QStringLiteral(".*")}, QDir::Files),
                  QStringList{written.fileName()});
    }
}

// Saving again over the drawing's own file keeps the previous one as its ".bak"; the drawing then reads
// back as saved the second time.
TEST_F(ZorvFilesTest, SavingAgainKeepsThePreviousFileAsBackup) {
    Prepare();
    const QString file = SaveSource();
    const QByteArray first = ReadAll(file);
    ASSERT_FALSE(first.isEmpty());
    vzBlockAddText2(Z().FrameS->Model(), u"Balcon", 30, -40, 0, 4, 1, 0, 0);
    QApplication::processEvents();
    EXPECT_NE(vzPropGetBool(Z().CadS->hDrw, VZ_PROP_DRW_CHANGED), 0);
    answers = {false, true};  // no photo in the file; replace it
    saveAnswer = QString();
    Z().SauvePlanS(QString());
    const QString backup = QrnChangeExt(file, QStringLiteral(".bak"));
    ASSERT_TRUE(QFileInfo(backup).isFile()) << backup.toStdString();
    EXPECT_EQ(ReadAll(backup), first);
    EXPECT_NE(ReadAll(file), first);
    EXPECT_EQ(vzPropGetBool(Z().CadS->hDrw, VZ_PROP_DRW_CHANGED), 0);
}

TEST_F(ZorvFilesTest, ReplacingAskedFirstAndCancelWritesNothing) {
    Prepare();
    const QString target = dir.filePath(QStringLiteral("plan.VZD"));
    WriteAll(target, "ancien");
    saveAnswer = target;
    answers = {true, false};  // the photo in the file; do not replace
    Z().SauvePlanS(QString());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], QStringLiteral("On enregistre l'image dans le dessin ?"));
    EXPECT_EQ(messages[1], QStringLiteral("Le Fichier ") + target + QStringLiteral(" existe déjàOn le remplace ?"));
    EXPECT_EQ(ReadAll(target), QByteArray("ancien"));

    // A cancelled dialog writes nothing; the record and the photo flag are set all the same.
    vzPropPutStr(Z().CadS->hDrw, VZ_PROP_DRW_DESCR, u"");
    saveAnswer = QStringLiteral("");
    messages.clear();
    answers = {true};
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    Z().SauvePlanS(QString());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(FromVzText(vzPropGetStr(Z().CadS->hDrw, VZ_PROP_DRW_DESCR)).startsWith(QStringLiteral("ZORVIX_SOURCE|")));
    EXPECT_EQ(vzPropGetBool(Z().CadS->Image.hTab, VZ_PROP_IMAGE_EMBED), 1);
}

// A four-points drawing saved before its points were typed opens without a calculation in force: the
// information page and the status bar both say so, whatever asks for the scale of a solution meanwhile
// (a move of the distance line's grip does).
TEST_F(ZorvFilesTest, AFourPointsDrawingWithoutItsPointsShowsNoScaleAnywhere) {
    Prepare();
    Z().ActiveMode(kModeQuatrePoints);
    const QString file = SaveSource();
    Other();
    openAnswer = file;
    form->aOuvrirDessin->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(Z().CalculOk);
    const std::vector<double> rectified = {Z().CadD->Cadre.GetX(0), Z().CadD->Cadre.GetY(0), Z().CadD->Cadre.GetX(2),
                                           Z().CadD->Cadre.GetY(2)};
    EXPECT_TRUE(Z().Solution().isEmpty());
    FZorvTools->Pages->tabBar()->setCurrentIndex(FZorvTools->Pages->indexOf(FZorvTools->PageInfo));
    QApplication::processEvents();
    EXPECT_EQ(FZorvTools->Memo1->toPlainText().section(u'\n', -1), QStringLiteral("Echelle : -"));
    EXPECT_EQ(Z().FrameS->stPanel[1]->text(), cZorv::MessagePointsNonSaisis().trimmed());
    EXPECT_FALSE(Z().CalculOk);
    // Nothing was worked out from the orientation the previous photo left.
    EXPECT_EQ(rectified, std::vector<double>({Z().CadD->Cadre.GetX(0), Z().CadD->Cadre.GetY(0),
                                              Z().CadD->Cadre.GetX(2), Z().CadD->Cadre.GetY(2)}));
}

// The export's save dialog, the toolkit's own as the menu opens it: a name typed without an extension
// takes the format shown in the dialog when the user accepts, not the first one.
TEST_F(ZorvFilesTest, AnExportNamedWithoutExtensionTakesTheFormatShownInTheDialog) {
    Prepare();
    const SaveFileHandler stand = SetSaveFileHandler([this](const SaveFileRequest& r) { return QrnSaveFileDialog(form.get(), r); });
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    {
        save_dialog_user::SaveDialogUser user(3, QStringLiteral("plan"));
        form->aExportSource->trigger();
        QApplication::processEvents();
        EXPECT_EQ(user.dialogs, 1);
        EXPECT_EQ(user.typeChosen, QStringLiteral("Dessin SVG (*.SVG) (non disponible)"));
    }
    SetSaveFileHandler(stand);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Sauvegarde de ") + dir.filePath(QStringLiteral("plan.svg")) +
                                       QStringLiteral(" impossible !")))
        << messages[0].toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
}

TEST_F(ZorvFilesTest, ExportWritesThroughItsPlugInAndSaysSoForAFormatWithoutOne) {
    Prepare();
    // The DXF plug-in lies beside the engine; the other formats have none and are offered as unavailable.
    const QString filter = FiltreExport();
    EXPECT_EQ(filter, QStringLiteral("Fichier DXF|*.DXF|Adobe illustrator (*.AI) (non disponible)|*.AI|"
                                     "Dessin HPGL (*.PLT) (non disponible)|*.PLT|Dessin SVG (*.SVG) (non disponible)|*.SVG"));
    struct Case {
        int type;
        int filter;
        QString typed;  // null: the proposed name
        QString title;
        QString proposed;
        QString written;
    };
    const QString photoName = dir.filePath(QStringLiteral("facade.png"));
    const Case cases[] = {
        {kFrameSource, 1, QString(), QStringLiteral("Export du Dessin Source"), photoName + QStringLiteral("_S.dxf"),
         photoName + QStringLiteral("_S.dxf")},
        {kFrameRectified, 1, QString(), QStringLiteral("Export du Dessin Redressé"),
         photoName + QStringLiteral("_R.dxf"), photoName + QStringLiteral("_R.dxf")},
        {kFrameSource, 4, dir.filePath(QStringLiteral("plan.txt")), QStringLiteral("Export du Dessin Source"),
         photoName + QStringLiteral("_S.dxf"), dir.filePath(QStringLiteral("plan.svg"))},
        {kFrameRectified, 2, QString(), QStringLiteral("Export du Dessin Redressé"),
         photoName + QStringLiteral("_R.dxf"), photoName + QStringLiteral("_R.ai")},
        {kFrameSource, 3, QString(), QStringLiteral("Export du Dessin Source"), photoName + QStringLiteral("_S.dxf"),
         photoName + QStringLiteral("_S.plt")},
        {kFrameSource, 9, QString(), QStringLiteral("Export du Dessin Source"), photoName + QStringLiteral("_S.dxf"),
         photoName + QStringLiteral("_S.dxf")},
        // A name typed with the chosen format's extension keeps it as typed.
        {kFrameSource, 1, dir.filePath(QStringLiteral("Plan.DXF")), QStringLiteral("Export du Dessin Source"),
         photoName + QStringLiteral("_S.dxf"), dir.filePath(QStringLiteral("Plan.DXF"))},
    };
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        saveRequests.clear();
        messages.clear();
        saveAnswer = c.typed;
        saveFilter = c.filter;
        Z().Export(c.type, QString());
        ASSERT_EQ(saveRequests.size(), 1u);
        EXPECT_EQ(saveRequests[0].title, c.title);
        EXPECT_EQ(saveRequests[0].fileName, c.proposed);
        EXPECT_EQ(saveRequests[0].filter, filter);
        ASSERT_EQ(messages.size(), 1u);
        if (c.written.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) {
            // A DXF file of the drawing: its first group opens a section. The message also says what the
            // file could not hold of the user's: the photo (the fill of the rectified drawing's orthophoto
            // frame is the program's own).
            const QString leftOut = QStringLiteral("1 image.");
            EXPECT_EQ(messages[0], QStringLiteral("Fichier ") + c.written + QStringLiteral(" sauvegardé\n") +
                                       QStringLiteral("Non écrit dans le fichier DXF : ") + leftOut);
            EXPECT_TRUE(ReadAll(c.written).startsWith("  0\r\nSECTION\r\n")) << ReadAll(c.written).left(40).toStdString();
            QFile::remove(c.written);
        } else {
            EXPECT_TRUE(
                messages[0].startsWith(QStringLiteral("Sauvegarde de ") + c.written + QStringLiteral(" impossible !")))
                << messages[0].toStdString();
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
    }
    // Another kind of drawing: nothing written, the failure said.
    saveFilter = 1;
    saveAnswer = QString();
    messages.clear();
    Z().Export(7, QString());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Sauvegarde de ")));
    // The menu and the palette reach the same export.
    saveRequests.clear();
    form->aExportDestination->trigger();
    FZorvTools->Button10->click();
    ASSERT_EQ(saveRequests.size(), 2u);
    EXPECT_EQ(saveRequests[0].title, QStringLiteral("Export du Dessin Redressé"));
    EXPECT_EQ(saveRequests[1].title, QStringLiteral("Export du Dessin Source"));
}

// The export's message names what a user would miss as the user drew it: the surfaces keep their fills in
// the file (SOLID pieces beside their outlines), whatever lines of object types lie beside them, so the
// message names only the photo, in both drawings (the rectified drawing's own filled orthophoto frame is
// the program's, not the user's).
TEST_F(ZorvFilesTest, TheExportMessageNamesNoFillOfTheSurfacesDrawn) {
    Prepare();
    const HANDLE source = Z().FrameS->hDrw;
    const HANDLE enduits = AjouteType(source, kGroupeSurface, QStringLiteral("Enduits"));
    const HANDLE fissures = AjouteType(source, kGroupeLineaire, QStringLiteral("Fissures"));
    ASSERT_TRUE(enduits && fissures);
    // Drawn as the program's commands draw them (a closed unfilled polyline for a surface, an open one for a
    // line), then dressed and mirrored by the program.
    auto draw = [&](HANDLE layer, bool closed, double x) {
        const HANDLE pl = vzBlockAddPolyline(Z().FrameS->Model(), 0, closed ? 1 : 0, 0);
        vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, layer);
        vzPlineAddVer(pl, nullptr, x, 0);
        vzPlineAddVer(pl, nullptr, x + 20, 5);
        vzPlineAddVer(pl, nullptr, x + 10, 30);
        vzPlineEnd(pl);
        EXPECT_NE(Z().MAJEnt(pl), nullptr);
        return pl;
    };
    for (int i = 0; i < 2; ++i)
        draw(enduits, true, 40.0 * i);
    for (int i = 0; i < 4; ++i)
        // The program marks a line of an object type filled too, though it shows no fill.
        EXPECT_EQ(vzPropGetBool(draw(fissures, false, 40.0 * i - 100), VZ_PROP_ENT_FILLED), 1);
    QApplication::processEvents();
    saveFilter = 1;
    for (const int type : {kFrameSource, kFrameRectified}) {
        saveAnswer = dir.filePath(type == kFrameSource ? QStringLiteral("S.dxf") : QStringLiteral("R.dxf"));
        messages.clear();
        Z().Export(type, QString());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].toStdString(),
                  (QStringLiteral("Fichier ") + saveAnswer + QStringLiteral(" sauvegardé\n") +
                   QStringLiteral("Non écrit dans le fichier DXF : 1 image."))
                      .toStdString());
    }
}

TEST_F(ZorvFilesTest, MenuPaletteAndSaveQuestionReachTheFiles) {
    Prepare();
    saveAnswer = QStringLiteral("");  // cancelled: only the requests count
    struct Case {
        std::function<void()> run;
        const char* title;
    };
    const Case cases[] = {
        {[&] { form->aSauveSource->trigger(); }, "Sauvegarde du fichier Source"},
        {[&] { form->aSauveDestination->trigger(); }, "Sauvegarde du fichier Redressé"},
        {[&] { FZorvTools->Button8->click(); }, "Sauvegarde du fichier Source"},
        {[&] { FZorvTools->Button9->click(); }, "Sauvegarde du fichier Redressé"},
        {[&] { FZorvTools->Button11->click(); }, "Export du Dessin Redressé"},
    };
    for (const Case& c : cases) {
        saveRequests.clear();
        answers = {false};
        c.run();
        ASSERT_EQ(saveRequests.size(), 1u) << c.title;
        EXPECT_EQ(saveRequests[0].title, QString::fromUtf8(c.title));
    }
    openRequests.clear();
    openAnswer = QString();
    FZorvTools->Button7->click();
    EXPECT_EQ(openRequests.size(), 1u);
    // The question on unsaved changes saves through the same operation.
    vzBlockAddLine(Z().FrameS->Model(), 0, 0, 5, 5);
    saveRequests.clear();
    answers = {true, false};
    Z().SauveModif();
    ASSERT_GE(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].title, QStringLiteral("Sauvegarde du fichier Source"));
}

TEST_F(ZorvFilesTest, TheExportDialogAsAUserSeesIt) {
    Prepare();
    const SaveFileRequest request{QStringLiteral("Export du Dessin Source"), FiltreExport(), 1,
                                  dir.filePath(QStringLiteral("facade.png_S.DXF"))};
    QFileDialog dialog(form.get());
    SetUpSaveFileDialog(dialog, request);
    const QStringList expected = {
        QStringLiteral("Fichier DXF (*.DXF)"),
        QStringLiteral("Adobe illustrator (*.AI) (non disponible) (*.AI)"),
        QStringLiteral("Dessin HPGL (*.PLT) (non disponible) (*.PLT)"),
        QStringLiteral("Dessin SVG (*.SVG) (non disponible) (*.SVG)"),
    };
    EXPECT_EQ(dialog.nameFilters(), expected);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export du Dessin Source"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));  // the program asks itself
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("Enregistrer"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("Annuler"));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("Nom du fichier :"));
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(dir.path()).absolutePath());
    dialog.resize(760, 460);
    dialog.show();
    cadlink_fixture::SaveScreenshot(dialog, QStringLiteral("zorv_files_export_dialog"));
    dialog.hide();

    // Without a handler under the offscreen platform nobody can answer: the dialog counts as cancelled.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        const SaveFileHandler mine = SetSaveFileHandler({});
        const SaveFileAnswer answer = QrnSaveFile(form.get(), request);
        SetSaveFileHandler(mine);
        EXPECT_TRUE(answer.fileName.isEmpty());
        EXPECT_EQ(answer.filterIndex, 1);
    }
}

}  // namespace zorv_files_test
