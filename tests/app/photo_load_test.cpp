// Opening photos in the main window: a photo is read once and held once (its peak memory measured in a
// process of its own), photos above the toolkit's default picture size limit open and give their
// orthophoto, a photo too large for the memory left is refused with a message, a photo cut short opens
// with its missing part grey and the user told, the reading shows its progress, and image records of
// one file share its pixels until one of them changes them.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "main_window_for_test.h"
#include "ortho_responder.h"
#include "cadlink_fixture.h"
#include "rectify/image_pixels.h"
#include "rectify/orthophoto_resample.h"
#include "rectify/photo.h"
#include "rectify/photo_load.h"
#include "rectify/zorv.h"
#include "support/claimed_pictures.h"
#include "support/sanitizer_build.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

namespace photo_load_test {

using namespace vzapi;

// A photo of flat coloured blocks (64 × 64 pixels each, none of them white or grey), which survive JPEG
// exactly enough to be told apart: the block in column bx, row by (from the top) is BlockColour(bx, by).
QRgb BlockColour(int bx, int by) { return qRgb(40 + (bx * 37) % 180, 30 + (by * 53) % 190, 200 - (bx + by) % 7 * 20); }

QString SaveBlocks(const QString& file, int w, int h, const char* format) {
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* line = img.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const QRgb c = BlockColour(x / 64, y / 64);
            line[3 * x] = uchar(qRed(c));
            line[3 * x + 1] = uchar(qGreen(c));
            line[3 * x + 2] = uchar(qBlue(c));
        }
    }
    EXPECT_TRUE(img.save(file, format, 92));
    return file;
}

// The file's first `part` of its bytes, written to `cut`.
QString CutFile(const QString& whole, const QString& cut, double part) {
    QFile in(whole);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    QFile out(cut);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(int(bytes.size() * part)));
    return cut;
}

// A /proc/self/status value in bytes.
int64_t Status(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).simplified().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

class PhotoWindowTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousMessages_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages.push_back(text);
            return EstQuestion(kind) ? int(mrNo) : int(mrOk);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photoAnswer; });
        form = main_window_for_test::Open(1380, 860);
    }
    void TearDown() override {
        form.reset();
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }
    void Open(const QString& file) {
        photoAnswer = file;
        messages.clear();
        form->bNew->click();
        form->repaint();
        QApplication::processEvents();
    }
    // The photo's pixel (column c, row r from the top) as the engine holds it.
    QRgb Pixel(int c, int r) {
        const PixelBuffer b = BufferOf(Zorv->FrameS->Image.hTab);
        EXPECT_EQ(b.bitCount, 24);
        const uint8_t* p = b.bits + int64_t(b.height - 1 - r) * b.stride + 3 * int64_t(c);
        return qRgb(p[2], p[1], p[0]);
    }

    std::unique_ptr<TForm1> form;
    std::vector<QString> messages;
    QString photoAnswer;
    QTemporaryDir dir;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

bool Near(QRgb a, QRgb b, int tol) {
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol;
}

// A JPEG or BMP file cut in half opens: the part the file holds as the photo, the rest one grey (128, 128,
// 128) at every opening, and the user is told the photo is damaged. Whole files say nothing.
TEST_F(PhotoWindowTest, APhotoCutShortOpensGreyWhereItEndsAndIsSaidDamaged) {
    constexpr int w = 1280, h = 832;
    struct Case {
        const char* format;
        bool missingAtTop;  // BMP rows run from the bottom of the picture, JPEG rows from the top
    };
    for (const Case& c : {Case{"JPG", false}, Case{"BMP", true}}) {
        SCOPED_TRACE(c.format);
        const QString ext = QString::fromLatin1(c.format).toLower();
        const QString whole = SaveBlocks(dir.filePath(QStringLiteral("entiere.") + ext), w, h, c.format);
        Open(whole);
        ASSERT_EQ(Zorv->FrameS->FileImage, whole);
        for (const QString& m : messages)
            EXPECT_FALSE(m.contains(QStringLiteral("endommagée"))) << m.toStdString();

        const QString cut = CutFile(whole, dir.filePath(QStringLiteral("coupee.") + ext), 0.5);
        std::vector<QRgb> first;
        for (int round = 0; round < 2; ++round) {
            Open(cut);
            ASSERT_EQ(Zorv->FrameS->FileImage, cut);
            // (The save questions of the drawings are not this test's business.)
            EXPECT_EQ(std::count(messages.begin(), messages.end(), MessagePhotoEndommagee(cut)), 1);
            EXPECT_EQ(messages.back(), MessagePhotoEndommagee(cut));
            ASSERT_EQ(Zorv->FrameS->GetWPix(), w);
            ASSERT_EQ(Zorv->FrameS->GetHPix(), h);
            // The part held: the blocks; the part missing (a quarter of the photo away from the cut): grey.
            const int held = c.missingAtTop ? h - 40 : 40, missing = c.missingAtTop ? h / 5 : h - h / 5;
            std::vector<QRgb> row;
            for (int x = 10; x < w; x += 97) {
                EXPECT_TRUE(Near(Pixel(x, held), BlockColour(x / 64, held / 64), 12)) << x;
                EXPECT_EQ(Pixel(x, missing), qRgb(128, 128, 128)) << x;
                row.push_back(Pixel(x, h / 2));
            }
            if (round == 0) {
                first = row;
                cadlink_fixture::SaveScreenshot(*form, QStringLiteral("photo_cut_") + ext);
            }
            else
                EXPECT_EQ(row, first);  // nothing left to chance near the cut either
            // Photos read from files are not shared between openings of a damaged file's work: the
            // second opening reads the file again (the first photo was let go with its drawings).
        }
    }
}

// While the photo is read, the engine's progress box shows over the source view, titled in French, and
// moves as the file is read.
TEST_F(PhotoWindowTest, ReadingAPhotoShowsItsProgress) {
    struct Watch : QObject {
        int shown = 0, paints = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* wdg = qobject_cast<QWidget*>(o);
            if (wdg != nullptr && wdg->isWindow() && wdg->windowTitle() == QStringLiteral("Chargement de la photo")) {
                shown += e->type() == QEvent::Show;
                paints += e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest;
            }
            return false;
        }
    } watch;
    const QString file = SaveBlocks(dir.filePath(QStringLiteral("photo.jpg")), 4000, 3000, "JPG");
    qApp->installEventFilter(&watch);
    Open(file);
    qApp->removeEventFilter(&watch);
    ASSERT_EQ(Zorv->FrameS->FileImage, file);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_GE(watch.paints, 3);
    // The box as it shows half way, for a look at it (VZ_SCREENSHOT_DIR).
    ProgressionPhoto again(static_cast<QWidget*>(Zorv->FrameS), file);
    ASSERT_TRUE(again.Ouverte());
    vzProgressSetPos(600);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Chargement de la photo"))
            cadlink_fixture::SaveScreenshot(*w, QStringLiteral("photo_progress"));
}

// While a photo is read, the load box stays on the screen: the window system's events (the box shown, or
// uncovered) are handled all the way, also while the decoder works on what it has read without reading more
// (a progressive JPEG is read whole first and decoded afterwards). No pause between two turns of the event
// loop lasts a quarter of the load (the decoding after the last read takes more than a third of it).
TEST_F(PhotoWindowTest, TheLoadBoxIsKeptOnTheScreenAllTheWayInTime) {
    const QString file = dir.filePath(QStringLiteral("progressive.jpg"));
    {
        QImage img(6000, 4000, QImage::Format_RGB888);
        for (int y = 0; y < img.height(); ++y) {
            uchar* line = img.scanLine(y);
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = BlockColour(x / 64, y / 64);
                line[3 * x] = uchar(qRed(c) ^ (x * 7 + y * 13) % 32);
                line[3 * x + 1] = uchar(qGreen(c));
                line[3 * x + 2] = uchar(qBlue(c) ^ (x * y) % 16);
            }
        }
        QImageWriter writer(file, "JPG");
        writer.setQuality(90);
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(img));
    }
    struct Watch : QObject {
        QElapsedTimer clock;
        qint64 shown = -1, closed = -1;
        std::vector<qint64> turns;
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* w = qobject_cast<QWidget*>(o);
            if (w == nullptr || !w->isWindow() || w->windowTitle() != QStringLiteral("Chargement de la photo"))
                return false;
            if (e->type() == QEvent::Show && shown < 0)
                shown = clock.elapsed();
            else if (e->type() == QEvent::Hide && shown >= 0 && closed < 0)
                closed = clock.elapsed();
            return false;
        }
    } watch;
    watch.clock.start();
    QTimer turn;
    turn.setInterval(5);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (watch.shown >= 0 && watch.closed < 0)
            watch.turns.push_back(watch.clock.elapsed());
    });
    turn.start();
    qApp->installEventFilter(&watch);
    Open(file);
    qApp->removeEventFilter(&watch);
    ASSERT_EQ(Zorv->FrameS->FileImage, file);
    ASSERT_GE(watch.shown, 0);
    ASSERT_GT(watch.closed, watch.shown);
    std::vector<qint64> times{watch.shown};
    times.insert(times.end(), watch.turns.begin(), watch.turns.end());
    times.push_back(watch.closed);
    qint64 longest = 0;
    for (size_t i = 1; i < times.size(); ++i)
        longest = std::max(longest, times[i] - times[i - 1]);
    const qint64 load = watch.closed - watch.shown;
    std::printf("load %lld ms, %zu turns, longest pause %lld ms\n", static_cast<long long>(load), watch.turns.size(),
                static_cast<long long>(longest));
    EXPECT_LT(longest * 4, load);
}

// A photo whose headers claim more than the program takes is refused with its size and the largest photo
// named, from its headers alone (the engine decodes nothing), and the work in progress stays. TIFF, whose
// headers the toolkit does not read, too.
TEST_F(PhotoWindowTest, APhotoClaimingMoreThanTheLargestPhotoIsRefusedAndTheWorkStays) {
    const QString photo = SaveBlocks(dir.filePath(QStringLiteral("travail.jpg")), 640, 384, "JPG");
    Open(photo);
    ASSERT_EQ(Zorv->FrameS->FileImage, photo);
    struct Case {
        const char* name;
        std::string bytes;
        const char* size;
    };
    const Case cases[] = {{"claim.png", claimed_pictures::Png(20000, 20000), "20000 × 20000"},
                          {"claim.tif", claimed_pictures::Tiff(30000, 30000), "30000 × 30000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(claimed_pictures::Write(QFile::encodeName(file).toStdString(), c.bytes));
        Open(file);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], QStringLiteral("La photo '") + file + QStringLiteral("' mesure ") +
                                   QString::fromUtf8(c.size) +
                                   QStringLiteral(" pixels : le programme accepte des photos de 200 millions de "
                                                  "pixels au plus."));
        EXPECT_EQ(Zorv->FrameS->FileImage, photo);
        EXPECT_EQ(Zorv->FrameS->GetWPix(), 640);
    }
}

// Image records of two drawings that load one file hold one picture; a pixel written into one record
// gives it a picture of its own and leaves the other's as the file has it. A file changed since is read
// again.
TEST_F(PhotoWindowTest, RecordsOfOneFileShareItsPixelsUntilOneChangesThem) {
    const QString file = SaveBlocks(dir.filePath(QStringLiteral("commune.bmp")), 640, 384, "BMP");
    const HANDLE a = vzCreateDrawing(), b = vzCreateDrawing(), c = vzCreateDrawing();
    cImage ia, ib, ic;
    ASSERT_NE(ia.Add(a, QStringLiteral("P"), file), nullptr);
    ASSERT_NE(ib.Add(b, QStringLiteral("P"), file), nullptr);
    const PixelBuffer pa = BufferOf(ia.hTab), pb = BufferOf(ib.hTab);
    ASSERT_NE(pa.bits, nullptr);
    EXPECT_EQ(pa.bits, pb.bits);
    int r = 0, g = 0, bl = 0;
    ASSERT_TRUE(vzImageSetPixelRGB(ib.hTab, 5, 7, 1, 2, 3));
    EXPECT_NE(BufferOf(ib.hTab).bits, pa.bits);
    ASSERT_TRUE(vzImageGetPixelRGB(ib.hTab, 5, 7, &r, &g, &bl));
    EXPECT_EQ(qRgb(r, g, bl), qRgb(1, 2, 3));
    ASSERT_TRUE(vzImageGetPixelRGB(ia.hTab, 5, 7, &r, &g, &bl));
    EXPECT_EQ(qRgb(r, g, bl), BlockColour(0, 5));
    // Written anew, the file is another picture.
    SaveBlocks(file, 320, 192, "BMP");
    ASSERT_NE(ic.Add(c, QStringLiteral("P"), file), nullptr);
    EXPECT_EQ(ic.GetWPix(), 320);
    EXPECT_EQ(ia.GetWPix(), 640);
    for (HANDLE d : {a, b, c})
        vzDeleteDrawing(d);
}

// The orthophoto of a 50-megapixel photo. Its computation stops at once whichever way the user asks (the
// button, Escape, the close box; the question answered Yes): nothing written and, asked as the window
// showed, not one row made. Made to the end, previewed and saved, the program holds no more than the
// photo it held already, the orthophoto and a bounded working set (the preview is a scaled copy; the picture
// is written as it stands), and the file is the orthophoto.
TEST_F(PhotoWindowTest, AFiftyMegapixelOrthophotoStopsAtOnceAndIsHeldOnceWhenSaved) {
    if (kSanitizerBuild)
        GTEST_SKIP() << "memory peaks are measured in the plain build";
    constexpr int w = 8660, h = 5800;
    const QString file = SaveBlocks(dir.filePath(QStringLiteral("photo_50mp.bmp")), w, h, "BMP");
    Open(file);
    ASSERT_EQ(Zorv->FrameS->FileImage, file);
    ASSERT_TRUE(messages.empty());
    FZorvTools->OrthoInit();
    const int W = FZorvTools->LargeurRes, H = FZorvTools->HauteurRes;
    ASSERT_GE(int64_t{W} * H, 50'000'000);
    const QString target = dir.filePath(QStringLiteral("photo_50mp_R.jpg"));
    const SaveFileHandler previous =
        SetSaveFileHandler([&](const SaveFileRequest& r) { return SaveFileAnswer{target, r.filterIndex}; });
    for (ortho_responder::Arret arret :
         {ortho_responder::Arret::Bouton, ortho_responder::Arret::Echap, ortho_responder::Arret::Fermeture}) {
        SCOPED_TRACE(static_cast<int>(arret));
        ortho_responder::OrthoResponder responder;
        responder.arret = arret;
        FZorvTools->Button12->click();
        QApplication::processEvents();
        EXPECT_EQ(responder.firstPosition, 0);
        EXPECT_EQ(responder.boxes, QStringList{QStringLiteral("On arrete le Calcul ?")});
        EXPECT_FALSE(QFile::exists(target));
        // Asked as the window showed: stopped before the picture was had, not one row made.
        EXPECT_EQ(FZorvTools->LignesCalculees, 0);
        EXPECT_EQ(StopProcess, 0);
    }

    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        ASSERT_TRUE(reset.open(QIODevice::WriteOnly));
        reset.write("5");
    }
    const int64_t base = Status("VmRSS:");
    ortho_responder::OrthoResponder responder;
    FZorvTools->Button12->click();
    QApplication::processEvents();
    const int64_t peak = Status("VmHWM:");
    SetSaveFileHandler(previous);
    const int64_t picture = RowStride(W, 24) * H;
    std::printf("orthophoto %d x %d: peak %.1f MB over %.1f MB, picture %.1f MB\n", W, H, (peak - base) / 1048576.0,
                base / 1048576.0, picture / 1048576.0);
    EXPECT_LE(peak - base, picture + (int64_t{96} << 20));
    EXPECT_EQ(FZorvTools->LignesCalculees, H);
    EXPECT_EQ(responder.previews, QStringList{QStringLiteral("Image : %1 x %2 pixels").arg(W).arg(H)});
    ASSERT_TRUE(responder.boxes.value(0).endsWith(target)) << responder.boxes.join(u'|').toStdString();
    QImageReader::setAllocationLimit(0);
    const QImage saved(target);
    ASSERT_EQ(saved.size(), QSize(W, H));
    // The photo's blocks (the orthophoto of a photo without calibration is the photo), at their centres.
    for (int y = 32; y < H; y += 64 * 13)
        for (int x = 32; x < W; x += 64 * 17)
            EXPECT_TRUE(Near(saved.pixel(x, y), BlockColour(x / 64, y / 64), 16)) << x << ", " << y;
}

// ---- memory, in a process of its own ----

// Run by the test below in a child process (PHOTO_LOAD_CHILD names the photo): a fresh main window opens
// a 36-megapixel photo (beyond the toolkit's default picture limit); the peak memory of the opening stays
// within 1.2 times the photo's pixel bytes over what the process held before; the orthophoto page computes
// the photo's orthophoto, not a white picture; then, with the memory of the process limited, a larger
// photo is refused with a message and the work stays.
TEST_F(PhotoWindowTest, ChildOpensALargePhoto) {
    const QByteArray photo = qgetenv("PHOTO_LOAD_CHILD");
    if (photo.isEmpty())
        GTEST_SKIP() << "run by PhotoLoadMemory in a process of its own";
    const QString file = QFile::decodeName(photo);
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        ASSERT_TRUE(reset.open(QIODevice::WriteOnly));
        reset.write("5");  // the peak starts again from what the process holds now
    }
    const int64_t base = Status("VmRSS:");
    Open(file);
    const int64_t peak = Status("VmHWM:");
    ASSERT_EQ(Zorv->FrameS->FileImage, file);
    const int w = Zorv->FrameS->GetWPix(), h = Zorv->FrameS->GetHPix();
    ASSERT_EQ(w, 7200);
    ASSERT_EQ(h, 5000);
    const int64_t pixels = RowStride(w, 24) * h;
    std::printf("opening peak %.1f MB over %.1f MB, pixels %.1f MB\n", (peak - base) / 1048576.0, base / 1048576.0,
                pixels / 1048576.0);
    EXPECT_LE(peak - base, pixels * 12 / 10);
    EXPECT_TRUE(messages.empty());
    for (int x : {10, 3333, 7100})
        EXPECT_TRUE(Near(Pixel(x, 4000), BlockColour(x / 64, 4000 / 64), 12)) << x;

    // The orthophoto of the page, a quarter of the photo's width: the photo's colours, hardly any white.
    FZorvTools->OrthoInit();
    FZorvTools->edUPix->SetValue(FZorvTools->edUPix->Value() * 4);
    FZorvTools->OrthoUpdate();
    const QImage ortho = FZorvTools->ImageOrtho();
    ASSERT_FALSE(ortho.isNull());
    int64_t white = 0;
    for (int y = 0; y < ortho.height(); y += 3)
        for (int x = 0; x < ortho.width(); x += 3)
            white += (ortho.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_LT(white * 9, int64_t{ortho.width()} * ortho.height() / 2) << "a white orthophoto";

    // Too large for what the process may still take: refused, the work in progress kept.
    const QString larger = QFile::decodeName(qgetenv("PHOTO_LOAD_LARGER"));
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
    limit.rlim_cur = rlim_t(Status("VmSize:") + (64 << 20));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
    Open(larger);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("La photo '") + larger +
                                       QStringLiteral("' est trop grande pour la mémoire disponible")))
        << messages[0].toStdString();
    EXPECT_EQ(Zorv->FrameS->FileImage, file);
}

TEST(PhotoLoadMemory, ALargePhotoIsHeldOnceAndGivesItsOrthophoto) {
    if (!qgetenv("PHOTO_LOAD_CHILD").isEmpty())
        GTEST_SKIP();
    // The sanitizer's shadow memory and its own address-space reservation make the peak and the memory
    // limit meaningless there.
    if (kSanitizerBuild)
        GTEST_SKIP() << "memory peaks and limits are measured in the plain build";
    cadlink_fixture::EnsureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = SaveBlocks(dir.filePath(QStringLiteral("photo_36mp.jpg")), 7200, 5000, "JPG");
    const QString larger = SaveBlocks(dir.filePath(QStringLiteral("photo_48mp.jpg")), 8000, 6000, "JPG");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PHOTO_LOAD_CHILD"), photo);
    env.insert(QStringLiteral("PHOTO_LOAD_LARGER"), larger);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child runs its one test whatever shard of the test program this process is.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PhotoWindowTest.ChildOpensALargePhoto")});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("opening peak")))
            std::printf("%s\n", qPrintable(line));
}

}  // namespace photo_load_test
