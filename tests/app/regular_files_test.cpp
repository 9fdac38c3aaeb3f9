// The program's files are regular files: each of its readers refuses a named pipe, a device or a folder at
// once (a pipe never holds it), each of its writers refuses to replace one and leaves it as it is, and a
// link to a file is written through (it stays a link, its file gets the contents).

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app_engine.h"
#include "base/regular_files.h"
#include "base/tools.h"
#include "rectify/photo_load.h"
#include "support/killed_save.h"
#include "support/not_a_file.h"
#include "ui/calibrer_model.h"
#include "ui/html_report.h"
#include "ui/metre_export.h"
#include "ui/param_files.h"
#include "ui/text_files.h"

namespace regular_files_test {

namespace fs = std::filesystem;
using not_a_file::Entry;
using not_a_file::Look;

// The information boxes a writer shows, answered and kept.
class Boxes {
public:
    Boxes()
        : previous_(SetMessageBoxHandler([this](MessageKind, const QString& text) {
              texts << text;
              return int(mrOk);
          })) {}
    ~Boxes() { SetMessageBoxHandler(previous_); }
    QStringList texts;

private:
    MessageBoxHandler previous_;
};

class RegularFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_engine::EnsureOffscreenApplication();
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
    }
    QString Path(const std::string& name) const { return QString::fromStdString((root / name).string()); }
    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(root), fs::directory_iterator())); }

    QTemporaryDir dir;
    fs::path root;
};

// Every writer of the program, writing one small file to a target.
struct Writer {
    const char* name;
    std::function<bool(const QString&)> write;
};

std::vector<Writer> Writers() {
    cTableMetre table;
    table.Entetes = {QStringLiteral("Objet"), QStringLiteral("Longueur")};
    table.Lignes = {{QStringLiteral("Mur"), QStringLiteral("12.5")}};
    table.Nombres = {false, true};
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    return {
        {"EcritFichierSur", [](const QString& f) { return EcritFichierSur(f, "octets"); }},
        {"EcritImageFichier", [picture](const QString& f) { return EcritImageFichier(f, picture, "PNG"); }},
        {"SauveLignesAnsi", [](const QString& f) { return SauveLignesAnsi(f, {QStringLiteral("société")}); }},
        {"EcritLignesTable", [](const QString& f) { return EcritLignesTable(f, {QStringLiteral("a\tb")}); }},
        {"cDefinitions::Sauve",
         [](const QString& f) {
             cDefinitions d;
             d.Fichier = f;
             d.Lignes = {QStringLiteral("Canon;40")};
             return d.Sauve();
         }},
        {"EcritMetre", [table](const QString& f) { return EcritMetre(table, f, FormatMetre::CSV); }},
        {"cHTML::Sauve",
         [](const QString& f) {
             Boxes boxes;
             cHTML html;
             html.Rep = QFileInfo(f).absolutePath();
             html.Sl = {QStringLiteral("<html></html>")};
             return html.Sauve(QFileInfo(f).fileName(), 1) == 0;
         }},
    };
}

TEST_F(RegularFilesTest, EveryWriterRefusesWhatIsNotARegularFileAndLeavesIt) {
    // The device is a null device of the test's own (never the system's, which a wrong writer running as
    // root would replace).
    std::vector<std::string> names = {"pipe.HTML", "to_pipe.HTML", "folder.HTML", "to_folder.HTML", "loop.HTML"};
    ASSERT_TRUE(not_a_file::MakePipe(root / "pipe.HTML"));
    fs::create_symlink("pipe.HTML", root / "to_pipe.HTML");
    fs::create_directory(root / "folder.HTML");
    fs::create_symlink("folder.HTML", root / "to_folder.HTML");
    fs::create_symlink("loop.HTML", root / "loop.HTML");
    if (not_a_file::MakeNullDevice(root / "null.HTML")) {
        fs::create_symlink("null.HTML", root / "to_null.HTML");
        names.insert(names.end(), {"null.HTML", "to_null.HTML"});
    }
    const size_t entries = Entries();
    for (const Writer& w : Writers())
        for (const std::string& name : names) {
            SCOPED_TRACE(std::string(w.name) + " " + name);
            const Entry was = Look(root / name);
            EXPECT_FALSE(w.write(Path(name)));
            EXPECT_EQ(Look(root / name), was);
            EXPECT_EQ(Entries(), entries);  // no temporary file left
        }
    FichierSur file(Path("pipe.HTML"));
    EXPECT_FALSE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(file.Refuse());
    EXPECT_TRUE(CibleNonReguliere(Path("to_pipe.HTML")));
    EXPECT_FALSE(CibleNonReguliere(Path("missing.HTML")));
}

TEST_F(RegularFilesTest, EveryWriterWritesThroughALinkThatStaysALink) {
    fs::create_directory(root / "real");
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        const std::string link = std::string(w.name).substr(0, 6) + "_link.HTML";
        const QString target = Path("real/" + link);
        ASSERT_TRUE(EcritFichierSur(target, "ancien"));
        fs::create_symlink("real/" + link, root / link);
        EXPECT_TRUE(w.write(Path(link)));
        EXPECT_TRUE(fs::is_symlink(root / link));
        const QByteArray written = Bytes(target);
        EXPECT_NE(written, QByteArray("ancien"));
        EXPECT_FALSE(written.isEmpty());
        // A dangling link gets its file made.
        const std::string dangling = std::string(w.name).substr(0, 6) + "_new.HTML";
        fs::create_symlink("real/" + dangling, root / dangling);
        EXPECT_TRUE(w.write(Path(dangling)));
        EXPECT_TRUE(fs::is_symlink(root / dangling));
        EXPECT_EQ(Bytes(Path("real/" + dangling)), written);
    }
}

TEST_F(RegularFilesTest, WhatTakesTheTargetsPlaceBeforeTheCommitIsNotReplaced) {
    ASSERT_TRUE(EcritFichierSur(Path("cible.txt"), "ancien"));
    FichierSur file(Path("cible.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("nouveau");
    fs::remove(root / "cible.txt");
    ASSERT_TRUE(not_a_file::MakePipe(root / "cible.txt"));
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(file.Refuse());
    EXPECT_EQ(fs::symlink_status(root / "cible.txt").type(), fs::file_type::fifo);
    EXPECT_EQ(Entries(), 1u);
}

// Every reader of the program, on a path; what it reads must be nothing.
struct Reader {
    const char* name;
    std::function<bool(const QString&)> readsSomething;
};

TEST_F(RegularFilesTest, EveryReaderRefusesPipesDevicesAndFoldersAtOnce) {
    ASSERT_TRUE(not_a_file::MakePipe(root / "pipe.txt"));
    fs::create_symlink("pipe.txt", root / "to_pipe.jpg");
    fs::create_symlink("/dev/zero", root / "zero.txt");
    fs::create_directory(root / "folder.txt");
    const std::vector<Reader> readers = {
        {"OuvreFichierRegulier",
         [](const QString& f) {
             QFile file;
             return OuvreFichierRegulier(file, f);
         }},
        {"EstFichierRegulier", [](const QString& f) { return EstFichierRegulier(f); }},
        {"LitFichierRegulier",
         [](const QString& f) {
             QByteArray bytes;
             return LitFichierRegulier(f, 1 << 20, bytes) || !bytes.isEmpty();
         }},
        {"LitImageFichier", [](const QString& f) { return !LitImageFichier(f, "JPG").isNull(); }},
        {"ChargeLignes",
         [](const QString& f) {
             QStringList lines;
             return ChargeLignes(f, lines) || !lines.isEmpty();
         }},
        {"LitLignesTable",
         [](const QString& f) {
             QStringList lines;
             return LitLignesTable(f, lines) || !lines.isEmpty();
         }},
        {"cDefinitions::Charge",
         [](const QString& f) {
             cDefinitions d;
             return d.Charge(f) || d.Count() > 0;
         }},
        {"cHTML::Lire",
         [](const QString& f) {
             cHTML html;
             return html.Lire(f) != 0;
         }},
        {"QrnFileSize", [](const QString& f) { return QrnFileSize(f) != 0; }},
        {"PhotoTropGrande", [](const QString& f) { return !PhotoTropGrande(f, 0).isEmpty(); }},
    };
    for (const Reader& r : readers)
        for (const char* name : {"pipe.txt", "to_pipe.jpg", "zero.txt", "folder.txt", "/dev/zero", "/dev/urandom"}) {
            SCOPED_TRACE(std::string(r.name) + " " + name);
            const QString path = name[0] == '/' ? QString::fromLatin1(name) : Path(name);
            EXPECT_FALSE(not_a_file::WithinDeadline(root / "pipe.txt", [&] { return r.readsSomething(path); }));
        }
    // The size the system reports is no bound: a file of its own that says it holds nothing gives its text,
    // and no more than the bound is taken.
    QByteArray bytes;
    EXPECT_TRUE(LitFichierRegulier(QStringLiteral("/proc/self/status"), 1 << 20, bytes));
    EXPECT_TRUE(bytes.contains("Pid:"));
    EXPECT_FALSE(LitFichierRegulier(QStringLiteral("/proc/self/status"), 50, bytes));
    EXPECT_TRUE(bytes.isEmpty());
}

}  // namespace regular_files_test

namespace regular_files_killed_test {

// A save killed midway (FichierSur, through each of its writers: bytes, a picture, a copy) leaves no file
// beside its target; the next save of the target clears what killed saves left under a name (where files
// cannot be made without one, or killed between the naming and the rename) and keeps the temporary file of
// a save still going on in another process.
TEST(FichierSurKilled, AKilledSaveLeavesNothingTheNextSaveDoesNotClear) {
    app_engine::EnsureOffscreenApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    QByteArray big(1 << 20, 'x');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char(i * 7919 % 251);
    QImage picture(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            picture.setPixel(x, y, 0xFF000000u | uint(x * 7919 + y * 104729));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    ASSERT_TRUE(EcritFichierSur(source, big));
    struct Case {
        const char* name;
        std::function<bool(const QString&)> save;
    };
    const Case cases[] = {
        {"bytes.bin", [&](const QString& f) { return EcritFichierSur(f, big); }},
        {"picture.bmp", [&](const QString& f) { return EcritImageFichier(f, picture, "BMP"); }},
        {"copy.bin", [&](const QString& f) { return CopieFichierRegulier(source, f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(EcritFichierSur(target, "ancien"));
        const pid_t killed = killed_save::KillDuring([&] { c.save(target); }, 300000);
        ASSERT_GT(killed, 0);
        EXPECT_EQ(killed_save::Names(folder), (std::vector<std::string>{c.name, "source.bin"}));
        QByteArray now;
        ASSERT_TRUE(LitFichierRegulier(target, 1 << 24, now));
        EXPECT_EQ(now, QByteArray("ancien"));

        killed_save::LiveProcess live;
        ASSERT_GT(live.Pid(), 0);
        const std::string kept = killed_save::FakeTemporary(folder, c.name, live.Pid());
        killed_save::FakeTemporary(folder, c.name, killed);
        killed_save::FakeTemporary(folder, c.name, live.Pid(), "", "1");  // its number given to another since
        ASSERT_TRUE(c.save(target));
        EXPECT_EQ(killed_save::Names(folder), (std::vector<std::string>{kept, c.name, "source.bin"}));
        QFile::remove(QFile::decodeName(QByteArray::fromStdString(folder + "/" + kept)));
        QFile::remove(target);
    }
}

}  // namespace regular_files_killed_test
