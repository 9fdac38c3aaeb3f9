// The Multiline styles dialog driven through its controls: the styles list and the current style, names,
// switches and elements edited in place and put back on Cancel (or while the drawing is locked), the
// element limits, the scale and justification stored only on OK within their ranges, and the preview
// checked on its pixels.

#include <cmath>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/linetype.h"
#include "database/mline_style.h"
#include "dialog_test_support.h"
#include "dialogs/color_dialog.h"
#include "dialogs/dialog_view.h"
#include "dialogs/input_dialogs.h"
#include "dialogs/mline_styles_dialog.h"
#include "entities/linear/mline.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "test_paths.h"

namespace mline_styles_dialog_test {

constexpr int kInputEdit = 102;  // the Input box's edit
constexpr int kColorEdit = 113;  // Select Color's colour number

class MlineStylesDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ResetMlineStylesDialog();
        drawing.ResetToDefaults();
        VzDbMlineStyleTable& styles = drawing.MlineStyles();
        standard = styles.FindStandard();
        if (!standard)
            standard = styles.AddStandard();
        styles.SetCurrent(standard);
        walls = styles.Add(u"Murs");
        view.drawing = &drawing;
        view.displayedBlock = drawing.ModelSpace();
        blocksBefore = CountBlocks();
    }
    void TearDown() override {
        ResetMlineStylesDialog();
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    bool Run(std::function<void(HWND)> act, int end = IDOK) {
        ExpectDialogEnded(kMlineStylesDialogId, std::move(act), end);
        return RunMlineStylesDialog(&view);
    }
    size_t CountBlocks() const {
        size_t n = 0;
        for (VzDbBlock* b = drawing.Blocks().FirstBlock(); b; b = drawing.Blocks().NextBlock(b))
            ++n;
        return n;
    }
    static std::vector<std::u16string> Listed(HWND dialog) {
        std::vector<std::u16string> names;
        const int count = static_cast<int>(SendDlgItemMessage(dialog, kMlsStyleList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            auto* s = reinterpret_cast<VzDbMlineStyle*>(SendDlgItemMessage(dialog, kMlsStyleList, LB_GETITEMDATA, i, 0));
            names.push_back(s->GetDisplayName());
        }
        return names;
    }
    static int IndexOfStyle(HWND dialog, const VzDbMlineStyle* style) {
        const int count = static_cast<int>(SendDlgItemMessage(dialog, kMlsStyleList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            if (SendDlgItemMessage(dialog, kMlsStyleList, LB_GETITEMDATA, i, 0) == reinterpret_cast<intptr_t>(style))
                return i;
        return -1;
    }
    static void Select(HWND dialog, const VzDbMlineStyle* style) {
        ASSERT_TRUE(TestSelect(dialog, kMlsStyleList, IndexOfStyle(dialog, style)));
        ASSERT_EQ(MlineStylesSelected(), style);
    }
    // A second click on an element at pixel x of its row: the cell under the pointer is edited.
    static void EditElement(HWND dialog, int index, int x) {
        HWND list = GetDlgItem(dialog, kMlsElements);
        VzRect row;
        SendDlgItemMessage(dialog, kMlsElements, LB_GETITEMRECT, index, reinterpret_cast<intptr_t>(&row));
        VzPoint p{x, (row.top + row.bottom) / 2};
        ClientToScreen(list, &p);
        SetCursorPos(p.x, p.y);
        TestDoubleClick(dialog, kMlsElements, index);
    }
    struct Snapshot {
        std::u16string name;
        uint32_t flags;
        std::vector<std::pair<double, uint32_t>> lines;
    };
    static Snapshot Take(const VzDbMlineStyle* s) {
        Snapshot snap{s->GetName(), s->flags, {}};
        for (int i = 0; i < s->LineCount(); ++i)
            snap.lines.emplace_back(s->GetLineAt(i).offset, s->GetLineAt(i).color);
        return snap;
    }
    static void ExpectSame(const Snapshot& a, const Snapshot& b) {
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.flags, b.flags);
        EXPECT_EQ(a.lines, b.lines);
    }

    VzDrawing drawing;
    VzDialogView view;
    VzDbMlineStyle* standard = nullptr;
    VzDbMlineStyle* walls = nullptr;
    size_t blocksBefore = 0;
};

TEST_F(MlineStylesDialogTest, ListsTheStylesAndShowsTheCurrentOne) {
    std::vector<std::u16string> listed;
    std::u16string label, name;
    bool nameEnabled = true, deleteEnabled = true;
    int elements = 0;
    Run([&](HWND dialog) {
        listed = Listed(dialog);
        label = GetDlgItemText(dialog, kMlsCurrentLabel);
        name = GetDlgItemText(dialog, kMlsNameEdit);
        nameEnabled = IsWindowEnabled(GetDlgItem(dialog, kMlsNameEdit));
        deleteEnabled = IsWindowEnabled(GetDlgItem(dialog, kMlsDelete));
        elements = static_cast<int>(SendDlgItemMessage(dialog, kMlsElements, LB_GETCOUNT, 0, 0));
        EXPECT_EQ(CountBlocks(), blocksBefore + 1);  // the preview's block while open
        Select(dialog, walls);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kMlsNameEdit)));
        EXPECT_EQ(GetDlgItemText(dialog, kMlsNameEdit), u"Murs");
        // A double click makes it current.
        TestDoubleClick(dialog, kMlsStyleList, IndexOfStyle(dialog, walls));
        EXPECT_EQ(GetDlgItemText(dialog, kMlsCurrentLabel), u"Current Style:  Murs");
        SaveDialogPicture(dialog, "mline_styles");
    }, IDCANCEL);
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(label, u"Current Style:  Standard");
    EXPECT_EQ(name, u"Standard");
    EXPECT_FALSE(nameEnabled);
    EXPECT_FALSE(deleteEnabled);
    EXPECT_EQ(elements, 2);
    // Cancel puts the current style back; the preview block is gone.
    EXPECT_EQ(drawing.MlineStyles().GetCurrent(), standard);
    EXPECT_EQ(CountBlocks(), blocksBefore);
}

TEST_F(MlineStylesDialogTest, ChangesArePutBackOnCancelAndANewStyleGoes) {
    const Snapshot before = Take(walls);
    Run([&](HWND dialog) {
        Select(dialog, walls);
        TestClick(dialog, kMlsJoints);
        TestClick(dialog, kMlsStartArc);
        TestClick(dialog, kMlsEndLine);
        EXPECT_EQ(walls->flags & (kVzMlineStyleJoints | kVzMlineStyleStartArc | kVzMlineStyleEndLine),
                  (before.flags ^ (kVzMlineStyleJoints | kVzMlineStyleStartArc | kVzMlineStyleEndLine)) &
                      (kVzMlineStyleJoints | kVzMlineStyleStartArc | kVzMlineStyleEndLine));
        TestType(dialog, kMlsNameEdit, u"Cloisons");
        EXPECT_EQ(walls->GetName(), u"Cloisons");
        // Second click on the offset of element 0: the Input box.
        ExpectDialogEnded(kInputDialogId, [](HWND box) { TestType(box, kInputEdit, u"2.25"); }, IDOK);
        TestSelect(dialog, kMlsElements, 0);
        EditElement(dialog, 0, 20);
        EXPECT_EQ(walls->GetLineAt(0).offset, 2.25);
        // A second click on the colour of element 1 opens Select Color.
        ExpectDialogEnded(kSelectColorDialogId, [](HWND box) { TestType(box, kColorEdit, u"3"); }, IDOK);
        TestSelect(dialog, kMlsElements, 1);
        EditElement(dialog, 1, 80);
        EXPECT_EQ(walls->GetLineAt(1).color, 0x80000003u);
        TestClick(dialog, kMlsNew);
        EXPECT_EQ(Listed(dialog).size(), 3u);
    }, IDCANCEL);
    ExpectSame(Take(walls), before);
    EXPECT_FALSE(drawing.MlineStyles().FindStyle(u"Style1"));
    EXPECT_EQ(drawing.MlineStyles().CountLive(), 2u);
}

// Delete marks the selected style; OK removes it, Cancel brings it back. The standard style, the current
// one and a style a multiline uses stay.
TEST_F(MlineStylesDialogTest, DeleteRemovesAnUnusedStyleOnOkOnly) {
    VzDbMlineStyleTable& styles = drawing.MlineStyles();
    VzDbMlineStyle* partitions = styles.Add(u"Cloisons");
    VzDbMline* used = drawing.ModelSpace()->NewMline();
    ASSERT_TRUE(used);
    used->SetStyle(walls);
    for (const int end : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(end);
        Run([&](HWND dialog) {
            Select(dialog, walls);
            TestClick(dialog, kMlsDelete);
            EXPECT_NE(IndexOfStyle(dialog, walls), -1) << "in use";
            Select(dialog, standard);
            TestClick(dialog, kMlsDelete);
            EXPECT_NE(IndexOfStyle(dialog, standard), -1) << "standard and current";
            Select(dialog, partitions);
            TestClick(dialog, kMlsDelete);
            EXPECT_EQ(IndexOfStyle(dialog, partitions), -1);
            EXPECT_EQ(Listed(dialog).size(), 2u);
        }, end);
        if (end == IDCANCEL) {
            EXPECT_TRUE(styles.IsMember(partitions));
            EXPECT_FALSE(partitions->IsDeleted());
        }
    }
    EXPECT_FALSE(styles.FindStyle(u"Cloisons"));
    EXPECT_TRUE(styles.IsMember(walls));
    EXPECT_EQ(styles.CountLive(), 2u);
}

TEST_F(MlineStylesDialogTest, NamesOfOtherStylesAndTheStandardStyleAreNotTaken) {
    Run([&](HWND dialog) {
        Select(dialog, walls);
        TestType(dialog, kMlsNameEdit, u"STANDARD");
        EXPECT_EQ(walls->GetName(), u"Murs");
        TestType(dialog, kMlsNameEdit, u"");
        EXPECT_EQ(walls->GetName(), u"Murs");
        TestType(dialog, kMlsNameEdit, u"Façades");
        EXPECT_EQ(walls->GetName(), u"Façades");
    });
    EXPECT_EQ(walls->GetName(), u"Façades");
    EXPECT_EQ(standard->GetName(), u"Standard");
}

TEST_F(MlineStylesDialogTest, ElementsStopAtSixteenAndNeverGoBelowTwo) {
    Run([&](HWND dialog) {
        Select(dialog, walls);
        for (int i = 0; i < 20; ++i)
            TestClick(dialog, kMlsAddLine);
        EXPECT_EQ(walls->LineCount(), 16);
        EXPECT_EQ(SendDlgItemMessage(dialog, kMlsElements, LB_GETCOUNT, 0, 0), 16);
        for (int i = 0; i < 20; ++i) {
            TestSelect(dialog, kMlsElements, 0);
            TestClick(dialog, kMlsDeleteLine);
        }
        EXPECT_EQ(walls->LineCount(), 2);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kMlsDeleteLine)));
    });
    EXPECT_EQ(walls->LineCount(), 2);
}

TEST_F(MlineStylesDialogTest, ScaleAndJustificationAreStoredOnOkWithinTheirRanges) {
    drawing.units.mlineScale = 2.0;
    drawing.units.mlineJustification = 1;
    struct Case {
        const char16_t* typed;
        double expected;
    };
    for (const Case& c : {Case{u"0", 2.0}, Case{u"100000", 2.0}, Case{u"abc", 2.0}, Case{u"12.5", 12.5}}) {
        SCOPED_TRACE(std::string(ToUtf8(c.typed)));
        drawing.units.mlineScale = 2.0;
        Run([&](HWND dialog) {
            TestType(dialog, kMlsScaleEdit, c.typed);
            TestSelect(dialog, kMlsJustification, 2);
        });
        EXPECT_EQ(drawing.units.mlineScale, c.expected);
        EXPECT_EQ(drawing.units.mlineJustification, 2);
    }
    Run([&](HWND dialog) {
        TestType(dialog, kMlsScaleEdit, u"7");
        TestSelect(dialog, kMlsJustification, 0);
    }, IDCANCEL);
    EXPECT_EQ(drawing.units.mlineScale, 12.5);
    EXPECT_EQ(drawing.units.mlineJustification, 2);
}

TEST_F(MlineStylesDialogTest, ALockedDrawingRefusesTheToolsAndUndoesEveryChangeEvenOnOk) {
    drawing.locked = 1;
    const Snapshot before = Take(walls);
    Run([&](HWND dialog) {
        Select(dialog, walls);
        TestClick(dialog, kMlsNew);
        TestClick(dialog, kMlsCurrent);
        TestClick(dialog, kMlsAddLine);
        TestSelect(dialog, kMlsElements, 0);
        TestClick(dialog, kMlsDeleteLine);
        TestClick(dialog, kMlsJoints);
        TestType(dialog, kMlsNameEdit, u"Autre");
        EXPECT_EQ(walls->LineCount(), 2);
        EXPECT_EQ(Listed(dialog).size(), 2u);
    });
    ExpectSame(Take(walls), before);
    EXPECT_EQ(drawing.MlineStyles().GetCurrent(), standard);
}

// The preview draws what the style says: its elements as horizontal lines (in the preview multiline's
// colour, white on black), one above the other at the distance of their offsets, along three vertices that span 3 times the style's width on
// each side of the middle; a style whose elements share one offset shows the square (0, 0)-(100, 100).
TEST_F(MlineStylesDialogTest, PreviewDrawsTheElementsInTheirColoursAtTheirOffsets) {
    // Offsets +1 and -1: the preview path runs from -6 to 6.
    walls->SetLineOffset(0, 1.0);
    walls->SetLineOffset(1, -1.0);
    walls->SortLines();
    walls->SetLineColor(0, RGB(255, 0, 0));
    walls->SetLineColor(1, RGB(0, 0, 255));
    VzMlinePreviewState state;
    VzBitmap picture;
    VzRect control{};
    Run([&](HWND dialog) {
        Select(dialog, walls);
        state = MlineStylesPreviewState();
        ASSERT_TRUE(GrabWindow(GetDlgItem(dialog, kMlsPreview), picture));
        control = ItemRectInDialog(dialog, kMlsPreview);
        SaveDialogPicture(dialog, "mline_styles_preview");
    });
    EXPECT_EQ(state.vertexCount, 3);
    EXPECT_DOUBLE_EQ(state.firstX, -6.0);
    EXPECT_DOUBLE_EQ(state.lastX, 6.0);
    // Rows holding a long horizontal run of each colour.
    auto rowsOf = [&](uint32_t argb) {
        std::vector<int> rows;
        for (int y = 0; y < picture.Height(); ++y) {
            int run = 0;
            for (int x = 0; x < picture.Width(); ++x)
                run += (picture.Pixel(x, y) & 0xFFFFFF) == argb ? 1 : 0;
            if (run > picture.Width() / 2)
                rows.push_back(y);
        }
        return rows;
    };
    // Both elements are drawn white: the runs of adjacent white rows are the elements.
    const std::vector<int> white = rowsOf(0xFFFFFF);
    std::vector<std::vector<int>> runs;
    for (int y : white) {
        if (runs.empty() || y - runs.back().back() > 1)
            runs.emplace_back();
        runs.back().push_back(y);
    }
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LE(runs[0].size(), 2u);
    EXPECT_LE(runs[1].size(), 2u);
    const std::vector<int>& red = runs[0];
    const std::vector<int>& blue = runs[1];
    // The view fits 12 units across (and 2 down) at 0.9 of the control: the width decides the scale, so
    // the two lines lie 2 units apart at width * 0.9 / 12 pixels a unit, about the middle.
    const double pixelsPerUnit = std::min(picture.Width() / 12.0, picture.Height() / 2.0) * 0.9;
    const double gap = std::abs(red.front() - blue.front());
    EXPECT_NEAR(gap, 2.0 * pixelsPerUnit, 3.0);
    EXPECT_NEAR((red.front() + blue.front()) / 2.0, picture.Height() / 2.0, 3.0);

    // Equal offsets: all three vertices at the origin and the square shown.
    walls->SetLineOffset(0, 0.0);
    walls->SetLineOffset(1, 0.0);
    Run([&](HWND dialog) {
        Select(dialog, walls);
        state = MlineStylesPreviewState();
    });
    EXPECT_EQ(state.vertexCount, 3);
    EXPECT_EQ(state.firstX, 0.0);
    EXPECT_EQ(state.lastX, 0.0);
    EXPECT_EQ(state.extents[0], 0.0);
    EXPECT_EQ(state.extents[1], 0.0);
    EXPECT_EQ(state.extents[2], 100.0);
    EXPECT_EQ(state.extents[3], 100.0);
}

TEST_F(MlineStylesDialogTest, SpeaksFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    std::u16string caption;
    Run([&](HWND dialog) {
        caption = GetWindowText(dialog);
        Select(dialog, walls);
        EXPECT_EQ(GetDlgItemText(dialog, kMlsAddLine), u"Ajouter une ligne");
        SaveDialogPicture(dialog, "mline_styles_fr");
    });
    EXPECT_EQ(caption, u"Styles de multiligne");
}

}  // namespace mline_styles_dialog_test
