// "Select Font": the list holds the engine's vector fonts (held in memory, on their green background) and the
// TrueType families exactly as the font configuration lists them (checked against fc-list and fc-match, run
// apart from the engine), the row selected at the start, the order with and without the separation of font
// kinds, and what OK, a double click and Cancel give back.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dialogs/font_select.h"
#include "fonts/qy_font.h"
#include "foundation/text_case.h"
#include "style_managers_test_support.h"

namespace font_select_test {

using namespace style_managers_test;

// Drives the Select Font dialog through scripted actions and compares what its grid holds with
// what fontconfig's command line tools report. Each test hands the fixture's Run a callback that
// acts while the dialog is open, and the callback copies grid rows into locals so that most checks
// can run after the dialog has ended. Expected families and file names come from shell commands,
// whose output is split into lines here; a command that cannot be started gives no lines, so
// callers must guard against an empty answer. The flag that separates font kinds lives outside the
// fixture and is therefore set on both sides of every test.
std::vector<std::string> CommandLines(const std::string& command) {
    std::vector<std::string> lines;
    std::string line;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        for (int c = fgetc(pipe); c != EOF; c = fgetc(pipe)) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        if (!line.empty())
            lines.push_back(line);
        pclose(pipe);
    }
    return lines;
}

// The TrueType and OpenType families fc-list reports for the installed font files.
std::set<std::string> FcListFamilies() {
    std::set<std::string> families;
    // The doubled backslashes leave \t and \n for fc-list to turn into a tab and a line end.
    // family[0] takes only the first name of a family that has several.
    for (const std::string& line :
         CommandLines("fc-list ':scalable=true' --format '%{family[0]}\\t%{fontformat}\\t%{file}\\n'")) {
        // With no tab at all, a is npos and a + 1 wraps to 0, so the second search fails as well
        // and the line is skipped below.
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        // For "DejaVu Sans", a tab, "TrueType" and another tab, a is 11 and b is 20, so 8
        // characters are taken from position 12.
        const std::string format = line.substr(a + 1, b - a - 1);
        std::string ext = std::filesystem::path(line.substr(b + 1)).extension().string();
        for (char& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Format and extension must both fit. The set folds the many faces of one family into a
        // single name.
        if ((format == "TrueType" || format == "CFF") && (ext == ".ttf" || ext == ".ttc" || ext == ".otf"))
            families.insert(line.substr(0, a));
    }
    return families;
}

class FontSelectTest : public DialogTest {
protected:
    // The base fixture is set up first and torn down last, with the engine fonts loaded in
    // between.
    void SetUp() override {
        DialogTest::SetUp();
        fonts.Load();
        SelectFontSeparatesKinds() = true;
    }
    void TearDown() override {
        SelectFontSeparatesKinds() = true;
        fonts.Unload();
        DialogTest::TearDown();
    }
    // The index must be that of a listed row, since the row is used without a null check.
    static const VzFontChoice& FontAt(int i) { return static_cast<CSfRow*>(SelectFontGrid().GetRow(i))->Font(); }
    // Returns copies, so the result stays usable once the dialog and its rows are gone.
    static std::vector<VzFontChoice> Listed() {
        std::vector<VzFontChoice> out;
        for (int i = 0; i < SelectFontGrid().ListCount(); ++i)
            out.push_back(FontAt(i));
        return out;
    }
    // Name and kind must both match, because a vector font and a TrueType family may share a name.
    // Gives -1 when there is no such row.
    static int RowOf(std::u16string_view name, bool trueType) {
        for (int i = 0; i < SelectFontGrid().ListCount(); ++i)
            if (FontAt(i).name == name && FontAt(i).trueType == trueType)
                return i;
        return -1;
    }
    // The action has to be registered before the dialog runs, because RunSelectFontDialog returns
    // only when the dialog has ended. name and kind go in as the starting font and come out as the
    // choice. The double click test passes -1 as end, since its action already makes the choice.
    bool Run(std::u16string& name, int& kind, std::function<void(HWND)> act, int end = kSelectFontOkId) {
        ExpectDialogEnded(kSelectFontDialogId, std::move(act), end);
        return RunSelectFontDialog(nullptr, name, kind);
    }

    EngineFontsForTest fonts;
};

TEST_F(FontSelectTest, ListsTheEngineFontsAndTheFamiliesFontconfigReports) {
    std::vector<VzFontChoice> listed;
    std::vector<COLORREF> backgrounds;
    std::u16string caption, check;
    std::u16string name = u"complex";
    int kind = kSelectFontVector;
    Run(name, kind, [&](HWND dialog) {
        listed = Listed();
        for (int i = 0; i < SelectFontGrid().ListCount(); ++i)
            backgrounds.push_back(SelectFontGrid().GetRow(i)->background);
        caption = GetWindowText(dialog);
        check = GetDlgItemText(dialog, kSelectFontSeparateId);
        SaveDialogPicture(dialog, "select_font");
    }, IDCANCEL);
    EXPECT_EQ(caption, u"Select Font");
    EXPECT_EQ(check, u"Separate font types in the list");
    std::set<std::u16string> memory;
    std::set<std::string> trueType;
    for (size_t i = 0; i < listed.size(); ++i) {
        const VzFontChoice& f = listed[i];
        // Rows and backgrounds were collected in the same order, so index i means the same row in
        // both.
        EXPECT_EQ(backgrounds[i], f.inMemory ? RGB(230, 255, 230) : 0xFFFFFFFFu);
        if (f.inMemory) {
            memory.insert(f.name);
            EXPECT_EQ(f.fileName, u"<embedded>");
            EXPECT_FALSE(f.trueType);
        } else if (f.trueType) {
            trueType.insert(ToUtf8(f.name));
        }
    }
    EXPECT_EQ(memory, (std::set<std::u16string>{u"simplex", u"complex", u"monotxt"}));
    const std::set<std::string> families = FcListFamilies();
    // Without this stop, a failed fc-list and a list without TrueType rows would compare as two
    // equal empty sets.
    ASSERT_FALSE(families.empty());
    EXPECT_EQ(trueType, families);
    // Held in memory first, then vector fonts, then TrueType fonts, each by name.
    for (size_t i = 1; i < listed.size(); ++i) {
        const VzFontChoice& a = listed[i - 1];
        const VzFontChoice& b = listed[i];
        // Held in memory is tested first, so it decides the rank whatever the kind. "simplex" in
        // memory followed by the family "DejaVu Sans" gives ranks 0 and 2, and their names are not
        // compared.
        const int rankA = a.inMemory ? 0 : a.trueType ? 2 : 1, rankB = b.inMemory ? 0 : b.trueType ? 2 : 1;
        EXPECT_LE(rankA, rankB);
        if (rankA == rankB)
            EXPECT_LE(ToLowerText(a.name), ToLowerText(b.name));
    }
}

TEST_F(FontSelectTest, EachFamilyOpensTheFaceFontconfigMatchesForIt) {
    // A family's row and the fonts it opens use its regular face, as fc-match picks it, not its first file.
    std::u16string name = u"x";
    int kind = kSelectFontVector;
    std::vector<VzFontChoice> listed;
    Run(name, kind, [&](HWND) { listed = Listed(); }, IDCANCEL);
    // Hides the fixture's RowOf on purpose of scope: this one searches the copied list, as the
    // dialog has ended by now.
    const auto RowOf = [&listed](std::u16string_view n, bool tt) {
        for (size_t i = 0; i < listed.size(); ++i)
            if (listed[i].name == n && listed[i].trueType == tt)
                return static_cast<int>(i);
        return -1;
    };
    int checked = 0;
    for (const VzFontChoice& f : listed) {
        if (!f.trueType)
            continue;
        // The family's regular face as fc-list describes its faces: upright, of normal width, of the weight
        // nearest to regular (80), among its TrueType and OpenType files.
        std::string file;
        // -1 means that no candidate has been found yet; real costs are 0 or more.
        long best = -1;
        for (const std::string& line : CommandLines("fc-list '" + ToUtf8(f.name) +
                                                    "' --format '%{family[0]}\\t%{slant}\\t%{width}\\t%{weight}\\t%{file}\\n'")) {
            std::vector<std::string> parts;
            // Cuts the line at each tab and keeps empty fields, so a complete line gives exactly
            // five parts. The last part runs to the end of the line.
            for (size_t from = 0;;) {
                const size_t tab = line.find('\t', from);
                parts.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos)
                    break;
                from = tab + 1;
            }
            // fc-list also matches a family by its further names, so lines whose first name is
            // another one are dropped.
            if (parts.size() != 5 || parts[0] != ToUtf8(f.name))
                continue;
            std::string candidate = std::filesystem::path(parts[4]).filename().string();
            for (char& c : candidate)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const std::string ext = std::filesystem::path(candidate).extension().string();
            if (ext != ".ttf" && ext != ".ttc" && ext != ".otf")
                continue;
            // The penalties are far apart so that slant outweighs width and width outweighs
            // weight. An upright bold face of weight 200 costs 120, while a slanted regular one
            // costs 100000, so the bold face wins.
            const long cost = (std::atol(parts[1].c_str()) != 0 ? 100000 : 0) +
                              (std::atol(parts[2].c_str()) != 100 ? 10000 : 0) + std::labs(std::atol(parts[3].c_str()) - 80);
            // The strict comparison keeps the first face listed when two cost the same.
            if (best < 0 || cost < best) {
                best = cost;
                file = candidate;
            }
        }
        EXPECT_EQ(ToUtf8(f.fileName), file) << ToUtf8(f.name);
        // If no face qualified, file is empty and an empty name in the row would pass the
        // comparison above; this catches that case.
        EXPECT_EQ(ToUtf8(f.fileName).empty(), false);
        ++checked;
    }
    // Guards against a list without TrueType rows, for which the loop would check nothing.
    EXPECT_GT(checked, 0);
    // The size column: the file's kilobytes, rounded.
    const int row = RowOf(u"DejaVu Sans", true);
    ASSERT_GE(row, 0);
    // The format has no line end, so the path arrives as the unfinished last line that
    // CommandLines also keeps.
    const std::vector<std::string> path = CommandLines("fc-match -f '%{file}' 'DejaVu Sans:style=Regular'");
    ASSERT_EQ(path.size(), 1u);
    const auto bytes = static_cast<double>(std::filesystem::file_size(path[0]));
    // A new row built from the copied font stands apart from the grid, so its cell text can be
    // asked for with a null grid.
    CSfRow copy(listed[static_cast<size_t>(row)]);
    // One more than the capacity passed below, so the zeroed last element always ends the text.
    char16_t text[32] = {};
    ASSERT_TRUE(copy.GetCellText(nullptr, kSfColSize, text, 31));
    // Adding 0.5 before cutting rounds to the nearest: 1536 bytes give 1.5 + 0.5 and so "2K", 1500
    // bytes give about 1.96 and so "1K".
    EXPECT_EQ(ToUtf8(text), std::to_string(static_cast<long>(bytes / 1024.0 + 0.5)) + "K");
}

TEST_F(FontSelectTest, StartsOnTheGivenFontAndGivesBackTheChoice) {
    // A null selected means that no font fits the given name, and the current row is then compared
    // with the first one. "COMPLEX" shows that letter case does not matter in the search.
    const struct {
        const char16_t* name;
        int kind;
        const char16_t* selected;
        bool selectedTrueType;
    } cases[] = {
        {u"COMPLEX", kSelectFontVector, u"complex", false},
        {u"Liberation Sans", kSelectFontTrueType, u"Liberation Sans", true},
        {u"nothing like it", kSelectFontVector, nullptr, false},  // the first row added
    };
    for (const auto& c : cases) {
        // Fresh copies for each case, because the dialog may write to both.
        std::u16string name = c.name;
        int kind = c.kind;
        VzFontChoice current;
        VzFontChoice first;
        Run(name, kind, [&](HWND) {
            current = static_cast<CSfRow*>(SelectFontGrid().CurrentRow())->Font();
            first = static_cast<CSfRow*>(SelectFontGrid().GetFirstRow())->Font();
        }, IDCANCEL);
        EXPECT_EQ(name, c.name);  // Cancel gives nothing back
        if (c.selected) {
            EXPECT_EQ(current.name, c.selected);
            EXPECT_EQ(current.trueType, c.selectedTrueType);
        } else {
            EXPECT_EQ(current.name, first.name);
        }
    }
    // OK takes the current row; a double click the clicked one.
    std::u16string name = u"simplex";
    int kind = kSelectFontVector;
    // The font chosen here is also the starting font of the next run, which must then change both
    // name and kind back.
    EXPECT_TRUE(Run(name, kind, [&](HWND) {
        SelectFontGrid().SelectRow(SelectFontGrid().GetRow(RowOf(u"DejaVu Serif", true)));
    }));
    EXPECT_EQ(name, u"DejaVu Serif");
    EXPECT_EQ(kind, kSelectFontTrueType);
    EXPECT_TRUE(Run(name, kind, [&](HWND) {
        const int row = RowOf(u"monotxt", false);
        // The click lands five pixels inside the file column, so a double click need not be on the
        // name.
        const VzRect cell = SelectFontGrid().CellRect(row, kSfColFile);
        TestMouse(SelectFontGrid().ListWindow(), WM_LBUTTONDBLCLK, cell.left + 5, cell.top + 5);
    }, -1));
    EXPECT_EQ(name, u"monotxt");
    EXPECT_EQ(kind, kSelectFontVector);
}

TEST_F(FontSelectTest, TheCheckBoxMixesTheKindsAndDescendingPutsTheMemoryFontsLast) {
    std::u16string name = u"simplex";
    int kind = kSelectFontVector;
    std::vector<VzFontChoice> mixed, descending;
    // Starts as true so that the check below fails if the action never runs.
    bool separateAfter = true;
    Run(name, kind, [&](HWND dialog) {
        TestClick(dialog, kSelectFontSeparateId);
        // Copied before the header click, which sorts the same grid again.
        mixed = Listed();
        SelectFontGrid().ClickHeader(kSfColName);  // the sort column again: descending
        descending = Listed();
        separateAfter = SelectFontSeparatesKinds();
    }, IDCANCEL);
    EXPECT_FALSE(separateAfter);
    // Mixed: after the memory fonts, names in order whatever their kind.
    size_t i = 0;
    // Leaves i at the first row not held in memory. If there is none, the loop below has no pair
    // to compare.
    while (i < mixed.size() && mixed[i].inMemory)
        ++i;
    for (size_t j = i + 1; j < mixed.size(); ++j)
        EXPECT_LE(ToLowerText(mixed[j - 1].name), ToLowerText(mixed[j].name));
    // back() and front() need at least one element.
    ASSERT_FALSE(descending.empty());
    EXPECT_TRUE(descending.back().inMemory);
    EXPECT_FALSE(descending.front().inMemory);
}

}  // namespace font_select_test
