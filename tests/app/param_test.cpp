// The parameter tables: their files (round trips, files written on Windows, damaged lines, atomic
// writes), the values the document takes from them, and the dialog driven offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>

#include <unistd.h>

#include <string>
#include <vector>

#include "app_engine.h"
#include "app_python.h"
#include "cadlink_fixture.h"
#include "rectify/zorv.h"
#include "ui/layer_dlg.h"
#include "ui/main_window.h"
#include "ui/param.h"
#include "ui/param_files.h"
#include "ui/param_model.h"
#include "ui/startup.h"
#include "base/tools.h"

namespace param_test {

using namespace vzapi;

QByteArray Lit(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Ecrit(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A table bound to a parameter file in a fresh folder that also serves as the general folder.
class ParamTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        t.Dossier = dir.path();
        t.Fichier = dir.filePath(QStringLiteral("Chantier.par"));
    }
    QString Proto() const { return dir.filePath(QStringLiteral("Chantier.QRN")); }
    QTemporaryDir dir;
    cTableParam t;
};

TEST_F(ParamTablesTest, WhatIsWrittenReadsBackTheSame) {
    t.Proto = ProtoStandard();
    t.Proto[1][1] = QStringLiteral("0.0");
    t.Proto << QStringList{QStringLiteral("Légende « été »"), QStringLiteral("€ œ"), QStringLiteral("2"),
                           QString(), QString(), QString()};
    t.ChargeTableSaisie();
    t.SetValeur(1, 5, QStringLiteral("16711680"));
    t.SetValeur(1, 13, QStringLiteral("Façade Nord"));
    EXPECT_EQ(t.SauveProto(), QStringLiteral("Proto ") + Proto() + QStringLiteral(" sauvegardé"));
    EXPECT_EQ(t.SauveParam(), QStringLiteral("Table Saisie sauvegardée"));
    // The lines as written: each proto cell followed by a TAB; caption TAB value TAB; CR LF.
    const QByteArray proto = Lit(Proto());
    EXPECT_TRUE(proto.startsWith("Param\xC3\xA8tre\tD\xC3\xA9" "faut\tMode\tListe\tFiltre\tIndex\t\r\n"));
    EXPECT_TRUE(Lit(t.Fichier).contains("\r\nCouleur cadre\t16711680\t\r\n"));
    cTableParam u;
    u.Dossier = t.Dossier;
    u.Fichier = t.Fichier;
    EXPECT_EQ(u.ChargeProto(), QStringLiteral("Proto ") + Proto() + QStringLiteral("chargé"));
    EXPECT_EQ(u.ChargeParam(), QStringLiteral("TableSaisie Chargée"));
    EXPECT_EQ(u.Proto, t.Proto);
    EXPECT_EQ(u.Saisie, t.Saisie);
    // Written again, the files are byte for byte the same.
    const QByteArray values = Lit(t.Fichier);
    u.SauveProto();
    u.SauveParam();
    EXPECT_EQ(Lit(Proto()), proto);
    EXPECT_EQ(Lit(t.Fichier), values);
}

TEST_F(ParamTablesTest, FilesWrittenOnWindowsReadTheSame) {
    // The bytes come from python's own Windows-1252 and UTF-16 encoders.
    const std::string script =
        "import sys\n"
        "rows=[['Libell\\u00e9','D\\u00e9faut','Mode',''],['Co\\u00fbt \\u20ac','\\u0153uvre \\u2026','2','']]\n"
        "text=''.join('\\t'.join(r)+'\\r\\n' for r in rows)\n"
        "d=sys.argv[0].rsplit('/',1)[0]\n"
        "open(sys.stdin.readline().strip()+'/a.QRN','wb').write(text.encode('cp1252'))\n"
        "open(sys.stdin.readline().strip()+'/b.QRN','wb').write(b'\\xff\\xfe'+text.encode('utf-16-le'))\n"
        "open(sys.stdin.readline().strip()+'/c.QRN','wb').write(b'\\xef\\xbb\\xbf'+text.encode('utf-8'))\n"
        "print('ok')\n";
    const std::string folder = dir.path().toStdString();
    ASSERT_EQ(app_python::RunPythonText(script, folder + "\n" + folder + "\n" + folder + "\n"), "ok\n");
    const QList<QStringList> expected = {
        {QStringLiteral("Libellé"), QStringLiteral("Défaut"), QStringLiteral("Mode")},
        {QStringLiteral("Coût €"), QStringLiteral("œuvre …"), QStringLiteral("2")}};
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        t.Fichier = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".par"));
        t.Proto.clear();
        t.ChargeProto();
        EXPECT_EQ(t.Proto, expected);
        EXPECT_EQ(t.GetMode(1), kSaisieTexte);
    }
    // A values file in Windows-1252 with CR LF.
    Ecrit(t.Fichier, "Titre\tValeur\t\r\nD\xE9" "cimales\t0.00\t\r\nNom\tAr\xE8ne \x80\t\r\n");
    EXPECT_EQ(t.ChargeParam(), QStringLiteral("TableSaisie Chargée"));
    ASSERT_EQ(t.Saisie.size(), 3);
    EXPECT_EQ(t.Saisie[1], (QStringList{QStringLiteral("Décimales"), QStringLiteral("0.00")}));
    EXPECT_EQ(t.GetParam(2), QStringLiteral("Arène €"));
}

TEST_F(ParamTablesTest, TheColumnCountStopsAtTheFirstEmptyTitle) {
    Ecrit(Proto(), "A\tB\t\tD\t\r\n1\t2\t3\t4\t\r\nx\r\n");
    t.ChargeProto();
    ASSERT_EQ(t.Proto.size(), 3);
    EXPECT_EQ(t.ColCount(), 2);
    EXPECT_EQ(t.Proto[1], (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // A short line gives empty cells, never a read past it.
    EXPECT_EQ(t.Proto[2], (QStringList{QStringLiteral("x"), QString()}));
    t.SauveProto();
    EXPECT_EQ(Lit(Proto()), QByteArray("A\tB\t\r\n1\t2\t\r\nx\t\t\r\n"));
}

TEST_F(ParamTablesTest, DamagedAndMissingFilesNeverBreakTheTables) {
    // Neither prototype: the table stays, the status says so, the missing path is named.
    t.Proto = {{QStringLiteral("T")}, {QStringLiteral("gardé")}};
    QString manque;
    EXPECT_EQ(t.ChargeProto(&manque), QStringLiteral("** ERREUR PARAM ***"));
    EXPECT_EQ(manque, dir.filePath(QStringLiteral("zorvparam.qrn")));
    EXPECT_EQ(MessageManqueProto(manque),
              QStringLiteral("Manque fichier de paramétrage ") + manque + QStringLiteral(" !"));
    EXPECT_EQ(t.Proto.size(), 2);
    // An empty prototype file is refused as a missing one.
    Ecrit(Proto(), "");
    EXPECT_EQ(t.ChargeProto(), QStringLiteral("** ERREUR PARAM ***"));
    EXPECT_EQ(t.Proto.size(), 2);
    // The general folder's prototype stands in for a missing one beside the values.
    QFile::remove(Proto());
    ASSERT_TRUE(EcritProtoStandard(dir.path()));
    EXPECT_EQ(t.ChargeProto(), QStringLiteral("Proto ") + dir.filePath(QStringLiteral("zorvparam.qrn")) +
                                   QStringLiteral("chargé"));
    EXPECT_EQ(t.Proto, ProtoStandard());
    // No values file: the defaults, nothing written.
    EXPECT_EQ(t.ChargeParam(), QStringLiteral("Table par défaut chargée"));
    EXPECT_FALSE(QFile::exists(t.Fichier));
    EXPECT_EQ(t.GetParam(1), QStringLiteral("0.000"));
    // Binary rubbish, lines without TAB, NUL bytes: read as text fields, no crash.
    Ecrit(t.Fichier, QByteArray("\x00\x01\xFF\tx\n\n\tonly value\nno tab at all\r\n", 34));
    EXPECT_EQ(t.ChargeParam(), QStringLiteral("TableSaisie Chargée"));
    ASSERT_EQ(t.Saisie.size(), 4);
    EXPECT_EQ(t.GetParam(2), QStringLiteral("only value"));
    EXPECT_EQ(t.GetParam(3), QString());
    // A file beyond the size bound is refused: the defaults load.
    {
        QFile f(t.Fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(kTailleMaxTable + 1));
    }
    EXPECT_EQ(t.ChargeParam(), QStringLiteral("Table par défaut chargée"));
}

TEST_F(ParamTablesTest, ModesListsAndBoxKindsReadAsIntegersOrZero) {
    t.Proto = {{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("m"), QStringLiteral("l")}};
    struct Cas {
        const char* mode;
        const char* liste;
        int m, l;
    } cases[] = {{"1", "3", 1, 3}, {"3", "2", 3, 2}, {" 2", "x", 0, 0}, {"2.0", "", 0, 0},
                 {"-1", "1e1", -1, 0}, {"0x2", "99999999999", 0, 0}, {"", "+2", 0, 2}};
    for (const Cas& c : cases)
        t.Proto << QStringList{QString(), QString(), QString::fromLatin1(c.mode), QString::fromLatin1(c.liste)};
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(t.GetMode(i + 1), cases[i].m) << cases[i].mode;
        EXPECT_EQ(t.GetcbType(i + 1), cases[i].l) << cases[i].liste;
    }
    EXPECT_EQ(t.GetMode(99), 0);
    EXPECT_EQ(t.GetMode(-1), 0);
    // The pick lists end at their first empty item.
    EXPECT_EQ(cTableParam::Liste(0), QStringList({"0", "0.0", "0.00", "0.000", "0.0000", "0.0000"}));
    EXPECT_EQ(cTableParam::Liste(1), QStringList({"Oui", "Non"}));
    EXPECT_EQ(cTableParam::Liste(2), QStringList({"Vrai", "Faux"}));
    EXPECT_EQ(cTableParam::Liste(3), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_TRUE(cTableParam::Liste(4).isEmpty());
    EXPECT_TRUE(cTableParam::Liste(-1).isEmpty());
}

TEST_F(ParamTablesTest, TheDocumentReadsItsRowsByPosition) {
    app_engine::StartEngineOnce();
    t.Proto = ProtoStandard();
    // Values in another order than the captions say, and fewer rows than the prototype.
    Ecrit(t.Fichier, "t\tv\t\r\nCouleur cadre\t0.0\t\r\nx\t0.0000\t\r\nx\t#,##0.00\t\r\nx\t\t\r\n"
                     "x\t255\t\r\nx\t0.00\t\r\n");
    t.ChargeParam();
    cZorv z;
    ZorvParametres(z, t);
    EXPECT_EQ(z.FormatDist, QStringLiteral("0.0"));
    EXPECT_EQ(z.FormatAngle, QStringLiteral("0.0000"));
    EXPECT_EQ(z.FormatSurf, QStringLiteral("#,##0.00"));
    EXPECT_EQ(z.CoulCadre, 255);
    EXPECT_EQ(z.CoulDist, 0);  // "0.00" is no integer
    EXPECT_EQ(z.EpCadre, 3);   // missing rows
    EXPECT_EQ(z.EpDist, 3);
    EXPECT_EQ(t.GetParam(0), QString());
    EXPECT_EQ(t.GetParam(6), QStringLiteral("0.00"));
    EXPECT_EQ(t.GetParam(7), QString());
    // Saving writes the prototype's captions in place of the file's.
    t.SauveParam();
    EXPECT_TRUE(Lit(t.Fichier).startsWith("Param\xC3\xA8tre\tv\t\r\nD\xC3\xA9" "cimales Distances\t0.0\t\r\n"));
}

TEST_F(ParamTablesTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    t.Proto = ProtoStandard();
    t.ChargeTableSaisie();
    // A folder that does not exist.
    t.Fichier = dir.filePath(QStringLiteral("absent/Chantier.par"));
    EXPECT_EQ(t.SauveParam(), MessageEcritureImpossible(t.Fichier));
    EXPECT_EQ(t.SauveProto(), MessageEcritureImpossible(dir.filePath(QStringLiteral("absent/Chantier.QRN"))));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("absent"))).exists());
    // A read-only folder holding the old file (the check needs a user the permissions stop).
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    t.Fichier = dir.filePath(QStringLiteral("ro/Chantier.par"));
    Ecrit(t.Fichier, "ancien\r\n");
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() != 0) {
        EXPECT_EQ(t.SauveParam(), MessageEcritureImpossible(t.Fichier));
        EXPECT_EQ(Lit(t.Fichier), QByteArray("ancien\r\n"));
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A target that cannot be replaced (a folder of that name): the replacement fails at its last step,
    // the folder stays and no temporary file is left beside it.
    t.Fichier = dir.filePath(QStringLiteral("occupe.par"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("occupe.par")));
    Ecrit(dir.filePath(QStringLiteral("occupe.par/dedans")), "x");
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(t.SauveParam(), MessageEcritureImpossible(t.Fichier));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    EXPECT_EQ(Lit(dir.filePath(QStringLiteral("occupe.par/dedans"))), QByteArray("x"));
}

// ---- the dialog ----

class ParamFormTest : public ParamTablesTest {
protected:
    void SetUp() override {
        ParamTablesTest::SetUp();
        cadlink_fixture::EnsureApplication();
        previous_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages.push_back(text);
            return EstQuestion(kind) ? int(yes ? mrYes : mrNo) : int(mrOk);
        });
        EXPECT_TRUE(EcritProtoStandard(dir.path()));
        form = std::make_unique<TFParam>();
        form->Tables.Dossier = dir.path();
        form->SetFichier(t.Fichier);
    }
    void TearDown() override {
        form.reset();
        SetMessageBoxHandler(previous_);
    }
    std::unique_ptr<TFParam> form;
    std::vector<QString> messages;
    bool yes = true;

private:
    MessageBoxHandler previous_;
};

TEST_F(ParamFormTest, BindingShowsBothResultsAndTheGridsFollowTheTables) {
    EXPECT_EQ(form->Statut(), QStringLiteral("Proto ") + dir.filePath(QStringLiteral("zorvparam.qrn")) +
                                  QStringLiteral("chargé / Table par défaut chargée"));
    EXPECT_EQ(form->TabSaisie->rowCount(), 13);
    EXPECT_EQ(form->TabSaisie->item(1, 0)->text(), QStringLiteral("Décimales Distances"));
    EXPECT_EQ(form->TabSaisie->item(1, 1)->text(), QStringLiteral("0.000"));
    EXPECT_EQ(form->Table->columnCount(), 6);
    // Binding to a folder without any prototype: the box, the error status, the values still loaded.
    QTemporaryDir other;
    form->Tables.Dossier = other.path();
    form->SetFichier(other.filePath(QStringLiteral("x.par")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], MessageManqueProto(other.filePath(QStringLiteral("zorvparam.qrn"))));
    EXPECT_EQ(form->Statut(), QStringLiteral("** ERREUR PARAM *** / Table par défaut chargée"));
    EXPECT_EQ(form->TabSaisie->rowCount(), 13);
}

TEST_F(ParamFormTest, APickedValueIsWrittenBackAndTypingChangesNothing) {
    form->show();
    QApplication::processEvents();
    form->TabSaisieSelectCell(1, 1);
    ASSERT_TRUE(form->cbValeurs->isVisible());
    EXPECT_EQ(form->cbValeurs->count(), 6);
    EXPECT_EQ(form->cbValeurs->currentText(), QStringLiteral("0.000"));
    EXPECT_EQ(form->Statut(), QStringLiteral("Décimales Distances ==> 0.000"));
    for (QObject* target : {static_cast<QObject*>(form->cbValeurs), static_cast<QObject*>(form->cbValeurs->lineEdit())})
        for (int key : {Qt::Key_A, Qt::Key_0, Qt::Key_Down, Qt::Key_Backspace}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
            QApplication::sendEvent(target, &press);
        }
    EXPECT_EQ(form->cbValeurs->currentText(), QStringLiteral("0.000"));
    form->cbValeurs->setCurrentIndex(2);
    emit form->cbValeurs->activated(2);
    EXPECT_FALSE(form->cbValeurs->isVisible());
    EXPECT_EQ(form->GetParam(1), QStringLiteral("0.00"));
    EXPECT_EQ(form->TabSaisie->item(1, 1)->text(), QStringLiteral("0.00"));
    // A value that is no item of its list shows as it is.
    form->Tables.SetValeur(1, 7, QStringLiteral("12"));
    form->TabSaisieSelectCell(1, 7);
    EXPECT_EQ(form->cbValeurs->currentText(), QStringLiteral("12"));
    // The colour box writes the chosen colour as a decimal number; cancelling keeps the value.
    int offered = -1;
    form->ChoixCouleur = [&](int& c) {
        offered = c;
        c = 0x00FF00;
        return true;
    };
    form->TabSaisieSelectCell(1, 5);
    ASSERT_TRUE(form->bBoite->isVisible());
    form->bBoite->pressed();
    EXPECT_EQ(offered, 0);  // "0.00" opens on black
    EXPECT_EQ(form->GetParam(5), QStringLiteral("65280"));
    form->ChoixCouleur = [](int&) { return false; };
    form->AfficheBoiteSaisie(5);
    EXPECT_EQ(form->GetParam(5), QStringLiteral("65280"));
}

TEST_F(ParamFormTest, ThePrototypeGrowsAtItsLastRowAndTheButtonsDoWhatTheySay) {
    const int rows = form->Table->rowCount();
    form->TableSelectCell(0, rows - 1);
    EXPECT_EQ(form->Table->rowCount(), rows + 1);
    form->TableSelectCell(2, rows - 1);
    EXPECT_EQ(form->Table->rowCount(), rows + 1);
    form->Button3->click();
    EXPECT_EQ(form->width(), 870);
    // Confirm with yes: the values file is written; cancel: the values reload from it.
    form->Tables.SetValeur(1, 1, QStringLiteral("0.0"));
    form->BitBtn1->click();
    EXPECT_EQ(messages.back(), QStringLiteral("On enregistre les modifications ?"));
    EXPECT_EQ(form->result(), QDialog::Accepted);
    cTableParam back;
    back.Fichier = t.Fichier;
    back.ChargeParam();
    EXPECT_EQ(back.GetParam(1), QStringLiteral("0.0"));
    form->Tables.SetValeur(1, 1, QStringLiteral("0.0000"));
    form->BitBtn2->click();
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(form->GetParam(1), QStringLiteral("0.0"));
    // "Defaut" puts the prototype's defaults back.
    form->Button4->click();
    EXPECT_EQ(form->GetParam(1), QStringLiteral("0.000"));
    // Confirmed through the document: the document reads the rows again.
    yes = false;
    cZorv z;
    form->Tables.SetValeur(1, 2, QStringLiteral("0.0"));
    QTimer::singleShot(0, form.get(), [this] { form->BitBtn1->click(); });
    EXPECT_EQ(ZorvParam(z, *form), 1);
    EXPECT_EQ(z.FormatAngle, QStringLiteral("0.0"));
}

TEST_F(ParamFormTest, Screenshot) {
    form->show();
    form->Tables.SetValeur(1, 5, QStringLiteral("255"));
    form->AfficheTables();
    QApplication::processEvents();
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("param_dialog"));
    form->Button3->click();
    form->TableSelectCell(2, 3);
    QApplication::processEvents();
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("param_dialog_expert"));
    SUCCEED();
}

}  // namespace param_test

namespace param_test {

// The document makes the parameter table bound to the general folder's values, and a loaded source
// drawing's record binds it to the file it names.
TEST_F(ParamTablesTest, TheDocumentBindsTheTableAndFollowsTheFileADrawingNames) {
    cadlink_fixture::EnsureApplication();
    cadlink_fixture::EnsureEngineStarted();
    const QString previous = MesDoc;
    MesDoc = dir.path();
    Ecrit(dir.filePath(QStringLiteral("ZorvParam.par")), "t\tv\t\r\nd\t0.0\t\r\na\t0.0\t\r\ns\t0.0\t\r\n\r\nc\t255\t\r\n");
    Ecrit(dir.filePath(QStringLiteral("Chantier.par")), "t\tv\t\r\nd\t0.00000\t\r\n");
    {
        cZorv z;
        z.CreeDialogues(nullptr);
        ASSERT_NE(FParam, nullptr);
        // The general prototype was made, the values read into the document.
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zorvparam.qrn"))));
        EXPECT_EQ(z.FormatDist, QStringLiteral("0.0"));
        EXPECT_EQ(z.CoulCadre, 255);
        // Field 19 of a source drawing's record names the parameter file.
        QStringList fields(30, QStringLiteral("0"));
        fields[0] = QStringLiteral("ZORV");
        fields[18] = QStringLiteral("Chantier.par");
        z.ChargeVariablesSource(fields.join(u'|'));
        EXPECT_EQ(FParam->Tables.Fichier, dir.filePath(QStringLiteral("Chantier.par")));
        EXPECT_EQ(z.FormatDist, QStringLiteral("0.00000"));
        EXPECT_EQ(z.CoulCadre, 0);  // the shorter file has no colour row
        EXPECT_EQ(z.EpCadre, 3);
    }
    EXPECT_EQ(FParam, nullptr);
    MesDoc = previous;
}

}  // namespace param_test

namespace param_test {

// The palette's parameters page borrows the values panel; the dialog takes it back when it shows.
TEST_F(ParamFormTest, TheValuesPanelComesBackFromThePalette) {
    QWidget page;
    auto* l = new QVBoxLayout(&page);
    form->PanelParam->setParent(&page);
    l->addWidget(form->PanelParam);
    page.show();
    QApplication::processEvents();
    EXPECT_EQ(form->PanelParam->parentWidget(), &page);
    QTimer::singleShot(0, form.get(), [this] {
        EXPECT_EQ(form->PanelParam->parentWidget(), form.get());
        EXPECT_TRUE(form->TabSaisie->isVisible());
        form->BitBtn2->click();
    });
    EXPECT_EQ(form->exec(), QDialog::Rejected);
    // Lent again and the dialog deleted: the panel goes with it.
    form->PanelParam->setParent(&page);
    QPointer<QWidget> panel = form->PanelParam;
    form.reset();
    EXPECT_TRUE(panel.isNull());
}

}  // namespace param_test

namespace param_test {

// The main window's commands show both dialogs; a confirmed parameter dialog gives the document its values.
TEST_F(ParamTablesTest, TheMainWindowsCommandsShowBothDialogs) {
    cadlink_fixture::EnsureApplication();
    cadlink_fixture::EnsureEngineStarted();
    const QString previous = MesDoc;
    MesDoc = dir.path();
    std::vector<QString> asked;
    const MessageBoxHandler boxes = SetMessageBoxHandler([&](MessageKind kind, const QString& text) {
        asked.push_back(text);
        return EstQuestion(kind) ? int(mrYes) : int(mrOk);
    });
    {
        TForm1 form;
        form.ArreteMoteur = false;
        form.show();
        QApplication::processEvents();
        ASSERT_NE(FParam, nullptr);
        ASSERT_NE(LayerDlg, nullptr);
        bool typesShown = false;
        QTimer::singleShot(0, LayerDlg, [&] {
            typesShown = LayerDlg->isVisible();
            LayerDlg->BitBtn2->click();
        });
        form.ParamDessin->trigger();
        EXPECT_TRUE(typesShown);
        QTimer::singleShot(0, FParam, [&] {
            FParam->Tables.SetValeur(1, 1, QStringLiteral("0.0"));
            FParam->BitBtn1->click();
        });
        form.aParametres->trigger();
        EXPECT_EQ(asked.back(), QStringLiteral("On enregistre les modifications ?"));
        EXPECT_EQ(Zorv->FormatDist, QStringLiteral("0.0"));
        cTableParam back;
        back.Fichier = dir.filePath(QStringLiteral("ZorvParam.par"));
        EXPECT_EQ(back.ChargeParam(), QStringLiteral("TableSaisie Chargée"));
        EXPECT_EQ(back.GetParam(1), QStringLiteral("0.0"));
    }
    EXPECT_EQ(FParam, nullptr);
    EXPECT_EQ(LayerDlg, nullptr);
    SetMessageBoxHandler(boxes);
    MesDoc = previous;
}

}  // namespace param_test
