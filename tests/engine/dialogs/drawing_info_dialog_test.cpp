// The drawing information dialog driven through its controls: the file group's texts and counts, edits
// taken or refused by their ranges, the limits written back only on OK, the snap rectangle, the linetype
// visibility, switches and colours acting at once, Enter opening the editor, Help hidden without a host,
// the geometry kept in the settings record and read back safely from damaged values, and French texts.

#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_aids.h"
#include "database/events.h"
#include "database/layer.h"
#include "dialog_test_support.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/drawing_info_dialog.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "service/engine_settings.h"
#include "test_paths.h"

namespace drawing_info_dialog_test {

// Lives outside the fixture, so a value left by an earlier run survives. Set it to -1 before a run
// whose help event is to be checked.
int helpSeen = -1;
// The event procedure is a plain function with no access to the fixture, so it hands the first
// integer of the event record over through helpSeen.
void RecordDprHelp(void* event) { helpSeen = static_cast<const VzEventRecord*>(event)->ints[0]; }

// The dialog works on the fixture's own members through pointers and callbacks, so a test can read
// what an edit did while the dialog is open and again after it has closed. Run registers what to
// do in the dialog and then opens it; ShowGroup, ClickValue and Type are for use inside that
// action.
class DrawingInfoDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The dialog state and the engine settings outlive a test. Without both resets, column
        // widths, geometry or the linetype range of one test would reach the next.
        ResetDrawingInfoDialog();
        EngineSettings().Reset();
        drawing.ResetToDefaults();
        // These two lines are the entity count of 2 that the file group test expects.
        drawing.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
        drawing.ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{2, 1});
        drawing.Layers().Add(u"Murs", 0x80000001u, nullptr, 0)->SetDeleted(true);
        view.drawing = &drawing;
        view.displayedBlock = drawing.ModelSpace();
        view.blockChanged = [this](bool) { ++rereads; };
        info.view = &view;
        info.snapRect = &snap;
        info.singleEntityCommands = &singleEntity;
        info.blockBasePoints = &basePoints;
        info.entityExtents = &extents;
        // No switch is wired for the raster colour row, and the switches test relies on that row
        // being empty.
        info.rasterFill = &rasterFill;
        info.linetypeRange = [this] { return std::pair<int, int>(ltMin, ltMax); };
        // The view's rule: the first two runs of digits, the lower above 0 and below half the upper.
        info.setLinetypeRange = [this](std::u16string_view text) {
            std::vector<int> runs;
            // -1 means that no run of digits is open, which keeps a typed 0 apart from no number
            // at all.
            int value = -1;
            // The added space closes a run that ends the text. Without it "4 - 100" would yield
            // only the 4 and be refused.
            for (char16_t c : std::u16string(text) + u" ") {
                if (c >= u'0' && c <= u'9') {
                    value = (value < 0 ? 0 : value * 10) + (c - u'0');
                } else if (value >= 0) {
                    runs.push_back(value);
                    value = -1;
                }
            }
            // The half is an integer division. "4 - 100" passes because 4 is below 50, "50 - 100"
            // fails because 50 is not, and "7" fails for want of a second run.
            if (runs.size() < 2 || runs[0] <= 0 || runs[0] >= runs[1] / 2)
                return false;
            // The pair is assigned only after the check, so a refused text leaves the former range
            // whole.
            ltMin = runs[0];
            ltMax = runs[1];
            return true;
        };
        info.redraw = [this] { ++redraws; };
    }
    // SetDefaultTexts undoes the language table that the French test loads; otherwise later tests
    // would compare English texts with French ones.
    void TearDown() override {
        ResetDrawingInfoDialog();
        EngineSettings().Reset();
        SetDefaultTexts();
        DialogTest::TearDown();
    }
    // The action has to be registered before the dialog is started, because RunDrawingInfoDialog
    // comes back only once the dialog is over. `end` is the id of the button that closes it: OK
    // writes the limits back, Cancel does not.
    bool Run(std::function<void(HWND)> act, int end = kTreeGridOkId) {
        ExpectDialogEnded(kDrawingInfoDialogId, std::move(act), end);
        return RunDrawingInfoDialog(info);
    }
    static CQyGridWnd& Grid() { return DrawingInfoDialogState().grid; }
    // The index is the place in the group list, from 0 for File to 6 for Other. A failed ASSERT
    // leaves only this helper, and the test itself goes on.
    static void ShowGroup(HWND dialog, int index) { ASSERT_TRUE(TestSelect(dialog, kTreeGridGroupsId, index)); }
    // Goes from the row id to the row object and from there to its position in the grid. The
    // caller shows the row's group first, and ClickValue treats a negative result as a failure.
    static int IndexOf(int rowId) { return Grid().IndexOfRow(TreeGridRow(DrawingInfoDialogState(), rowId)); }
    // Clicks the value cell, column 1. What follows depends on the row: a switch flips, a colour
    // row opens the colour dialog, a text row opens its editor, and a count does nothing.
    static void ClickValue(int rowId) {
        const int index = IndexOf(rowId);
        ASSERT_GE(index, 0) << rowId;
        // Scrolling comes before the cell is measured, so that the click lands where the row then
        // stands.
        Grid().EnsureVisible(index);
        const VzRect cell = Grid().CellRect(index, 1);
        TestMouse(Grid().ListWindow(), WM_LBUTTONDOWN, cell.left + 6, (cell.top + cell.bottom) / 2);
        TestMouse(Grid().ListWindow(), WM_LBUTTONUP, cell.left + 6, (cell.top + cell.bottom) / 2);
    }
    // Types into the row's editor as a user would and confirms with Enter; the editor's starting text.
    static std::u16string Type(int rowId, std::u16string_view text) {
        ClickValue(rowId);
        EXPECT_TRUE(Grid().IsEditing()) << rowId;
        // EXPECT does not stop the function, so this return keeps the typing below from going to
        // an editor that is not there.
        if (!Grid().IsEditing())
            return {};
        // Read before typing, since the typed text replaces it.
        const std::u16string before = GetWindowText(Grid().EditWindow());
        TestType(Grid().ListWindow(), kGridEditId, text);
        TestKey(Grid().EditWindow(), VK_RETURN);
        // The editor closes for a refused value too, so callers must look at the value itself to
        // learn whether it was taken.
        EXPECT_FALSE(Grid().IsEditing());
        return before;
    }

    VzDrawing drawing;
    VzDialogView view;
    VzDrawingInfoView info;
    VzSheetPrm snap;
    // One click on each flips it, so the switches test expects the exact opposite of these
    // starting values.
    bool singleEntity = false, basePoints = true, extents = false, rasterFill = true;
    int ltMin = 10, ltMax = 3000;
    int rereads = 0, redraws = 0;
};

TEST_F(DrawingInfoDialogTest, FileGroupShowsTextsAndCounts) {
    // The top byte is zero, and the row shows the number in hexadecimal without leading zeros: 14
    // digits, not 16.
    drawing.identifier = 0x00ABCDEF12345678ull;
    std::vector<std::u16string> groups;
    std::vector<int> rows;
    Run([&](HWND dialog) {
        const int count = static_cast<int>(SendDlgItemMessage(dialog, kTreeGridGroupsId, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char16_t buffer[64] = {};
            // LB_GETTEXT is given no buffer length, so the 64 characters must hold the longest
            // group name and its terminator.
            SendDlgItemMessage(dialog, kTreeGridGroupsId, LB_GETTEXT, i, reinterpret_cast<intptr_t>(buffer));
            groups.push_back(buffer);
        }
        // No group has been selected yet, so these are the rows of the group the dialog opens
        // with, File.
        for (int i = 0; i < Grid().ListCount(); ++i)
            rows.push_back(OptionRowId(Grid().GetRow(i)));
        EXPECT_EQ(DrawingInfoValueText(kDprFileName), u"");
        EXPECT_EQ(DrawingInfoValueText(kDprPath), u"");
        EXPECT_EQ(DrawingInfoValueText(kDprIdentifier), u"ABCDEF12345678");
        EXPECT_EQ(DrawingInfoValueText(kDprEntities), u"2");
        EXPECT_EQ(DrawingInfoValueText(kDprLayouts), u"0");
        // The model space holds the two lines but is not counted as a block.
        EXPECT_EQ(DrawingInfoValueText(kDprBlocks), u"0");
        // The layer marked deleted counts with layer 0.
        EXPECT_EQ(DrawingInfoValueText(kDprLayers), u"2");
        // The description is edited in place and stays (the drawing is changed at once).
        EXPECT_EQ(Type(kDprDescription, u"Façade sud"), u"");
        // File name, path and identifier open an editor whose text is dropped.
        EXPECT_EQ(Type(kDprIdentifier, u"12"), u"ABCDEF12345678");
        EXPECT_EQ(DrawingInfoValueText(kDprIdentifier), u"ABCDEF12345678");
        // Counts open nothing.
        ClickValue(kDprEntities);
        // ClickValue is used here because Type would report a failure when no editor opens.
        EXPECT_FALSE(Grid().IsEditing());
        SaveDialogPicture(dialog, "drawing_info_file");
    }, kTreeGridCancelId);
    // The order matters beyond this test: ShowGroup is called with positions in this list.
    EXPECT_EQ(groups, (std::vector<std::u16string>{u"File", u"Colors", u"Default Resolution", u"Explode options",
                                                   u"View Limits", u"Rect Snap", u"Other"}));
    EXPECT_EQ(rows.size(), 14u);
    EXPECT_EQ(drawing.GetDescription(), u"Façade sud");
    EXPECT_EQ(rereads, 0);  // Cancel: the block is not read again
    // Two rows were typed into and the dialog was cancelled, yet exactly one redraw is expected.
    EXPECT_EQ(redraws, 1);
}

TEST_F(DrawingInfoDialogTest, ResolutionsTakeOnlyTheirRanges) {
    // A known start, so that the refused 100 in the first case can be seen to leave 64.
    drawing.units.circleResolution = 64;
    Run([&](HWND dialog) {
        ShowGroup(dialog, 2);
        std::vector<int> rows;
        for (int i = 0; i < Grid().ListCount(); ++i)
            rows.push_back(OptionRowId(Grid().GetRow(i)));
        EXPECT_EQ(rows, (std::vector<int>{kDprResCircle, kDprResSpline, kDprResText}));
        struct Case {
            int row;
            const char16_t* typed;
            int expected;
        };
        // The cases build on one another: "abc" expects the 128 taken just before it, and 51
        // expects the 50. An expected -1 or -2 stands for the spline or text value from before the
        // first entry, so reordering the list changes the results.
        const Case cases[] = {
            {kDprResCircle, u"100", 64}, {kDprResCircle, u"128", 128}, {kDprResCircle, u"abc", 128},
            {kDprResSpline, u"2", -1},   {kDprResSpline, u"3", 3},     {kDprResSpline, u"50", 50},
            {kDprResSpline, u"51", 50},  {kDprResText, u"0", -2},      {kDprResText, u"11", -2},
            {kDprResText, u"10", 10},
        };
        // Taken before the first entry, because accepted values go straight into the drawing.
        const int splineBefore = drawing.units.splineResolution;
        const int textBefore = drawing.units.textCurveResolution;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ToUtf8(c.typed)));
            Type(c.row, c.typed);
            const int value = c.row == kDprResCircle   ? drawing.units.circleResolution
                              : c.row == kDprResSpline ? drawing.units.splineResolution
                                                       : drawing.units.textCurveResolution;
            const int expected = c.expected == -1 ? splineBefore : c.expected == -2 ? textBefore : c.expected;
            EXPECT_EQ(value, expected);
        }
    }, kTreeGridCancelId);
    // Changed at once: Cancel keeps them.
    EXPECT_EQ(drawing.units.circleResolution, 128);
    EXPECT_EQ(drawing.units.splineResolution, 50);
}

TEST_F(DrawingInfoDialogTest, LimitsAreWrittenBackOrderedOnlyOnOk) {
    // Enters the corners one field at a time. The order of the edges is not checked while typing,
    // so a box may be inverted until OK.
    auto typeLimits = [&](HWND dialog, const char16_t* xmin, const char16_t* ymin, const char16_t* xmax,
                          const char16_t* ymax) {
        ShowGroup(dialog, 4);
        Type(kDprLimXMin, xmin);
        Type(kDprLimYMin, ymin);
        Type(kDprLimXMax, xmax);
        Type(kDprLimYMax, ymax);
    };
    Run([&](HWND dialog) {
        // The x values are typed the wrong way round, 10 to 0, and the y values in order, 0 to 5.
        // OK swaps only the x pair, which gives {0, 0, 10, 5}.
        typeLimits(dialog, u"10", u"0", u"0", u"5");
        ClickValue(kDprLimOn);
        EXPECT_EQ(DrawingInfoValueText(kDprLimOn), u"Yes");
        EXPECT_EQ(DrawingInfoValueText(kDprLimXMin), u"10.0");
        // Copies only while the dialog is open.
        EXPECT_EQ(drawing.limits[0], 0.0);
        EXPECT_EQ(drawing.limitsOn, 0);
    });
    EXPECT_EQ(drawing.limits, (std::array<double, 4>{0, 0, 10, 5}));
    EXPECT_EQ(drawing.limitsOn, 1);
    EXPECT_EQ(rereads, 1);

    // A degenerate box clears the four values; the switch still takes the dialog's value.
    Run([&](HWND dialog) { typeLimits(dialog, u"5", u"0", u"5", u"9"); });
    EXPECT_EQ(drawing.limits, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(drawing.limitsOn, 1);

    // A box too large for any number clears the limits too.
    Run([&](HWND dialog) { typeLimits(dialog, u"-1e308", u"0", u"1e308", u"9"); });
    EXPECT_EQ(drawing.limits, (std::array<double, 4>{0, 0, 0, 0}));

    // Cancel writes nothing back.
    Run([&](HWND dialog) {
        // This is a valid, ordered box, so only Cancel can be what keeps it out of the drawing.
        typeLimits(dialog, u"1", u"2", u"3", u"4");
        ClickValue(kDprLimOn);
    }, kTreeGridCancelId);
    EXPECT_EQ(drawing.limits, (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(drawing.limitsOn, 1);

    // The minimum pixel size: above 1e-10, shown with 8 decimals.
    Run([&](HWND dialog) {
        ShowGroup(dialog, 4);
        // The 0 is refused, so the value the editor started with is still there. Unlike the
        // limits, an accepted pixel size goes to the drawing at once and survives Cancel.
        EXPECT_EQ(Type(kDprMinPixel, u"0"), u"0.0001");
        EXPECT_EQ(drawing.minPixelSize, 0.0001);
        Type(kDprMinPixel, u"0.00000123");
        EXPECT_EQ(DrawingInfoValueText(kDprMinPixel), u"0.00000123");
    }, kTreeGridCancelId);
    EXPECT_DOUBLE_EQ(drawing.minPixelSize, 0.00000123);
}

TEST_F(DrawingInfoDialogTest, SnapRectangleKeepsItsWidthAndRefusesInvertedEdges) {
    snap.left = 0;
    snap.right = 10;
    Run([&](HWND dialog) {
        ShowGroup(dialog, 5);
        // The left edge carries the right one along: 15 plus the width of 10 gives 25.
        Type(kDprSnapLeft, u"15");
        EXPECT_EQ(snap.left, 15);
        EXPECT_EQ(snap.right, 25);
        // 5 lies left of the left edge at 15, so the entry is refused and 25 stays.
        Type(kDprSnapRight, u"5");
        EXPECT_EQ(snap.right, 25);
        Type(kDprSnapWidth, u"-3");
        EXPECT_EQ(snap.right, 25);
        // The height is measured from the bottom edge, so the top moves and the bottom stays.
        Type(kDprSnapHeight, u"7.5");
        EXPECT_EQ(snap.top, snap.bottom + 7.5);
        EXPECT_EQ(DrawingInfoValueText(kDprSnapWidth), u"10.0");
        ClickValue(kDprSnapOn);
        ClickValue(kDprSnapVisible);
        EXPECT_EQ(snap.edgeSnap, 1);
        EXPECT_EQ(snap.show, 1);
        // A colour from the system colour dialog; the same colour again changes nothing.
        VzTestResponder::Expect(VzModalKind::ColorChooser, [&](VzModal& m) -> intptr_t {
            EXPECT_EQ(*m.color, COLORREF(0x202020));
            *m.color = RGB(200, 10, 20);
            return 1;
        });
        ClickValue(kDprSnapColorModel);
        EXPECT_EQ(snap.modelColor, RGB(200, 10, 20));
        SaveDialogPicture(dialog, "drawing_info_snap");
    }, kTreeGridCancelId);
}

TEST_F(DrawingInfoDialogTest, SwitchesColoursAndLinetypeVisibilityActAtOnce) {
    // The defaults are read rather than assumed; the checks at the end only ask that one click
    // flipped them.
    const uint8_t solidBefore = drawing.solidBarcodes;
    const uint8_t explodeBefore = drawing.units.explodeArcs;
    Run([&](HWND dialog) {
        ShowGroup(dialog, 1);
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            *m.color = RGB(1, 2, 3);
            return 1;
        });
        ClickValue(kDprColorBackModel);
        VzTestResponder::Expect(VzModalKind::ColorChooser, [](VzModal& m) -> intptr_t {
            *m.color = RGB(9, 9, 9);
            // The colour has already been changed when 0 is returned, so the dialog must go by the
            // result and not by the colour it gets back.
            return 0;  // cancelled
        });
        ClickValue(kDprColorPaper);
        ShowGroup(dialog, 3);
        ClickValue(kDprExplodeArcs);
        ShowGroup(dialog, 6);
        ClickValue(kDprSolidBarcodes);
        ClickValue(kDprRepeatEntityCommands);
        ClickValue(kDprBlockBasePoints);
        ClickValue(kDprEntityExtents);
        ClickValue(kDprRasterFill);
        // No switch behind the row: shown empty, a click does nothing.
        EXPECT_EQ(DrawingInfoValueText(kDprRasterColor), u"");
        ClickValue(kDprRasterColor);
        struct Case {
            const char16_t* typed;
            int min, max;
        };
        // Only the first text is accepted. The other two break the range rule and must leave 4 and
        // 100 standing.
        for (const Case& c : {Case{u"4 - 100", 4, 100}, Case{u"50 - 100", 4, 100}, Case{u"7", 4, 100}}) {
            Type(kDprLinetypeView, c.typed);
            EXPECT_EQ(ltMin, c.min);
            EXPECT_EQ(ltMax, c.max);
        }
        EXPECT_EQ(DrawingInfoValueText(kDprLinetypeView), u"4 - 100");
        // 3 is refused and leaves 0, then 2 is taken.
        Type(kDprBlockRefGrips, u"3");
        EXPECT_EQ(drawing.blockRefGrips, 0);
        Type(kDprBlockRefGrips, u"2");
        Type(kDprLinearPrecision, u"9");
        Type(kDprLinearPrecision, u"6");
        SaveDialogPicture(dialog, "drawing_info_other");
    }, kTreeGridCancelId);
    EXPECT_EQ(drawing.units.modelBackColor, RGB(1, 2, 3));
    EXPECT_NE(drawing.units.paperSheetColor, RGB(9, 9, 9));
    EXPECT_EQ(drawing.units.explodeArcs, explodeBefore ? 0 : 1);
    EXPECT_EQ(drawing.solidBarcodes, solidBefore ? 0 : 1);
    EXPECT_TRUE(singleEntity);
    EXPECT_FALSE(basePoints);
    EXPECT_TRUE(extents);
    EXPECT_FALSE(rasterFill);
    // An accepted range also reaches the engine settings, even though this dialog ends with
    // Cancel.
    EXPECT_EQ(EngineSettings().linetypeViewMin, 4);
    EXPECT_EQ(EngineSettings().linetypeViewMax, 100);
    EXPECT_EQ(drawing.blockRefGrips, 2);
    EXPECT_EQ(drawing.units.linearPrecision, 6);
}

TEST_F(DrawingInfoDialogTest, EnterEditsTheCurrentCellAndHelpShowsOnlyWithAHost) {
    VzRect okRect, cancelRect, client;
    // Starts as true so that the check below fails if the action never runs.
    bool helpVisible = true;
    Run([&](HWND dialog) {
        GetClientRect(dialog, &client);
        okRect = ItemRectInDialog(dialog, kTreeGridOkId);
        cancelRect = ItemRectInDialog(dialog, kTreeGridCancelId);
        helpVisible = IsWindowVisible(GetDlgItem(dialog, kTreeGridHelpId));
        // Enter works on the current cell, so both the row and the value column are set first. The
        // first row has an editor to open.
        Grid().SelectRow(Grid().GetRow(0));
        Grid().SetCurrentColumn(1);
        // The key goes to the dialog, where Enter would normally press the default button. Here it
        // must open the editor and leave the dialog running.
        TestKey(dialog, VK_RETURN);
        EXPECT_TRUE(Grid().IsEditing());
        EXPECT_TRUE(IsDialogRunning(dialog));
        // Escape goes to the editor, so it ends the edit and leaves the dialog for Run to close
        // with OK.
        TestKey(Grid().EditWindow(), VK_ESCAPE);
    });
    EXPECT_FALSE(helpVisible);
    // Cancel ends where Help would have ended.
    EXPECT_EQ(cancelRect.right, client.Width() - kTreeGridMargin);
    EXPECT_EQ(okRect.right, cancelRect.left - 5);

    // A registered procedure for the help event is what counts as a host and makes the button
    // appear.
    SetEventProc(VZ_EVENT_DGHELP, RecordDprHelp, 0, nullptr);
    helpSeen = -1;
    Run([&](HWND dialog) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kTreeGridHelpId)));
        TestClick(dialog, kTreeGridHelpId);
    });
    EXPECT_EQ(helpSeen, kDrawingInfoHelpNumber);
}

TEST_F(DrawingInfoDialogTest, GeometryIsKeptInTheSettingsAndDamagedValuesAreReadSafely) {
    // A reference into the settings record itself: assigning to it prepares the next run, and
    // after the run it shows what the dialog wrote back.
    VzDialogGeometry& g = EngineSettings().drawingInfoDialog;
    struct Case {
        const char* what;
        int x, y, width, height, tree, col0, col1;
    };
    const Case cases[] = {
        {"negative sizes", 50, 60, -99999, -5, 0, -1, -1},
        {"huge sizes", 1000000, 1000000, 2000000000, 2000000000, 2000000000, 100000, 100000},
        {"narrow tree", -1, -1, 300, 100, 5, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g = VzDialogGeometry{c.x, c.y, c.width, c.height, {c.col0, c.col1}};
        // The width of the group list is kept apart from the rest of the geometry.
        EngineSettings().drawingInfoFirstColumn = c.tree;
        VzRect window{};
        int tree = 0, col0 = 0, col1 = 0;
        Run([&](HWND dialog) {
            window = WindowRect(dialog);
            tree = ItemRectInDialog(dialog, kTreeGridGroupsId).Width();
            col0 = Grid().GetColumn(0)->width;
            col1 = Grid().GetColumn(1)->width;
        });
        // The bounds hold for each case, whether the stored size is negative, huge or merely below
        // the minimum, as 300 by 100 is.
        EXPECT_GE(window.Width(), 400);
        EXPECT_LE(window.Width(), 770);
        EXPECT_GE(window.Height(), 200);
        EXPECT_LE(window.Height(), 420);
        // Unusable widths are replaced by the defaults and not moved to the nearest bound: 0, 5
        // and 2000000000 each give 180.
        EXPECT_EQ(tree, 180);
        EXPECT_EQ(col0, 250);
        EXPECT_EQ(col1, 300);
        // Even a stored x of 1000000 or -1 must leave the window's left edge on the screen.
        EXPECT_GE(window.left, 0);
        EXPECT_LT(window.left, GetSystemMetrics(SM_CXSCREEN));
    }
    // What the dialog ends with goes back to the settings record.
    Run([&](HWND dialog) {
        // 480 is higher than the 420 allowed for the damaged values, yet it is saved as it is.
        MoveWindow(dialog, 30, 40, 640, 480, true);
        EXPECT_TRUE(TreeGridMoveSplitter(DrawingInfoDialogState(), 40));
    });
    EXPECT_EQ(g.x, 30);
    EXPECT_EQ(g.y, 40);
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);
    // The group list opened at 180, and the splitter moved it by 40.
    EXPECT_EQ(EngineSettings().drawingInfoFirstColumn, 220);
    EXPECT_EQ(g.columnWidths, (std::vector<int32_t>{250, 300}));
}

TEST_F(DrawingInfoDialogTest, ResizingBelowTheMinimumSnapsBackAndTheSplitterKeepsItsBounds) {
    Run([&](HWND dialog) {
        MoveWindow(dialog, 20, 20, 250, 120, true);
        const VzRect r = WindowRect(dialog);
        EXPECT_GE(r.Width(), 400);
        EXPECT_GE(r.Height(), 200);
        VzTreeGridState& s = DrawingInfoDialogState();
        // The splitter takes a distance, not a width, so the wanted width less the present one is
        // passed: from 180 to 30 that is -150. 31 is the smallest width it accepts.
        EXPECT_FALSE(TreeGridMoveSplitter(s, 30 - s.treeWidth));  // 30 pixels: refused
        EXPECT_TRUE(TreeGridMoveSplitter(s, 31 - s.treeWidth));
        EXPECT_EQ(ItemRectInDialog(dialog, kTreeGridGroupsId).Width(), 31);
    });
}

TEST_F(DrawingInfoDialogTest, WithoutADrawingNothingRuns) {
    view.drawing = nullptr;
    // No dialog action is registered here, because the call must return before a dialog opens.
    EXPECT_FALSE(RunDrawingInfoDialog(info));
}

TEST_F(DrawingInfoDialogTest, SpeaksFrench) {
    // Stops the test if the table cannot be loaded, as the checks below would then compare English
    // texts.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    std::u16string caption;
    Run([&](HWND dialog) {
        // Read while the dialog is open, since its window is gone once Run returns.
        caption = GetWindowText(dialog);
        EXPECT_EQ(GetDlgItemText(dialog, kTreeGridCancelId), u"Annuler");
        for (int group = 0; group < 7; ++group) {
            ShowGroup(dialog, group);
            SaveDialogPicture(dialog, "drawing_info_fr_" + std::to_string(group));
        }
        EXPECT_EQ(DrawingInfoValueText(kDprExtentsOffLayers), u"Oui");
    });
    EXPECT_EQ(caption, u"Paramètres du dessin");
}

}  // namespace drawing_info_dialog_test
