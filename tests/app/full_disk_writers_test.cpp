// The program's own writers on a disk that fills up part way, and on a file the user may not write: the
// writer answers false with its reason in French, and the file that was there stays byte for byte, its
// owner and permissions too; no temporary file is left. A full disk is a child process whose files may not
// grow past a limit; the user is an ordinary one (a superuser's test writes in a child process that has
// become user "nobody").

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app_engine.h"
#include "base/regular_files.h"
#include "rectify/ortho_picture.h"
#include "support/limited_child.h"

namespace full_disk_writers_test {

// A writer of the program: writes its contents to the file, false with the reason on failure.
struct Writer {
    std::string name;
    QString extension;
    std::function<bool(const QString& file, QString* why)> write;
};

QByteArray Noise(qsizetype n, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray bytes(n, '\0');
    for (char& c : bytes)
        c = char(random.generate() & 0xFF);
    return bytes;
}

QImage NoisyPicture(int w, int h) {
    QImage picture(w, h, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, random.generate() | 0xFF000000u);
    return picture;
}

class FullDiskWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_engine::EnsureOffscreenApplication();
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath(QStringLiteral("source.bin"));
        ASSERT_TRUE(EcritFichierSur(source, Noise(70000, 3)));
    }

    // The writers; the copy copies source.
    static std::vector<Writer> Writers(const QString& source) {
        const QImage picture = NoisyPicture(160, 120);
        auto ortho = std::make_shared<OrthoPicture>(160, 120);
        for (int r = 0; r < 120; ++r)
            for (int c = 0; c < 160; ++c) {
                const QRgb p = picture.pixel(c, r);
                uint8_t* q = ortho->Target().top + r * ortho->Target().step + 3 * c;
                q[0] = uint8_t(qBlue(p));
                q[1] = uint8_t(qGreen(p));
                q[2] = uint8_t(qRed(p));
            }
        std::vector<Writer> writers;
        for (qsizetype n : {qsizetype(10), qsizetype(16384), qsizetype(100000)}) {
            const QByteArray bytes = Noise(n, quint32(n));
            writers.push_back({"EcritFichierSur " + std::to_string(n), QStringLiteral("txt"),
                               [bytes](const QString& f, QString* why) { return EcritFichierSur(f, bytes, why); }});
        }
        for (const char* format : {"PNG", "JPG", "BMP"})
            writers.push_back({std::string("EcritImageFichier ") + format, QString::fromLatin1(format).toLower(),
                               [picture, format](const QString& f, QString* why) {
                                   return EcritImageFichier(f, picture, format, -1, why);
                               }});
        writers.push_back({"CopieFichierRegulier", QStringLiteral("bin"), [source](const QString& f, QString* why) {
                               return CopieFichierRegulier(source, f, why);
                           }});
        for (const char* ext : {"tif", "jpg", "bmp", "png"})
            writers.push_back({std::string("OrthoPicture::Save ") + ext, QString::fromLatin1(ext),
                               [ortho](const QString& f, QString* why) { return ortho->Save(f, {}, why); }});
        return writers;
    }

    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    QString source;
};

// Room for nothing, for a byte, for parts of the file, for all but its last byte of what the whole file
// needs.
std::set<qint64> RoomsFor(qint64 needed) {
    std::set<qint64> rooms = {0, 1, needed / 4, needed / 2, 3 * needed / 4, needed - 1};
    if (needed > 36 * 1024)
        rooms.insert(36 * 1024);
    return rooms;
}

QString Probe(const QString& folder, size_t writer, const Writer& w) {
    return folder + QStringLiteral("/entier%1.").arg(writer) + w.extension;
}

QString Cible(const QString& folder, size_t writer, qint64 room, const Writer& w) {
    return folder + QStringLiteral("/cible%1_%2.").arg(writer).arg(room) + w.extension;
}

std::string Case(size_t writer, qint64 room) { return std::to_string(writer) + " " + std::to_string(room); }

TEST_F(FullDiskWritersTest, AWriteThatFailsPartWayKeepsTheOldFileAndSaysWhy) {
    if (!limited_child::Job().empty()) {
        // The child: each write with room for part of the file only, over the file the parent made.
        dir.remove();
        const QString folder = QString::fromStdString(limited_child::Job());
        const std::vector<Writer> writers = Writers(folder + QStringLiteral("/source.bin"));
        for (size_t i = 0; i < writers.size(); ++i)
            for (qint64 room : RoomsFor(QFileInfo(Probe(folder, i, writers[i])).size())) {
                QString why;
                limited_child::LimitFileSize(room);
                const bool ok = writers[i].write(Cible(folder, i, room, writers[i]), &why);
                limited_child::LimitFileSize(-1);
                limited_child::Say(Case(i, room), ok, why.toStdString());
            }
        limited_child::End();
    }
    const QByteArray old = "l'ancien contenu, qui doit rester\n";
    const QString folder = dir.path();
    const std::vector<Writer> writers = Writers(source);
    for (size_t i = 0; i < writers.size(); ++i) {
        // The size the whole file takes, written with room enough.
        QString why;
        ASSERT_TRUE(writers[i].write(Probe(folder, i, writers[i]), &why)) << writers[i].name << why.toStdString();
        for (qint64 room : RoomsFor(QFileInfo(Probe(folder, i, writers[i])).size()))
            ASSERT_TRUE(EcritFichierSur(Cible(folder, i, room, writers[i]), old));
    }
    const QStringList before = Entries();
    const limited_child::Answers answers = limited_child::RunAgain(folder.toStdString());
    ASSERT_TRUE(answers.ran) << answers.why;
    const std::string full = RaisonSysteme(EFBIG).toStdString();
    for (size_t i = 0; i < writers.size(); ++i) {
        const Writer& w = writers[i];
        const qint64 needed = QFileInfo(Probe(folder, i, w)).size();
        ASSERT_GT(needed, 0) << w.name;
        for (qint64 room : RoomsFor(needed)) {
            SCOPED_TRACE(w.name + ", room for " + std::to_string(room) + " of " + std::to_string(needed) + " bytes");
            const auto a = answers.byName.find(Case(i, room));
            ASSERT_NE(a, answers.byName.end());
            EXPECT_FALSE(a->second.value);
            EXPECT_EQ(a->second.text, full);
            const QString target = Cible(folder, i, room, w);
            EXPECT_EQ(Bytes(target), old);
            // With room enough the same write goes through.
            QString why;
            ASSERT_TRUE(w.write(target, &why)) << why.toStdString();
            EXPECT_EQ(Bytes(target), Bytes(Probe(folder, i, w)));
        }
    }
    // No temporary file is left.
    EXPECT_EQ(Entries(), before);
}

// Files of an ordinary user: one read-only, one of another user (when the test may make one), one it may
// write, in a folder of its own (which would let a rename replace any of them).
struct Target {
    const char* stem;
    mode_t mode;
    bool users;  // the user's own file
    bool mayWrite;
};

std::vector<Target> Targets(bool root) {
    std::vector<Target> targets = {{"lecture_seule", 0444, true, false}, {"mien", 0644, true, true}};
    if (root)
        targets.push_back({"autrui", 0644, false, false});
    return targets;
}

std::vector<Writer> WithReplace(std::vector<Writer> writers) {
    writers.push_back({"RemplaceFichier", QStringLiteral("dat"), [](const QString& f, QString* why) {
                           const QString fait = f + QStringLiteral(".fait");
                           const bool ok = EcritFichierSur(fait, "nouveau") && RemplaceFichier(fait, f, why);
                           QFile::remove(fait);
                           return ok;
                       }});
    return writers;
}

QString UserFile(const QString& folder, size_t writer, const Target& t, const Writer& w) {
    return folder + QStringLiteral("/%1%2.").arg(QString::fromLatin1(t.stem)).arg(writer) + w.extension;
}

TEST_F(FullDiskWritersTest, AFileTheUserMayNotWriteIsRefusedWithTheReasonAndKept) {
    const bool root = ::geteuid() == 0;
    // The child copies the parent's source, beside the user's folder.
    const std::string job = limited_child::Job();
    const QString copied = job.empty() ? source : QString::fromStdString(job) + QStringLiteral("/../source.bin");
    const std::vector<Writer> writers = WithReplace(Writers(copied));
    const std::vector<Target> targets = Targets(root);
    if (!job.empty()) {
        // The child, as the ordinary user: each write over a file the parent made.
        dir.remove();
        if (!limited_child::BecomeUser())
            limited_child::End();
        const QString folder = QString::fromStdString(limited_child::Job());
        for (size_t i = 0; i < writers.size(); ++i)
            for (const Target& t : targets) {
                QString why;
                const QString file = UserFile(folder, i, t, writers[i]);
                const bool ok = writers[i].write(file, &why);
                limited_child::Say(QFileInfo(file).fileName().toStdString(), ok, why.toStdString());
            }
        limited_child::End();
    }
    if (!root)
        std::printf("[          ] not run as the superuser: no file of another user is made\n");
    const QString folder = dir.filePath(QStringLiteral("utilisateur"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const uid_t user = root ? uid_t(limited_child::kNobody) : ::geteuid();
    if (root) {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), user, gid_t(user)), 0);
    }
    struct Seen {
        uid_t uid;
        mode_t mode;
        QByteArray bytes;
        bool operator==(const Seen&) const = default;
    };
    auto look = [](const QString& file) {
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        return Seen{st.st_uid, mode_t(st.st_mode & 07777), Bytes(file)};
    };
    std::map<QString, Seen> before;
    for (size_t i = 0; i < writers.size(); ++i)
        for (const Target& t : targets) {
            const QString file = UserFile(folder, i, t, writers[i]);
            ASSERT_TRUE(EcritFichierSur(file, "ancien"));
            const QByteArray native = QFile::encodeName(file);
            if (root && t.users)
                ASSERT_EQ(::chown(native.constData(), user, gid_t(user)), 0);
            ASSERT_EQ(::chmod(native.constData(), t.mode), 0);
            before[file] = look(file);
        }
    const limited_child::Answers answers = limited_child::RunAgain(folder.toStdString(), root ? user : -1);
    if (!answers.ran)
        GTEST_SKIP() << "no ordinary user to write as: " << answers.why;
    for (size_t i = 0; i < writers.size(); ++i)
        for (const Target& t : targets) {
            const QString file = UserFile(folder, i, t, writers[i]);
            SCOPED_TRACE(writers[i].name + " " + QFileInfo(file).fileName().toStdString());
            const auto a = answers.byName.find(QFileInfo(file).fileName().toStdString());
            ASSERT_NE(a, answers.byName.end());
            EXPECT_EQ(a->second.value, t.mayWrite) << a->second.text;
            if (t.mayWrite) {
                EXPECT_NE(Bytes(file), QByteArray("ancien"));
            } else {
                EXPECT_EQ(a->second.text, "Le fichier est en lecture seule ou appartient à un autre utilisateur : "
                                          "vous n'avez pas le droit de le modifier.");
                EXPECT_EQ(look(file), before[file]);
            }
        }
    // Nothing but the files made: no temporary file is left.
    EXPECT_EQ(size_t(QDir(folder).entryList(QDir::Files | QDir::Hidden).size()), before.size());
}

}  // namespace full_disk_writers_test
