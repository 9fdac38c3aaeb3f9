// The main window: its layout and captions, its menus, the buttons before and after a photo, a new
// rectification (cancelled, and with a generated photo), the save questions, the calibration modes put into
// editing, the selection services, the layout of the frames, the stop key, and the texts a user sees.

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "main_window_for_test.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink_fixture.h"
#include "rectify/zorv.h"
#include "ui/caption_panel.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tools_palette.h"
#include "support/cpu_time.h"

namespace main_window_test {

using namespace vzapi;

// A photo of w × h pixels: a wall with windows on a sky.
QString MakePhoto(const QString& file, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter p(&image);
    p.fillRect(QRect(w / 8, h / 5, w * 3 / 4, h * 3 / 4), QColor(200, 180, 140));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            p.fillRect(QRect(w / 8 + w / 20 + i * w / 6, h / 5 + h / 12 + j * h / 5, w / 12, h / 10), QColor(40, 50, 70));
    p.end();
    image.save(file);
    return file;
}

// The selected entities' keys of a model space, in selection order.
std::vector<int> SelectedKeys(HANDLE model) {
    std::vector<int> keys;
    for (HANDLE e = vzBlockGetFirstSel(model); e != nullptr; e = vzBlockGetNextSel(model))
        keys.push_back(vzPropGetInt(e, VZ_PROP_ENT_KEY));
    std::sort(keys.begin(), keys.end());
    return keys;
}

class MainWindowTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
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
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photoAnswer; });
        form = main_window_for_test::Open(1200, 800);
    }
    void TearDown() override {
        form.reset();
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }

    // Opens a generated photo through the "Charger Image" button.
    void OpenPhoto(int w = 400, int h = 300) {
        ASSERT_TRUE(dir.isValid());
        photoAnswer = MakePhoto(dir.filePath(QStringLiteral("facade.png")), w, h);
        form->bNew->click();
        QApplication::processEvents();
        messages.clear();
    }

    std::unique_ptr<TForm1> form;
    std::vector<QString> messages;
    std::vector<bool> answers;  // the answers to the Yes/No questions, in order
    QString photoAnswer;        // the open dialog's answer; empty: cancelled
    QTemporaryDir dir;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

TEST_F(MainWindowTest, LayoutCaptionsAndButtons) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ZORVIX"));
    EXPECT_EQ(form->panMenu->height(), 49);
    EXPECT_EQ(form->Panel2->width(), 136);
    EXPECT_EQ(form->panOutils->width(), 191);
    EXPECT_EQ(form->panOutils->Caption(), QStringLiteral("OUTILS"));
    EXPECT_EQ(form->panS->Caption(), QStringLiteral("IMAGE SOURCE"));
    EXPECT_EQ(form->panD->Caption(), QStringLiteral("IMAGE REDRESSEE"));
    EXPECT_FALSE(form->StatusBar1->isVisible());
    // The palette's pages sit in the tools column; each frame in its panel, its view on the inner panel.
    ASSERT_NE(FZorvTools, nullptr);
    EXPECT_EQ(FZorvTools->Pages->parentWidget(), form->panOutils->Client());
    EXPECT_TRUE(FZorvTools->Pages->isVisible());
    ASSERT_NE(Zorv, nullptr);
    EXPECT_EQ(Zorv->CadS, Zorv->FrameS);
    EXPECT_EQ(Zorv->CadD, Zorv->FrameD);
    EXPECT_EQ(Zorv->FrameS->Type, kFrameSource);
    EXPECT_EQ(Zorv->FrameD->Type, kFrameRectified);
    EXPECT_TRUE(form->panS->isAncestorOf(Zorv->FrameS));
    EXPECT_TRUE(form->panD->isAncestorOf(Zorv->FrameD));
    EXPECT_TRUE(form->panSource->isVisible());
    EXPECT_GT(form->panSource->height(), 300);
    struct Button {
        QAbstractButton* button;
        const char* text;
        bool enabledAtStart;
    };
    const Button buttons[] = {{form->bNew, "Charger Image", true},  {form->bCalage, "Calage", false},
                              {form->bDessin, "Dessin", false},     {form->bMetre, "Métré", false},
                              {form->bFichier, "Fichier", false},   {form->bOrtho, "Orthophoto", false},
                              {form->bCalibrer, "Calibrer", true}, {form->bParamDessin, "Param objets", true}};
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.text);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.text));
        EXPECT_EQ(b.button->isEnabled(), b.enabledAtStart);
        EXPECT_TRUE(b.button->isVisible());
    }
    EXPECT_EQ(ModeDev, 0);  // cleared by the window's creation
    EXPECT_EQ(form->bCalibrer->toolTip(), QStringLiteral("Calibre l'appareil  photo"));
    EXPECT_EQ(form->aCalibrer->text(), QStringLiteral("&Calibrer"));
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("main_window_start"));
}

TEST_F(MainWindowTest, MenusOfferTheirItemsInOrder) {
    struct Menu {
        const char* title;
        std::vector<const char*> items;
    };
    const Menu menus[] = {
        {"&Fichier",
         {"Nouvelle image", "Ouvrir dessin ", "", "Sauve source", "Sauve Destination", "", "Export Source",
          "Export Destination", "OrthoPhoto", "", "Imprimer", "", "Quitter"}},
        {"Affichage",
         {"Afficher la fenetre Source", "Afficher la fenetre Destination", "Afficher la Boite à Outil", "",
          "Arranger les fenetres"}},
        {"Métré", {}},
        {"Aide", {"Aide", "A Propos", "Info site Internet"}}};
    const QList<QAction*> bar = form->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(menus[m].title);
        EXPECT_EQ(bar[m]->text(), QString::fromUtf8(menus[m].title));
        const QList<QAction*> items = bar[m]->menu()->actions();
        ASSERT_EQ(items.size(), int(menus[m].items.size()));
        for (int i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->isSeparator(), QString::fromUtf8(menus[m].items[i]).isEmpty()) << i;
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(menus[m].items[i])) << i;
            // Everything is offered before a photo is loaded.
            EXPECT_TRUE(items[i]->isEnabled()) << i;
        }
    }
    EXPECT_EQ(form->aOuvrirDessin->toolTip(), QStringLiteral("Ouvre un dessin VZD (Source ou Redressé)"));
    EXPECT_EQ(form->aQuitter->toolTip(), QStringLiteral("Quitter l'application"));
    // The file menu as the user opens it.
    form->mFichier->popup(form->mapToGlobal(QPoint(4, 4)));
    QApplication::processEvents();
    cadlink_fixture::SaveScreenshot(*form->mFichier, QStringLiteral("main_window_menu_fichier"));
    form->mFichier->hide();
}

TEST_F(MainWindowTest, ButtonsThatNeedACalculationSayWhyBeforeAPhoto) {
    struct Case {
        void (TForm1::*click)();
        const char* message;  // empty: none
    };
    const Case cases[] = {{&TForm1::bCalageClick, "Aucune image source chargée !"},
                          {&TForm1::bDessinClick, "Aucune image source chargée !"},
                          {&TForm1::bOrthoClick, "Aucune image source à transformer !"},
                          {&TForm1::bFichierClick, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        (form.get()->*c.click)();
        if (*c.message == 0) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], QString::fromUtf8(c.message));
        }
    }
    // The orthophoto menu item goes the same way as its button.
    messages.clear();
    form->aOrthoPhoto->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("Aucune image source à transformer !"));
}

TEST_F(MainWindowTest, CancelledPhotoLeavesTheDocumentAsItWas) {
    Zorv->MAJOk = 0;
    Zorv->Mode = 3;
    photoAnswer.clear();
    form->bNew->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(Zorv->FrameS->FileImage.isEmpty());
    EXPECT_EQ(Zorv->MAJOk, 1);
    EXPECT_EQ(Zorv->Mode, 3);  // no reset
    EXPECT_FALSE(Zorv->CalculOk);
    EXPECT_EQ(form->panS->Caption(), QStringLiteral("IMAGE SOURCE"));
    EXPECT_FALSE(form->bCalage->isEnabled());
    // The engine's events are on again: switching them on reports that they were.
    EXPECT_EQ(vzEventsEnable(1), 1);
}

TEST_F(MainWindowTest, NewPhotoFillsBothFramesAndCalculates) {
    // Typed points of an earlier photo are forgotten by the new one.
    Zorv->P4P[2].x = 12;
    Zorv->P4P[2].y = 7;
    OpenPhoto(400, 300);
    const QString file = photoAnswer;
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
        SCOPED_TRACE(f->Type);
        EXPECT_EQ(f->FileImage, file);
        // The rectified frame's picture becomes the rectified view of the photo once it is painted.
        if (f == Zorv->FrameS) {
            EXPECT_EQ(f->GetWPix(), 400);
            EXPECT_EQ(f->GetHPix(), 300);
        }
        EXPECT_NE(f->Raster.hEnt, nullptr);
        EXPECT_NE(f->Cadre.hEnt, nullptr);
        EXPECT_NE(f->Pl[0].hEnt, nullptr);
    }
    EXPECT_TRUE(Zorv->CalculOk);
    EXPECT_EQ(Zorv->MAJOk, 1);
    // No calibration for the camera: the coefficient of the photo's width.
    EXPECT_TRUE(Zorv->CoefNul);
    EXPECT_DOUBLE_EQ(Zorv->Coef, 20.0);
    EXPECT_DOUBLE_EQ(Zorv->Dcc, -400.0);
    for (const gPoint& q : Zorv->P4P) {
        EXPECT_EQ(q.x, 0);
        EXPECT_EQ(q.y, 0);
    }
    EXPECT_EQ(form->panS->Caption(), QStringLiteral("IMAGE SOURCE :") + QrnFicReduit(file));
    EXPECT_EQ(Zorv->FrameS->Label->text(), QrnFicReduit(file));
    EXPECT_FALSE(FZorvTools->MemoImage->toPlainText().isEmpty());
    // The buttons that need a calculation are on, and say nothing.
    for (QPushButton* b : {form->bCalage, form->bDessin, form->bMetre, form->bFichier, form->bOrtho})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    form->bCalageClick();
    form->bDessinClick();
    form->bOrthoClick();
    EXPECT_TRUE(messages.empty());
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("main_window_photo"));
    // A document opened from a rectified drawing alone keeps the calibration button off.
    Zorv->SansSource = 1;
    form->FormPaint();
    EXPECT_FALSE(form->bCalage->isEnabled());
    EXPECT_TRUE(form->bDessin->isEnabled());
}

TEST_F(MainWindowTest, OpeningADrawingEndsLikeANewPhoto) {
    OpenPhoto();
    int asked = 0;
    Zorv->Dialogues.LoadPlanS = [&](const QString& name) {
        EXPECT_TRUE(name.isEmpty());
        ++asked;
    };
    Zorv->FrameS->Label->clear();
    form->aOuvrirDessin->trigger();
    EXPECT_EQ(asked, 1);
    // The photo of the drawing is shown again in the source frame's title.
    EXPECT_EQ(Zorv->FrameS->Label->text(), QrnFicReduit(photoAnswer));
}

TEST_F(MainWindowTest, InitVariablesPutsThePhotoRecordBackIntoTheMemo) {
    OpenPhoto(400, 300);
    cImage& im = Zorv->FrameS->Image;
    ASSERT_NE(im.hTab, nullptr);
    vzPropPutStr(im.hTab, VZ_PROP_TREC_DESCR, u"2021:05:04 10:11:12|Fab|Mod X|S123|50 mm|75|1/250|2:30:0|48:51:0|");
    im.LongitudeRef = QStringLiteral("E");  // the references come from the photo's metadata, not the record
    FZorvTools->MemoImage->setPlainText(QStringLiteral("avant"));
    Zorv->Coef = 30;
    Zorv->InitVariables(Zorv->FrameS);
    EXPECT_DOUBLE_EQ(Zorv->Dcc, -900.0);
    struct Field {
        const QString* text;
        const char* expected;
    };
    const Field fields[] = {{&im.Date, "2021:05:04 10:11:12"}, {&im.Fabricant, "Fab"}, {&im.Modele, "Mod X"},
                            {&im.NoSerie, "S123"},             {&im.Focale, "50 mm"},  {&im.Focale35, "75"},
                            {&im.Vitesse, "1/250"},            {&im.Longitude, "2:30:0"},
                            {&im.Latitude, "48:51:0"}};
    for (const Field& f : fields)
        EXPECT_EQ(*f.text, QString::fromUtf8(f.expected));
    const QStringList lines = FZorvTools->MemoImage->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 15);
    EXPECT_EQ(lines[0], QStringLiteral("avant"));  // added after what the memo held
    EXPECT_EQ(lines[1], QStringLiteral("Fichier  : facade.png"));
    EXPECT_EQ(lines[4], QStringLiteral("Appareil : Fab"));
    EXPECT_EQ(lines[6], QStringLiteral("No Série : S123"));
    EXPECT_EQ(lines[7], QStringLiteral("Largeur  : 400"));
    EXPECT_EQ(lines[8], QStringLiteral("Hauteur  : 300"));
    EXPECT_EQ(lines[11], QStringLiteral("Vitesse  : 1/250"));
    EXPECT_EQ(lines[12], QString());
    EXPECT_EQ(lines[13], QStringLiteral("Longitude : 2.5°"));
    // The rectified frame holds no photo record texts: its memo lines are not added.
    FZorvTools->MemoImage->clear();
    Zorv->InitVariables(Zorv->FrameD);
    EXPECT_TRUE(FZorvTools->MemoImage->toPlainText().isEmpty());
    Zorv->InitVariables(nullptr);  // nothing to do, no crash
}

TEST_F(MainWindowTest, APhotoThatCannotBeReadKeepsTheWorkInProgress) {
    ASSERT_TRUE(dir.isValid());
    // A garbage file with a picture's name, an empty one, a picture cut short.
    const QString good = MakePhoto(dir.filePath(QStringLiteral("bon.png")), 300, 200);
    QFile full(good);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray png = full.readAll();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {{"faux.png", QByteArray("pas une image")}, {"vide.jpg", QByteArray()},
                          {"coupe.png", png.left(20)}};
    // First without earlier work, then over a rectification in progress.
    for (bool earlier : {false, true}) {
        if (earlier)
            OpenPhoto(400, 300);
        const QString before = Zorv->FrameS->FileImage;
        const HANDLE cadre = Zorv->CadS->Cadre.hEnt;
        const bool calculated = Zorv->CalculOk;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            photoAnswer = dir.filePath(QString::fromUtf8(c.name));
            QFile bad(photoAnswer);
            ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
            bad.write(c.bytes);
            bad.close();
            messages.clear();
            form->bNew->click();
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], QStringLiteral("Chargement de l'image '") + photoAnswer + QStringLiteral("' impossible"));
            EXPECT_EQ(Zorv->FrameS->FileImage, before);
            EXPECT_EQ(Zorv->FrameD->FileImage, before);
            EXPECT_EQ(Zorv->CadS->Cadre.hEnt, cadre);
            EXPECT_EQ(Zorv->CalculOk, calculated);
            EXPECT_EQ(Zorv->MAJOk, 1);
            EXPECT_EQ(form->bCalage->isEnabled(), calculated);
        }
    }
}

TEST_F(MainWindowTest, ACameraCoefficientFromTheCalibrationTableIsKept) {
    HANDLE asked = nullptr;
    Zorv->Dialogues.Coefficient = [&](HANDLE hImage) {
        asked = hImage;
        return 55.5;
    };
    OpenPhoto(400, 300);
    EXPECT_EQ(asked, Zorv->FrameS->Image.hTab);
    EXPECT_DOUBLE_EQ(Zorv->Coef, 55.5);
    EXPECT_FALSE(Zorv->CoefNul);
    EXPECT_DOUBLE_EQ(Zorv->Dcc, -55.5 * 55.5);
}

TEST_F(MainWindowTest, ChangedDrawingsAreOfferedForSavingSourceFirst) {
    const QString qS = QStringLiteral("Le plan SOURCE a été modifié, on l'enregistre ?");
    const QString qD = QStringLiteral("Le plan REDRESSE a été modifié, on l'enregistre ?");
    struct Case {
        bool sourceChanged, destChanged;
        std::vector<bool> answers;
        std::vector<QString> questions;
        int savesS, savesD;
    };
    const Case cases[] = {{false, false, {}, {}, 0, 0},
                          {true, false, {true}, {qS}, 1, 0},
                          {false, true, {true}, {qD}, 0, 1},
                          {true, true, {true, false}, {qS, qD}, 1, 0},
                          {true, true, {false, true}, {qS, qD}, 0, 1},
                          {true, true, {false, false}, {qS, qD}, 0, 0}};
    int savesS = 0, savesD = 0;
    // Each save writes its drawing, which then counts as unchanged.
    Zorv->Dialogues.SauvePlanS = [&](const QString& name) {
        EXPECT_TRUE(name.isEmpty());
        ++savesS;
        vzPropPutBool(Zorv->CadS->hDrw, VZ_PROP_DRW_CHANGED, 0);
    };
    Zorv->Dialogues.SauvePlanD = [&](const QString& name) {
        EXPECT_TRUE(name.isEmpty());
        ++savesD;
        vzPropPutBool(Zorv->CadD->hDrw, VZ_PROP_DRW_CHANGED, 0);
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        vzPropPutBool(Zorv->CadS->hDrw, VZ_PROP_DRW_CHANGED, c.sourceChanged);
        vzPropPutBool(Zorv->CadD->hDrw, VZ_PROP_DRW_CHANGED, c.destChanged);
        ASSERT_EQ(vzPropGetBool(Zorv->CadS->hDrw, VZ_PROP_DRW_CHANGED), int(c.sourceChanged));
        messages.clear();
        answers = c.answers;
        savesS = savesD = 0;
        Zorv->SauveModif();
        EXPECT_EQ(messages, c.questions);
        EXPECT_EQ(savesS, c.savesS);
        EXPECT_EQ(savesD, c.savesD);
    }
    // A new photo asks before it resets the drawings.
    vzPropPutBool(Zorv->CadS->hDrw, VZ_PROP_DRW_CHANGED, 1);
    answers = {false};
    ASSERT_TRUE(dir.isValid());
    photoAnswer = MakePhoto(dir.filePath(QStringLiteral("p.png")), 200, 100);
    messages.clear();
    form->bNew->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], qS);
}

TEST_F(MainWindowTest, ClickModePutsTheModesElementsIntoEditing) {
    OpenPhoto();
    int fourPoints = 0;
    Zorv->Dialogues.Mode4Points = [&] { ++fourPoints; };
    struct Case {
        int mode;
        std::vector<int> keys;
        int fourPoints;
    };
    const Case cases[] = {{0, {2}, 0},  {1, {10, 11, 12, 13}, 0}, {2, {10, 11, 12, 13}, 0}, {3, {10, 12}, 0},
                          {4, {10, 12}, 0}, {5, {2}, 1},           {6, {}, 0},                {9, {2}, 0}};
    const HANDLE modelS = Zorv->CadS->Model();
    const HANDLE modelD = Zorv->CadD->Model();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        fourPoints = 0;
        // Something selected beforehand in both windows goes.
        vzBlockSelectEnt(modelS, Zorv->CadS->PCible.hEnt, 1);
        vzBlockSelectEnt(modelD, Zorv->CadD->Cadre.hEnt, 1);
        Zorv->Mode = c.mode;
        Zorv->ClickMode();
        EXPECT_EQ(SelectedKeys(modelS), c.keys);
        EXPECT_TRUE(SelectedKeys(modelD).empty());
        EXPECT_EQ(fourPoints, c.fourPoints);
        EXPECT_EQ(vzPropGetBool(Zorv->CadS->LayerCadre.hTab, VZ_PROP_LAYER_LOCKED), 0);
    }
}

TEST_F(MainWindowTest, ActiveModeShowsTheModeInBothFramesAndRecalculates) {
    OpenPhoto();
    Zorv->CalculOk = false;
    Zorv->ActiveMode(6);
    EXPECT_EQ(Zorv->Mode, 6);
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD}) {
        EXPECT_TRUE(f->Cadre.GetHidden());
        EXPECT_TRUE(f->Pl[0].GetHidden());
    }
    EXPECT_FALSE(Zorv->CadS->PlDistR[0].GetHidden());
    Zorv->ActiveMode(0);
    EXPECT_FALSE(Zorv->CadS->Cadre.GetHidden());
    EXPECT_FALSE(Zorv->CadD->Cadre.GetHidden());
    EXPECT_TRUE(Zorv->CalculOk);
}

TEST_F(MainWindowTest, SelectionServicesReachBothDrawings) {
    OpenPhoto();
    const HANDLE modelS = Zorv->CadS->Model();
    const HANDLE modelD = Zorv->CadD->Model();
    ZORVSelect(kKeyCadre);
    EXPECT_EQ(SelectedKeys(modelS), std::vector<int>{2});
    EXPECT_EQ(SelectedKeys(modelD), std::vector<int>{2});
    ZORVSelect(kKeyOrtho);  // the orthophoto frame exists in the rectified drawing only
    EXPECT_EQ(SelectedKeys(modelS), std::vector<int>{2});
    EXPECT_EQ(SelectedKeys(modelD), (std::vector<int>{2, 99}));
    ZORVSelect(4242);
    EXPECT_EQ(SelectedKeys(modelD).size(), 2u);
    ZORVUnSelect();
    EXPECT_TRUE(SelectedKeys(modelS).empty());
    EXPECT_TRUE(SelectedKeys(modelD).empty());

    // Distance lines: shown in both frames, selected in the source only; other indexes do nothing.
    Zorv->ActiveMode(0);
    for (int index : {29, 35, -1, 1000}) {
        Zorv->SelectDistR(index);
        EXPECT_TRUE(SelectedKeys(modelS).empty()) << index;
    }
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(Zorv->CadS->PlDistR[k].GetHidden());
    Zorv->SelectDistR(32);
    EXPECT_FALSE(Zorv->CadS->PlDistR[2].GetHidden());
    EXPECT_FALSE(Zorv->CadD->PlDistR[2].GetHidden());
    EXPECT_TRUE(Zorv->CadS->PlDistR[1].GetHidden());
    EXPECT_EQ(SelectedKeys(modelS), std::vector<int>{32});
    EXPECT_TRUE(SelectedKeys(modelD).empty());
    // The target point and distance line 1.
    Zorv->SelectAxe();
    EXPECT_EQ(SelectedKeys(modelS), std::vector<int>{21});
    Zorv->SelectDist();
    EXPECT_FALSE(Zorv->CadS->PlDist.GetHidden());
    EXPECT_EQ(SelectedKeys(modelS), std::vector<int>{30});
}

TEST_F(MainWindowTest, LayerServicesChangeOnlyTheirLayers) {
    OpenPhoto();
    // A layer of the object-type dialog's drawing, named in another case, hidden.
    const HANDLE other = vzCreateDrawing();
    ASSERT_NE(other, nullptr);
    cLayer proto;
    proto.Add(other, QStringLiteral("layertexte"), QStringLiteral("7"), nullptr, 0);
    proto.SetVisible(0);
    ZORVLayerVisible(proto.hTab);
    EXPECT_EQ(vzPropGetBool(Zorv->CadS->LayerTexte.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    EXPECT_EQ(vzPropGetBool(Zorv->CadD->LayerTexte.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    EXPECT_NE(vzPropGetBool(Zorv->CadS->LayerDim.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    proto.SetVisible(1);
    ZORVLayerVisible(proto.hTab);
    EXPECT_NE(vzPropGetBool(Zorv->CadS->LayerTexte.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    // A name that no frame holds changes nothing.
    cLayer stray;
    stray.Add(other, QStringLiteral("NULLE_PART"), QStringLiteral("7"), nullptr, 0);
    stray.SetVisible(0);
    ZORVLayerVisible(stray.hTab);
    EXPECT_EQ(vzDrwGetObjectByName(Zorv->CadS->hDrw, VZ_TABLE_LAYER, u"NULLE_PART"), nullptr);
    vzDeleteDrawing(other);

    // Only the object-type layers (integer slot 4 set to 1) follow ObjetsVisible.
    cLayer typed, plain;
    typed.Add(Zorv->CadD->hDrw, QStringLiteral("MURS"), QStringLiteral("1"), nullptr, 0);
    vzPropPutInt(typed.hTab, VZ_PROP_TREC_INT4, 1);
    plain.Add(Zorv->CadD->hDrw, QStringLiteral("NOTES"), QStringLiteral("1"), nullptr, 0);
    vzPropPutInt(plain.hTab, VZ_PROP_TREC_INT4, 2);
    Zorv->ObjetsVisible(Zorv->FrameD->Cad.get(), 0);
    EXPECT_EQ(vzPropGetBool(typed.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    EXPECT_NE(vzPropGetBool(plain.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    EXPECT_NE(vzPropGetBool(Zorv->CadD->LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    EXPECT_NE(vzPropGetBool(Zorv->CadD->LayerImage.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    Zorv->ObjetsVisible(Zorv->FrameD->Cad.get(), 1);
    EXPECT_NE(vzPropGetBool(typed.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    Zorv->ObjetsVisible(nullptr, 0);  // nothing to do, no crash
}

TEST_F(MainWindowTest, ReorganiseSharesTheFreeWidthBetweenTheFrames) {
    for (int width : {1200, 1201, 1003, 1100}) {
        SCOPED_TRACE(width);
        form->resize(width, 700);
        QApplication::processEvents();
        // The document's arrangement is the window's ("Arranger les fenetres").
        if (width % 2 != 0)
            form->aArranger->trigger();
        else
            Zorv->Reorganise();
        QApplication::processEvents();
        const QList<int> sizes = form->Splitter->sizes();
        ASSERT_EQ(sizes.size(), 3);
        const int free = form->Splitter->width() - sizes[0] - 6;
        EXPECT_EQ(sizes[1], free / 2);
        EXPECT_EQ(sizes[2], free - free / 2);
        EXPECT_EQ(form->panD->x(), form->panS->x() + form->panS->width() + 3);
    }
    // The tools column keeps its width.
    const int tools = form->panOutils->width();
    form->resize(1100, 700);
    QApplication::processEvents();
    form->Reorganise();
    EXPECT_EQ(form->panOutils->width(), tools);
}

TEST_F(MainWindowTest, RightArrowOnTheOrthophotoButtonAsksToStop) {
    struct Case {
        QWidget* target;
        int key;
        int stop;
    };
    const Case cases[] = {{form->bOrtho, Qt::Key_Right, 1}, {form->bOrtho, Qt::Key_Left, 0},
                          {form->bCalage, Qt::Key_Right, 0}, {form->bOrtho, Qt::Key_Escape, 0}};
    for (const Case& c : cases) {
        StopProcess = 0;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(c.target, &press);
        EXPECT_EQ(StopProcess, c.stop) << c.key;
    }
    StopProcess = 0;
}

TEST_F(MainWindowTest, FocusColoursTheCaptionOfTheFocusedFrame) {
    EXPECT_EQ(kCaptionFocus, QColor(192, 220, 192));
    EXPECT_EQ(kCaptionOther, QColor(192, 192, 192));
    form->activateWindow();
    QApplication::processEvents();
    struct Case {
        TFrame1* focused;
        QColor source, dest;
    };
    const Case cases[] = {{Zorv->FrameS, kCaptionFocus, kCaptionOther}, {Zorv->FrameD, kCaptionOther, kCaptionFocus},
                          {Zorv->FrameS, kCaptionFocus, kCaptionOther}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focused->Type);
        vzWndSetFocus(c.focused->Win());
        QApplication::processEvents();
        ASSERT_EQ(vzPropGetBool(Zorv->FrameS->Win(), VZ_PROP_WND_FOCUS) != 0, c.focused == Zorv->FrameS);
        Zorv->Focus();
        EXPECT_EQ(form->panS->CaptionColor(), c.source);
        EXPECT_EQ(form->panD->CaptionColor(), c.dest);
    }
}

TEST_F(MainWindowTest, AboutBoxIsModalAndGoesWhenClosed) {
    QPointer<QDialog> shown;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        seen = shown != nullptr && shown->windowModality() != Qt::NonModal;
        if (shown)
            shown->accept();
    });
    form->aAPropos->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(shown.isNull());  // freed once closed
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Every text a user can read in the main window, its menus, the palette and the frames.
std::vector<QString> VisibleTexts(QWidget* root) {
    std::vector<QString> texts;
    auto add = [&](const QString& t) {
        if (!t.trimmed().isEmpty())
            texts.push_back(t);
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.push_back(root);
    for (QWidget* w : widgets) {
        add(w->toolTip());
        add(w->windowTitle());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(b->text());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(t->tabText(i));
                add(t->tabToolTip(i));
            }
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(c->itemText(i));
        if (auto* m = qobject_cast<QMenu*>(w))
            add(m->title());
        for (QAction* a : w->actions()) {
            add(a->text());
            add(a->toolTip() == QString(a->text()).remove(u'&') ? QString() : a->toolTip());
        }
    }
    return texts;
}

TEST_F(MainWindowTest, EveryVisibleTextIsFrenchWithoutEngineKeys) {
    OpenPhoto();
    std::vector<QString> texts = VisibleTexts(form.get());
    for (const QString& t : VisibleTexts(FZorvTools))
        texts.push_back(t);
    ASSERT_GT(texts.size(), 30u);
    // Engine keys are upper-case words joined by underscores; placeholders are the toolkit's defaults.
    const QRegularExpression engineKey(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
    const QRegularExpression placeholder(
        QStringLiteral("\\b(TextLabel|PushButton|ToolButton|RadioButton|CheckBox|GroupBox|MainWindow|Form|"
                       "Tab \\d|Page|Untitled|New Item|Lorem|TODO|FIXME|placeholder|Button\\d*|Label\\d*|"
                       "Panel\\d*|Open|Save|Cancel|File|Edit|View|Help|Quit|Exit)\\b"));
    for (const QString& t : texts) {
        EXPECT_FALSE(engineKey.match(t).hasMatch()) << t.toStdString();
        EXPECT_FALSE(placeholder.match(t).hasMatch()) << t.toStdString();
    }
}

// The program from its application to its shown main window, in a process of its own (the engine loaded,
// the document, the palette and both frames made): under half a second. The best of three runs, in the
// processor time of the program's whole run, which a busy machine does not lengthen, and in the wall clock
// the user waits, which catches a start that sleeps or waits on something. A timing: it runs in the
// optimised build only (tests/measure_tests.txt), never under the sanitizers, which make the start many times
// longer.
TEST(MainWindowStart, TheProgramShowsItsWindowInTime) {
    cadlink_fixture::EnsureApplication();
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/zorvix");
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZORVIX_START_TIME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("HOME"), config.path());
    long best = 1000000;
    double processor = 1e9;
    qint64 waited = std::numeric_limits<qint64>::max();  // ms of wall clock, the whole run
    for (int run = 0; run < 3; ++run) {
        const double before = cpu_time::ChildrenSeconds();
        QElapsedTimer clock;
        clock.start();
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, {});
        ASSERT_TRUE(p.waitForFinished(120000));  // a limit only a hang reaches
        waited = std::min(waited, clock.elapsed());
        EXPECT_EQ(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("start ms: (\\d+)")).match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        best = std::min(best, m.captured(1).toLong());
        processor = std::min(processor, cpu_time::ChildrenSeconds() - before);
    }
    // Half a second on a quiet machine, as the program tells it (ZORVIX_STRICT_TIMING=1, or the start
    // benchmark); beside a full test run on a small machine, five seconds of processor time for the whole run
    // (about 0.3 s), and thirty seconds of wall clock (about 0.4 s; a hundred times that, which a machine
    // kept busy by the other tests does not reach): only a start that has gone badly wrong is caught, the one
    // that waits as well as the one that computes.
    std::printf("start %ld ms, the whole run %.3f s of processor time, %lld ms of wall clock\n", best, processor,
                static_cast<long long>(waited));
    EXPECT_GT(processor, 0.0) << "the program's processor time was not counted";
    if (qEnvironmentVariableIsSet("ZORVIX_STRICT_TIMING")) {
        EXPECT_LT(best, 500) << "start took " << best << " ms";
    }
    EXPECT_LT(processor, 5.0) << "the run took " << processor << " s of processor time, the start " << best << " ms";
    EXPECT_LT(waited, 30000) << "the run took " << waited << " ms of wall clock, the start " << best << " ms";
}

}  // namespace main_window_test
