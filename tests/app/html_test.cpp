// The report builder: sections copied from a template, fields filled with escaped texts, the page written
// into its folder (through a temporary file), handed to the system, and the failures of a missing template,
// folder or file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include "app_python.h"
#include "cadlink_fixture.h"
#include "ui/html_report.h"
#include "base/tools.h"

namespace html_test {

using namespace vzapi;

// The boxes the builder shows, answered with a fixed modal result.
class Boxes {
public:
    explicit Boxes(int answer = mrOk)
        : previous_(SetMessageBoxHandler([this, answer](MessageKind, const QString& text) {
              texts.push_back(text);
              return answer;
          })) {}
    ~Boxes() { SetMessageBoxHandler(previous_); }
    std::vector<QString> texts;

private:
    MessageBoxHandler previous_;
};

// What the builder hands to the system.
class Shell {
public:
    Shell()
        : previous_(SetHtmlShellHandler([this](const QString& verb, const QString& file) { calls.push_back({verb, file}); })) {}
    ~Shell() { SetHtmlShellHandler(previous_); }
    std::vector<std::pair<QString, QString>> calls;

private:
    HtmlShellHandler previous_;
};

void Write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(bytes);
}

QByteArray Read(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const kTemplate =
    "<html>\n"
    "<!-- <HEAD> -->\n"
    "<title>{TITRE}</title>\n"
    "<!-- </HEAD> -->\n"
    "<!-- <ROW> --><tr><td>{NOM}</td><td>{NOM}</td><td>{VAL}</td></tr><!-- </ROW> -->\n"
    "<!-- </BACK> -->\n"
    "<!-- <BACK> -->back\n"
    "<!-- <PART1> -->part one {LATER}\n"
    "<!-- <PART10> -->part ten\n"
    "<!-- <OPEN> -->\n"
    "open to the end\n"
    "</html>\n";

class HtmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        cadlink_fixture::EnsureApplication();
        ASSERT_TRUE(dir.isValid());
        proto = dir.filePath(QStringLiteral("proto.html"));
        out = dir.filePath(QStringLiteral("out"));
        Write(proto, kTemplate);
    }
    QTemporaryDir dir;
    QString proto, out;
};

TEST_F(HtmlTest, SectionsAreCopiedAsTheTemplateMarksThem) {
    struct Case {
        std::vector<QString> sections;
        std::vector<int> results;
        QStringList lines;
    };
    const Case cases[] = {
        {{QStringLiteral("HEAD")}, {1}, {"<!-- <HEAD> -->", "<title>{TITRE}</title>", "<!-- </HEAD> -->"}},
        // A section holding both markers on one line is copied alone; copied twice, it is there twice.
        {{QStringLiteral("ROW"), QStringLiteral("ROW")},
         {1, 1},
         {"<!-- <ROW> --><tr><td>{NOM}</td><td>{NOM}</td><td>{VAL}</td></tr><!-- </ROW> -->",
          "<!-- <ROW> --><tr><td>{NOM}</td><td>{NOM}</td><td>{VAL}</td></tr><!-- </ROW> -->"}},
        {{QStringLiteral("MISSING")}, {0}, {}},
        // The closing marker comes first: the scan ends there with nothing copied.
        {{QStringLiteral("BACK")}, {0}, {}},
        // PART1 does not match <PART10>; without a closing marker the copy runs to the end.
        {{QStringLiteral("PART1")},
         {1},
         {"<!-- <PART1> -->part one {LATER}", "<!-- <PART10> -->part ten", "<!-- <OPEN> -->", "open to the end",
          "</html>"}},
        {{QStringLiteral("OPEN")}, {1}, {"<!-- <OPEN> -->", "open to the end", "</html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections.front().toStdString());
        cHTML h(proto, out, QString());
        for (size_t i = 0; i < c.sections.size(); ++i)
            EXPECT_EQ(h.CopieSection(c.sections[i]), c.results[i]);
        EXPECT_EQ(h.Sl, c.lines);
    }
}

TEST_F(HtmlTest, BeginningEndAndWholeTemplate) {
    cHTML h(proto, out, QString());
    EXPECT_EQ(h.CopieDebut(QStringLiteral("HEAD")), 1);
    EXPECT_EQ(h.Sl, QStringList{"<html>"});
    EXPECT_EQ(h.CopieFin(QStringLiteral("HEAD")), 0);
    EXPECT_EQ(h.Sl.size(), 1 + 8);
    EXPECT_EQ(h.Sl.at(1), QStringLiteral("<!-- <ROW> --><tr><td>{NOM}</td><td>{NOM}</td><td>{VAL}</td></tr><!-- </ROW> -->"));
    h.Sl.clear();
    EXPECT_EQ(h.CopieDebut(QStringLiteral("NOWHERE")), 0);
    EXPECT_EQ(h.Sl, h.SlProto);
    EXPECT_EQ(h.CopieFin(QStringLiteral("NOWHERE")), 0);
    EXPECT_EQ(h.Sl, h.SlProto);
    h.Sl = QStringList{"x"};
    h.CopieTout();
    EXPECT_EQ(h.Sl, h.SlProto);
    EXPECT_EQ(h.SlProto.size(), 12);
}

TEST_F(HtmlTest, FieldsAreFilledWhereTheirMarkersWereCopied) {
    cHTML h(proto, out, QString());
    h.CopieSection(QStringLiteral("HEAD"));
    h.CopieSection(QStringLiteral("ROW"));
    // Position in the whole text, lines ending with CR LF: "<!-- <HEAD> -->\r\n<title>" is 24 characters, so the marker starts at 25.
    EXPECT_EQ(h.RemplaceTexte(QStringLiteral("TITRE"), QStringLiteral("Rapport")), 25);
    EXPECT_EQ(h.Sl.at(1), QStringLiteral("<title>Rapport</title>"));
    // A field present twice is replaced twice by one call; the row copied next still holds its markers.
    EXPECT_GT(h.RemplaceTexte(QStringLiteral("NOM"), QStringLiteral("mur")), 0);
    EXPECT_EQ(h.RemplaceTexte(QStringLiteral("NOM"), QStringLiteral("again")), 0);
    h.CopieSection(QStringLiteral("ROW"));
    EXPECT_TRUE(h.Sl.at(4).contains(QStringLiteral("<td>{NOM}</td><td>{NOM}</td>")));
    EXPECT_TRUE(h.Sl.at(3).contains(QStringLiteral("<td>mur</td><td>mur</td><td>{VAL}</td>")));
    // A replacement after the second copy reaches the marker the first copy left unfilled too.
    h.RemplaceTexte(QStringLiteral("VAL"), QStringLiteral("12.5"));
    EXPECT_EQ(QString(TexteLignes(h.Sl)).count(QStringLiteral("<td>12.5</td>")), 2);
    // An empty value removes the marker; an unknown field changes nothing.
    const QStringList before = h.Sl;
    EXPECT_EQ(h.RemplaceTexte(QStringLiteral("UNKNOWN"), QStringLiteral("x")), 0);
    EXPECT_EQ(h.Sl, before);
    EXPECT_GT(h.RemplaceTexte(QStringLiteral("NOM"), QString()), 0);
    EXPECT_TRUE(h.Sl.at(4).contains(QStringLiteral("<td></td><td></td>")));
    // A field whose section comes later is not filled by an earlier call.
    EXPECT_EQ(h.RemplaceTexte(QStringLiteral("LATER"), QStringLiteral("early")), 0);
    h.CopieSection(QStringLiteral("PART1"));
    EXPECT_TRUE(h.Sl.join(u'\n').contains(QStringLiteral("part one {LATER}")));
}

TEST_F(HtmlTest, UserTextsAreEscapedBeforeTheirBreaksAndAccents) {
    struct Case {
        QString value;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")},
        {QStringLiteral("R&D \"Nord\" l'aile"), QStringLiteral("R&amp;D &quot;Nord&quot; l&#39;aile")},
        {QStringLiteral("a\r\nb\r\n"), QStringLiteral("a<BR>b")},
        {QStringLiteral("a\r\n\r\nb"), QStringLiteral("a<BR><BR>b")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a<BR>b<BR>c")},
        {QStringLiteral("Été à 20°"), QStringLiteral("Ét&#233; &#224; 20&#176;")},
        {QStringLiteral("é1"), QStringLiteral("&#233;1")},
        {QStringLiteral("âäèêëîïôöùûüç"),
         QStringLiteral("&#226;&#228;&#232;&#234;&#235;&#238;&#239;&#244;&#246;&#249;&#251;&#252;&#231;")},
        {QStringLiteral("{NOM}"), QStringLiteral("{NOM}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        cHTML h;
        h.Sl = QStringList{QStringLiteral("<p>{F}</p>")};
        EXPECT_EQ(h.RemplaceTexte(QStringLiteral("F"), c.value), 4);
        ASSERT_EQ(h.Sl.size(), 1);
        EXPECT_EQ(h.Sl.at(0), QStringLiteral("<p>") + c.expected + QStringLiteral("</p>"));
    }
    // A picture field takes the bare file name, escaped as well; a Windows path loses its folders too.
    cHTML h;
    h.Sl = QStringList{QStringLiteral("<img src=\"{P}\"><img src=\"{Q}\">")};
    h.RemplaceImage(QStringLiteral("P"), QStringLiteral("/tmp/a b/x\"y<.jpg"));
    h.RemplaceImage(QStringLiteral("Q"), QStringLiteral("C:\\autre\\plan.jpg"));
    EXPECT_EQ(h.Sl.at(0), QStringLiteral("<img src=\"x&quot;y&lt;.jpg\"><img src=\"plan.jpg\">"));
}

TEST_F(HtmlTest, BrowsersReadTheEscapedTextBackAsTyped) {
    // Python's HTML parser reads the text of the cell: what the user typed, accents and all.
    const QString typed = QStringLiteral("Été à 20°C, <b>&</b> \"1\" é1 ü2");
    cHTML h;
    h.Sl = QStringList{QStringLiteral("<td>{F}</td>")};
    h.RemplaceTexte(QStringLiteral("F"), typed);
    const std::string script =
        "import sys, html.parser\n"
        "class P(html.parser.HTMLParser):\n"
        "    def __init__(s):\n"
        "        super().__init__(convert_charrefs=True); s.t=''; s.tags=[]\n"
        "    def handle_starttag(s, tag, a): s.tags.append(tag)\n"
        "    def handle_data(s, d): s.t += d\n"
        "p = P(); p.feed(sys.stdin.read()); p.close()\n"
        "sys.stdout.buffer.write((p.t + '|' + ','.join(p.tags)).encode('utf-8'))\n";
    const std::string got = app_python::RunPythonText(script, h.Sl.at(0).toStdString());
    EXPECT_EQ(QString::fromStdString(got), typed + QStringLiteral("|td"));
}

TEST_F(HtmlTest, ThePageIsWrittenIntoItsFolderAndShown) {
    Shell shell;
    cHTML h(proto, out, QString());
    EXPECT_TRUE(QFileInfo(out).isDir());
    EXPECT_EQ(h.Rep, out);
    h.CopieSection(QStringLiteral("HEAD"));
    h.RemplaceTexte(QStringLiteral("TITRE"), QStringLiteral("Façade"));
    // The folder part of the name is never used, the extension becomes .HTML.
    const QString page = out + QStringLiteral("/Temp.HTML");
    EXPECT_EQ(h.FichierRapport(QStringLiteral("C:\\x\\Temp.HTM")), page);
    EXPECT_EQ(h.FichierRapport(QStringLiteral("/elsewhere/Temp")), page);
    EXPECT_EQ(h.Sauve(QStringLiteral("C:\\x\\Temp.HTM"), 1), 0);
    EXPECT_EQ(Read(page), QByteArray("<!-- <HEAD> -->\r\n<title>Fa&#231;ade</title>\r\n<!-- </HEAD> -->\r\n"));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"Temp.HTML"});  // no temporary file left
    h.Apercu(QStringLiteral("Temp.HTM"));
    h.Imprime(QStringLiteral("Temp"));
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0], std::make_pair(QStringLiteral("open"), page));
    EXPECT_EQ(shell.calls[1], std::make_pair(QStringLiteral("print"), page));
    // The document stays: it can be saved again.
    EXPECT_EQ(h.Sl.size(), 3);
}

TEST_F(HtmlTest, AnExistingPageIsReplacedOnlyWhenAllowed) {
    cHTML h(proto, out, QString());
    const QString page = out + QStringLiteral("/r.HTML");
    Write(page, "old");
    h.Sl = QStringList{QStringLiteral("new")};
    {
        Boxes no(mrNo);
        EXPECT_EQ(h.Sauve(QStringLiteral("r.htm"), 0), 1);
        ASSERT_EQ(no.texts.size(), 1u);
        EXPECT_EQ(no.texts[0], QStringLiteral("Le fichier ") + page + QStringLiteral(" existe déjà, on remplace"));
        EXPECT_EQ(Read(page), QByteArray("old"));
    }
    {
        Boxes yes(mrYes);
        EXPECT_EQ(h.Sauve(QStringLiteral("r.htm"), 0), 0);
        EXPECT_EQ(Read(page), QByteArray("new\r\n"));
    }
    {
        Boxes none;
        h.Sl.append(QStringLiteral("more"));
        EXPECT_EQ(h.Sauve(QStringLiteral("r.htm"), 1), 0);
        EXPECT_TRUE(none.texts.empty());
        EXPECT_EQ(Read(page), QByteArray("new\r\nmore\r\n"));
    }
}

TEST_F(HtmlTest, MissingTemplateFolderOrFileGiveTheirResults) {
    {
        // No template: nothing is found, the page written is empty.
        Boxes boxes;
        cHTML h(dir.filePath(QStringLiteral("none.html")), out + u'/', QString());
        EXPECT_TRUE(h.HProto.isEmpty());
        EXPECT_EQ(h.Rep, out);
        EXPECT_EQ(h.CopieSection(QStringLiteral("HEAD")), 0);
        EXPECT_EQ(h.RemplaceTexte(QStringLiteral("TITRE"), QStringLiteral("x")), 0);
        EXPECT_EQ(h.Sauve(QStringLiteral("Temp.HTM"), 1), 0);
        EXPECT_EQ(QFileInfo(out + QStringLiteral("/Temp.HTML")).size(), 0);
        EXPECT_TRUE(boxes.texts.empty());
    }
    {
        // A folder whose parent is missing is not made: one message, no template.
        Boxes boxes;
        const QString deep = dir.filePath(QStringLiteral("no/such"));
        cHTML h(proto, deep, QString());
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], QStringLiteral("Impossible de créer le répertoire ") + deep);
        EXPECT_TRUE(h.SlProto.isEmpty());
        EXPECT_EQ(h.CopieSection(QStringLiteral("HEAD")), 0);
        // Saving there fails with a message and makes nothing.
        EXPECT_EQ(h.Sauve(QStringLiteral("Temp"), 1), 1);
        EXPECT_EQ(boxes.texts.size(), 2u);
        EXPECT_FALSE(QFileInfo::exists(deep));
    }
    {
        Boxes boxes;
        cHTML h(proto, out, QString());
        h.Sl = QStringList{QStringLiteral("kept")};
        EXPECT_EQ(h.Lire(dir.filePath(QStringLiteral("none.html"))), 0);
        EXPECT_EQ(h.Sl, QStringList{"kept"});
        EXPECT_TRUE(h.Fichier.isEmpty());
        QStringList champs{QStringLiteral("before")};
        const QString missing = dir.filePath(QStringLiteral("none.html"));
        EXPECT_EQ(h.ListeChamps(missing, champs), 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], QStringLiteral("Fichier ") + missing + QStringLiteral(" inconnu !"));
    }
}

TEST_F(HtmlTest, FieldNamesAndDocumentsAreReadFromFiles) {
    cHTML h(proto, out, QString());
    QStringList champs{QStringLiteral("before")};
    const QStringList expected{"before", "TITRE", "NOM", "NOM", "VAL", "LATER"};
    EXPECT_EQ(h.ListeChamps(proto, champs), 6);
    EXPECT_EQ(champs, expected);
    const QString other = dir.filePath(QStringLiteral("fields.txt"));
    Write(other, "{A}{}x{B\r\n{C} and {D");
    QStringList more;
    EXPECT_EQ(h.ListeChamps(other, more), 4);
    EXPECT_EQ(more, (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(h.Sl.isEmpty());
    EXPECT_EQ(h.Lire(other), 1);
    EXPECT_EQ(h.Fichier, other);
    EXPECT_EQ(h.Sl, (QStringList{"{A}{}x{B", "{C} and {D"}));
}

TEST_F(HtmlTest, TemplatesInUtf8OrWindows1252AreRead) {
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\nb"), {QStringLiteral("café"), QStringLiteral("b")}},
        {QByteArray("caf\xC3\xA9\n"), {QStringLiteral("café")}},
        {QByteArray("caf\xE9 \x80\r\r\n"), {QStringLiteral("café €"), QString()}},
        {QByteArray("\xFF\xFE" "a\0\xE9\0\n\0", 8), {QStringLiteral("aé")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        Write(proto, c.bytes);
        cHTML h(proto, out, QString());
        EXPECT_EQ(h.SlProto, c.lines);
    }
}

}  // namespace html_test
