// The report builder's stylesheet inlining (the linked stylesheet's class rules become inline styles) and
// pictures (a view rendered into a JPEG in the output folder, BMP pictures converted to JPEG).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app_python.h"
#include "cadlink_fixture.h"
#include "rectify/frame_elements.h"
#include "ui/frame.h"
#include "ui/html_report.h"

namespace html_style_test {

using namespace vzapi;

// Drives cHTML and the picture functions directly and compares returned numbers, resulting text
// and files on disk. The HtmlStyleTest cases need no engine view: they fill Sl, the document
// lines, and SlStyle, the rules, by hand, or write small files into a temporary folder. The
// PictureTest cases open a frame window, draw a few shapes, zoom, and read back the area the
// window really shows, since the expected picture sizes are computed from that area. Both fixtures
// own a temporary folder, so the files of one test cannot reach another.
void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    // ASSERT_TRUE returns from the function it stands in, which therefore has to return void; a
    // failure here ends Write but not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(bytes);
}

// An unreadable file gives an empty array, so two unreadable files compare equal. The conversion
// results are checked as well as the hashes for that reason.
QByteArray Hash(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// GoogleTest builds a new fixture object for each test, so dir is a fresh folder each time and is
// removed with its contents when the object is destroyed.
class HtmlStyleTest : public ::testing::Test {
protected:
    void SetUp() override {
        cadlink_fixture::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

TEST_F(HtmlStyleTest, ClassRulesBecomeInlineStyles) {
    cHTML h;
    h.Sl = QStringList{QStringLiteral("<p class=\"a\">x</p><td class=\"a\">y</td>"), QStringLiteral("<p class=\"b\">z</p>")};
    h.SlStyle = QStringList{QStringLiteral(".a{color:red}"), QStringLiteral(".b { font-weight: bold; margin: 0 ; }"),
                            QStringLiteral(".unused{color:blue}")};
    // The result counts the rules that were applied, not the places changed: '.a' fills two tags
    // and '.b' one, which gives 2, and '.unused' adds nothing.
    EXPECT_EQ(h.RemplaceStyles(), 2);
    EXPECT_EQ(h.Sl.at(0), QStringLiteral("<p style=\"color:red\">x</p><td style=\"color:red\">y</td>"));
    // The spaces around each declaration and the last ';' are dropped, while the space after a ':'
    // stays.
    EXPECT_EQ(h.Sl.at(1), QStringLiteral("<p style=\"font-weight: bold; margin: 0\">z</p>"));
}

TEST_F(HtmlStyleTest, DeclarationsMakeOneStyleAttribute) {
    struct Case {
        QString declarations;
        QString style;
    };
    // Declarations are split at ';', trimmed and joined with "; ", so " a: 1 ;b:2; " becomes "a:
    // 1; b:2". The result sits inside a double-quoted attribute, so inner double quotes turn into
    // single ones and the characters <, & and > are escaped.
    const Case cases[] = {
        {QStringLiteral("color:red"), QStringLiteral("style=\"color:red\"")},
        {QStringLiteral(" a: 1 ;b:2; "), QStringLiteral("style=\"a: 1; b:2\"")},
        {QStringLiteral("a:1;;b:2"), QStringLiteral("style=\"a:1\"")},  // two ';' end the list
        {QStringLiteral("font-family:\"Noto Sans\""), QStringLiteral("style=\"font-family:'Noto Sans'\"")},
        {QStringLiteral("content:\"<&>\""), QStringLiteral("style=\"content:'&lt;&amp;&gt;'\"")},
        {QString(), QStringLiteral("style=\"\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cHTML::MiseEnFormeStyle(c.declarations), c.style) << c.declarations.toStdString();
}

TEST_F(HtmlStyleTest, OneRuleByClassName) {
    cHTML h;
    // The expected position counts from 1 over the whole text with CR LF between lines: 3 for
    // "<p>", 2 for the line end, 3 for "<p " and 1 for the start, so 9, where the class attribute
    // begins.
    h.Sl = QStringList{QStringLiteral("<p>"), QStringLiteral("<p class=\"note\">")};
    h.SlStyle = QStringList{QStringLiteral(".notes{color:green}"), QStringLiteral(".x{a:b}")};
    // '.note' finds '.notes' first: a substring search, as the rule lookup is.
    EXPECT_EQ(h.RemplaceStyle(QStringLiteral("note")), 3 + 2 + 3 + 1);
    EXPECT_EQ(h.Sl.at(1), QStringLiteral("<p style=\"color:green\">"));
    // 0 stands for nothing replaced; here no rule contains the name.
    EXPECT_EQ(h.RemplaceStyle(QStringLiteral("absent")), 0);
    EXPECT_EQ(h.RemplaceStyle(QStringLiteral("x")), 0);  // the rule exists, the class does not occur
}

TEST_F(HtmlStyleTest, TagsAndAttributesAreFound) {
    cHTML h;
    h.Sl = QStringList{QStringLiteral("<html><head>"), QStringLiteral("<link rel=\"icon\" href=\"i.png\">"),
                       QStringLiteral("<link rel=\"stylesheet\" href=\"css/style.css\" >"), QStringLiteral("</head>")};
    // Two link tags are present and the rel value picks the second. The tag comes back without its
    // angle brackets and without the space before '>', in the form Attribut takes.
    const QString tag = h.ChercheBalise(QStringLiteral("link"), QStringLiteral("rel"), QStringLiteral("stylesheet"));
    EXPECT_EQ(tag, QStringLiteral("link rel=\"stylesheet\" href=\"css/style.css\""));
    EXPECT_EQ(h.ChercheBalise(QStringLiteral("link"), QStringLiteral("rel"), QStringLiteral("alternate")), QString());
    // An empty tag name matches by attribute and value alone.
    EXPECT_EQ(h.ChercheBalise(QString(), QStringLiteral("href"), QStringLiteral("i.png")),
              QStringLiteral("link rel=\"icon\" href=\"i.png\""));
    struct Case {
        QString tag, att, value;
    };
    // Only double-quoted values are read, and a value whose closing quote is missing runs to the
    // end of the tag. An absent attribute and an unreadable one both give an empty text.
    const Case cases[] = {
        {tag, QStringLiteral("href"), QStringLiteral("css/style.css")},
        {tag, QStringLiteral("rel"), QStringLiteral("stylesheet")},
        {tag, QStringLiteral("title"), QString()},
        {QStringLiteral("link href=style.css"), QStringLiteral("href"), QString()},    // unquoted: not read
        {QStringLiteral("link href='style.css'"), QStringLiteral("href"), QString()},  // single quotes: not read
        {QStringLiteral("a href=\"open"), QStringLiteral("href"), QStringLiteral("open")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cHTML::Attribut(c.tag, c.att), c.value) << c.tag.toStdString() << " " << c.att.toStdString();
}

TEST_F(HtmlStyleTest, AStylesheetOfTheDocumentsFolderIsInlined) {
    const QString page = Path("page.html");
    Write(page,
          "<html><head><link rel=\"stylesheet\" href=\"css/style.css\"></head>\n"
          "<body><h1 class=\"titre\">T</h1><p class=\"texte\">x</p><p class=\"texte\">y</p></body></html>\n");
    // The page links to css/style.css, but the file lies beside the page: the folder part of the
    // link is not used to find it.
    Write(Path("style.css"), ".titre { color: #205080; font-size: 20px }\r\n.texte{margin:0}\r\n");
    cHTML h;
    // Two rules applied, although '.texte' fills two paragraphs.
    EXPECT_EQ(h.Style(page), 2);
    EXPECT_EQ(h.Fichier, page);
    EXPECT_EQ(h.SlStyle.size(), 2);
    const QString text = h.Sl.join(u'\n');
    EXPECT_FALSE(text.contains(QStringLiteral("class=")));
    EXPECT_TRUE(text.contains(QStringLiteral("<h1 style=\"color: #205080; font-size: 20px\">T</h1>")));
    EXPECT_EQ(text.count(QStringLiteral("<p style=\"margin:0\">")), 2);
    // Without the stylesheet nothing is inlined and nothing is shown.
    QFile::remove(Path("style.css"));
    // A new object starts with no rules, so those loaded for h cannot hide the missing stylesheet.
    cHTML g;
    EXPECT_EQ(g.Style(page), 0);
    EXPECT_TRUE(g.SlStyle.isEmpty());
    EXPECT_TRUE(g.Sl.join(u'\n').contains(QStringLiteral("class=\"titre\"")));
    // A missing document leaves the document as it was.
    g.Sl = QStringList{QStringLiteral("<p class=\"a\">")};
    EXPECT_EQ(g.Style(Path("none.html")), 0);
    EXPECT_EQ(g.Sl, QStringList{"<p class=\"a\">"});
}

TEST_F(HtmlStyleTest, BitmapsBecomeJpegsWithTheirQualityLimited) {
    QImage picture(64, 48, QImage::Format_RGB32);
    // x * 4 reaches 252 and y * 5 reaches 235, so both fit a colour channel; the product term adds
    // fine detail, which makes the JPEG quality show in the file.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    const QString bmp = Path("photo.bmp");
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    struct Case {
        int quality, same;
    };
    // Qualities are limited to 10..100. Each case pairs a value outside that range with the limit
    // it must be brought to, and equal file hashes prove that both gave the same encoding.
    const Case cases[] = {{0, 10}, {-5, 10}, {150, 100}, {1000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const QString a = Path("a.jpg"), b = Path("b.jpg");
        EXPECT_EQ(ConvertBMP2JPG(bmp, a, c.quality), a);
        EXPECT_EQ(ConvertBMP2JPG(bmp, b, c.same), b);
        EXPECT_EQ(Hash(a), Hash(b));
        QImageReader reader(a);
        EXPECT_EQ(reader.format(), QByteArray("jpeg"));
        EXPECT_EQ(reader.size(), QSize(64, 48));
    }
    // Quality matters: 10 and 100 differ.
    ConvertBMP2JPG(bmp, Path("low.jpg"), 10);
    ConvertBMP2JPG(bmp, Path("high.jpg"), 100);
    EXPECT_LT(QFileInfo(Path("low.jpg")).size(), QFileInfo(Path("high.jpg")).size());
    // Not a BMP: returned unconverted; a missing BMP: empty.
    EXPECT_EQ(ConvertBMP2JPG(Path("photo.png"), Path("c.jpg"), 80), Path("photo.png"));
    // photo.png was never written, so the name's extension alone decided, and no target was made.
    EXPECT_FALSE(QFileInfo::exists(Path("c.jpg")));
    EXPECT_EQ(ConvertBMP2JPG(Path("missing.bmp"), Path("c.jpg"), 80), QString());
    // A damaged BMP gives an empty text as well.
    Write(Path("bad.bmp"), "BM not a bitmap");
    // The bytes begin with the BMP signature but hold no usable header, so the file opens and the
    // decoding fails.
    EXPECT_EQ(ConvertBMP2JPG(Path("bad.bmp"), Path("c.jpg"), 80), QString());
}

TEST_F(HtmlStyleTest, ConvertingKeepsAnExistingJpegUnlessAsked) {
    const QString bmp = Path("img.bmp"), jpg = Path("img.JPG");
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    Write(jpg, "existing");
    // With 0 as the last argument an existing target is kept and its name returned; with 1 it is
    // written again from the bitmap.
    EXPECT_EQ(Convert2JPG(bmp, 80, 0), jpg);
    EXPECT_EQ(QFileInfo(jpg).size(), 8);  // not read, not rewritten
    EXPECT_EQ(Convert2JPG(bmp, 80, 1), jpg);
    EXPECT_EQ(QImageReader(jpg).size(), QSize(20, 10));
    // A JPEG source is its own target: never deleted.
    const QString source = Path("source.jpg");
    ASSERT_TRUE(picture.save(source, "JPG"));
    EXPECT_EQ(Convert2JPG(source, 80, 1), source);
    EXPECT_TRUE(QFileInfo::exists(source));
}

// A view of the engine in a frame window, on a drawing with a few lines.
class PictureTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        owner = std::make_unique<QWidget>();
        // inner is a child of owner, which deletes it; the plain pointer must not be deleted here.
        inner = new QWidget(owner.get());
    }
    void TearDown() override {
        QApplication::processEvents();
        // The frame was built on owner and inner, so it goes first, while both still exist.
        frame.reset();
        owner.reset();
    }
    HANDLE MakeView(int w, int h) {
        // The size is set before the frame is built, and the events are processed after show so
        // that the window is laid out before a test zooms and measures it.
        owner->resize(w, h);
        frame = std::make_unique<TFrame1>(owner.get(), kFrameSource, inner);
        owner->show();
        QApplication::processEvents();
        const HANDLE model = frame->Model();
        vzBlockAddLine(model, -100, -100, 100, 100);
        vzBlockAddLine(model, -100, 100, 100, -100);
        vzBlockAddCircle(model, 0, 0, 50, 0);
        return frame->Win();
    }
    struct Area {
        double x1, y1, x2, y2;
    };
    // The visible area can be larger than the rectangle asked for, because it follows the window's
    // proportions. Tests compute from these values and not from the zoom arguments.
    static Area Shown(HANDLE win) {
        return {vzPropGetFloat(win, VZ_PROP_WND_XMIN), vzPropGetFloat(win, VZ_PROP_WND_YMIN),
                vzPropGetFloat(win, VZ_PROP_WND_XMAX), vzPropGetFloat(win, VZ_PROP_WND_YMAX)};
    }
    QTemporaryDir dir;
    std::unique_ptr<QWidget> owner;
    QWidget* inner = nullptr;
    std::unique_ptr<TFrame1> frame;
};

TEST_F(PictureTest, AViewIsRenderedOneThousandTwentyFourPixelsWide) {
    const HANDLE win = MakeView(900, 500);
    ASSERT_NE(win, nullptr);
    vzWndZoomRect(win, -150, -150, 150, 150);
    const Area a = Shown(win);
    ASSERT_GT(a.x2 - a.x1, 0);
    cHTML h(QString(), dir.path(), QString());
    // The name's folder is dropped and its extension replaced, so the picture lands in the
    // builder's folder as plan.jpg.
    const QString path = h.CreerJPG(win, 0, QStringLiteral("C:\\autre\\plan.bmp"), 1000, 80);
    EXPECT_EQ(path, dir.path() + QStringLiteral("/plan.jpg"));
    QImageReader reader(path);
    ASSERT_TRUE(reader.canRead()) << path.toStdString();
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const double w = a.x2 - a.x1, ht = a.y2 - a.y1;
    // The width is fixed at 1024 and the height follows the area: 540 by 300 units would give 1024
    // * 300 / 540, rounded to 569. An area taller than wide gives a square.
    const QSize expected = ht > w ? QSize(1024, 1024) : QSize(1024, int(std::lround(1024 * ht / w)));
    EXPECT_EQ(reader.size(), expected);
    // The picture shows the drawing: the middle row crosses the circle and the two lines, which stand out
    // from the view's background.
    const QImage image = reader.read();
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR"))
        image.save(QString::fromUtf8(shots) + QStringLiteral("/creer_jpg.png"));
    // The zoom leaves at least 50 units around the drawing, so a pixel near the corner shows plain
    // background.
    const int background = qGray(image.pixel(2, 2));
    int runs = 0;
    bool inLine = false;
    for (int x = 0; x < image.width(); ++x) {
        // The row lies 20 pixels off the middle because the two diagonals meet at the centre and
        // would count as one stroke there. The threshold of 30 grey levels ignores small JPEG
        // noise.
        const bool line = std::abs(qGray(image.pixel(x, image.height() / 2 + 20)) - background) > 30;
        // Only the step from background to stroke counts, so a stroke several pixels wide adds
        // one.
        runs += line && !inLine ? 1 : 0;
        inLine = line;
    }
    EXPECT_EQ(runs, 4);  // line, circle, circle, line
    // A negative margin counts screen pixels: -10 grows the area by 10 pixels' worth of units on each side,
    // which the picture's proportions show.
    const double m = 10 * vzPropGetFloat(win, VZ_PROP_WND_PIXELSIZE);
    ASSERT_GT(m, 0);
    const QString grown = h.CreerJPG(win, -10, QStringLiteral("grown"), 1000, 80);
    EXPECT_EQ(QImageReader(grown).size(), QSize(1024, int(std::lround(1024 * (ht + 2 * m) / (w + 2 * m)))));
    // A positive margin counts drawing units.
    const QString units = h.CreerJPG(win, 40, QStringLiteral("units"), 1000, 80);
    // 40 units on both sides add 80 to each dimension: an area of 540 by 300 would become 620 by
    // 380, and the height would go from 569 to 628.
    EXPECT_EQ(QImageReader(units).size(), QSize(1024, int(std::lround(1024 * (ht + 80) / (w + 80)))));
    // exiftool reads the same size from the file.
    const std::string out = app_python::RunPythonText(
        "import subprocess,sys\n"
        "print(subprocess.run(['exiftool','-s3','-ImageSize',sys.stdin.read()],capture_output=True,text=True).stdout.strip())\n",
        path.toStdString());
    // exiftool has to be installed: without it subprocess.run raises and the script prints no
    // size.
    EXPECT_EQ(QString::fromStdString(out).trimmed(),
              QStringLiteral("%1x%2").arg(expected.width()).arg(expected.height()));
}

TEST_F(PictureTest, ATallViewIsMadeSquareAndTheMarginWidensIt) {
    const HANDLE win = MakeView(300, 700);
    ASSERT_NE(win, nullptr);
    vzWndZoomRect(win, -100, -100, 100, 100);
    const Area a = Shown(win);
    // The square result below means something only if the area really is taller than wide.
    ASSERT_GT(a.y2 - a.y1, a.x2 - a.x1);
    cHTML h(QString(), dir.path(), QString());
    EXPECT_EQ(QImageReader(h.CreerJPG(win, 0, QStringLiteral("tall"), 1000, 80)).size(), QSize(1024, 1024));
    // A negative margin counts pixels of the view: the area grows on each side, the picture stays square.
    const QString grown = h.CreerJPG(win, -10, QStringLiteral("grown.png"), 1000, 80);
    EXPECT_TRUE(grown.endsWith(QStringLiteral("/grown.jpg")));
    // The size cannot show the growth here, only that a widened tall area still gives a square.
    EXPECT_EQ(QImageReader(grown).size(), QSize(1024, 1024));
}

TEST_F(PictureTest, AViewWithoutBlockGivesThePathAndNoPicture) {
    cHTML h(QString(), dir.path(), QString());
    // The path is worked out even without a view, so a returned path does not prove that a picture
    // was written; callers have to look for the file.
    const QString path = h.CreerJPG(nullptr, 0, QStringLiteral("none.jpg"), 1000, 80);
    EXPECT_EQ(path, dir.path() + QStringLiteral("/none.jpg"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace html_style_test
