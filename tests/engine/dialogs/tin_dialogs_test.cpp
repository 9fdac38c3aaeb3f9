// The dialogs of a triangulated surface driven by control id as a user would: "TIN properties" (enabling
// of the dependent switches, the counts and extents shown, OK writing the switches and colours, Cancel
// writing nothing), "TIN contours" (valid values stored, invalid ones refused with "Wrong parameters" and
// nothing stored), "TIN filling" (colour count and raster size as the edits change, Create Image only while
// both are valid), "Edit TIN point" (placement at the click, the sorted type list, coordinates and type on
// OK) and "Data of TIN point" (note lines, image file, images folder).

#include <array>
#include <string>

#include "database/drawing.h"
#include "dialog_test_support.h"
#include "dialogs/tin_dialogs.h"
#include "foundation/number_text.h"
#include "engine/view/windowless_view.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace tin_dialogs_test {

// Drives the surface dialogs through the view's own Run methods, which reach them by the hook
// table that SetUp installs. A test first queues a handler for the coming dialog, then runs it;
// the handler types, clicks and copies texts into locals while the dialog is up, and the queued id
// ends it. The checks follow once the run has returned, against those locals and against tin_,
// which shows what was stored. Message boxes and colour choosers opened on the way need an
// expectation queued before the step that opens them.
class TinDialogsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        drawing_.ResetToDefaults();
        ASSERT_TRUE(ShowWindowless(view_, drawing_.ModelSpace(), 400));
        // A surface of 1000 x 500 with heights from 0 to 100.
        tin_.Reset();
        // Four corners without triangles or isolines. The extents taken from them feed the ranges,
        // limits and counts that the tests below expect, so changing a corner changes those
        // numbers.
        tin_.AddPoint(0, 0, 0);
        tin_.AddPoint(1000, 0, 50);
        tin_.AddPoint(1000, 500, 100);
        tin_.AddPoint(0, 500, 20);
        tin_.UpdateExtents();
        // Static, because SetTinDialogHooks is given a pointer to the table and the table must
        // still exist after SetUp returns. The empty slot is the point types manager, which these
        // tests do not open.
        static constexpr VzWindow::TinDialogHooks kHooks{&RunTinPropsDialog, &RunTinContoursDialog,
                                                         &RunTinFillDialog, nullptr, &RunTinPointDialog};
        VzWindow::SetTinDialogHooks(&kHooks);
    }
    void TearDown() override {
        // The hooks are not part of view_, so without this the table would stay installed for the
        // tests that follow.
        VzWindow::SetTinDialogHooks(nullptr);
        DialogTest::TearDown();
    }
    static std::u16string Text(HWND dialog, int id) { return GetDlgItemText(dialog, id); }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
    static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    // Queues one answer for the next colour chooser. The colour is written even when answer is 0,
    // so a cancelled chooser also proves that the dialog ignores what was left in the modal's
    // colour.
    static void ExpectColourChooser(COLORREF chosen, int answer = 1) {
        VzTestResponder::Expect(VzModalKind::ColorChooser, [chosen, answer](VzModal& m) -> intptr_t {
            *m.color = chosen;
            return answer;
        });
    }

    VzDrawing drawing_;
    VzWindow view_;
    CQyTIN tin_;
};

// ---- TIN properties ---------------------------------------------------------------------------------------

namespace tp = tin_props_ids;

TEST_F(TinDialogsTest, PropsShowsCountsAndExtentsAndDisablesTheSwitchesOfHiddenItems) {
    // Only Triangles starts ticked, so its dependants should be enabled while those of Points,
    // Boundary and Isolines are not.
    tin_.show.fill(false);
    tin_.show[kTinShowTriangles] = true;
    tin_.fileName = u"/data/site.tin";
    std::array<bool, 14> enabled{};
    std::u16string size, extMax, extMin, points, triangles, boundary, isolines, file;
    ExpectDialogEnded(kTinPropsDialogId, [&](HWND d) {
        // The order fixes the slots checked below: 0 to 2 depend on Points, 3 and 4 on Triangles,
        // 5 on Boundary and 6 on Isolines. They are read before the clicks; slots 7 and 8 hold the
        // state after them.
        const int ids[] = {tp::kPointNames, tp::kPointNumbers, tp::kPointZ, tp::kTriangleNumbers, tp::kFlow,
                           tp::kBoundaryNumbers, tp::kIsolineZ};
        for (size_t i = 0; i < std::size(ids); ++i)
            enabled[i] = Enabled(d, ids[i]);
        TestClick(d, tp::kPoints);  // ticking Points enables its three dependants
        enabled[7] = Enabled(d, tp::kPointNames) && Enabled(d, tp::kPointNumbers) && Enabled(d, tp::kPointZ);
        TestClick(d, tp::kTriangles);  // and unticking Triangles disables its two
        enabled[8] = Enabled(d, tp::kTriangleNumbers) || Enabled(d, tp::kFlow);
        size = Text(d, tp::kSize);
        extMax = Text(d, tp::kExtMax);
        extMin = Text(d, tp::kExtMin);
        points = Text(d, tp::kPointCount);
        triangles = Text(d, tp::kTriangleCount);
        boundary = Text(d, tp::kBoundaryCount);
        isolines = Text(d, tp::kIsolineCount);
        file = Text(d, tp::kFileName);
        SaveDialogPicture(d, "tin_props");  // the colour swatches beside their buttons
    }, IDCANCEL);
    EXPECT_FALSE(view_.RunTinPropsDialog(tin_));
    EXPECT_FALSE(enabled[0] || enabled[1] || enabled[2]);  // Points unticked
    EXPECT_TRUE(enabled[3] && enabled[4]);                  // Triangles ticked
    EXPECT_FALSE(enabled[5] || enabled[6]);
    EXPECT_TRUE(enabled[7]);
    EXPECT_FALSE(enabled[8]);
    // Maximum less minimum on each axis, with two decimals: 1000 - 0, 500 - 0 and 100 - 0. The
    // minimum is 0 everywhere, so size and maximum read the same.
    EXPECT_EQ(size, u"1000.00  500.00  100.00");
    EXPECT_EQ(extMax, u"1000.00  500.00  100.00");
    EXPECT_EQ(extMin, u"0.00  0.00  0.00");
    EXPECT_EQ(points, u"4");
    EXPECT_EQ(triangles, u"0");
    EXPECT_EQ(boundary, u"0");
    EXPECT_EQ(isolines, u"0");
    EXPECT_EQ(file, u"/data/site.tin");
    // Cancel wrote nothing.
    EXPECT_FALSE(tin_.show[kTinShowPoints]);
    EXPECT_TRUE(tin_.show[kTinShowTriangles]);
}

TEST_F(TinDialogsTest, PropsOkWritesTheSwitchesAndColoursAndClearsThePromptText) {
    tin_.show.fill(false);
    // The last component follows the index, so a colour written to the wrong slot shows up in the
    // comparison.
    for (size_t i = 0; i < tin_.colours.size(); ++i)
        tin_.colours[i] = RGB(10, 20, static_cast<int>(i));
    const auto coloursBefore = tin_.colours;
    view_.SetPromptText(u"DG_TIN_PROPS");
    ASSERT_FALSE(view_.PromptText().empty());
    ExpectDialogEnded(kTinPropsDialogId, [&](HWND d) {
        // Points comes before its heights and Isolines before theirs: with all switches off, a
        // dependent one is disabled until its parent is ticked.
        for (int id : {tp::kPoints, tp::kPointZ, tp::kIsolines, tp::kIsolineZ, tp::kFill, tp::kTrackZ})
            TestClick(d, id);
        ExpectColourChooser(RGB(1, 2, 3));
        // The id after a swatch is that of its button, which opens the chooser.
        TestClick(d, tp::kMajorIsolineSwatch + 1);
        ExpectColourChooser(RGB(9, 9, 9), 0);  // the chooser cancelled: the colour stays
        TestClick(d, tp::kBoundarySwatch + 1);
    }, IDOK);
    EXPECT_TRUE(view_.RunTinPropsDialog(tin_));
    // Starts with all switches false and sets the six clicked ones, so a switch turned on by
    // mistake fails the test too.
    std::array<bool, kTinSwitchCount> expected{};
    for (TinSwitch s : {kTinShowPoints, kTinShowPointZ, kTinShowIsolines, kTinShowIsolineZ, kTinShowFill,
                        kTinShowTrackZ})
        expected[s] = true;
    EXPECT_EQ(tin_.show, expected);
    // Of the two choosers only the first was accepted, so the major isoline colour is the single
    // difference from the colours before.
    auto coloursAfter = coloursBefore;
    coloursAfter[kTinColMajorIsoline] = RGB(1, 2, 3);
    EXPECT_EQ(tin_.colours, coloursAfter);
    EXPECT_TRUE(view_.PromptText().empty());
}

TEST_F(TinDialogsTest, PropsCancelAndCloseBoxWriteNothing) {
    const auto show = tin_.show;
    const auto colours = tin_.colours;
    // The dialog is left once with IDCANCEL and once with 0. Both passes compare with the same
    // copies taken before the loop, so something written in the first pass would still show in the
    // second.
    for (int end : {IDCANCEL, 0}) {
        ExpectDialogEnded(kTinPropsDialogId, [&](HWND d) {
            TestClick(d, tp::kPoints);
            TestClick(d, tp::kBoundary);
            ExpectColourChooser(RGB(1, 2, 3));
            TestClick(d, tp::kTriangleSwatch + 1);
        }, end);
        EXPECT_FALSE(view_.RunTinPropsDialog(tin_));
        EXPECT_EQ(tin_.show, show);
        EXPECT_EQ(tin_.colours, colours);
    }
}

// ---- TIN contours -----------------------------------------------------------------------------------------

namespace tc = tin_contours_ids;

// The height range has no visible field: its hidden fields carry the surface's range through the dialog.
struct ContourCase {
    // The three texts go into the edits as typed, which lets a case hold something that is not a
    // number.
    const char16_t* base;
    const char16_t* step;
    const char16_t* major;
    // Set on the surface before the dialog opens, as no visible edit leads to them; a bad range
    // must still be refused on OK.
    double from, to;
    // True when OK should store the values and return true, false when it should show the message
    // and leave the surface alone.
    bool valid;
};

TEST_F(TinDialogsTest, ContoursStoreValidValuesAndRefuseInvalidOnesWithoutStoringAny) {
    // The cases mark the limits: a major line is accepted every 2 and every 10 lines and refused
    // at 1 and 11, the step must be above 0, and the base may be negative. A range of 0 to 0
    // passes as no range; otherwise from may be neither negative nor above to.
    const ContourCase cases[] = {
        {u"12.5", u"2", u"2", 0, 0, true},  // no range
        {u"-3", u"0.5", u"10", 10, 80, true},
        {u"7", u"0", u"5", 0, 0, false},    // no step
        {u"7", u"-1", u"5", 0, 0, false},
        {u"7", u"2", u"1", 0, 0, false},    // a major line every line
        {u"7", u"2", u"11", 0, 0, false},
        {u"7", u"2", u"5", 5, 3, false},    // from above to
        {u"7", u"2", u"5", -1, 3, false},
        {u"7", u"abc", u"5", 0, 0, false},  // unreadable: 0
    };
    for (const ContourCase& c : cases) {
        SCOPED_TRACE(ToUtf8(std::u16string(c.base) + u" " + c.step + u" " + c.major) + " " + std::to_string(c.from) +
                     " " + std::to_string(c.to));
        // Starting values that no case types for the same field, so a stored value cannot be
        // mistaken for one left untouched.
        tin_.isoBase = 1;
        tin_.isoStep = 3;
        tin_.majorEvery = 4;
        tin_.isoZFrom = c.from;
        tin_.isoZTo = c.to;
        tin_.smoothIsolines = false;
        ExpectDialogEnded(kTinContoursDialogId, [&](HWND d) {
            TestType(d, tc::kBase, c.base);
            TestType(d, tc::kStep, c.step);
            TestType(d, tc::kMajor, c.major);
            // Smoothing starts off, so this one click turns it on and tells a stored switch from
            // an unstored one.
            TestClick(d, tc::kSmooth);
        }, IDOK);
        VzModal seen;
        // Queued only for refused cases, as an accepted one opens no message box.
        if (!c.valid)
            ExpectMessageBox(IDOK, &seen);
        EXPECT_EQ(view_.RunTinIsolinesDialog(tin_), c.valid);
        if (c.valid) {
            // The expected numbers come from the same texts that were typed, so a new case needs
            // no second set of values. For the first case they are 12.5, 2 and 2.
            double base = 0, step = 0, major = 0;
            ParseDecimalText(std::u16string_view(c.base), base);
            ParseDecimalText(std::u16string_view(c.major), major);
            ParseDecimalText(std::u16string_view(c.step), step);
            EXPECT_EQ(tin_.isoBase, base);
            EXPECT_EQ(tin_.isoStep, step);
            EXPECT_EQ(tin_.majorEvery, static_cast<uint32_t>(major));
            // The range goes through the dialog unchanged, whether the other values are stored or
            // refused.
            EXPECT_EQ(tin_.isoZFrom, c.from);
            EXPECT_EQ(tin_.isoZTo, c.to);
            EXPECT_TRUE(tin_.smoothIsolines);
        } else {
            EXPECT_EQ(seen.text, u"Wrong parameters");
            EXPECT_NE(seen.type & MB_ICONERROR, 0u);
            EXPECT_EQ(tin_.isoBase, 1);
            EXPECT_EQ(tin_.isoStep, 3);
            EXPECT_EQ(tin_.majorEvery, 4u);
            EXPECT_EQ(tin_.isoZFrom, c.from);
            EXPECT_EQ(tin_.isoZTo, c.to);
            EXPECT_FALSE(tin_.smoothIsolines);
        }
    }
}

// Numbers appear with three decimals, so 1.25 reads 1.250, while the major interval is a whole
// number. The highest and lowest heights come from the surface, 100 and 0, and not from the
// contour range of 10 to 90.
TEST_F(TinDialogsTest, ContoursShowTheSettingsAndCancelWritesNothing) {
    tin_.isoBase = 1.25;
    tin_.isoStep = 0.5;
    tin_.majorEvery = 5;
    tin_.isoZFrom = 10;
    tin_.isoZTo = 90;
    std::u16string base, step, major, from, to, zmax, zmin;
    // Starts as the opposite of what is expected, so the test fails if the handler never runs.
    bool rangeShown = true;
    ExpectDialogEnded(kTinContoursDialogId, [&](HWND d) {
        base = Text(d, tc::kBase);
        step = Text(d, tc::kStep);
        major = Text(d, tc::kMajor);
        from = Text(d, tc::kRangeFrom);
        to = Text(d, tc::kRangeTo);
        zmax = Text(d, tc::kZMax);
        zmin = Text(d, tc::kZMin);
        rangeShown = IsWindowVisible(GetDlgItem(d, tc::kRangeFrom)) || IsWindowVisible(GetDlgItem(d, tc::kRangeTo));
        TestType(d, tc::kStep, u"7");
        TestClick(d, tc::kSmooth);
    }, IDCANCEL);
    EXPECT_FALSE(view_.RunTinIsolinesDialog(tin_));
    EXPECT_EQ(base, u"1.250");
    EXPECT_EQ(step, u"0.500");
    EXPECT_EQ(major, u"5");
    EXPECT_EQ(from, u"10.000");
    EXPECT_EQ(to, u"90.000");
    EXPECT_FALSE(rangeShown);
    EXPECT_EQ(zmax, u"100.000");
    EXPECT_EQ(zmin, u"0.000");
    EXPECT_EQ(tin_.isoStep, 0.5);
    EXPECT_FALSE(tin_.smoothIsolines);
}

// ---- TIN filling ------------------------------------------------------------------------------------------

namespace tf = tin_fill_ids;

// The colour count is the height range over the step: 100 / 1 = 100 and 100 / 0.4 = 250, while 100
// / 0.3 gives 333. The least step shown is 100 / 256 = 0.390625. The raster is the X and Y range
// over the pixel size: 1000 / 2 by 500 / 2 is 500 x 250.
TEST_F(TinDialogsTest, FillingCountsColoursAndPixelsAsTheEditsChange) {
    tin_.fillZStep = 1;
    tin_.fillCellSize = 2;
    std::u16string zRange, minStep, xRange, yRange, opening, dz03, dz04, dz60, px5, px6, px0;
    // Each flag starts as the opposite of the state expected for it.
    bool create03 = true, create04 = false, create6 = true;
    ExpectDialogEnded(kTinFillDialogId, [&](HWND d) {
        zRange = Text(d, tf::kZRange);
        minStep = Text(d, tf::kMinStep);
        xRange = Text(d, tf::kXRange);
        yRange = Text(d, tf::kYRange);
        opening = Text(d, tf::kColours) + u" | " + Text(d, tf::kDims);
        TestType(d, tf::kStep, u"0.3");  // 333 colours: too many
        dz03 = Text(d, tf::kColours);
        create03 = Enabled(d, IDOK);
        TestType(d, tf::kStep, u"60");  // more than half the range: refused
        dz60 = Text(d, tf::kColours);
        // The step is made valid again before the pixel size is tried, so the disabled button at
        // pixel size 6 can only come from the pixel size.
        TestType(d, tf::kStep, u"0.4");
        dz04 = Text(d, tf::kColours);
        create04 = Enabled(d, IDOK);
        TestType(d, tf::kPixel, u"6");  // more than 500 / 100
        px6 = Text(d, tf::kDims);
        create6 = Enabled(d, IDOK);
        TestType(d, tf::kPixel, u"0");
        px0 = Text(d, tf::kDims);
        // Exactly the limit of 500 / 100 = 5, which is still accepted and gives 200 x 100. It also
        // comes last because OK needs both edits valid, and 0.4 and 5 are the values stored.
        TestType(d, tf::kPixel, u"5");
        px5 = Text(d, tf::kDims);
    }, IDOK);
    EXPECT_TRUE(view_.RunTinFillDialog(tin_));
    EXPECT_EQ(zRange, u"TIN Z range = 100");
    EXPECT_EQ(minStep, u"Min Z step = 0.390625");
    EXPECT_EQ(xRange, u"TIN X range = 1000");
    EXPECT_EQ(yRange, u"TIN Y range = 500");
    EXPECT_EQ(opening, u"Used colors = 100 | Dimensions :  500 x 250");
    EXPECT_EQ(dz03, u"Used colors = ?");
    EXPECT_FALSE(create03);
    EXPECT_EQ(dz60, u"Used colors = ?");
    EXPECT_EQ(dz04, u"Used colors = 250");
    EXPECT_TRUE(create04);
    EXPECT_EQ(px6, u"Dimensions :  ? x ?");
    EXPECT_FALSE(create6);
    EXPECT_EQ(px0, u"Dimensions :  ? x ?");
    EXPECT_EQ(px5, u"Dimensions :  200 x 100");
    EXPECT_EQ(tin_.fillZStep, 0.4);
    EXPECT_EQ(tin_.fillCellSize, 5);
}

TEST_F(TinDialogsTest, FillingCancelAndADisabledCreateImageWriteNothing) {
    tin_.fillZStep = 1;
    tin_.fillCellSize = 2;
    bool clicked = true;
    ExpectDialogEnded(kTinFillDialogId, [&](HWND d) {
        TestType(d, tf::kStep, u"0.3");
        // True only if the click was taken and ended the dialog. The step of 0.3 gives too many
        // colours, so the button is disabled and the dialog must still be running for IDCANCEL to
        // end it.
        clicked = TestClick(d, IDOK) && !IsDialogRunning(d);
    }, IDCANCEL);
    EXPECT_FALSE(view_.RunTinFillDialog(tin_));
    EXPECT_FALSE(clicked);
    ExpectDialogEnded(kTinFillDialogId, [&](HWND d) {
        // Both values are valid here, 200 colours and 250 x 125 pixels, so Cancel alone keeps them
        // from being stored.
        TestType(d, tf::kStep, u"0.5");
        TestType(d, tf::kPixel, u"4");
    }, IDCANCEL);
    EXPECT_FALSE(view_.RunTinFillDialog(tin_));
    EXPECT_EQ(tin_.fillZStep, 1);
    EXPECT_EQ(tin_.fillCellSize, 2);
}

TEST_F(TinDialogsTest, FillingOnAFlatSurfaceOffersNoImage) {
    // With all heights at 5 the range is 0, and even a step of 1, valid on the usual surface,
    // gives no colour count.
    for (CQyObject* o = tin_.points.GetFirst(); o; o = o->GetNextItem())
        static_cast<CTinPoint*>(o)->z = 5;
    // The heights were written straight into the points, so the extents have to be computed again
    // before the dialog reads them.
    tin_.UpdateExtents();
    bool create = true;
    std::u16string colours;
    ExpectDialogEnded(kTinFillDialogId, [&](HWND d) {
        TestType(d, tf::kStep, u"1");
        colours = Text(d, tf::kColours);
        create = Enabled(d, IDOK);
    }, IDCANCEL);
    EXPECT_FALSE(view_.RunTinFillDialog(tin_));
    EXPECT_EQ(colours, u"Used colors = ?");
    EXPECT_FALSE(create);
}

// ---- Edit TIN point / Data of TIN point --------------------------------------------------------------------

namespace tpt = tin_point_ids;

// Adds three named types to the surface and picks one point to edit. That point has a type other
// than the current one, so a dialog that preselected the current type instead of the point's own
// would be noticed.
class TinPointDialogTest : public TinDialogsTest {
protected:
    void SetUp() override {
        TinDialogsTest::SetUp();
        // Types in non-alphabetical order; the point is of "Mur", the current type stays "Default".
        CTinPtype* def = tin_.CurrentPtype();
        zebra_ = tin_.AddPtype(u"Zebra");
        wall_ = tin_.AddPtype(u"Mur");
        arbre_ = tin_.AddPtype(u"Arbre");
        tin_.ptypes.SetCursor(def);
        // The second corner, at 1000, 0 and height 50: three different numbers, so mixed-up
        // coordinate fields would show.
        point_ = static_cast<CTinPoint*>(tin_.points.GetFirst()->GetNextItem());
        point_->ptype = wall_;
    }
    // Reads one line of the type list. The length message leaves out the terminator, so the buffer
    // has one character more, cut off again at the end. A failed length query gives -1, which is
    // raised to 0 and leads to an empty text.
    static std::u16string LineText(HWND d, int index) {
        const intptr_t length = SendDlgItemMessage(d, tpt::kTypes, CB_GETLBTEXTLEN, uintptr_t(index), 0);
        std::u16string text(static_cast<size_t>(std::max<intptr_t>(length, 0)) + 1, u'\0');
        SendDlgItemMessage(d, tpt::kTypes, CB_GETLBTEXT, uintptr_t(index), reinterpret_cast<intptr_t>(text.data()));
        text.resize(static_cast<size_t>(std::max<intptr_t>(length, 0)));
        return text;
    }
    // Runs the dialog as if opened by a click at x, y, and returns what it returned: true after
    // OK, false after Cancel.
    bool RunPoint(int x = 300, int y = 200) { return view_.RunTinPointDialog(x, y, *point_, tin_); }

    // These point into tin_, which SetUp fills afresh for each test.
    CTinPtype* zebra_ = nullptr;
    CTinPtype* wall_ = nullptr;
    CTinPtype* arbre_ = nullptr;
    CTinPoint* point_ = nullptr;
};

TEST_F(TinPointDialogTest, ShowsTheSortedTypesWithThePointsOwnSelectedAndWritesOnOk) {
    std::vector<std::u16string> lines;
    std::u16string selected, x, y, z;
    VzRect placed;
    ExpectDialogEnded(kTinPointDialogId, [&](HWND d) {
        const int count = int(SendDlgItemMessage(d, tpt::kTypes, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
            lines.push_back(LineText(d, i));
        selected = LineText(d, int(SendDlgItemMessage(d, tpt::kTypes, CB_GETCURSEL, 0, 0)));
        x = Text(d, tpt::kX);
        y = Text(d, tpt::kY);
        z = Text(d, tpt::kZ);
        GetWindowRect(d, &placed);
        TestType(d, tpt::kX, u"12.5");
        TestType(d, tpt::kY, u"abc");
        TestType(d, tpt::kZ, u"-3.25");
        // The index counts in the sorted list, Arbre, Default, Mur, Zebra, and not in the order in
        // which the types were added.
        TestSelect(d, tpt::kTypes, 1);  // "Default"
    }, IDOK);
    EXPECT_TRUE(RunPoint(300, 200));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"Arbre", u"Default", u"Mur", u"Zebra"}));
    EXPECT_EQ(selected, u"Mur");
    EXPECT_EQ(x, u"1000");
    EXPECT_EQ(y, u"0");
    EXPECT_EQ(z, u"50");
    // The dialog's corner lies 30 to the left of the click and 20 above it: 300 - 30 and 200 - 20.
    EXPECT_EQ(placed.left, 270);
    EXPECT_EQ(placed.top, 180);
    EXPECT_EQ(point_->x, 12.5);
    EXPECT_EQ(point_->y, 0);  // unreadable
    EXPECT_EQ(point_->z, -3.25);
    EXPECT_EQ(point_->ptype->name, u"Default");
}

TEST_F(TinPointDialogTest, CancelLeavesThePointAndItsType) {
    ExpectDialogEnded(kTinPointDialogId, [&](HWND d) {
        TestType(d, tpt::kX, u"1");
        TestSelect(d, tpt::kTypes, 3);
    }, IDCANCEL);
    EXPECT_FALSE(RunPoint());
    EXPECT_EQ(point_->x, 1000);
    EXPECT_EQ(point_->ptype, wall_);
}

TEST_F(TinPointDialogTest, StaysInsideTheScreenNearItsEdges) {
    const VzRect screen = ScreenRect();
    // A first opening shows the dialog's frame, which the placement counts from then on.
    ExpectDialogEnded(kTinPointDialogId, nullptr, IDCANCEL);
    RunPoint();
    VzRect placed;
    ExpectDialogEnded(kTinPointDialogId, [&](HWND d) { GetWindowRect(d, &placed); }, IDCANCEL);
    // A click 5 short of the corner leaves no room to the right or below, so the dialog has to be
    // moved back.
    RunPoint(screen.right - 5, screen.bottom - 5);
    // With a screen edge at 1920 the dialog's right would be 1917; the bottom keeps the same
    // distance.
    EXPECT_EQ(placed.right + 1, screen.right - 2);
    EXPECT_EQ(placed.bottom + 1, screen.bottom - 2);
}

// The data dialog runs inside the point dialog and writes on its own OK. Its ten edits are the
// lines of the note, and the image name appears cut to its first 31 characters. The folder belongs
// to the surface and not to the point, so it is checked on tin_.
TEST_F(TinPointDialogTest, DataShowsTheNoteLinesAndWritesThemWithImageAndFolder) {
    point_->SetNote(u"first\nsecond");
    point_->SetImageFile(u"a_name_longer_than_thirty_one_characters.jpg");
    tin_.imagesFolder = u"/photos";
    std::vector<std::u16string> lines;
    std::u16string image, folder, label1, label10;
    ExpectDialogEnded(kTinPointDialogId, [&](HWND d) {
        // Has to be queued before the click on More, which returns only after the data dialog has
        // closed.
        ExpectDialogEnded(kTinPointDataDialogId, [&](HWND data) {
            for (int i = 0; i < CTinPoint::kNoteLines; ++i)
                lines.push_back(Text(data, tpt::kFirstLine + i));
            image = Text(data, tpt::kImageFile);
            folder = Text(data, tpt::kImagesFolder);
            label1 = Text(data, tpt::kFirstLineLabel);
            label10 = Text(data, tpt::kFirstLineLabel + 9);
            TestType(data, tpt::kFirstLine + 1, u"changed");
            TestType(data, tpt::kFirstLine + 9, u"last");
            TestType(data, tpt::kImageFile, u"p12.jpg");
            TestType(data, tpt::kImagesFolder, u"/survey/img");
        }, IDOK);
        TestClick(d, tpt::kMore);
    }, IDCANCEL);
    EXPECT_FALSE(RunPoint());
    std::vector<std::u16string> expected(10);
    expected[0] = u"first";
    expected[1] = u"second";
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(image, u"a_name_longer_than_thirty_one_c");
    EXPECT_EQ(folder, u"/photos");
    EXPECT_EQ(label1, u"Data 1 :");
    EXPECT_EQ(label10, u"Data 10 :");
    // The data dialog's OK stays although the point dialog was cancelled.
    ASSERT_TRUE(point_->note);
    // Ten lines joined by nine line breaks: the seven untouched lines between the second and the
    // last stay in as empty ones.
    EXPECT_EQ(*point_->note, u"first\nchanged\n\n\n\n\n\n\n\nlast");
    ASSERT_TRUE(point_->imageFile);
    EXPECT_EQ(*point_->imageFile, u"p12.jpg");
    EXPECT_EQ(tin_.imagesFolder, u"/survey/img");
}

TEST_F(TinPointDialogTest, DataOnANoteThatDoesNotSplitShowsEmptyLinesAndKeepsTheNote) {
    std::u16string eleven = u"1";
    for (int i = 2; i <= 11; ++i)
        eleven += u"\n" + FromUtf8(std::to_string(i));
    point_->SetNote(eleven);
    bool allEmpty = false;
    ExpectDialogEnded(kTinPointDialogId, [&](HWND d) {
        ExpectDialogEnded(kTinPointDataDialogId, [&](HWND data) {
            // Set inside the handler, so the flag stays false if the data dialog never opens.
            allEmpty = true;
            for (int i = 0; i < CTinPoint::kNoteLines; ++i)
                allEmpty = allEmpty && Text(data, tpt::kFirstLine + i).empty();
            // Even a typed line followed by OK in both dialogs must not replace a note that could
            // not be shown.
            TestType(data, tpt::kFirstLine, u"x");
        }, IDOK);
        TestClick(d, tpt::kMore);
    }, IDOK);
    EXPECT_TRUE(RunPoint());
    EXPECT_TRUE(allEmpty);
    ASSERT_TRUE(point_->note);
    EXPECT_EQ(*point_->note, eleven);
    EXPECT_FALSE(point_->imageFile);  // an empty image file: none
}

TEST_F(TinPointDialogTest, DataOnAPointWithoutNoteGivesTenEmptyLinesAndCancelWritesNothing) {
    tin_.imagesFolder = u"/photos";
    ExpectDialogEnded(kTinPointDialogId, [&](HWND d) {
        ExpectDialogEnded(kTinPointDataDialogId, [&](HWND data) { TestType(data, tpt::kImagesFolder, u"/x"); },
                          IDCANCEL);
        TestClick(d, tpt::kMore);
        // Opens the data dialog a second time from the same point dialog. This OK stores what is
        // shown, so an /x kept from the cancelled opening would end up in the folder.
        ExpectDialogEnded(kTinPointDataDialogId, nullptr, IDOK);
        TestClick(d, tpt::kMore);
    }, IDCANCEL);
    RunPoint();
    ASSERT_TRUE(point_->note);
    // Ten empty lines are nine line breaks: OK creates a note even where the point had none.
    EXPECT_EQ(*point_->note, u"\n\n\n\n\n\n\n\n\n");
    EXPECT_EQ(tin_.imagesFolder, u"/photos");
}

}  // namespace tin_dialogs_test
