// Every window, dialog and message the program shows a user, read word by word: the main window with its
// menus, every page of the tools palette, the settings dialogs, the measurement window and its print
// preview, the toolkit's file, colour and print dialogs and message boxes as the program opens them, the
// messages of a run, and the engine's texts. No English word and no engine key may show. The toolkit's own
// texts come from its French catalogue, which the program's start installs.
//
// Screenshots of every window read go to VZ_SCREENSHOT_DIR when it is set. Under an X server
// (QT_QPA_PLATFORM=xcb) the engine's own dialogs the program opens are read too.

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink_fixture.h"
#include "french_check.h"
#include "platform/french_file_list.h"
#include "rectify/zorv.h"
#include "test_paths.h"
#include "base/cent_entity.h"
#include "ui/confirm_dialog.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "ui/metre_window.h"
#include "ui/navigateur.h"
#include "ui/qt_translations.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tools_palette.h"
#include "window_texts.h"

namespace french_windows_test {

using french_check::Texte;

// A photo of a wall with windows, in a folder of French name (its path shows in the windows).
QString MakePhoto(const QString& file) {
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(QColor(150, 185, 225));
    QPainter p(&image);
    p.fillRect(QRect(60, 70, 360, 270), QColor(215, 190, 150));
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRect(80 + i * 85, 110, 50, 70), QColor(45, 60, 80));
    p.end();
    EXPECT_TRUE(image.save(file));
    return file;
}

void Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    w->grab().save(dir + QStringLiteral("/french_") + file + QStringLiteral(".png"));
}

// Reads every modal window or popup menu that opens while an action runs, then closes it as a user who
// changes nothing would (Escape's button of a message box, Cancel of a dialog).
class LecteurModal {
public:
    using Lire = std::function<void(QWidget* window)>;
    explicit LecteurModal(Lire lire) : lire_(std::move(lire)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    // Runs the action; returns how many windows it opened.
    int Pendant(const std::function<void()>& action) {
        const int before = lus_;
        timer_.start();
        action();
        QApplication::processEvents();
        timer_.stop();
        return lus_ - before;
    }

private:
    void Tick() {
        QWidget* w = QApplication::activePopupWidget();
        if (w == nullptr)
            w = QApplication::activeModalWidget();
        if (w == nullptr || w == dernier_)
            return;
        dernier_ = w;
        ++lus_;
        lire_(w);
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            QAbstractButton* b = box->escapeButton();
            if (b == nullptr && !box->buttons().isEmpty())
                b = box->buttons().back();
            if (b != nullptr) {
                b->click();
                return;
            }
        }
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }

    Lire lire_;
    QTimer timer_;
    QPointer<QWidget> dernier_;
    int lus_ = 0;
};

class FrenchWindowsTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(french_check::Verificateur::Instance().Pret())
            << "the word lists /usr/share/dict/american-english and /usr/share/dict/french are missing "
               "(packages wamerican and wfrench)";
        ASSERT_TRUE(ChargeTraductionsQt()) << "the toolkit's French catalogue is missing (qt6-translations-l10n)";
        previousMessages_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            texts.push_back({QStringLiteral("message"), text});
            return EstQuestion(kind) ? int(mrNo) : int(mrOk);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest& r) {
            texts.push_back({QStringLiteral("dialogue d'ouverture (titre)"), r.title});
            for (const QString& f : OpenFileNameFilters(r.filter))
                texts.push_back({QStringLiteral("dialogue d'ouverture (type)"), f});
            return photoAnswer;
        });
        form = std::make_unique<TForm1>();
        form->ArreteMoteur = false;  // the engine serves the next tests of the process
        if (FDivers != nullptr)
            FDivers->Execute = [this](TFDiagStandard& d) {
                Lis(&d, QStringLiteral("dossier"));
                return 2;
            };
        form->resize(1380, 860);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }

    void Lis(QWidget* w, const QString& name) {
        for (Texte& t : window_texts::TextesDe(w))
            texts.push_back({name + QStringLiteral(" | ") + t.ou, t.texte});
        Shot(w, name);
        ++windows;
    }
    // Reads every window the action opens, under the name given.
    int LisPendant(const QString& name, const std::function<void()>& action) {
        LecteurModal lecteur([this, name](QWidget* w) { Lis(w, name); });
        return lecteur.Pendant(action);
    }
    void Palette(const QString& when) {
        for (int tag = 1; tag <= 9; ++tag) {
            FZorvTools->Active(tag);
            QApplication::processEvents();
            Lis(form.get(), when + QStringLiteral(" page ") + QString::number(tag));
        }
        Lis(FZorvTools, when + QStringLiteral(" palette"));
    }
    void ExpectFrench() {
        const QStringList faults = french_check::FautesDe(texts);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " English texts or engine keys:\n"
                                      << faults.join(u'\n').toStdString();
    }

    std::unique_ptr<TForm1> form;
    std::vector<Texte> texts;
    int windows = 0;
    QString photoAnswer;
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/essai-zorvix-XXXXXX")};

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

// The program's start installs the toolkit's French catalogue: its standard buttons and its dialogs'
// own words are French from then on.
TEST(FrenchToolkitTest, TheProgramsStartInstallsTheToolkitsFrenchTexts) {
    cadlink_fixture::EnsureApplication();
    QTemporaryDir base;
    // The start's folders and settings go back as they were for the next tests of the process.
    const bool configSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QString doc = MesDoc, modeles = MesModeles, temp = MesTemp;
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{[&] {
        if (configSet)
            qputenv("XDG_CONFIG_HOME", config);
        else
            qunsetenv("XDG_CONFIG_HOME");
        MesDoc = doc;
        MesModeles = modeles;
        MesTemp = temp;
    }};
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base.filePath(QStringLiteral("config"))));
    QDir().mkpath(base.filePath(QStringLiteral("config")));
    QFile dirs(base.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + base.filePath(QStringLiteral("Documents")).toUtf8() + "\"\n");
    dirs.close();
    DemarrageProgramme();
    EXPECT_FALSE(FichierTraductionsQt().isEmpty());
    struct Case {
        QMessageBox::StandardButton button;
        const char* french;
    };
    const Case cases[] = {{QMessageBox::Yes, "&Oui"}, {QMessageBox::No, "&Non"}, {QMessageBox::Cancel, "Annuler"},
                          {QMessageBox::Save, "Enregistrer"}, {QMessageBox::Close, "Fermer"}};
    QMessageBox box;
    for (const Case& c : cases) {
        box.setStandardButtons(c.button);
        ASSERT_NE(box.button(c.button), nullptr);
        EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf8(c.french));
    }
    QFileDialog files;
    files.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(files.labelText(QFileDialog::LookIn), QStringLiteral("Voir dans :"));
    EXPECT_EQ(files.labelText(QFileDialog::FileName), QStringLiteral("&Nom de fichier :"));
}

// The toolkit's dialogs as the program opens them: the file dialogs of its photos, drawings and exports,
// the orthophoto page's save dialog and its questions, the colour and print dialogs, the message boxes.
TEST_F(FrenchWindowsTest, TheToolkitsDialogsTheProgramOpensSpeakFrench) {
    // A folder to list: a sub-folder, a photo, a drawing.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("archives")));
    MakePhoto(dir.filePath(QStringLiteral("façade.jpg")));
    QFile drawing(dir.filePath(QStringLiteral("plan.vzd")));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.close();
    {
        // The folder is read in the background: its list is read once it is whole.
        QFileDialog open;
        FileListReading reading(open);
        SetUpOpenFileDialog(open, {QStringLiteral("Ouvrir une image"),
                                   QStringLiteral("Images supportées |*.jpg;*.bmp|Tous les fichiers (*.*)|*.*"), 1,
                                   dir.path()});
        open.setViewMode(QFileDialog::Detail);
        open.show();
        EXPECT_TRUE(reading.Wait());
        Lis(&open, QStringLiteral("ouverture"));
    }
    {
        QFileDialog save;
        FileListReading reading(save);
        SaveFileRequest request;
        request.title = QStringLiteral("Sauvegarde du métré");
        request.filter = QStringLiteral("Fichier Texte (*.TXT)|*.TXT|Fichier CSV (*.CSV)|*.CSV");
        request.fileName = dir.filePath(QStringLiteral("métré.txt"));
        SetUpSaveFileDialog(save, request);
        save.setNameFilter(QStringLiteral("Tous (*)"));
        save.setViewMode(QFileDialog::Detail);
        save.show();
        EXPECT_TRUE(reading.Wait());
        Lis(&save, QStringLiteral("enregistrement"));
    }
    // The orthophoto page's questions.
    {
        // The orthophoto page asks for its file through the program's save dialog.
        SaveFileRequest asked;
        const SaveFileHandler previous = SetSaveFileHandler([&asked](const SaveFileRequest& r) {
            asked = r;
            return SaveFileAnswer{};
        });
        FZorvTools->DemandeFichier(dir.filePath(QStringLiteral("façade_R.jpg")));
        SetSaveFileHandler(previous);
        EXPECT_EQ(asked.title, QStringLiteral("Sauvegarde de l'OthoPhoto"));
        QFileDialog ortho;
        FileListReading reading(ortho);
        SetUpSaveFileDialog(ortho, asked);
        ortho.setViewMode(QFileDialog::Detail);
        ortho.show();
        EXPECT_TRUE(reading.Wait());
        Lis(&ortho, QStringLiteral("orthophoto enregistrement"));
    }
    EXPECT_EQ(LisPendant(QStringLiteral("orthophoto question"),
                         [] { FZorvTools->QuestionArret(QStringLiteral("On arrete le Calcul ?")); }),
              1);
    EXPECT_EQ(LisPendant(QStringLiteral("orthophoto message"),
                         [] { FZorvTools->Message(QStringLiteral("Valeur nulle incorrecte !")); }),
              1);
    // The program's own boxes.
    EXPECT_EQ(LisPendant(QStringLiteral("information"),
                         [] { ShowStandardMessageBox(MessageKind::Information, QStringLiteral("Essai")); }),
              1);
    EXPECT_EQ(LisPendant(QStringLiteral("sans navigateur"),
                         [] { ShowStandardMessageBox(MessageKind::Information, MessageSansNavigateur(FichierAide())); }),
              1);
    // A calibration refused, said at the source save and at the opening of the drawing.
    ASSERT_NE(Zorv, nullptr);
    for (bool ouverture : {false, true})
        EXPECT_EQ(LisPendant(ouverture ? QStringLiteral("calage refuse ouverture") : QStringLiteral("calage refuse"),
                             [ouverture] {
                                 ShowStandardMessageBox(MessageKind::Information,
                                                        Zorv->MessageCalageRefuse(cZorv::MessageEchelle(), ouverture));
                             }),
                  1);
    EXPECT_EQ(LisPendant(QStringLiteral("confirmation"),
                         [] { ShowStandardMessageBox(MessageKind::Confirmation, QStringLiteral("Essai ?")); }),
              1);
    {
        QColorDialog colour;
        colour.setOption(QColorDialog::DontUseNativeDialog);
        colour.show();
        QApplication::processEvents();
        Lis(&colour, QStringLiteral("couleur"));
    }
    EXPECT_GT(texts.size(), 80u);
    ExpectFrench();
}

// The lines of a file dialog's list once its folder is read (FileListLines); none when it was not read.
QStringList ListeDuDialogue(QFileDialog& dialog, FileListReading& reading) {
    if (!reading.Wait())
        return {};
    return FileListLines(dialog);
}

// The program's open and save dialogs list a folder as a French user reads it: sizes in octets, Ko, Mo and
// Go, kinds and dates in French, and every column wide enough for what it shows.
TEST(FrenchFileListTest, TheProgramsFileDialogsShowSizesKindsAndDatesInFrenchAndWhole) {
    cadlink_fixture::EnsureApplication();
    ASSERT_TRUE(ChargeTraductionsQt());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Entry {
        const char* name;
        qint64 size;          // -1: a folder
        const char* shown;    // its size and kind
    };
    // The large files hold no data (sparse): they cost nothing to make.
    const Entry entries[] = {
        {"vide.txt", 0, "0 octet|Fichier TXT"},
        {"un.txt", 1, "1 octet|Fichier TXT"},
        {"métré.txt", 1023, "1023 octets|Fichier TXT"},
        {"mur_S.vzd", 7577, "7.4 Ko|Fichier VZD"},
        {"façade.jpg", 150000, "146 Ko|Fichier JPG"},
        {"mur_R.dxf", 1572864, "1.5 Mo|Fichier DXF"},
        {"orthophoto de la façade nord_R.tif", 5368709120LL, "5.0 Go|Fichier TIF"},
        {"archives du chantier", -1, "|Dossier"},
    };
    std::map<QString, QString> shown;
    for (const Entry& e : entries) {
        const QString path = dir.filePath(QString::fromUtf8(e.name));
        shown[QString::fromUtf8(e.name)] = QString::fromUtf8(e.shown);
        if (e.size < 0) {
            ASSERT_TRUE(QDir().mkdir(path));
            continue;
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(e.size));
    }
    const QRegularExpression row(QStringLiteral("^([^|]+)\\|([^|]*\\|[^|]+)\\|(\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d)$"));
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        QFileDialog dialog;
        FileListReading reading(dialog);
        if (save) {
            SaveFileRequest request;
            request.title = QStringLiteral("Sauvegarde du Métré");
            request.filter = QStringLiteral("Tous les fichiers|*");
            request.fileName = dir.filePath(QStringLiteral("métré.txt"));
            SetUpSaveFileDialog(dialog, request);
        } else {
            SetUpOpenFileDialog(dialog, {QStringLiteral("Ouverture d'un fichier Source"), QStringLiteral("Tous les fichiers|*"),
                                         1, dir.path()});
        }
        dialog.show();
        const QStringList lines = ListeDuDialogue(dialog, reading);
        Shot(&dialog, save ? QStringLiteral("liste enregistrement") : QStringLiteral("liste ouverture"));
        ASSERT_EQ(lines.size(), qsizetype(std::size(entries)) + 1) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Nom|Taille|Type|Modifié le"));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].toStdString());
            EXPECT_FALSE(lines[i].contains(QChar(0x2026)));
            const QRegularExpressionMatch m = row.match(lines[i]);
            ASSERT_TRUE(m.hasMatch());
            ASSERT_EQ(shown.count(m.captured(1)), 1u);
            EXPECT_EQ(m.captured(2), shown[m.captured(1)]);
        }
        dialog.hide();
    }
}

// The whole program, from the first start to a computed rectification: every page, window, dialog and
// message.
TEST_F(FrenchWindowsTest, EveryWindowAndMessageOfTheProgramSpeaksFrench) {
    Lis(form.get(), QStringLiteral("fenêtre principale"));
    Palette(QStringLiteral("sans photo"));
    // The buttons that need a photo say so.
    form->bCalage->click();
    form->bDessin->click();
    form->bOrtho->click();

    ASSERT_TRUE(dir.isValid());
    photoAnswer = MakePhoto(dir.filePath(QStringLiteral("façade.png")));
    form->bNew->click();
    QApplication::processEvents();
    ASSERT_TRUE(Zorv->CalculOk);
    Lis(form.get(), QStringLiteral("photo"));
    Palette(QStringLiteral("photo"));

    // The measurement window and its print preview.
    bool metre = false;
    MetreShowHandler() = [&](TFMetre& w) {
        metre = true;
        Lis(&w, QStringLiteral("métré"));
        TFMetre::PreviewHandler() = [this](QDialog& preview) {
            Lis(&preview, QStringLiteral("aperçu"));
            // Its print button opens the printer's dialog.
            auto* print = preview.findChild<QPushButton*>(QStringLiteral("Imprimer"));
            ASSERT_NE(print, nullptr);
            EXPECT_EQ(LisPendant(QStringLiteral("impression"), [print] { print->click(); }), 1);
        };
        w.Button2Click();
        TFMetre::PreviewHandler() = nullptr;
    };
    form->bMetre->click();
    MetreShowHandler() = nullptr;
    EXPECT_TRUE(metre);

    // The settings dialogs, the calibration table, the about box and the orthophoto preview, as their
    // menus and buttons open them.
    const struct {
        const char* name;
        QAction* action;
    } dialogs[] = {{"calibration", form->aCalibrer}, {"types d'objets", form->ParamDessin},
                   {"paramètres", form->aParametres}, {"à propos", form->aAPropos}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        EXPECT_GE(LisPendant(QString::fromUtf8(d.name), [&] { d.action->trigger(); }), 1);
    }
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::gray);
    EXPECT_EQ(LisPendant(QStringLiteral("aperçu orthophoto"), [&] { FZorvTools->Apercu(small); }), 1);
    // The menus and buttons that only tell something.
    for (QAction* a : {form->aSauveSource, form->aExportSource, form->aOrthoPhoto})
        LisPendant(a->text(), [a] { a->trigger(); });

    // The names the entity information gives the engine's entity types.
    for (int type : {101, 102, 103, 104, 105, 107, 108, 109, 110, 111, 115, 116, 117, 118, 120, 121, 122, 123,
                     124, 126, 127, 131, 132, 133, 134, 135, 136, 137, 141, 150, 160, 303, 1102, 1127, 999})
        texts.push_back({QStringLiteral("type d'entité ") + QString::number(type), TypeNom(type)});

    EXPECT_GE(windows, 30);
    ExpectFrench();
}

// The engine's texts the program shows, from its language file: every key of the engine's own table is
// found there, and none reads in English.
TEST_F(FrenchWindowsTest, TheEnginesTextsAreFrench) {
    // The texts as the program's start leaves them: its French file read into the engine (an earlier test of
    // the process may have reloaded another table).
    QDir program = QFileInfo(QString::fromUtf8(kVzTestFrenchTexts)).dir();
    ASSERT_TRUE(program.cdUp());
    ASSERT_EQ(LoadEngineTexts(program.path()), 1);
    QFile table(QString::fromUtf8(kVzTestSourceDir) + QStringLiteral("/engine/service/default_texts.inc"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression entry(QStringLiteral("^\\{u\"((?:[^\"\\\\]|\\\\.)*)\", u\""));
    QTextStream in(&table);
    QString line;
    int keys = 0;
    while (in.readLineInto(&line)) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch())
            continue;
        const QString key = m.captured(1);
        const char16_t* text = vzStrGet(reinterpret_cast<const char16_t*>(key.utf16()));
        ++keys;
        const QString shown = text ? QString::fromUtf16(text) : QString();
        EXPECT_FALSE(shown.isEmpty() && key != shown) << key.toStdString();
        texts.push_back({key, shown});
    }
    EXPECT_GT(keys, 2000);
    ExpectFrench();
}

// Under an X server: the engine's dialogs the program's buttons open (the layer table of a frame).
TEST_F(FrenchWindowsTest, TheEnginesDialogsTheProgramOpensSpeakFrench) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the engine's dialogs are read under an X server (QT_QPA_PLATFORM=xcb)";
    photoAnswer = MakePhoto(dir.filePath(QStringLiteral("façade.png")));
    form->bNew->click();
    QApplication::processEvents();
    for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
        SCOPED_TRACE(f->objectName().toStdString());
        EXPECT_GE(LisPendant(QStringLiteral("calques ") + f->objectName(), [f] { f->bLayerClick(); }), 1);
    }
    EXPECT_GT(texts.size(), 20u);
    ExpectFrench();
}

}  // namespace french_windows_test
