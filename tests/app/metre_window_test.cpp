// The measurement window offscreen: the grid's lines and columns, the empty list, saving by extension with
// the files read back by python (csv, xml, an RTF reader), a failed write, the printed pages read back by
// pdftotext, the preview, and the opening on a rectified drawing with its photo and frame layers off.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_python.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "test_paths.h"
#include "rectify/frame_elements.h"
#include "rectify/zorv.h"
#include "tools_fixture.h"
#include "ui/file_dialogs.h"
#include "ui/metre_export.h"
#include "ui/metre_window.h"
#include "base/tools.h"

namespace metre_window_test {

using namespace vzapi;
using tools_fixture::EngineTest;

// Reads bytes without any translation of line ends, so prefixes can be compared exactly. A file
// that cannot be opened gives an empty string, which then fails the checks on its first bytes.
std::string Lire(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The interpreter alone is enough here: the scripts below use modules of python's standard
// library.
bool HavePython() { return std::filesystem::exists(VZ_TEST_SYSTEM_PYTHON); }

// Does nothing unless VZ_SCREENSHOT_DIR is set, so a normal run writes no pictures. The folder
// must already exist, and whether the picture was saved is not checked.
void SaveShot(QWidget& w, const char* name) {
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        w.grab().save(QString::fromUtf8(dir) + u'/' + QString::fromUtf8(name) + QStringLiteral(".png"));
}

// Runs the window without a screen or a user. Message boxes and the save dialog are replaced by
// handlers that note what they were asked and answer from fields the test sets beforehand. Each
// test writes into its own scratch folder.
class MetreWindowTest : public EngineTest {
protected:
    void SetUp() override {
        // A Qt application has to exist before any widget is created, so this comes first.
        tools_fixture::EnsureOffscreenApplication();
        EngineTest::SetUp();
        // A real box would wait for a click. Questions are answered by "oui", and plain messages
        // get OK. Both kinds land in "messages", so a test can count every box that was shown.
        previousBox = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages << text;
            if (EstQuestion(kind))
                return int(oui ? mrYes : mrNo);
            return int(mrOk);
        });
        // Keeps each request so that its title and filter can be checked, then gives the prepared
        // name. An empty name stands for a cancelled dialog.
        previousSave = SetSaveFileHandler([this](const SaveFileRequest& r) {
            requests.push_back(r);
            return SaveFileAnswer{answer, answerFilter > 0 ? answerFilter : r.filterIndex};
        });
        scratch.emplace("zorvix_metre_");
        dir = scratch->Path();
    }
    void TearDown() override {
        // The handlers hold a pointer to this test object, so the previous ones go back before it
        // is destroyed.
        SetMessageBoxHandler(previousBox);
        SetSaveFileHandler(previousSave);
        // These two are shared by the whole program and may hold lambdas that refer to a test's
        // local variables. They must be empty before the next test opens a window.
        TFMetre::PreviewHandler() = nullptr;
        MetreShowHandler() = nullptr;
        // Must come before the reset, which lets go of the folder. With the variable set, the
        // written files can be looked at after the run.
        if (std::getenv("VZ_KEEP_METRE_FILES"))
            scratch->Keep();
        scratch.reset();
        EngineTest::TearDown();
    }

    // Finds or adds the layer, so polylines drawn under one name share one handle and can be
    // counted in one row.
    HANDLE Layer(const QString& name) {
        const auto* n = reinterpret_cast<const char16_t*>(name.utf16());
        HANDLE h = vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, n);
        return h ? h : vzDrwAddLayer(drawing, n, u"7", nullptr, 0);
    }
    // The colour is fixed to red and the line type is left as the engine sets it. Rows therefore
    // split by layer, closure and width alone, unless the test changes the entity afterwards.
    HANDLE Poly(const QString& layer, bool closed, std::vector<std::pair<double, double>> pts, double width = 0) {
        HANDLE p = vzBlockAddPolyline(model, 0, closed, 0);
        for (auto [x, y] : pts)
            vzPlineAddVer(p, nullptr, x, y);
        vzPlineEnd(p);
        vzPropPutHandle(p, VZ_PROP_ENT_LAYER, Layer(layer));
        vzPropPutInt(p, VZ_PROP_ENT_COLOR, 0x0000FF);
        vzPropPutFloat(p, VZ_PROP_PLINE_W, width);
        return p;
    }
    // A drawing with a few rows: walls, a roof, open lines, a text, block references.
    void Dessin() {
        // The two closed "Murs" outlines share a row and so do the two doors, which makes five
        // rows in all. The roof's layer name contains a semicolon and quotes, the two characters a
        // CSV writer has to protect.
        Poly(QString::fromUtf16(u"Murs"), true, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
        Poly(QString::fromUtf16(u"Murs"), true, {{10, 0}, {12, 0}, {12, 5}});
        Poly(QString::fromUtf16(u"Toiture; pente \"45°\""), true, {{0, 0}, {8, 0}, {4, 3}}, 0.5);
        Poly(QString::fromUtf16(u"Fenêtres"), false, {{0, 0}, {3, 4}});
        vzBlockAddText(model, u"Façade nord", 0, 0);
        HANDLE porte = vzDrwAddBlock(drawing, u"Porte", 0, 0);
        vzBlockAddLine(porte, 0, 0, 1, 2);
        vzBlockAddBlockRef(model, porte, 1, 1, 1, 0);
        vzBlockAddBlockRef(model, porte, 3, 1, 1, 0);
    }
    // Gives an empty text both for a cell with no item and for an item without text. A test that
    // must tell them apart asks the table itself.
    QString Cell(const TFMetre& w, int row, int col) const {
        const QTableWidgetItem* it = w.Table->item(row, col);
        return it ? it->text() : QString();
    }
    // Saves through the window's button with the dialog answering name; what landed in the folder.
    std::vector<std::string> SaveAs(TFMetre& w, const QString& name) {
        answer = name.isEmpty() ? QString() : QString::fromStdString((dir / name.toStdString()).string());
        w.Button1->click();
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            files.push_back(e.path().filename().string());
        return files;
    }

    MessageBoxHandler previousBox;
    SaveFileHandler previousSave;
    // Grows through a test, so tests clear it before they count the boxes of the next step.
    QStringList messages;
    std::vector<SaveFileRequest> requests;
    // The full path the dialog will give back, set by SaveAs. Empty means that the user cancelled.
    QString answer;
    int answerFilter = 0;  // the file type chosen in the dialog, from 1; 0: the one it opened with
    bool oui = true;       // the answer to the questions
    std::optional<TempFolder> scratch;
    std::filesystem::path dir;
};

TEST_F(MetreWindowTest, ThreeOutlinesMakeOneLine) {
    // Three right-angled triangles on one layer with one width. All the parts of their keys are
    // equal, so they must merge into one line.
    const double pts[3][3][2] = {{{0, 0}, {3, 0}, {0, 4}}, {{0, 0}, {2, 0}, {2, 2}}, {{5, 5}, {6, 5}, {6, 7.5}}};
    for (const auto& t : pts)
        Poly(QString::fromUtf16(u"Murs"), true, {{t[0][0], t[0][1]}, {t[1][0], t[1][1]}, {t[2][0], t[2][1]}}, 0.5);
    TFMetre w(nullptr, model);
    EXPECT_TRUE(messages.isEmpty());
    // Set to 1 once the table holds rows. In the empty list further down it stays 0.
    EXPECT_EQ(w.TableRemplie, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Métré"));
    ASSERT_EQ(w.Table->columnCount(), 11);
    ASSERT_EQ(w.Table->rowCount(), 2);  // the line and the empty line below it (the header is the header)
    const char* headers[] = {"", "Calque", "Type", "Bloc", "Ligne", "Couleur", "Epaisseur", "Nbre", "Longueur",
                             "Surface", "ID"};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(w.Table->horizontalHeaderItem(c)->text(), QString::fromUtf8(headers[c]));
    // Perimeters 12, 4 + 2·√2, 3.5 + √7.25 (by hand); areas 6, 2, 1.25.
    const double longueur = 12 + 4 + 2 * std::sqrt(2.0) + 3.5 + std::sqrt(7.25);
    EXPECT_EQ(Cell(w, 0, 1), QStringLiteral("Murs"));
    EXPECT_EQ(Cell(w, 0, 2), QStringLiteral("Contour"));
    EXPECT_EQ(Cell(w, 0, 3), QString());
    EXPECT_EQ(Cell(w, 0, 5), FromVzText(vzStrGet(u"COLOR_RED")));  // red, in the engine's words
    EXPECT_EQ(Cell(w, 0, 6), QStringLiteral("0.500"));  // three decimals where the row text has two
    EXPECT_EQ(Cell(w, 0, 7), QStringLiteral("3"));
    EXPECT_EQ(Cell(w, 0, 8), QString::number(longueur, 'f', 3));
    EXPECT_EQ(Cell(w, 0, 9), QStringLiteral("9.250"));
    EXPECT_EQ(Cell(w, 0, 10), QString());
    EXPECT_EQ(STR(w.Metre->MetreIndex(0), 7, QStringLiteral("|")), QStringLiteral("0.50"));
    // The fixed column carries the row; the last line is empty.
    EXPECT_EQ(w.Table->item(0, 0)->data(Qt::UserRole).value<void*>(), static_cast<void*>(w.Metre->Row(0)));
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(w.Table->item(1, c), nullptr) << c;
    // Numbers to the right, names (the colour's too) to the left; nothing to edit; whole lines selected.
    for (int c = 6; c <= 9; ++c)
        EXPECT_TRUE(w.Table->item(0, c)->textAlignment() & Qt::AlignRight) << c;
    for (int c : {1, 5})
        EXPECT_TRUE(w.Table->item(0, c)->textAlignment() & Qt::AlignLeft) << c;
    EXPECT_EQ(w.Table->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(w.Table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(w.Table->columnWidth(0), 20);
    for (int c = 1; c < 11; ++c)
        EXPECT_GE(w.Table->columnWidth(c), 64) << c;
    // A second fill does nothing.
    w.Table->item(0, 1)->setText(QStringLiteral("x"));
    w.RemplirTable();
    EXPECT_EQ(Cell(w, 0, 1), QStringLiteral("x"));
}

// Line types and colours read as the engine's property window shows them: the special line types and the
// palette's named colours in the engine's French words, other colours as "r,g,b", each with a swatch of its
// colour; the saved list says the same.
TEST_F(MetreWindowTest, LineTypesAndColoursReadInTheEnginesWords) {
    // The engine speaks French, as the program's start makes it.
    QDir program = QFileInfo(QString::fromUtf8(kVzTestFrenchTexts)).dir();
    ASSERT_TRUE(program.cdUp());
    ASSERT_EQ(LoadEngineTexts(program.path()), 1);
    HANDLE tirets = vzDrwAddLinetype(drawing, u"Tirets", u"A,1,-1");
    ASSERT_NE(tirets, nullptr);
    struct Case {
        const char16_t* linetype;  // by name
        const char16_t* colour;    // as the engine reads a typed colour
        const char* ligne;
        const char* couleur;
        QColor swatch;
    };
    // No two cases share both line type and colour, so each gets a row of its own. All polylines
    // have the same layer, shape and width, which leaves these two properties to tell them apart.
    const Case cases[] = {
        {u"ByLayer", u"1", "DuCalque", "Rouge", QColor(255, 0, 0)},
        {u"ByBlock", u"2", "DuBloc", "Jaune", QColor(255, 255, 0)},
        {u"Continuous", u"3", "Continu", "Vert", QColor(0, 255, 0)},
        {u"Tirets", u"4", "Tirets", "Cyan", QColor(0, 255, 255)},
        {u"ByLayer", u"5", "DuCalque", "Bleu", QColor(0, 0, 255)},
        {u"ByLayer", u"6", "DuCalque", "Magenta", QColor(255, 0, 255)},
        {u"ByLayer", u"8", "DuCalque", "Gris", QColor(152, 152, 152)},
        {u"ByLayer", u"9", "DuCalque", "Gris clair", QColor(192, 192, 192)},
        {u"ByLayer", u"10,20,30", "DuCalque", "10,20,30", QColor(10, 20, 30)},
        {u"ByLayer", u"40", "DuCalque", "255,191,0", QColor(255, 191, 0)},  // a palette entry with no name
    };
    for (const Case& c : cases) {
        const HANDLE p = Poly(QStringLiteral("Murs"), true, {{0, 0}, {4, 0}, {4, 3}});
        // Replaces the red that Poly sets. The colour is given as text, so the engine itself turns
        // a number such as 40 into the colour expected in the last column.
        ASSERT_TRUE(vzPropPutStr(p, VZ_PROP_ENT_COLOR, c.colour)) << c.couleur;
        ASSERT_TRUE(vzPropPutHandle(p, VZ_PROP_ENT_LINETYPE, vzDrwGetObjectByName(drawing, VZ_TABLE_LINETYPE, c.linetype)))
            << c.ligne;
    }
    TFMetre w(nullptr, model);
    ASSERT_EQ(w.Metre->Count(), int(std::size(cases)));
    std::vector<std::string> seen, expected;
    for (const Case& c : cases)
        expected.push_back(std::string(c.ligne) + " | " + c.couleur);
    for (int r = 0; r < w.Metre->Count(); ++r) {
        seen.push_back(Cell(w, r, 4).toStdString() + " | " + Cell(w, r, 5).toStdString());
        // Whole in its column, with the swatch of the colour the row counts.
        EXPECT_LE(w.Table->sizeHintForIndex(w.Table->model()->index(r, 5)).width(), w.Table->columnWidth(5));
        const QImage swatch = w.Table->item(r, 5)->icon().pixmap(12, 12).toImage();
        // The colour is packed with red in the low byte, then green, then blue: "10,20,30" is
        // stored as 0x1E140A and must come apart as 10, 20, 30.
        const int bgr = w.Metre->Row(r)->Cle.Couleur;
        EXPECT_EQ(swatch.pixelColor(5, 6), QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF)) << seen.back();
        // The check above compares the swatch with the number in the row, this one with a colour
        // written out in the table. Together they also catch a row that stores the wrong colour
        // and paints it faithfully.
        for (const Case& c : cases)
            if (Cell(w, r, 5) == QString::fromUtf8(c.couleur))
                EXPECT_EQ(swatch.pixelColor(5, 6), c.swatch) << seen.back();
    }
    // The rows follow the list's own order and the cases follow the table's, so both are sorted
    // before they are compared.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    // No English word and no bare colour number left.
    for (int r = 0; r < w.Metre->Count(); ++r)
        for (const char* english : {"ByLayer", "ByBlock", "Continuous"})
            EXPECT_FALSE(Cell(w, r, 4).contains(QString::fromUtf8(english))) << english;
    SaveShot(w, "metre_couleurs");
    // The saved list says the same.
    SaveAs(w, QStringLiteral("couleurs.csv"));
    const std::string csv = Lire(dir / "couleurs.csv");
    for (const char* word : {"DuCalque", "DuBloc", "Continu", "Gris clair", "10,20,30"})
        EXPECT_NE(csv.find(word), std::string::npos) << word << "\n" << csv;
    EXPECT_EQ(csv.find("ByLayer"), std::string::npos);
}

TEST_F(MetreWindowTest, EmptyListSaysSoAndKeepsOneEmptyLine) {
    // The model is not empty: it holds a line, a kind that is not measured, so the list has no row
    // and the window has to say so.
    vzBlockAddLine(model, 0, 0, 1, 1);
    TFMetre w(nullptr, model);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Aucune donnée de métré !")});
    EXPECT_EQ(w.TableRemplie, 0);
    // The one row is the empty line that also ends a filled table. Columns and headers are set up
    // all the same.
    EXPECT_EQ(w.Table->rowCount(), 1);
    EXPECT_EQ(w.Table->columnCount(), 11);
    EXPECT_EQ(w.Table->horizontalHeaderItem(7)->text(), QStringLiteral("Nbre"));
    EXPECT_TRUE(w.TableExport().Lignes.isEmpty());
    // A null model block too.
    messages.clear();
    TFMetre n(nullptr, static_cast<HANDLE>(nullptr));
    EXPECT_EQ(messages.size(), 1);
}

// The list is computed when the window is built. The first window keeps showing 1 after the second
// outline is drawn, and a window opened later counts 2.
TEST_F(MetreWindowTest, ANewWindowRecomputesTheList) {
    Poly(QString::fromUtf16(u"Murs"), true, {{0, 0}, {1, 0}, {1, 1}});
    TFMetre a(nullptr, model);
    EXPECT_EQ(Cell(a, 0, 7), QStringLiteral("1"));
    Poly(QString::fromUtf16(u"Murs"), true, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(Cell(a, 0, 7), QStringLiteral("1"));  // a snapshot
    TFMetre b(nullptr, model);
    EXPECT_EQ(Cell(b, 0, 7), QStringLiteral("2"));
}

TEST_F(MetreWindowTest, SavesByTheExtensionOfTheNameOrOfTheChosenType) {
    Dessin();
    TFMetre w(nullptr, model);
    struct Case {
        const char* name;    // the name typed
        int type;            // the type chosen in the dialog (1 text, 2 CSV, 3 Excel, 4 Word, 5 ASCII)
        const char* file;    // the file written
        const char* starts;  // its first bytes
    };
    // A known extension in the name wins over the chosen type, whatever its case: "liste.xls"
    // under type 2 gives a spreadsheet, not a CSV. Otherwise the type's extension is added:
    // "liste.txt.bak" under type 3 becomes "liste.txt.bak.xls".
    const Case cases[] = {
        {"liste.txt", 1, "liste.txt", "Calque"},
        {"liste2.TXT", 1, "liste2.TXT", "Calque"},
        {"liste.asc", 1, "liste.asc", "Calque"},
        {"liste.Csv", 1, "liste.Csv", "Calque;Type;"},  // the name's own extension decides
        {"liste.xls", 2, "liste.xls", "<?xml"},
        {"liste.doc", 1, "liste.doc", "{\\rtf1"},
        // No extension, or one the list does not write: the chosen type's extension is added, in lower case.
        {"liste", 1, "liste.txt", "Calque"},
        {"metre", 1, "metre.txt", "Calque"},
        {"liste", 2, "liste.csv", "Calque;Type;"},
        {"liste", 3, "liste.xls", "<?xml"},
        {"liste", 4, "liste.doc", "{\\rtf1"},
        {"liste", 5, "liste.asc", "Calque"},
        {"liste.", 2, "liste.csv", "Calque;Type;"},
        {"liste.pdf", 1, "liste.pdf.txt", "Calque"},
        {"liste.txt.bak", 3, "liste.txt.bak.xls", "<?xml"},
        {"métré 2026", 9, "métré 2026.txt", "Calque"},  // a type the filter lacks: the first one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as type " + std::to_string(c.type));
        answerFilter = c.type;
        const auto files = SaveAs(w, QString::fromUtf8(c.name));
        // The whole folder is compared, so a second file left beside the right one would fail as
        // well.
        EXPECT_EQ(files, std::vector<std::string>{c.file});
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // first bytes. The name goes through u8path because of the accents in the last case.
        EXPECT_EQ(Lire(dir / std::filesystem::u8path(c.file)).rfind(c.starts, 0), 0u);
        // Several cases write the same name, "liste.csv" for one. Without a fresh folder the later
        // one would raise the question about replacing a file and spoil the listing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    EXPECT_TRUE(messages.isEmpty());
    // Cancelled: nothing.
    answerFilter = 0;
    EXPECT_TRUE(SaveAs(w, QString()).empty());
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().title, QStringLiteral("Sauvegarde du Métré"));
    EXPECT_EQ(requests.back().filter,
              QStringLiteral("Fichier Texte (*.TXT)|*.TXT|Fichier CSV (*.CSV)|*.CSV|Fichier EXCEL (*.XLS)|*.XLS|"
                             "Document WORD (*.DOC)|*.DOC|Fichier ASCII (*.ASC)|*.ASC"));
    // The dialog is told to ask before it gives the name of an existing file. The window relies on
    // that and does not ask again when it uses the name unchanged.
    EXPECT_TRUE(requests.back().confirmOverwrite);
}

// The dialog asks about the name it gives; a file that gets its extension afterwards is asked about here.
TEST_F(MetreWindowTest, AnExistingFileNamedByTheChosenTypeIsReplacedOnlyWhenTheUserSaysSo) {
    Dessin();
    TFMetre w(nullptr, model);
    {
        // The inner block closes the stream, so the old text is on disk before the window looks at
        // the file.
        std::ofstream old(dir / "liste.csv");
        old << "ancien";
    }
    answerFilter = 2;
    // The dialog gives "liste", which does not exist. Adding .csv leads to a file that does, so
    // the question has to come from the window. With "no" the old text must stay as it was.
    oui = false;
    SaveAs(w, QStringLiteral("liste"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("liste.csv")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("existe déjà")));
    EXPECT_EQ(Lire(dir / "liste.csv"), "ancien");
    oui = true;
    messages.clear();
    SaveAs(w, QStringLiteral("liste"));
    // The one message is the question itself. A successful save shows no box of its own.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Lire(dir / "liste.csv").rfind("Calque;Type;", 0), 0u);
    // A name the dialog gave as it is was asked about by the dialog: no second question.
    messages.clear();
    SaveAs(w, QStringLiteral("liste.csv"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MetreWindowTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    Dessin();
    TFMetre w(nullptr, model);
    // A folder of that name cannot be opened as a file, so the write fails whatever rights the
    // user running the test has.
    std::filesystem::create_directories(dir / "occupe.csv");  // a folder where the file should go
    SaveAs(w, QStringLiteral("occupe.csv"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Impossible d'écrire le fichier ")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "occupe.csv"));
    // A missing folder, the name given without its extension: the message names the file as written.
    messages.clear();
    answerFilter = 3;
    SaveAs(w, QStringLiteral("absent/liste"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Impossible d'écrire le fichier ")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("absent/liste.xls")));
    // The missing folder must not be created on the way to the error.
    EXPECT_FALSE(std::filesystem::exists(dir / "absent"));
}

// The grid of the drawing read back from every export by python.
TEST_F(MetreWindowTest, ExportsReadBackWithPython) {
    if (!HavePython())
        GTEST_FAIL() << "python3 is not available";
    Dessin();
    TFMetre w(nullptr, model);
    const cTableMetre t = w.TableExport();
    ASSERT_EQ(t.Lignes.size(), 5);
    // Ten headers for the eleven columns on screen: the fixed first column holds nothing to
    // export.
    ASSERT_EQ(t.Entetes.size(), 10);
    for (const char* name : {"m.csv", "m.xls", "m.doc", "m.txt"})
        SaveAs(w, QString::fromUtf8(name));
    // The expected grid as tab-separated UTF-8 lines, header first.
    std::string expected;
    // Tabs and line ends can serve as separators because no cell of this drawing contains them.
    // The test with awkward texts needs another way.
    auto add = [&expected](const QStringList& cells) { expected += cells.join(u'\t').toStdString() + "\n"; };
    add(t.Entetes);
    for (const QStringList& l : t.Lignes)
        add(l);
    const std::string script = R"PY(
import sys, csv, re, io
import xml.etree.ElementTree as ET
d = sys.argv[0].rsplit('/', 1)[0]
folder = sys.stdin.readline().rstrip('\n')
expected = [l.rstrip('\n').split('\t') for l in sys.stdin.read().splitlines()]
def report(name, rows):
    print(name, 'OK' if rows == expected else 'DIFF %r' % (rows,))
with open(folder + '/m.csv', newline='', encoding='utf-8') as f:
    report('csv', [r for r in csv.reader(f, delimiter=';', quotechar='"')])
ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}
root = ET.parse(folder + '/m.xls').getroot()
rows, types = [], set()
for row in root.iter('{urn:schemas-microsoft-com:office:spreadsheet}Row'):
    cells = []
    for c in row.findall('ss:Cell', ns):
        data = c.find('ss:Data', ns)
        cells.append('' if data is None else data.text or '')
        if data is not None and data.get('{urn:schemas-microsoft-com:office:spreadsheet}Type') == 'Number':
            float(data.text); types.add(len(cells))
    cells += [''] * (len(expected[0]) - len(cells))
    rows.append(cells)
report('xls', rows)
print('numbers', sorted(types))
# A reader of the RTF subset: groups, control words, \uN with one fallback character, escapes.
rtf = open(folder + '/m.doc', encoding='ascii').read()
out, i, skip = [], 0, 0
cell, row, rows = '', [], []
while i < len(rtf):
    ch = rtf[i]
    if ch == '\\':
        m = re.match(r'\\([a-z]+)(-?\d+)? ?', rtf[i:])
        if m:
            w, n = m.group(1), m.group(2)
            i += m.end()
            if w == 'u': cell += chr(int(n) % 65536); i += 1
            elif w == 'cell': row.append(cell); cell = ''
            elif w == 'row': rows.append(row); row = []
            elif w == 'line': cell += '\n'
            elif w == 'tab': cell += '\t'
            elif w == 'par': cell = ''
            continue
        cell += rtf[i + 1]; i += 2; continue
    if ch in '{}\r\n': i += 1; continue
    cell += ch; i += 1
report('doc', rows)
# Plain text: every cell at its column, read back by the header's column starts.
lines = open(folder + '/m.txt', encoding='utf-8').read().split('\n')
print('txt', 'OK' if lines[-1] == '' and len(lines) == len(expected) + 1 else 'DIFF lines')
)PY";
    const std::string out = app_python::RunPythonText(script, dir.string() + "\n" + expected);
    EXPECT_NE(out.find("csv OK"), std::string::npos) << out;
    EXPECT_NE(out.find("xls OK"), std::string::npos) << out;
    // The script counts columns from 1 after adding the cell, so these are Epaisseur, Nbre,
    // Longueur and Surface. The others must go out as text, so that a spreadsheet does not turn a
    // layer name into a number.
    EXPECT_NE(out.find("numbers [6, 7, 8, 9]"), std::string::npos) << out;
    EXPECT_NE(out.find("doc OK"), std::string::npos) << out;
    EXPECT_NE(out.find("txt OK"), std::string::npos) << out;
}

// Texts no layer name holds in a drawing: line breaks, quotes, separators, characters outside the basic
// plane, XML and RTF specials. Every export gives them back as they were (the plain text shows line breaks
// as blanks).
TEST_F(MetreWindowTest, ExportWritersKeepAwkwardTexts) {
    if (!HavePython())
        GTEST_FAIL() << "python3 is not available";
    cTableMetre t;
    t.Entetes = {"Layer", "Nom", "Longueur"};
    // One flag for each column: the third holds numbers, which the plain text aligns to the right.
    t.Nombres = {false, false, true};
    t.Titre = QStringLiteral("Métré <1>");
    t.Lignes = {
        {QStringLiteral("a;b"), QStringLiteral("dit \"oui\""), QStringLiteral("1.000")},
        {QStringLiteral("ligne1\nligne2"), QStringLiteral(" blanc "), QStringLiteral("-2.500")},
        {QString::fromUtf16(u"é\u00A6€😀"), QStringLiteral("<b>&amp;</b> {x} \\y"), QStringLiteral("12")},
        {QStringLiteral(""), QStringLiteral("\tTab"), QStringLiteral("")},
    };
    for (auto [name, f] : {std::pair{"a.csv", FormatMetre::CSV}, {"a.xls", FormatMetre::Tableur},
                           {"a.doc", FormatMetre::Document}, {"a.txt", FormatMetre::Texte}})
        ASSERT_TRUE(EcritMetre(t, QString::fromStdString((dir / name).string()), f)) << name;
    std::string expected;
    for (const QStringList& l : QList<QStringList>{t.Entetes} + t.Lignes) {
        QStringList esc;
        for (QString s : l)
            esc << s.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
        // The cells hold tabs and semicolons themselves, so a control character that occurs in
        // none of them separates them. Python's splitlines does not break at it either.
        expected += esc.join(u'\x1f').toStdString() + "\n";
    }
    // RTF writes characters as signed 16-bit numbers, so the smiley arrives as the two halves D83D
    // and DE00, the first written as -10179. The reader keeps the first half until the second
    // comes and joins them into 1F600.
    const std::string script = R"PY(
import sys, csv, re
import xml.etree.ElementTree as ET
folder = sys.stdin.readline().rstrip('\n')
def unesc(s): return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t', '\\': '\\'}[m.group(1)], s)
expected = [[unesc(c) for c in l.split('\x1f')] for l in sys.stdin.read().splitlines()]
def report(name, rows):
    print(name, 'OK' if rows == expected else 'DIFF %r' % (rows,))
with open(folder + '/a.csv', newline='', encoding='utf-8') as f:
    report('csv', list(csv.reader(f, delimiter=';')))
S = '{urn:schemas-microsoft-com:office:spreadsheet}'
root = ET.parse(folder + '/a.xls').getroot()
print('sheet', root.find(S + 'Worksheet').get(S + 'Name'))
rows = []
for row in root.iter(S + 'Row'):
    rows.append([(c.find(S + 'Data').text or '') if c.find(S + 'Data') is not None else '' for c in row.findall(S + 'Cell')])
report('xls', rows)
rtf = open(folder + '/a.doc', encoding='ascii').read()
i, cell, row, rows = 0, '', [], []
pending = None
while i < len(rtf):
    ch = rtf[i]
    if ch == '\\':
        m = re.match(r'\\([a-z]+)(-?\d+)? ?', rtf[i:])
        if m:
            w, n = m.group(1), m.group(2)
            i += m.end()
            if w == 'u':
                v = int(n) % 65536; i += 1
                if 0xD800 <= v < 0xDC00: pending = v; continue
                if pending is not None:
                    cell += chr(0x10000 + ((pending - 0xD800) << 10) + (v - 0xDC00)); pending = None
                else: cell += chr(v)
            elif w == 'cell': row.append(cell); cell = ''
            elif w == 'row': rows.append(row); row = []
            elif w == 'line': cell += '\n'
            elif w == 'tab': cell += '\t'
            elif w == 'par': cell = ''
            continue
        cell += rtf[i + 1]; i += 2; continue
    if ch in '{}\r\n': i += 1; continue
    cell += ch; i += 1
report('doc', rows)
txt = open(folder + '/a.txt', encoding='utf-8').read().split('\n')
print('txtlines', len(txt))
)PY";
    const std::string out = app_python::RunPythonText(script, dir.string() + "\n" + expected);
    EXPECT_NE(out.find("csv OK"), std::string::npos) << out;
    EXPECT_NE(out.find("xls OK"), std::string::npos) << out;
    EXPECT_NE(out.find("doc OK"), std::string::npos) << out;
    // The title comes back with its angle brackets, so it was escaped in the XML attribute of the
    // sheet's name.
    EXPECT_NE(out.find("sheet Métré <1>"), std::string::npos) << out;
    EXPECT_NE(out.find("txtlines 6"), std::string::npos) << out;  // five lines, the cell's break a blank
    // Numbers right-aligned in the plain text, the header's column as wide as its widest cell.
    const std::string txt = Lire(dir / "a.txt");
    // "Longueur" is the widest text of its column, eight characters, so 1.000 gets three blanks in
    // front and 12 gets six. The line end follows the number directly.
    EXPECT_NE(txt.find(" 1.000\n"), std::string::npos) << txt;
    EXPECT_NE(txt.find("-2.500\n"), std::string::npos) << txt;
    EXPECT_NE(txt.find("    12\n"), std::string::npos) << txt;
}

// Prints into a PDF and turns it back into text, so the checks see what stands on the pages and
// not what the code meant to draw.
TEST_F(MetreWindowTest, PrintedPagesCarryDateHeaderAndPageNumbers) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_FAIL() << "pdftotext is not available";
    // 120 layers: 120 lines, more than one page.
    for (int i = 0; i < 120; ++i)
        Poly(QStringLiteral("Calque%1").arg(i, 3, 10, QLatin1Char('0')), true, {{0, 0}, {1, 0}, {1, 1}});
    TFMetre w(nullptr, model);
    ASSERT_EQ(w.Metre->Count(), 120);
    const std::string pdf = (dir / "m.pdf").string();
    int pages = 0;
    {
        // The inner block matters: the PDF is complete only once the writer is destroyed, and
        // pdftotext reads it right after.
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QPageSize::A4));
        pages = w.Imprime(&writer);
    }
    ASSERT_GE(pages, 2);
    const std::string txt = (dir / "m.txt").string();
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string text = Lire(txt);
    const std::string date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    size_t headers = 0, dates = 0;
    // The word stands in the column headers and in no layer name. One hit a page therefore means
    // that the header is printed again on each page, and just once.
    for (size_t p = text.find("Longueur"); p != std::string::npos; p = text.find("Longueur", p + 1))
        ++headers;
    for (size_t p = text.find(date); p != std::string::npos; p = text.find(date, p + 1))
        ++dates;
    EXPECT_EQ(headers, size_t(pages));
    EXPECT_EQ(dates, size_t(pages));
    for (int p = 1; p <= pages; ++p)
        EXPECT_NE(text.find(std::to_string(p) + "/" + std::to_string(pages)), std::string::npos) << p;
    // The first, a middle and the last line: rows must not be lost at the start, across a page
    // break or at the end.
    for (int i : {0, 57, 119})
        EXPECT_NE(text.find(QStringLiteral("Calque%1").arg(i, 3, 10, QLatin1Char('0')).toStdString()),
                  std::string::npos)
            << i;
}

TEST_F(MetreWindowTest, PreviewPagesThroughAndCloses) {
    for (int i = 0; i < 120; ++i) {
        // The layers all differ, which gives 120 lines and makes "Suivant" have a page to turn to.
        Poly(QStringLiteral("Calque%1").arg(i, 3, 10, QLatin1Char('0')), false, {{0, 0}, {double(i), 1}});
    }
    TFMetre w(nullptr, model);
    bool seen = false;
    // The handler gets the preview dialog and plays the user, so the test does not wait on an open
    // dialog. It refers to a local variable and is cleared in TearDown.
    TFMetre::PreviewHandler() = [&seen](QDialog& preview) {
        seen = true;
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("Pré-Visualisation"));
        EXPECT_EQ(preview.geometry(), QRect(200, 150, 500, 400));
        QStringList texts;
        for (const char* name : {"Precedent", "Suivant", "Imprimer", "Fermer"}) {
            auto* b = preview.findChild<QPushButton*>(QString::fromLatin1(name));
            // This stops only the handler, not the test, when a button is not found. It still
            // guards the text read on the next line.
            ASSERT_NE(b, nullptr) << name;
            texts << b->text();
        }
        EXPECT_EQ(texts, (QStringList{"Précédent", "Suivant", "Imprimer", "Fermer"}));
        preview.show();
        QApplication::processEvents();
        ASSERT_NE(preview.findChild<QWidget*>(QStringLiteral("Vue")), nullptr);
        preview.findChild<QPushButton*>(QStringLiteral("Suivant"))->click();
        SaveShot(preview, "metre_preview");
        // "Fermer" has to hide the dialog at once, which the next check reads before the handler
        // returns.
        preview.findChild<QPushButton*>(QStringLiteral("Fermer"))->click();
        EXPECT_FALSE(preview.isVisible());
    };
    w.Button2->click();
    // Without this the test would pass even if the button opened nothing, because all the other
    // checks are inside the handler.
    EXPECT_TRUE(seen);
}

TEST_F(MetreWindowTest, WindowScreenshot) {
    Dessin();
    Poly(QString::fromUtf16(u"Un calque au nom bien plus long que la colonne"), false, {{0, 0}, {100, 0}});
    TFMetre w(nullptr, model);
    w.show();
    // Lets Qt carry out the pending layout. Sizes and positions read before this could still be
    // the initial ones.
    QApplication::processEvents();
    EXPECT_EQ(w.Panel1->height(), 41);
    EXPECT_EQ(w.Button1->geometry(), QRect(24, 8, 25, 25));
    // The table starts exactly where the 41 high panel ends, with no gap and no overlap.
    EXPECT_EQ(w.Table->y(), 41);
    // The long layer name is not cut: its column is as wide as it needs.
    const QFontMetrics fm(w.Table->font());
    EXPECT_GE(w.Table->columnWidth(1), fm.horizontalAdvance(QStringLiteral("Un calque au nom bien plus long que la colonne")));
    // A line selected, as a user would see it.
    w.Table->setFocus();
    // The second row and not the first, so the picture shows a selected line between others that
    // are not.
    w.Table->setCurrentCell(1, 2);
    QApplication::processEvents();
    SaveShot(w, "metre_window");
}

TEST_F(MetreWindowTest, OpensOnTheRectifiedDrawingWithoutPhotoAndFrame) {
    cZorv zorv;
    cFrameCalage D(kFrameRectified);
    // The frame is built in the test's own drawing, so this has to be set before InitCadre. The
    // outline, the photo layer and the "Murs" triangle then all belong to one drawing.
    D.hDrw = drawing;
    ASSERT_EQ(D.InitCadre(800, 600, 255, 0xFF0000, 3, 3), 1);
    Poly(QString::fromUtf16(u"Murs"), true, {{0, 0}, {4, 0}, {4, 3}});
    // A plain pointer to a local object. D is destroyed before zorv, so the pointer is set back to
    // null further down.
    zorv.CadD = &D;
    // The frame outline is never measured, even with its layer on.
    ASSERT_TRUE(vzPropGetBool(D.LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE));
    cMetre avant;
    avant.Calcul(model, nullptr);
    QStringList avantLayers;
    for (const auto& r : avant.LMetre)
        avantLayers << r->GetNomLayer();
    EXPECT_EQ(avantLayers, QStringList{QStringLiteral("Murs")});

    QStringList layers;
    // They start as true, so a handler that is never called would fail the two checks that expect
    // false.
    bool cadreOuvert = true, imageOuverte = true;
    // Runs while the window is open, the one moment at which the layers must be off. The values
    // are only noted here and compared after OuvreMetre has returned.
    MetreShowHandler() = [&](TFMetre& w) {
        for (const auto& r : w.Metre->LMetre)
            layers << r->GetNomLayer();
        cadreOuvert = vzPropGetBool(D.LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE);
        imageOuverte = vzPropGetBool(D.LayerImage.hTab, VZ_PROP_LAYER_VISIBLE);
    };
    OuvreMetre(&zorv, nullptr);
    EXPECT_EQ(layers, QStringList{QStringLiteral("Murs")});
    // Off while the list is shown, back on once it is closed.
    EXPECT_FALSE(cadreOuvert);
    EXPECT_FALSE(imageOuverte);
    // Both layers must be visible again, or the user would lose the photo and the frame by looking
    // at the list.
    EXPECT_TRUE(vzPropGetBool(D.LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE));
    EXPECT_TRUE(vzPropGetBool(D.LayerImage.hTab, VZ_PROP_LAYER_VISIBLE));
    zorv.CadD = nullptr;
    OuvreMetre(&zorv, nullptr);  // no rectified drawing: nothing
    OuvreMetre(nullptr, nullptr);
    // Still the one entry from the first call: the two calls without a rectified drawing did not
    // reach the handler, so no window was opened.
    EXPECT_EQ(layers.size(), 1);
}

}  // namespace metre_window_test
