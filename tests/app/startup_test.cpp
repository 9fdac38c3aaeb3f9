// The program's start-up: the per-user folders made under the documents folder and filled with the files
// the program ships, never overwriting the user's; the messages and fallbacks when a folder cannot be made;
// the number format and the program-wide values after the start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app_engine.h"
#include "app_python.h"
#include "ui/startup.h"
#include "base/tools.h"

namespace startup_test {

// Records the information boxes shown while it lives, answering each with OK.
class Messages {
public:
    Messages() {
        previous_ = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            texts << text;
            return mrOk;
        });
    }
    ~Messages() { SetMessageBoxHandler(previous_); }
    QStringList texts;

private:
    MessageBoxHandler previous_;
};

void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A documents folder and a program data folder shipping a few files in "general" and "Modeles" (and a
// sub-folder inside "general", which is not to be copied).
class StartupFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(base.isValid());
        documents = base.filePath("Documents");
        data = base.filePath("programme/data");
        ASSERT_TRUE(QDir().mkpath(documents));
        WriteFile(data + "/general/zorvparam.qrn", "ECHELLE=1.5\n");
        WriteFile(data + "/general/camera.txt", "Canon EOS;22.3;14.9\n");
        WriteFile(data + "/general/.cachee", "fichier caché\n");
        WriteFile(data + "/general/Rapports/modele.rtf", "{\\rtf1}");
        WriteFile(data + "/Modeles/Facade.dwg", "modele");
        MesDoc = MesModeles = MesTemp = QString();
    }
    void TearDown() override {
        // Let the temporary folder go even when a test made parts of it read-only.
        for (const QString& path : {documents, data})
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The later tests of the process find the folders the program's start gave, not these, which go.
        MesDoc = savedDoc;
        MesModeles = savedModeles;
        MesTemp = savedTemp;
    }

    QString Root() const { return documents + "/ZORVIX"; }
    QString Shipped(const QString& name) const { return data + "/" + name; }

    QTemporaryDir base;
    QString documents;
    QString data;
    const QString savedDoc = MesDoc, savedModeles = MesModeles, savedTemp = MesTemp;
};

TEST_F(StartupFoldersTest, FirstRunMakesTheThreeFoldersAndCopiesTheShippedFiles) {
    Messages messages;
    VerifMesDoc("ZORVIX", documents, data);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
    EXPECT_EQ(MesDoc, Root() + "/general");
    EXPECT_EQ(MesModeles, Root() + "/Modeles");
    EXPECT_EQ(MesTemp, Root() + "/Temp");
    EXPECT_EQ(Entries(Root()), QStringList({"Modeles", "Temp", "general"}));
    // The files only: the shipped sub-folder stays behind.
    EXPECT_EQ(Entries(MesDoc), QStringList({".cachee", "camera.txt", "zorvparam.qrn"}));
    EXPECT_EQ(ReadFile(MesDoc + "/zorvparam.qrn"), "ECHELLE=1.5\n");
    EXPECT_EQ(ReadFile(MesDoc + "/camera.txt"), "Canon EOS;22.3;14.9\n");
    EXPECT_EQ(Entries(MesModeles), QStringList({"Facade.dwg"}));
    EXPECT_EQ(ReadFile(MesModeles + "/Facade.dwg"), "modele");
    EXPECT_TRUE(Entries(MesTemp).isEmpty());
}

// An independent comparison of the shipped and the per-user folders: python's filecmp, byte by byte.
TEST_F(StartupFoldersTest, TheCopiesMatchTheShippedFilesByteForByte) {
    if (!std::filesystem::exists(VZ_TEST_SYSTEM_PYTHON))
        GTEST_FAIL() << "no python3";
    Messages messages;
    VerifMesDoc("ZORVIX", documents, data);
    const std::string script =
        "import filecmp, sys\n"
        "for line in sys.stdin.read().splitlines():\n"
        "    a, b = line.split('\\t')\n"
        "    c = filecmp.dircmp(a, b)\n"
        "    same, diff, bad = filecmp.cmpfiles(a, b, c.common_files, shallow=False)\n"
        "    print(sorted(c.left_only), sorted(c.right_only), sorted(same), diff, bad)\n";
    const std::string input = (Shipped("general") + "\t" + MesDoc + "\n" + Shipped("Modeles") + "\t" + MesModeles +
                               "\n").toStdString();
    EXPECT_EQ(app_python::RunPythonText(script, input),
              "['Rapports'] [] ['.cachee', 'camera.txt', 'zorvparam.qrn'] [] []\n"
              "[] [] ['Facade.dwg'] [] []\n");
}

TEST_F(StartupFoldersTest, TheNextStartKeepsEditedFilesAndCopiesDeletedOnesAgain) {
    Messages messages;
    VerifMesDoc("ZORVIX", documents, data);
    const QString general = MesDoc;
    WriteFile(general + "/zorvparam.qrn", "ECHELLE=2.25\n");  // the user's own setting
    ASSERT_TRUE(QFile::remove(general + "/camera.txt"));
    ASSERT_TRUE(QFile::remove(MesModeles + "/Facade.dwg"));
    WriteFile(general + "/perso.txt", "à moi");
    WriteFile(Shipped("general") + "/nouveau.qrn", "livré ensuite");  // shipped by an update

    VerifMesDoc("ZORVIX", documents, data);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(MesDoc, general);
    EXPECT_EQ(ReadFile(general + "/zorvparam.qrn"), "ECHELLE=2.25\n");
    EXPECT_EQ(ReadFile(general + "/camera.txt"), "Canon EOS;22.3;14.9\n");
    EXPECT_EQ(ReadFile(general + "/perso.txt"), "à moi");
    EXPECT_EQ(ReadFile(general + "/nouveau.qrn"), "livré ensuite");
    EXPECT_EQ(ReadFile(MesModeles + "/Facade.dwg"), "modele");
}

TEST_F(StartupFoldersTest, ANameTakenByAFolderOrALinkIsLeftAlone) {
    ASSERT_TRUE(QDir().mkpath(Root() + "/general/camera.txt"));
    ASSERT_TRUE(QFile::link(base.filePath("nowhere"), Root() + "/general/zorvparam.qrn"));  // dangling
    Messages messages;
    VerifMesDoc("ZORVIX", documents, data);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_TRUE(QFileInfo(MesDoc + "/camera.txt").isDir());
    EXPECT_TRUE(QFileInfo(MesDoc + "/zorvparam.qrn").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(base.filePath("nowhere")));
    EXPECT_EQ(ReadFile(MesDoc + "/.cachee"), "fichier caché\n");
}

TEST_F(StartupFoldersTest, CopiesOfReadOnlyShippedFilesBelongToTheUser) {
    const QString shipped = Shipped("general") + "/camera.txt";
    ASSERT_TRUE(QFile::setPermissions(shipped, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    Messages messages;
    VerifMesDoc("ZORVIX", documents, data);
    const QFileDevice::Permissions copied = QFile::permissions(MesDoc + "/camera.txt");
    EXPECT_TRUE(copied & QFileDevice::WriteOwner);
    EXPECT_TRUE(copied & QFileDevice::ReadOwner);
    EXPECT_EQ(ReadFile(MesDoc + "/camera.txt"), "Canon EOS;22.3;14.9\n");
}

TEST_F(StartupFoldersTest, MissingShippedFoldersCopyNothing) {
    ASSERT_TRUE(QDir(Shipped("general")).removeRecursively());
    ASSERT_TRUE(QDir(Shipped("Modeles")).removeRecursively());
    Messages messages;
    VerifMesDoc("ZORVIX", documents, data);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(MesDoc, Root() + "/general");
    EXPECT_TRUE(Entries(MesDoc).isEmpty());
    EXPECT_TRUE(Entries(MesModeles).isEmpty());
}

TEST_F(StartupFoldersTest, WithoutADocumentsFolderTheProgramsOwnFoldersServeSilently) {
    Messages messages;
    VerifMesDoc("ZORVIX", QString(), data);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(MesDoc, data + "/general");
    EXPECT_EQ(MesModeles, data + "/Modeles");
    EXPECT_EQ(MesTemp, data + "/Temp");
    EXPECT_TRUE(Entries(documents).isEmpty());
}

TEST_F(StartupFoldersTest, ADocumentsFolderNotMadeYetIsMade) {
    const QString fresh = base.filePath("maison/Documents");
    Messages messages;
    VerifMesDoc("ZORVIX", fresh + "/", data);  // a trailing '/' changes nothing
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(MesDoc, fresh + "/ZORVIX/general");
    EXPECT_EQ(ReadFile(MesDoc + "/camera.txt"), "Canon EOS;22.3;14.9\n");
}

// What blocks the folders, the messages shown (with the folder each names) and which folders fall back to
// the program's.
struct BlockedCase {
    const char* label;
    const char* blockingFile;  // a plain file standing where a folder is needed, under the documents folder
    QStringList failedFolders;  // under the documents folder, in the order of the messages
    bool generalFallsBack, modelesFallsBack, tempFallsBack;
};

TEST_F(StartupFoldersTest, AFolderThatCannotBeMadeIsReportedAndReplacedByTheProgramsOwn) {
    const BlockedCase cases[] = {
        {"product folder blocked", "ZORVIX",
         {"ZORVIX", "ZORVIX/general", "ZORVIX/Modeles", "ZORVIX/Temp"}, true, true, true},
        {"general blocked", "ZORVIX/general", {"ZORVIX/general"}, true, false, false},
        {"Modeles blocked", "ZORVIX/Modeles", {"ZORVIX/Modeles"}, false, true, false},
        {"Temp blocked", "ZORVIX/Temp", {"ZORVIX/Temp"}, false, false, true},
    };
    for (const BlockedCase& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(documents).removeRecursively();
        QDir().mkpath(documents);
        WriteFile(documents + "/" + c.blockingFile, "occupé");
        Messages messages;
        VerifMesDoc("ZORVIX", documents, data);
        QStringList expected;
        for (const QString& folder : c.failedFolders)
            expected << "Impossible de créer le répertoire :\n" + documents + "/" + folder;
        EXPECT_EQ(messages.texts, expected);
        EXPECT_EQ(MesDoc, c.generalFallsBack ? data + "/general" : Root() + "/general");
        EXPECT_EQ(MesModeles, c.modelesFallsBack ? data + "/Modeles" : Root() + "/Modeles");
        EXPECT_EQ(MesTemp, c.tempFallsBack ? data + "/Temp" : Root() + "/Temp");
        // The program's own folders are used as they are: nothing is copied into them, nothing made.
        EXPECT_EQ(Entries(Shipped("general")), QStringList({".cachee", "Rapports", "camera.txt", "zorvparam.qrn"}));
        EXPECT_FALSE(QFileInfo::exists(Shipped("Temp")));
        if (!c.modelesFallsBack) {
            EXPECT_EQ(ReadFile(MesModeles + "/Facade.dwg"), "modele");
        }
    }
}

TEST_F(StartupFoldersTest, AReadOnlyDocumentsFolderGivesOneMessagePerFolderAndTheProgramsFolders) {
    ASSERT_TRUE(QFile::setPermissions(documents, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QDir(documents).mkdir("essai")) {
        QDir(documents).rmdir("essai");
        GTEST_SKIP() << "this user writes into read-only folders (root)";
    }
    Messages messages;
    VerifMesDoc("ZORVIX", documents, data);
    const QString message = "Impossible de créer le répertoire :\n";
    EXPECT_EQ(messages.texts, QStringList({message + Root(), message + Root() + "/general",
                                           message + Root() + "/Modeles", message + Root() + "/Temp"}));
    EXPECT_EQ(MesDoc, data + "/general");
    EXPECT_EQ(MesModeles, data + "/Modeles");
    EXPECT_EQ(MesTemp, data + "/Temp");
}

// The C library's and Qt's number formats under a French locale, restored afterwards.
class FrenchUser {
public:
    FrenchUser() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        previous_ = old ? old : "C";
        french_ = std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr || std::setlocale(LC_ALL, "fr_FR.utf8") != nullptr;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }
    ~FrenchUser() {
        std::setlocale(LC_ALL, previous_.c_str());
        QLocale::setDefault(QLocale::c());
    }
    bool French() const { return french_; }

private:
    std::string previous_;
    bool french_ = false;
};

// Sets an environment variable for the life of the object.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const QByteArray& value) : name_(name) {
        had_ = qEnvironmentVariableIsSet(name);
        previous_ = qgetenv(name);
        qputenv(name, value);
    }
    ~EnvironmentValue() {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    QByteArray previous_;
};

TEST(StartupTest, TheStartFixesTheNumberFormatAndPreparesTheUsersFolders) {
    app_engine::EnsureOffscreenApplication();
    // The user's folders of the process go back to the tests' own when this test ends: its folders go
    // with it, and the tests after it would find no parameter files.
    struct Dossiers {
        QString doc = MesDoc, modeles = MesModeles, temp = MesTemp;
        ~Dossiers() { MesDoc = doc, MesModeles = modeles, MesTemp = temp; }
    } dossiers;
    QTemporaryDir base;
    // The desktop's user folders name the documents folder: a fresh one.
    const QString documents = base.filePath("Mes documents");
    WriteFile(base.filePath("config/user-dirs.dirs"), "XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    EnvironmentValue config("XDG_CONFIG_HOME", QFile::encodeName(base.filePath("config")));
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

    FrenchUser user;
    ProgVersion = "2.8";
    NOM_SOFT.clear();
    // The folders go back as they were: the next tests of the process read their files there.
    struct Folders {
        QString doc = MesDoc, modeles = MesModeles, temp = MesTemp;
        ~Folders() {
            MesDoc = doc;
            MesModeles = modeles;
            MesTemp = temp;
        }
    } folders;
    DemarrageProgramme();
    EXPECT_EQ(ProgVersion, "2.8.1");
    EXPECT_EQ(FicAide, "data/aide/index.html");
    EXPECT_EQ(FichierAide(), RepProg() + "data/aide/index.html");
    EXPECT_EQ(NOM_SOFT, "ZORVIX");
    EXPECT_EQ(StopProcess, 0);
    EXPECT_EQ(MesDoc, documents + "/ZORVIX/general");
    EXPECT_EQ(MesModeles, documents + "/ZORVIX/Modeles");
    EXPECT_EQ(MesTemp, documents + "/ZORVIX/Temp");
    EXPECT_TRUE(QFileInfo(MesTemp).isDir());
    EXPECT_EQ(DossierDonneesProgramme(), RepProg() + "data");

    // Numbers with '.', in Qt's formatting and in the C library's, even after the regional settings change.
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    QCoreApplication::processEvents();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1234.5");
    EXPECT_EQ(QLocale().toDouble("2.75"), 2.75);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", 3.25);
    EXPECT_STREQ(text, "3.25");
    EXPECT_EQ(std::strtod("0.5", nullptr), 0.5);
    if (!user.French())
        GTEST_LOG_(INFO) << "no French locale on this system: the C library's part proves less";
}

}  // namespace startup_test
