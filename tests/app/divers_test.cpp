// The folder, report items and dimension style dialogs: the company block file (Windows bytes read, six
// lines written, the former file kept when the write fails), the report items' switches as the mouse gives
// them, and the dimension style written into the rectified drawing at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <vector>

#include "cadlink_fixture.h"
#include "ui/confirm_dialog.h"
#include "ui/divers.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tree_state.h"
#include "zorv_fixture.h"

namespace divers_test {

using namespace vzapi;

class DiversTest : public zorv_test::ZorvTest {
protected:
    void SetUp() override {
        zorv_test::ZorvTest::SetUp();
        cadlink_fixture::EnsureApplication();
        ASSERT_TRUE(folder.isValid());
        savedMesDoc = MesDoc;
        MesDoc = folder.path();
        Zorv = &doc;
        owner = std::make_unique<QWidget>();
        divers = std::make_unique<TFDivers>(owner.get());
        previous = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            messages << text;
            return int(mrOk);
        });
    }
    void TearDown() override {
        SetMessageBoxHandler(previous);
        divers.reset();
        owner.reset();
        Zorv = nullptr;
        MesDoc = savedMesDoc;
        zorv_test::ZorvTest::TearDown();
    }
    QByteArray FileBytes() {
        QFile f(TFDivers::FichierLibelle());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void WriteBytes(const QByteArray& bytes) {
        QFile f(TFDivers::FichierLibelle());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A press on the report tree dx pixels right of the node's indentation, as the mouse gives it.
    void Presse(QTreeWidgetItem* node, int dx) {
        int level = 0;
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            ++level;
        QTreeWidget* tree = divers->TVHTM;
        const QPoint at(level * tree->indentation() + dx, tree->visualItemRect(node).center().y());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, tree->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(tree->viewport(), &e);
        }
    }
    std::vector<int> On() const {
        std::vector<int> on;
        for (int n = 1; n <= 17; ++n)
            if (divers->HTMOk(n))
                on.push_back(n);
        return on;
    }

    QTemporaryDir folder;
    QString savedMesDoc;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<TFDivers> divers;
    MessageBoxHandler previous;
    QStringList messages;
};

// ---- the company block ----

TEST_F(DiversTest, AWindowsFileIsReadAndTheConfirmedDialogWritesSixLinesBack) {
    // Written on Windows: CR LF, Windows-1252 ("é" E9, "€" 80).
    WriteBytes("Soci\xE9t\xE9 Durand\r\n12 rue de l'\xC9glise\r\n75001 Paris\r\n01 02 03 04 05\r\n"
               "contact@durand.fr\r\n/logos/durand.png\r\n");
    doc.NoDossier = QStringLiteral("D-17");
    doc.Dossier = QStringLiteral("Façade nord");
    divers->Execute = [&](TFDiagStandard& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informations sur le Dossier"));
        EXPECT_EQ(divers->edSociete->text(), QStringLiteral("Société Durand"));
        EXPECT_EQ(divers->edAdresse->text(), QStringLiteral("12 rue de l'Église"));
        EXPECT_EQ(divers->edLogo->text(), QStringLiteral("/logos/durand.png"));
        EXPECT_EQ(divers->edNoDossier->text(), QStringLiteral("D-17"));
        EXPECT_EQ(divers->edDossier->text(), QStringLiteral("Façade nord"));
        divers->edSociete->setText(QString());  // an empty company name still writes its line
        divers->edTel->setText(QStringLiteral("06 € 07"));
        divers->edDossier->setText(QStringLiteral("Façade sud"));
        return 1;
    };
    EXPECT_EQ(divers->Dossier(owner.get()), 1);
    EXPECT_EQ(FileBytes(), QByteArray("\r\n12 rue de l'\xC9glise\r\n75001 Paris\r\n06 \x80 07\r\ncontact@durand.fr\r\n"
                                      "/logos/durand.png\r\n"));
    EXPECT_EQ(doc.Dossier, QStringLiteral("Façade sud"));
    EXPECT_EQ(doc.Societe, QString());
    EXPECT_EQ(doc.Tel, QStringLiteral("06 € 07"));
    EXPECT_EQ(doc.Logo, QStringLiteral("/logos/durand.png"));
    EXPECT_EQ(doc.NoDossier, QStringLiteral("D-17"));
    // The panel went back to its page.
    EXPECT_EQ(divers->panDossier->parentWidget(), divers->PageControl1->widget(0));
}

TEST_F(DiversTest, CancellingOrAShortFileOrAFailedWriteLosesNothing) {
    // A short file: the missing lines read empty; cancelling writes nothing and changes no folder text.
    WriteBytes("Martin SA\nrue Haute\n");
    doc.Societe = QStringLiteral("before");
    divers->edMail->setText(QStringLiteral("left over"));
    divers->Execute = [&](TFDiagStandard&) {
        EXPECT_EQ(divers->edSociete->text(), QStringLiteral("Martin SA"));
        EXPECT_EQ(divers->edMail->text(), QString());
        return 2;
    };
    divers->Dossier(owner.get());
    EXPECT_EQ(FileBytes(), QByteArray("Martin SA\nrue Haute\n"));
    EXPECT_EQ(doc.Societe, QStringLiteral("before"));
    EXPECT_TRUE(messages.isEmpty());

    // No file: the page keeps what it showed; confirming makes the file.
    QFile::remove(TFDivers::FichierLibelle());
    divers->Execute = [&](TFDiagStandard&) {
        EXPECT_EQ(divers->edSociete->text(), QStringLiteral("Martin SA"));
        return 1;
    };
    divers->Dossier(owner.get());
    EXPECT_EQ(FileBytes().count("\r\n"), 6);

    // A general folder that has gone: a message, nothing made.
    MesDoc = folder.filePath(QStringLiteral("gone"));
    divers->Dossier(owner.get());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Sauvegarde de ")));
    EXPECT_FALSE(QDir(MesDoc).exists());
    MesDoc = folder.path();
    messages.clear();

    // A folder that cannot be written: a message, and the former file whole.
    const QByteArray before = FileBytes();
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (QFile(folder.path() + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that write anywhere";
    }
    divers->Execute = [&](TFDiagStandard&) {
        divers->edSociete->setText(QStringLiteral("Nouveau nom"));
        return 1;
    };
    divers->Dossier(owner.get());
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Sauvegarde de ")));
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(DiversTest, TheLogoShowsAPictureShrunkToFitAndNothingForAFileThatIsNone) {
    QImage big(640, 200, QImage::Format_RGB32);
    big.fill(Qt::darkBlue);
    const QString png = folder.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(big.save(png));
    divers->edLogo->setText(png);
    const QPixmap shown = divers->iLogo->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.width(), 160);  // 640 × 200 into 160 × 80 keeps its proportions
    EXPECT_EQ(shown.height(), 50);
    QFile text(folder.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    divers->edLogo->setText(text.fileName());
    EXPECT_TRUE(divers->iLogo->pixmap().isNull());
}

// ---- the separator of the drawing's record ----

// Types text into a field as the keyboard gives it, one key at a time.
void Tape(QLineEdit* edit, const QString& text) {
    for (QChar c : text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, c == u'|' ? Qt::Key_Bar : Qt::Key_A, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &e);
        }
    }
}

TEST_F(DiversTest, AFolderTextRefusesTheSeparatorAsItIsTypedOrPasted) {
    divers->Execute = [&](TFDiagStandard& dialog) {
        dialog.show();
        QApplication::processEvents();
        for (QLineEdit* e : divers->ChampsDossier()) {
            SCOPED_TRACE(e->objectName().toStdString());
            e->clear();
            EXPECT_FALSE(divers->lbSeparateur->isVisible());
            Tape(e, QStringLiteral("Mur|nord"));
            EXPECT_EQ(e->text(), QStringLiteral("Murnord")) << "the key is refused, the rest typed";
            // The refusal is said under the fields until the next key that is taken.
            Tape(e, QStringLiteral("|"));
            EXPECT_TRUE(divers->lbSeparateur->isVisible());
            EXPECT_EQ(divers->lbSeparateur->text(),
                      QStringLiteral("Le caractère « | » n'est pas admis : il sépare les valeurs que le dessin enregistre."));
            cadlink_fixture::SaveScreenshot(dialog, QStringLiteral("divers_dossier_refus"));
            Tape(e, QStringLiteral("s"));
            EXPECT_FALSE(divers->lbSeparateur->isVisible());
            // A paste holding it is refused whole.
            QApplication::clipboard()->setText(QStringLiteral(" a|b"));
            e->paste();
            EXPECT_EQ(e->text(), QStringLiteral("Murnords"));
            e->setText(QStringLiteral("Mur nord"));
        }
        return 1;
    };
    divers->Dossier(owner.get());
    EXPECT_TRUE(messages.isEmpty());
    for (const QString* t : {&doc.NoDossier, &doc.Dossier, &doc.Societe, &doc.Adresse, &doc.CPVille, &doc.Tel,
                             &doc.Mail, &doc.Logo})
        EXPECT_EQ(*t, QStringLiteral("Mur nord"));
}

// A company block file written by hand (or by an earlier version) may hold the separator: confirming is
// refused, naming the field, and the dialog comes back until it is gone; nothing reaches the document or
// the file before.
TEST_F(DiversTest, ATextReadWithTheSeparatorIsRefusedAtConfirmation) {
    WriteBytes("Durand | Fils\r\nrue Haute\r\n\r\n\r\n\r\n\r\n");
    doc.Societe = QStringLiteral("before");
    int shown = 0;
    divers->Execute = [&](TFDiagStandard& dialog) {
        ++shown;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Informations sur le Dossier"));
        if (shown == 1) {
            EXPECT_EQ(divers->edSociete->text(), QStringLiteral("Durand | Fils"));
            return 1;
        }
        // Back with the refusal said, the texts as they were.
        EXPECT_TRUE(divers->lbSeparateur->isVisibleTo(divers->panDossier));
        EXPECT_EQ(divers->edSociete->text(), QStringLiteral("Durand | Fils"));
        EXPECT_EQ(doc.Societe, QStringLiteral("before"));
        divers->edSociete->setText(QStringLiteral("Durand et Fils"));
        return 1;
    };
    divers->Dossier(owner.get());
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Le caractère « | » n'est pas admis dans « Société » : il sépare les valeurs "
                                          "que le dessin enregistre.\nRetirez-le avant de valider."));
    EXPECT_EQ(doc.Societe, QStringLiteral("Durand et Fils"));
    EXPECT_TRUE(FileBytes().startsWith("Durand et Fils\r\n"));

    // Cancelling the dialog that came back keeps everything as it was.
    WriteBytes("A|B\r\n");
    messages.clear();
    shown = 0;
    divers->Execute = [&](TFDiagStandard&) { return ++shown == 1 ? 1 : 2; };
    divers->Dossier(owner.get());
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(doc.Societe, QStringLiteral("Durand et Fils"));
    EXPECT_EQ(FileBytes(), QByteArray("A|B\r\n"));
}

// A logo chosen in the file dialog whose name holds the separator is refused with a message.
TEST_F(DiversTest, ALogoFileNamedWithTheSeparatorIsRefused) {
    QString answer;
    const OpenFileHandler before = SetOpenFileHandler([&](const OpenFileRequest&) { return answer; });
    answer = folder.filePath(QStringLiteral("logo|2.png"));
    divers->edLogo->setText(QStringLiteral("/logos/ancien.png"));
    divers->bLogo->click();
    EXPECT_EQ(divers->edLogo->text(), QStringLiteral("/logos/ancien.png"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Le nom du fichier ") + answer +
                               QStringLiteral(" contient le caractère « | », qui n'est pas admis.\nRenommez le fichier ou "
                                              "choisissez-en un autre."));
    answer = folder.filePath(QStringLiteral("logo 2.png"));
    divers->bLogo->click();
    EXPECT_EQ(divers->edLogo->text(), answer);
    EXPECT_EQ(messages.size(), 1);
    SetOpenFileHandler(before);
}

// ---- the report's parts ----

TEST_F(DiversTest, TheReportItemsSwitchTheirBranchAndTheirAncestorsAsTheMouseGivesIt) {
    QTreeWidget* tree = divers->TVHTM;
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("ImageSource"));
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->childCount(), 3);
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(On(), all);  // and 17, not in the tree, is off

    divers->panTVHTM->resize(300, 460);
    divers->panTVHTM->show();
    QApplication::processEvents();
    QTreeWidgetItem* source = TVChercheData(tree, 2);
    QTreeWidgetItem* image = TVChercheData(tree, 6);
    QTreeWidgetItem* plan = TVChercheData(tree, 9);
    ASSERT_TRUE(source && image && plan);
    // The text is not the switch.
    Presse(source, 60);
    EXPECT_EQ(On(), all);
    // Off: the whole branch.
    Presse(source, 30);
    EXPECT_EQ(On(), (std::vector<int>{1, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // On: the ancestors too, the siblings stay off.
    Presse(image, 30);
    EXPECT_EQ(On(), (std::vector<int>{1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // All four children off: their parent stays on.
    for (int i = 0; i < 4; ++i)
        Presse(plan->child(i), 30);
    EXPECT_EQ(On(), (std::vector<int>{1, 2, 3, 6, 8, 9, 14, 15, 16}));

    // The dialog's result is the shell's; the switches stay when the user cancels.
    divers->Execute = [&](TFDiagStandard& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Eléments à Imprimer"));
        Presse(TVChercheData(tree, 15), 30);
        return 2;
    };
    EXPECT_EQ(divers->HTMImprime(owner.get()), 2);
    EXPECT_EQ(divers->HTMOk(15), 0);
    EXPECT_EQ(divers->HTMOk(16), 0);
}

// ---- the dimension style ----

TEST_F(DiversTest, TheDimensionStyleIsWrittenIntoTheRectifiedDrawingAtOnce) {
    vzPropPutFloat(D.hDimStyle, VZ_PROP_DIMSTYLE_TH, 2.5);
    vzPropPutInt(D.LayerDim.hTab, VZ_PROP_LAYER_COLORT, 0x00FF00);
    int opened = 0;
    divers->Execute = [&](TFDiagStandard& dialog) {
        ++opened;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Style de cotation"));
        if (opened == 1) {
            EXPECT_EQ(divers->tBar->value(), 25);
            EXPECT_EQ(divers->DimColor, 0x00FF00);
            struct Case {
                int position;
                double height;
            };
            for (const Case& c : {Case{15, 1.0}, Case{25, 2.0}, Case{5, 0.0}, Case{200, 20.0}, Case{15, 1.0}}) {
                divers->tBar->setValue(c.position);
                EXPECT_DOUBLE_EQ(vzPropGetFloat(D.hDimStyle, VZ_PROP_DIMSTYLE_TH), c.height) << c.position;
            }
            divers->ChoisitCouleur = [](int) { return 0x0000FF; };
            divers->bDimColor->click();
            divers->selFont->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
        } else {
            EXPECT_EQ(divers->tBar->value(), 10);  // the height the first opening left
        }
        return 2;  // cancelling undoes nothing
    };
    divers->DimChange(owner.get());
    EXPECT_EQ(vzPropGetInt(D.LayerDim.hTab, VZ_PROP_LAYER_COLOR), 0x0000FF);
    EXPECT_EQ(divers->selFont->currentFont().family(),
              QString::fromUtf16(vzPropGetStr(D.hDimText, VZ_PROP_TSTYLE_FONT)));
    // A cancelled colour changes nothing.
    divers->ChoisitCouleur = [](int) { return -1; };
    divers->bDimColor->click();
    EXPECT_EQ(vzPropGetInt(D.LayerDim.hTab, VZ_PROP_LAYER_COLOR), 0x0000FF);
    // Reopening reads the drawing again and writes nothing by itself.
    divers->DimChange(owner.get());
    EXPECT_EQ(opened, 2);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(D.hDimStyle, VZ_PROP_DIMSTYLE_TH), 1.0);
}

// ---- pictures ----

TEST_F(DiversTest, ScreenshotsOfTheThreeDialogs) {
    WriteBytes("Soci\xE9t\xE9 Durand\r\n12 rue de l'\xC9glise\r\n75001 Paris\r\n01 02 03 04 05\r\n"
               "contact@durand.fr\r\n\r\n");
    const char* names[] = {"divers_dossier", "divers_imprimer", "divers_cotation"};
    int shot = 0;
    divers->Execute = [&](TFDiagStandard& dialog) {
        dialog.show();
        QApplication::processEvents();
        cadlink_fixture::SaveScreenshot(dialog, QString::fromLatin1(names[shot++]));
        return 2;
    };
    divers->Dossier(owner.get());
    divers->HTMImprime(owner.get());
    divers->DimChange(owner.get());
    EXPECT_EQ(shot, 3);
}

}  // namespace divers_test
