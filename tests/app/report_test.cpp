// The calculation report on a real calculation in two frame windows: valid HTML (tidy), every picture it
// links present beside it, the photo's EXIF and GPS (written into the test photo by exiftool) shown, every
// user and file text escaped, the report items switching sections, pictures and layers, and the failures of
// a missing template, a refused dialog and an unwritable folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QToolButton>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_python.h"
#include "cadlink/cad.h"
#include "cadlink/events.h"
#include "cadlink_fixture.h"
#include "rectify/zorv.h"
#include "ui/frame.h"
#include "ui/html_report.h"
#include "ui/main_window.h"
#include "ui/tools_palette.h"
#include "ui/startup.h"
#include "base/tools.h"

namespace report_test {

using namespace vzapi;

// Asks the dynamic loader for the library under its run-time name and drops the reference at once,
// so a test can name the missing library before any picture is loaded.
bool ImageLibraryInstalled() {
    // RTLD_NOW resolves the symbols during the call, so a library that is there but cannot be
    // linked counts as not installed; RTLD_LOCAL keeps its symbols away from later lookups.
    void* probe = ::dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_LOCAL);
    if (probe != nullptr)
        ::dlclose(probe);
    return probe != nullptr;
}

// The input reaches the script on its standard input as UTF-8, so paths and whole pages need no
// quoting; the result is what the script printed.
std::string Python(const std::string& script, const QString& input) {
    return app_python::RunPythonText(script, input.toStdString());
}

// A photo of a façade, with EXIF strings (one of them markup) and a GPS position written by exiftool.
QString MakeExifPhoto(const QString& file) {
    // The beige rectangle covers 300 × 200 of the 600 × 400 pixels, 60000 of 240000, which leaves
    // three quarters of the photo green for the colour check on the report's picture.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(40, 170, 60));  // a green no drawn element has
    QPainter p(&image);
    p.fillRect(QRect(150, 100, 300, 200), QColor(200, 190, 170));
    p.end();
    if (!image.save(file, "JPG", 90))
        return {};
    // The file's path is the last argument and comes from standard input. -overwrite_original
    // keeps exiftool from leaving a backup copy beside the photo, and the longitude is given as a
    // positive number with the reference W, so it reads back as negative.
    const std::string out = Python(
        "import subprocess,sys\n"
        "r=subprocess.run(['exiftool','-q','-overwrite_original','-Make=Cam<b>&Co</b>','-Model=Mod\\u00e8le 7',"
        "'-DateTimeOriginal=2024:05:06 07:08:09','-ModifyDate=2024:05:06 07:08:09','-FocalLength=35',"
        "'-GPSLatitude=48.8584','-GPSLatitudeRef=N','-GPSLongitude=2.2945','-GPSLongitudeRef=W',sys.stdin.read()],"
        "capture_output=True,text=True)\n"
        "print(r.returncode)\n",
        file);
    // The script prints exiftool's return code, so output starting with "0" means success. An
    // empty path tells the caller that the photo could not be saved or tagged.
    return out.rfind("0", 0) == 0 ? file : QString();
}

// The boxes shown, answered OK.
class Boxes {
public:
    // The handler writes into texts through this. texts is declared before previous_, so the list
    // already exists when the initialiser of previous_ installs the handler; keep that order.
    Boxes()
        : previous_(SetMessageBoxHandler([this](MessageKind, const QString& text) {
              texts.push_back(text);
              return int(mrOk);
          })) {}
    // Puts the former handler back before texts is destroyed, so no box can be recorded into a
    // dead list and Boxes objects in nested or successive scopes do not disturb each other.
    ~Boxes() { SetMessageBoxHandler(previous_); }
    std::vector<QString> texts;

private:
    MessageBoxHandler previous_;
};

// Gives each test its own document, two frames and temporary folder. A test sets items, rows or
// the dialog answers, calls doc.Imprime(), then reads the page, the recorded shell calls and the
// boxes.
class ReportTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The folders are program-wide variables: they are kept here before being redirected, and
        // TearDown gives them back to the tests that follow in the process.
        savedDoc = MesDoc;
        savedTemp = MesTemp;
        MesDoc = DossierDonneesProgramme() + QStringLiteral("/general");
        // Only the path is set, the folder is not made: the report has to make it, and the
        // cancelled report is recognised by its absence.
        MesTemp = dir.filePath(QStringLiteral("Temp"));
        ASSERT_TRUE(QFileInfo(MesDoc + QStringLiteral("/ZORVIX_v2.HTML")).isFile()) << MesDoc.toStdString();
        // Records what would be opened instead of starting a browser, so tests can count the
        // openings and compare verb and file.
        previousShell = SetHtmlShellHandler([this](const QString& verb, const QString& file) { shell.push_back({verb, file}); });
        Zorv = &doc;
        owner = std::make_unique<QWidget>();
        owner->resize(1000, 600);
        // Belongs to owner as its child widget and is deleted with it, hence the plain pointer.
        inner = new QWidget(owner.get());
        S = std::make_unique<TFrame1>(owner.get(), kFrameSource, inner);
        D = std::make_unique<TFrame1>(owner.get(), kFrameRectified, inner);
        owner->show();
        QApplication::processEvents();
        doc.CadS = S.get();
        doc.CadD = D.get();
        // Answers 0 for an item listed in items and 1 for the others, so an empty set means a full
        // report. The set is read at each call, which lets a test change it between two reports.
        doc.Dialogues.HTMOk = [this](int n) { return items.count(n) ? 0 : 1; };
        // Hands over the rows as they are at the time of the call, and checks that the
        // measurements are asked for the rectified drawing, not the source one.
        doc.Dialogues.MetreRapport = [this](HANDLE hDrw) {
            EXPECT_EQ(hDrw, D->hDrw);
            return rows;
        };
    }
    void TearDown() override {
        // Delivers the events still waiting while the frames and the document's pointers to them
        // are valid.
        QApplication::processEvents();
        // The document holds plain pointers to the frames, so they are cleared before the frames
        // go; the frames in turn go before owner, on which they were built.
        doc.CadS = doc.CadD = nullptr;
        S.reset();
        D.reset();
        owner.reset();
        Zorv = nullptr;
        for (int type : kEventProcRegistrations)
            vzEventSetProc(type, EventProc, 0, Event);
        SetHtmlShellHandler(previousShell);
        MesDoc = savedDoc;
        MesTemp = savedTemp;
    }
    // Loads the photo into both frames and runs the calculation on the calibration rectangle.
    void Calculate() {
        // The space in the name is deliberate test matter: the report must show both this file
        // name and the full path unchanged.
        photo = MakeExifPhoto(dir.filePath(QStringLiteral("facade 1.jpg")));
        ASSERT_FALSE(photo.isEmpty());
        ASSERT_EQ(S->ChargeImage(photo), 0);
        ASSERT_EQ(D->ChargeImage(photo), 0);
        // This value is looked for in the page as "40.00000", so changing it means changing the
        // expected texts of the full report test.
        doc.Coef = 40;
        doc.Dcc = -1600;
        doc.CoefNul = true;
        doc.Calcul();
        // Both views span 640 × 440 around the origin, room for 600 × 400 with 20 on each side, so
        // the report's pictures do not depend on an earlier zoom.
        vzWndZoomRect(S->Win(), -320, -220, 320, 220);
        vzWndZoomRect(D->Win(), -320, -220, 320, 220);
    }
    QString Page() const { return MesTemp + QStringLiteral("/Temp.HTML"); }
    // A page that is missing or cannot be opened gives an empty text, so the comparisons fail with
    // a message instead of stopping the test here.
    QString PageText() const {
        QFile f(Page());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The section markers of the page, in order.
    QStringList Sections() const {
        // Closing markers do not match, as a "/" follows their "<". Repeated sections are kept, so
        // the list shows how often a part was written as well as its place.
        QStringList out;
        static const QRegularExpression open(QStringLiteral("<(SECTION[0-9A-Z]+)>"));
        for (auto it = open.globalMatch(PageText()); it.hasNext();)
            out << it.next().captured(1);
        return out;
    }
    // The picture a report links for one field's image: the src of the image whose alt text is alt.
    std::string ImageSources() const {
        // Collects the src of each img tag in page order, one per line. A tag without src gives an
        // empty line, which the callers drop with SkipEmptyParts.
        return Python(
            "import sys, html.parser\n"
            "class P(html.parser.HTMLParser):\n"
            "    def __init__(s):\n"
            "        super().__init__(); s.src=[]\n"
            "    def handle_starttag(s, tag, a):\n"
            "        if tag == 'img': s.src.append(dict(a).get('src',''))\n"
            "p=P(); p.feed(sys.stdin.read()); print('\\n'.join(p.src))\n",
            PageText());
    }
    // A link must be a bare file name, so that page and pictures can be moved together, and must
    // lead to a file Qt recognises as an image. A page without any picture fails too.
    void ExpectEveryPictureBesideThePage() const {
        const QStringList srcs = QString::fromStdString(ImageSources()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_FALSE(srcs.isEmpty());
        for (const QString& src : srcs) {
            EXPECT_FALSE(src.contains(u'/')) << src.toStdString();
            EXPECT_TRUE(QImageReader(MesTemp + u'/' + src).canRead()) << src.toStdString();
        }
    }

    QTemporaryDir dir;
    QString savedDoc, savedTemp, photo;
    // Zorv points to this object from SetUp to TearDown, so program code that uses the global
    // works on the test's document.
    cZorv doc;
    std::unique_ptr<QWidget> owner;
    QWidget* inner = nullptr;
    std::unique_ptr<TFrame1> S, D;
    std::vector<std::pair<QString, QString>> shell;
    HtmlShellHandler previousShell;
    std::set<int> items;  // the report items left unticked
    QList<cMetreLigneRapport> rows;
};

// A macro and not a function, because GTEST_FAIL returns from the function it stands in: here the
// test itself ends. The do-while makes it a single statement that takes a semicolon.
#define REQUIRE_IMAGE_LIBRARY()                                   \
    do {                                                          \
        if (!ImageLibraryInstalled())                             \
            GTEST_FAIL() << "the image library is not installed"; \
    } while (0)

TEST_F(ReportTest, TheWholeReportIsValidEscapedAndComplete) {
    REQUIRE_IMAGE_LIBRARY();
    Calculate();
    doc.NoDossier = QStringLiteral("2024-017");
    // One text with quotes, an ampersand, accents, a line break and markup, so that each kind of
    // escaping shows up in the page.
    doc.Dossier = QStringLiteral("Façade \"Nord\" & cour\r\n<i>2e</i> étage");
    // Each row pairs a summary with its detail lines, fields separated by "|". Two rows are
    // expected to give SECTION5D twice, and the one row with details gives SECTION5C once.
    rows = {{QStringLiteral("Polyligne|<script>alert(1)</script>||||1|1.00|12.500|9.375|"),
             QStringLiteral("101|12.500|9.375|")},
            {QStringLiteral("Ligne|Murs||||2|2.00|3.000|0.000|"), QString()}};
    Boxes boxes;
    doc.Imprime();
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0], std::make_pair(QStringLiteral("open"), Page()));
    const QString page = PageText();
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR")) {
        // The page and its pictures, to be looked at in a browser.
        const QString keep = QString::fromUtf8(shots) + QStringLiteral("/report");
        QDir().mkpath(keep);
        for (const QString& f : QDir(MesTemp).entryList(QDir::Files)) {
            // QFile::copy refuses to replace an existing file, so the copy left by an earlier run
            // is removed first.
            QFile::remove(keep + u'/' + f);
            QFile::copy(MesTemp + u'/' + f, keep + u'/' + f);
        }
    }

    EXPECT_EQ(Sections(), (QStringList{"SECTION0", "SECTION1", "SECTION2", "SECTION3", "SECTION4", "SECTION5A",
                                       "SECTION5B", "SECTION5C", "SECTION5D", "SECTION5D", "SECTION7", "SECTION8",
                                       "SECTION9"}));
    // Every field filled.
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\\{[A-Za-z_0-9]+\\}")))) << page.toStdString();
    // tidy finds no error.
    const std::string tidy = Python(
        "import os,subprocess,sys,tempfile\n"
        "f=tempfile.NamedTemporaryFile('w',suffix='.html',delete=False,encoding='utf-8'); f.write(sys.stdin.read()); f.close()\n"
        "r=subprocess.run(['tidy','-errors','-q',f.name],capture_output=True,text=True)\n"
        "os.unlink(f.name)\n"
        "print('rc',r.returncode); print(r.stderr)\n",
        page);
    // tidy returns 0 only when it has neither errors nor warnings. The next check also demands
    // that nothing was printed after the code.
    EXPECT_EQ(tidy.rfind("rc 0", 0), 0u) << tidy;
    EXPECT_EQ(QString::fromStdString(tidy).trimmed(), QStringLiteral("rc 0")) << tidy;
    ExpectEveryPictureBesideThePage();
    for (const char* name : {"PhotoSource.jpg", "PhotoDest.jpg"}) {
        // The size is asked of the reader without decoding the picture.
        QImageReader reader(MesTemp + u'/' + QString::fromUtf8(name));
        EXPECT_EQ(reader.size().width(), 1024) << name;
    }

    // What a browser reads: the user's texts as typed, no script element, the photo's metadata.
    const std::string text = Python(
        "import sys, html.parser\n"
        "class P(html.parser.HTMLParser):\n"
        "    def __init__(s):\n"
        "        super().__init__(convert_charrefs=True); s.t=[]; s.tags=set()\n"
        "    def handle_starttag(s, tag, a): s.tags.add(tag)\n"
        "    def handle_data(s, d):\n"
        "        if d.strip(): s.t.append(d.strip())\n"
        "p=P(); p.feed(sys.stdin.read())\n"
        "print('script' in p.tags, 'i' in p.tags)\n"
        "sys.stdout.buffer.write('\\n'.join(p.t).encode('utf-8'))\n",
        page);
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("False False"));
    // The parser has turned character references back into characters, so these are the texts a
    // reader sees. The two lines of the project name are separate entries because a BR tag splits
    // them.
    EXPECT_TRUE(lines.contains(QStringLiteral("<script>alert(1)</script>"))) << text;
    EXPECT_TRUE(lines.contains(QStringLiteral("Façade \"Nord\" & cour"))) << text;
    EXPECT_TRUE(lines.contains(QStringLiteral("<i>2e</i> étage"))) << text;
    // The raw page is checked as well: the markup must be written as references, the line break
    // "\r\n" must have become one BR, and "é" must stand as &#233;.
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    EXPECT_TRUE(page.contains(QStringLiteral("cour<BR>&lt;i&gt;2e&lt;/i&gt; &#233;tage")));
    for (const QString& expected : {QStringLiteral("PROJET ZORVIX"), QStringLiteral("2024-017"),
                                    QStringLiteral("facade 1.jpg"), photo, QStringLiteral("Cam<b>&Co</b>"),
                                    QStringLiteral("Modèle 7"), QStringLiteral("2024:05:06 07:08:09"),
                                    QStringLiteral("600"), QStringLiteral("400"), QStringLiteral("40.00000"),
                                    QStringLiteral("NOTE DE CALCUL"), QStringLiteral("Calculé et imprimé par ZORVIX"),
                                    QStringLiteral("101"), QStringLiteral("12.500"), QStringLiteral("9.375"),
                                    QStringLiteral("Murs"), QStringLiteral("3.000")})
        EXPECT_TRUE(lines.contains(expected) || QString::fromUtf8(text).contains(expected)) << expected.toStdString();
    // Here the whole text must match, unlike the loop above, which also accepts a value inside a
    // longer text such as a label with its number.
    EXPECT_TRUE(lines.contains(QStringLiteral("600 × 400"))) << text;
    // The GPS position in signed degrees, as exiftool reads it from the photo (west is negative).
    const std::string gps = Python(
        "import subprocess,sys\n"
        "r=subprocess.run(['exiftool','-n','-s3','-GPSLatitude','-GPSLongitude',sys.stdin.read()],capture_output=True,text=True)\n"
        "print(' '.join(r.stdout.split()))\n",
        photo);
    const QStringList degrees = QString::fromStdString(gps).trimmed().split(u' ');
    // Both values are indexed below, so the test stops here if exiftool did not return exactly
    // two.
    ASSERT_EQ(degrees.size(), 2) << gps;
    // Looks among the texts ending in "°" for a number within 0.001 of the value, which leaves
    // room for rounding in the page. With −2.2945 expected, a page showing 2.2945 is 4.589 away
    // and fails.
    auto shown = [&](double value) {
        for (const QString& l : lines) {
            if (!l.endsWith(u'°'))
                continue;
            bool ok = false;
            const double v = l.chopped(1).toDouble(&ok);
            if (ok && std::abs(v - value) < 1e-3)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(shown(degrees[0].toDouble())) << gps << text;
    EXPECT_TRUE(shown(degrees[1].toDouble())) << gps << text;
}

TEST_F(ReportTest, ReportItemsSwitchPartsAndLayers) {
    REQUIRE_IMAGE_LIBRARY();
    Calculate();
    // A single row without an area and with one detail line, so SECTION5C and SECTION5D are each
    // expected once.
    rows = {{QStringLiteral("Polyligne|Toit||||1|1.00|4.000||"), QStringLiteral("101|4.000| |")}};
    // off holds the item numbers to answer with 0, and sections the markers the page must then
    // hold, in page order.
    struct Case {
        const char* name;
        std::set<int> off;
        QStringList sections;
    };
    const QStringList all{"SECTION0", "SECTION1", "SECTION2", "SECTION3", "SECTION4", "SECTION5A", "SECTION5B",
                          "SECTION5C", "SECTION5D", "SECTION7", "SECTION8", "SECTION9"};
    // Item 1 governs SECTION1, item 2 SECTION2 and SECTION3, item 8 SECTION4, item 15 the four
    // parts of SECTION5, and item 16 SECTION5C alone.
    const Case cases[] = {
        {"all", {}, all},
        {"no company", {1}, {"SECTION0", "SECTION2", "SECTION3", "SECTION4", "SECTION5A", "SECTION5B", "SECTION5C",
                             "SECTION5D", "SECTION7", "SECTION8", "SECTION9"}},
        // Item 2 off: its sub-items do not matter.
        {"no source", {2}, {"SECTION0", "SECTION1", "SECTION4", "SECTION5A", "SECTION5B", "SECTION5C", "SECTION5D",
                            "SECTION7", "SECTION8", "SECTION9"}},
        {"no rectified", {8}, {"SECTION0", "SECTION1", "SECTION2", "SECTION3", "SECTION5A", "SECTION5B", "SECTION5C",
                               "SECTION5D", "SECTION7", "SECTION8", "SECTION9"}},
        {"no measurement", {15}, {"SECTION0", "SECTION1", "SECTION2", "SECTION3", "SECTION4", "SECTION7", "SECTION8",
                                  "SECTION9"}},
        {"no detail", {16}, {"SECTION0", "SECTION1", "SECTION2", "SECTION3", "SECTION4", "SECTION5A", "SECTION5B",
                             "SECTION5D", "SECTION7", "SECTION8", "SECTION9"}},
    };
    // The reports run one after another on the same document and folder, so a part left over from
    // the previous page would show in the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items = c.off;
        Boxes boxes;  // a second report replaces the page without a question
        doc.Imprime();
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(Sections(), c.sections);
        ExpectEveryPictureBesideThePage();
    }
    // An open polyline's detail line has a blank area.
    items = {};
    doc.Imprime();
    EXPECT_TRUE(PageText().contains(QStringLiteral("<div class=\"n\">4.000</div><div class=\"n\"> </div>")));
    // A picture switched off names the blank picture (as the missing company logo does); the page links
    // nothing missing.
    items = {3, 9};
    doc.Imprime();
    // Items 3 and 9 account for one blank picture each, the logo for the third.
    EXPECT_EQ(QString::fromStdString(ImageSources()).split(u'\n', Qt::SkipEmptyParts).count(QStringLiteral("blanc.jpg")), 3);
    // Item 6 off: the source picture is made without the photo, whose layer stays off; the object layers are on.
    auto greenShare = [&](const QString& file) {
        // Samples one pixel in four in each direction. A file that cannot be read gives a null
        // image and 0/0, which is not a number and fails both the "greater" and the "less" check.
        const QImage image(file);
        int green = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) {
                const QColor c = image.pixelColor(x, y);
                // The photo's green (40, 170, 60) passes the three limits with room for JPEG
                // losses, while the beige (200, 190, 170) fails on red and blue.
                green += c.green() > 130 && c.red() < 90 && c.blue() < 110 ? 1 : 0;
            }
        return double(green) / ((image.height() / 4) * (image.width() / 4));
    };
    items = {};
    doc.Imprime();
    // This report with the photo comes first to prove that the measure finds the green; without
    // it, the low share expected next would prove little.
    EXPECT_GT(greenShare(MesTemp + QStringLiteral("/PhotoSource.jpg")), 0.1);
    items = {6};
    doc.Imprime();
    EXPECT_LT(greenShare(MesTemp + QStringLiteral("/PhotoSource.jpg")), 0.01);
    // Read after the report has ended: the photo's layer remains off in the source frame only, and
    // the rectified frame keeps its own.
    EXPECT_EQ(vzPropGetBool(S->LayerImage.hTab, VZ_PROP_LAYER_VISIBLE), 0);
    EXPECT_EQ(vzPropGetBool(S->LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE), 1);
    EXPECT_EQ(vzPropGetBool(D->LayerImage.hTab, VZ_PROP_LAYER_VISIBLE), 1);
}

TEST_F(ReportTest, NothingHappensWhenTheItemsDialogIsCancelled) {
    int asked = 0;
    // The answer 2 stands for a cancelled dialog, and the counter shows that the question was put
    // exactly once.
    doc.Dialogues.HTMImprime = [&] {
        ++asked;
        return 2;
    };
    doc.Imprime();
    EXPECT_EQ(asked, 1);
    // SetUp does not make this folder, so its absence shows that the report stopped before
    // preparing any output.
    EXPECT_FALSE(QFileInfo::exists(MesTemp));
    EXPECT_TRUE(shell.empty());
}

TEST_F(ReportTest, AnEmptyListAndNoPhotoStillGiveAValidPage) {
    // No photo, no calculation, no measurement rows: no measurement section, empty photo fields, pictures
    // of the empty views.
    Boxes boxes;
    doc.Imprime();
    EXPECT_TRUE(boxes.texts.empty());
    // The rows are empty here, and the four parts of SECTION5 are left out together although no
    // item is switched off.
    EXPECT_EQ(Sections(), (QStringList{"SECTION0", "SECTION1", "SECTION2", "SECTION3", "SECTION4", "SECTION7",
                                       "SECTION8", "SECTION9"}));
    EXPECT_TRUE(PageText().contains(QStringLiteral("<td>0 &#215; 0</td>")));
    ExpectEveryPictureBesideThePage();
    const std::string tidy = Python(
        "import os,subprocess,sys,tempfile\n"
        "f=tempfile.NamedTemporaryFile('w',suffix='.html',delete=False,encoding='utf-8'); f.write(sys.stdin.read()); f.close()\n"
        "r=subprocess.run(['tidy','-errors','-q',f.name],capture_output=True,text=True)\n"
        "os.unlink(f.name)\n"
        "print('rc',r.returncode, r.stderr.strip())\n",
        PageText());
    EXPECT_EQ(QString::fromStdString(tidy).trimmed(), QStringLiteral("rc 0")) << tidy;
}

TEST_F(ReportTest, ADocumentWithoutFramesStillWritesAPage) {
    // Only the document's pointers are cleared; the frames live on in S and D. The rows are filled
    // on purpose, so the missing measurement section comes from the missing drawing and not from
    // an empty list.
    doc.CadS = doc.CadD = nullptr;
    rows = {{QStringLiteral("Ligne|Murs||||2|2.00|3.000|0.000|"), QString()}};
    Boxes boxes;
    doc.Imprime();
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(shell.size(), 1u);
    // No rectified drawing, so no measurement list to ask for.
    EXPECT_EQ(Sections(), (QStringList{"SECTION0", "SECTION1", "SECTION2", "SECTION3", "SECTION4", "SECTION7",
                                       "SECTION8", "SECTION9"}));
    ExpectEveryPictureBesideThePage();
}

TEST_F(ReportTest, MissingTemplateOrFolderGiveTheirResults) {
    {
        // No template: an empty page is written and opened.
        MesDoc = dir.filePath(QStringLiteral("nothing"));
        Boxes boxes;
        doc.Imprime();
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(QFileInfo(Page()).size(), 0);
        // One opening is recorded here, and the list is not emptied before the second part.
        ASSERT_EQ(shell.size(), 1u);
    }
    {
        // A temp folder that cannot be made: one message for it, one for the page, nothing opened.
        MesTemp = dir.filePath(QStringLiteral("no/such"));
        // The parent folder "no" does not exist either, and the report is expected to fail rather
        // than make the whole path.
        Boxes boxes;
        doc.Imprime();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0], QStringLiteral("Impossible de créer le répertoire ") + MesTemp);
        // Still the single opening from the first part, so the failed report opened nothing.
        EXPECT_EQ(shell.size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(MesTemp));
    }
}

// The main window's menu item "Imprimer", the palette's button "Imprimer" and each frame's button
// "Imprimer le plan" all start the report.
TEST(ReportCommands, EveryImprimerStartsTheReport) {
    // The application and the engine have to be running before the main window is built.
    cadlink_fixture::EnsureApplication();
    cadlink_fixture::EnsureEngineStarted();
    auto form = std::make_unique<TForm1>();
    form->ArreteMoteur = false;  // the engine serves the next tests of the process
    form->show();
    QApplication::processEvents();
    // Zorv is now the main window's document, not one made by a fixture; the test needs it to
    // install its dialog answer.
    ASSERT_NE(Zorv, nullptr);
    int asked = 0;
    Zorv->Dialogues.HTMImprime = [&] {
        ++asked;
        return 2;  // cancelled: nothing is written
    };
    form->aImprimer->trigger();
    EXPECT_EQ(asked, 1);
    ASSERT_NE(FZorvTools, nullptr);
    FZorvTools->Button3->click();
    EXPECT_EQ(asked, 2);
    Zorv->FrameS->bVue->click();
    // The two frame buttons are checked by one count: it goes from 2 to 4 only if each click
    // starts one report.
    Zorv->FrameD->bVue->click();
    EXPECT_EQ(asked, 4);
    // The dialog answer refers to asked, a local declared after form and so destroyed before it.
    // Destroying the window here keeps that reference valid for as long as the window lives.
    form.reset();
}

}  // namespace report_test
