// The measuring commands of a view: ZOOM by a window, DIST chains and segments, AREA polygons with their
// CSV file, the AKAGRIP grip edit of a line from the view's grip menu, and the readouts they build on.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_view_fixture.h"
#include "commands/cmd_area.h"
#include "commands/cmd_dist.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/undo.h"
#include "entities/linear/line.h"
#include "foundation/utf_convert.h"
#include "gui_support/screenshots.h"
#include "platform/bitmap.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "support/command_output.h"

namespace measure_commands_test {

// Narrow test strings reach the view's UTF-16 texts through this. The file tests use it for paths
// and for messages that embed them.
std::u16string U(const std::string& s) { return FromUtf8(s); }

// Tests feed clicks, moves and menu answers to a running command from inside the lambda given to
// RunCommand, and read the command's own state during and after the run. Both command objects are
// looked up by id on the view and outlive a run, so the chains or polygons left behind can be
// checked once RunCommand has returned.
class MeasureTest : public CommandViewTest {
protected:
    // The cast is unchecked, so the ids 111 and 112 must stay registered to exactly these two
    // classes. A null result from the lookup would surface as a crash in the calling test.
    CCmd_DIST& Dist() { return *static_cast<CCmd_DIST*>(view_->FindCommandById(111)); }
    CCmd_AREA& Area() { return *static_cast<CCmd_AREA*>(view_->FindCommandById(112)); }
    // The next popup menu is answered with `id`; its items go to `seen` when given.
    static void AnswerPopup(int32_t id, std::vector<VzMenuItem>* seen = nullptr) {
        // The answer is registered before the menu exists and runs when it opens. `seen` is
        // captured as a bare pointer, so the vector behind it must still be alive at that moment.
        VzTestResponder::Expect(VzModalKind::PopupMenu, [id, seen](VzModal& m) -> intptr_t {
            // Without a menu `seen` keeps its old content, normally empty, and the size checks in
            // the callers then fail.
            if (seen && m.menu)
                *seen = *m.menu;
            return id;
        });
    }
    // Right-clicks and answers the popup with `id`; a dismissed menu (0) is dismissed by a press on the view,
    // which the view drops.
    void Popup(double x, double y, int32_t id, std::vector<VzMenuItem>* seen = nullptr) {
        // The answer has to be in place before the right click, because that click is what opens
        // the menu.
        AnswerPopup(id, seen);
        RightClick(x, y);
        if (id == 0)
            Click(x, y);
    }
    std::u16string Prompt() const { return view_->CommandPrompt(); }
    std::u16string Cursor() const { return view_->CursorText(); }
    // Pixels of a colour inside a client rectangle of the view as it shows now.
    int CountColor(COLORREF color, int left, int top, int right, int bottom) {
        // The count must see the current marks, so the repaint is requested and the pending events
        // and window messages are handled before the pixels are grabbed.
        view_->Redraw();
        ProcessPendingEvents();
        PumpWindowMessages(host_);
        VzBitmap picture;
        // A failed grab gives -1, which keeps it apart from a picture that holds no pixel of the
        // colour.
        if (!GrabWindow(Wnd(), picture))
            return -1;
        int n = 0;
        // The right and bottom edges are exclusive: 16, 46, 25, 55 covers 9 by 9 pixels. Contains
        // drops positions outside the picture, so a rectangle may overlap the window's edge.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (picture.Contains(x, y) && picture.PixelColor(x, y) == color)
                    ++n;
        return n;
    }
};

// ---------------------------------------------------------------- DIST

TEST_F(MeasureTest, DistSeparateSegmentsPromptTheLastAndTheTotal) {
    std::vector<std::u16string> prompts;
    // RunCommand yields true when the command completes, here through an exit item, and false when
    // Esc ends it. Other tests rely on the same distinction.
    EXPECT_TRUE(RunCommand(111, [&] {
        EXPECT_EQ(Prompt(), u" Distance ");
        Popup(100, 50, CCmd_DIST::kItemSeparate);
        EXPECT_EQ(Dist().MeasureMode(), CCmd_DIST::kSeparate);
        Click(10, 10);
        Click(40, 10);
        EXPECT_EQ(Dist().Step, 1) << "a separate segment ends with its second click";
        prompts.push_back(Prompt());
        Click(10, 50);
        // The pointer is 20 units above the new start at (10, 50). The first segment's 30 is left
        // out of the cursor text but comes back in the prompt after the click.
        MoveTo(10, 70);
        EXPECT_EQ(Cursor(), u" 20.0") << "no running total in separate mode";
        Click(10, 90);
        prompts.push_back(Prompt());
        Popup(100, 50, CCmd_DIST::kItemExitKeep);
    }));
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], u" Distance = 30.0 ");
    // The total comes first, 30 + 40 = 70, and the last segment follows in brackets. With a single
    // segment the two would be equal and the brackets are left out.
    EXPECT_EQ(prompts[1], u" Distance = 70.0 (40.0) ");
    // Two clicks per segment make two chains of two vertices, not one chain of four.
    EXPECT_EQ(Dist().VertexCount(), 4u);
    EXPECT_EQ(Dist().Chains().Count(), 2u);
}

TEST_F(MeasureTest, DistSerialChainShowsSegmentAndRunningTotal) {
    EXPECT_TRUE(RunCommand(111, [&] {
        MoveTo(5, 5);
        EXPECT_EQ(Cursor(), u"Specify first point:");
        Click(10, 10);
        MoveTo(50, 10);
        EXPECT_EQ(Cursor(), u" 40.0") << "the first segment has no total yet";
        Click(50, 10);
        EXPECT_EQ(Prompt(), u" Distance = 40.0 ");
        // The pointer goes to y = 41 but the click lands at y = 40. The cursor text therefore
        // follows the live position, 31 and 40 + 31 = 71, while the prompt counts the clicked
        // vertices, 30 and 70.
        MoveTo(50, 41);
        EXPECT_EQ(Cursor(), u" 31.0 / 71.0");
        Click(50, 40);
        EXPECT_EQ(Prompt(), u" Distance = 70.0 (30.0) ");
        Popup(100, 50, CCmd_DIST::kItemExitKeep);
    }));
    ASSERT_EQ(Dist().Chains().Count(), 1u);
    EXPECT_DOUBLE_EQ(Dist().TotalLength(), 70.0);
}

// The menu is captured twice in one run, first in serial mode with a chain begun and then after
// separate mode and ortho snap were chosen, so that the states of the same entries can be
// compared.
TEST_F(MeasureTest, DistPopupListsItsItemsInOrderWithTheirStates) {
    std::vector<VzMenuItem> serial, separate;
    EXPECT_FALSE(RunCommand(111, [&] {
        Click(10, 10);
        Popup(100, 50, 0, &serial);
        Popup(100, 50, CCmd_DIST::kItemSeparate);
        Popup(100, 50, CCmd_DIST::kItemOrthoSnap);
        Popup(100, 50, 0, &separate);
        // Esc ends the run without completing it, hence the EXPECT_FALSE around RunCommand.
        Escape();
    }));
    // A 0 stands for a separator. The positions matter for the state checks below: index 4 is
    // serial (2), 5 is separate (3), 7 is ortho snap (4), 9 and 10 are the two exits.
    const std::vector<int> order = {8, 7, 5, 0, 2, 3, 0, 4, 0, 1, 6};
    for (const auto* menu : {&serial, &separate}) {
        // The sizes are asserted first because the loop and the fixed indexes after it would
        // otherwise read past a shorter menu.
        ASSERT_EQ(menu->size(), order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ((*menu)[i].separator, order[i] == 0) << i;
            if (order[i] != 0)
                EXPECT_EQ((*menu)[i].id, order[i]) << i;
        }
    }
    EXPECT_EQ(serial[0].text, u"Break serial");
    EXPECT_EQ(serial[10].text, u"Exit");
    EXPECT_EQ(serial[9].text, u"Exit not clear");
    EXPECT_FALSE(serial[0].disabled);
    EXPECT_TRUE(separate[0].disabled) << "Break serial means nothing in separate mode";
    EXPECT_TRUE(serial[4].checked);
    EXPECT_FALSE(serial[5].checked);
    EXPECT_TRUE(separate[5].checked);
    EXPECT_FALSE(serial[7].checked);
    EXPECT_TRUE(separate[7].checked) << "ortho snap shows its state";
}

// Each row: the menu items chosen after the clicks (10,10) (60,10) (60,50) of a serial chain, and what is
// left: chains, vertices, step, prompt.
struct DistItemCase {
    const char* name;
    std::vector<int32_t> items;
    size_t chains;
    uint64_t vertices;
    // Step is 2 while a chain is open and the next click extends it, and 1 while the next click
    // starts a chain.
    int32_t step;
    std::u16string prompt;
};

TEST_F(MeasureTest, DistMenuItemsEditTheChains) {
    // The three clicks give segments of 50 and 40, so the full prompt is 90.0 (40.0) and one undo
    // leaves 50.0. The separate mode outlives its run on the same command object, and the rows
    // before it need serial mode, so that row has to stay last.
    const std::vector<DistItemCase> cases = {
        {"undo line drops the last vertex and goes on from the one before", {7}, 1, 2, 2, u" Distance = 50.0 "},
        {"undo twice leaves the lone first vertex", {7, 7}, 1, 1, 2, u" Distance "},
        {"undo three times removes the chain", {7, 7, 7}, 0, 0, 1, u" Distance "},
        {"break ends the chain; the next click starts another", {8}, 1, 3, 1, u" Distance = 90.0 (40.0) "},
        {"break then undo shortens the ended chain", {8, 7}, 1, 2, 1, u" Distance = 50.0 "},
        {"an ended chain undone to one vertex leaves no lone mark", {8, 7, 7}, 0, 0, 1, u" Distance "},
        {"clear removes everything", {5}, 0, 0, 1, u" Distance "},
        {"serial while serial changes nothing", {2}, 1, 3, 2, u" Distance = 90.0 (40.0) "},
        {"separate ends a measured chain (last: the mode stays)", {3}, 1, 3, 1, u" Distance = 90.0 (40.0) "},
    };
    for (const DistItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values match no row, so a script that never ran cannot pass by accident.
        size_t chains = 99;
        uint64_t vertices = 99;
        int32_t step = -1;
        std::u16string prompt;
        EXPECT_TRUE(RunCommand(111, [&] {
            Click(10, 10);
            Click(60, 10);
            Click(60, 50);
            for (int32_t item : c.items)
                Popup(120, 80, item);
            // The state is copied out while the command still runs, because the exit item chosen
            // next empties the chains.
            chains = Dist().Chains().Count();
            vertices = Dist().VertexCount();
            step = Dist().Step;
            prompt = Prompt();
            Popup(120, 80, CCmd_DIST::kItemExitClear);
        }));
        EXPECT_EQ(chains, c.chains);
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_EQ(Dist().Chains().Count(), 0u) << "Exit clears";
    }
}

// Each click is moved onto the nearer axis through the previous vertex. (50, 20) is 40 across and
// 10 up from (10, 10), so it becomes (50, 10). The next click is judged from that moved point: 5
// across and 50 up, so it becomes (50, 60).
TEST_F(MeasureTest, DistOrthoSnapKeepsSegmentsHorizontalOrVertical) {
    EXPECT_TRUE(RunCommand(111, [&] {
        Popup(150, 80, CCmd_DIST::kItemOrthoSnap);
        Click(10, 10);
        Click(50, 20);  // nearer the horizontal through (10, 10)
        Click(55, 60);  // nearer the vertical through (50, 10)
        Popup(150, 80, CCmd_DIST::kItemExitKeep);
    }));
    ASSERT_EQ(Dist().Chains().Count(), 1u);
    std::vector<CGePoint> points(3);
    auto* chain = static_cast<const CItemPline*>(Dist().Chains().GetFirst());
    // The buffer holds three points, and the returned count is asserted so that the coordinates
    // read below were really filled in.
    ASSERT_EQ(chain->CopyPointsTo(points.data(), 3), 3u);
    EXPECT_DOUBLE_EQ(points[1].y, 10.0);
    EXPECT_DOUBLE_EQ(points[1].x, 50.0);
    EXPECT_DOUBLE_EQ(points[2].x, 50.0);
    EXPECT_DOUBLE_EQ(points[2].y, 60.0);
}

// How a run ends decides whether its marks stay on the view and are extended by the next run.
TEST_F(MeasureTest, DistMarksStayOnlyAfterExitNotClear) {
    struct Ending {
        const char* name;
        int32_t item;  // 0: Esc
        size_t chainsAfter;
    };
    // The order carries meaning: the first run leaves one chain behind, so the second shows that
    // Exit removes kept chains along with its own. The escape run then starts from an empty list.
    for (const Ending& e : {Ending{"exit not clear", CCmd_DIST::kItemExitKeep, 1},
                            Ending{"exit", CCmd_DIST::kItemExitClear, 0}, Ending{"escape", 0, 0}}) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(RunCommand(111, [&] {
            Click(20, 50);
            Click(120, 50);
            Click(150, 20);  // a third vertex still being extended: kept as part of the chain
            if (e.item)
                Popup(180, 90, e.item);
            else
                Escape();
        }), e.item != 0);
        EXPECT_EQ(Dist().Chains().Count(), e.chainsAfter);
        // No command may be current here, as the pixel count below is about marks painted by the
        // idle view.
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        // With no command running the view paints the kept marks: the 7x7 vertex squares in the text colour.
        const int red = CountColor(view_->Settings().measureTextColor, 16, 46, 25, 55);
        if (e.chainsAfter)
            EXPECT_GE(red, 25);
        else
            EXPECT_EQ(red, 0);
    }
    // The next run keeps the chain and adds to the list.
    EXPECT_TRUE(RunCommand(111, [&] {
        Click(20, 50);  // nothing kept from the escape; a fresh chain
        Click(20, 90);
        Popup(180, 90, CCmd_DIST::kItemExitKeep);
    }));
    EXPECT_EQ(Dist().Chains().Count(), 1u);
}

TEST_F(MeasureTest, DistShortSegmentGetsItsLabelOnceZoomedIn) {
    EXPECT_TRUE(RunCommand(111, [&] {
        Click(90, 50);
        Click(110, 50);  // 20 pixels: no label
        Popup(180, 90, CCmd_DIST::kItemExitKeep);
    }));
    // Label pixels are red above the segment between the vertex squares.
    const int before = CountColor(view_->Settings().measureTextColor, 95, 30, 106, 49);
    EXPECT_EQ(before, 0);
    // The window of 100 by 50 units fills a view of 200 by 100 pixels. The 20 unit segment grows
    // from 20 to 40 pixels, and no new click is needed for its label to appear.
    ASSERT_TRUE(vzWndZoomRect(h_, 50, 25, 150, 75));  // two pixels per unit: 40 pixels
    // The pixel position is worked out after the zoom, since the same drawing point has a
    // different pixel before it. Twelve columns to either side still stay clear of the squares,
    // which are centred 20 pixels away.
    const VzPixelPoint mid = Pixel(100, 50);
    const int after = CountColor(view_->Settings().measureTextColor, mid.x - 12, mid.y - 20, mid.x + 12, mid.y - 1);
    EXPECT_GT(after, 5);
    // The menu item is run directly, with no command active, to remove the marks that the exit
    // item kept.
    Dist().RunMenuItem(CCmd_DIST::kItemClear);
}

TEST_F(MeasureTest, DistMarksFarOutsideTheViewArePaintedSafely) {
    EXPECT_TRUE(RunCommand(111, [&] {
        Click(10, 10);
        Click(190, 90);
        Click(190, 10);
        Popup(100, 95, CCmd_DIST::kItemExitKeep);
    }));
    // Deep in: the other vertices lie hundreds of millions of pixels away; far out: all on a few pixels.
    for (const double half : {1e-6, 1e9}) {
        SCOPED_TRACE(half);
        // With half = 1e-6 the request is 4e-6 units across 200 pixels, or 2e-8 units per pixel.
        // The vertex 180 units away would then lie about 9e9 pixels off, beyond a 32-bit integer.
        // With half = 1e9 a pixel spans 2e7 units and the whole chain falls together.
        ASSERT_TRUE(vzWndZoomRect(h_, 10 - 2 * half, 10 - half, 10 + 2 * half, 10 + half));
        // The colour count itself is of no interest. Any result other than the -1 of a failed grab
        // means the view was painted and could be read back.
        EXPECT_GE(CountColor(view_->Settings().measureTextColor, 0, 0, 200, 100), 0);
    }
    EXPECT_EQ(Dist().Chains().Count(), 1u);
    Dist().RunMenuItem(CCmd_DIST::kItemClear);
}

// ---------------------------------------------------------------- AREA

TEST_F(MeasureTest, AreaClosesNearTheFirstVertexOnlyFromThreeVertices) {
    EXPECT_TRUE(RunCommand(112, [&] {
        EXPECT_EQ(Prompt(), u" Area ");
        Click(10, 10);
        Click(90, 10);
        // Closing now would give a polygon with two vertices and no area. The click is not taken
        // as a third vertex either, so the count stays 2 and the polygon stays open.
        Click(12, 12);  // within the pick box of the first vertex with two vertices: nothing happens
        EXPECT_EQ(Area().CurrentPolygon()->Count(), 2u);
        EXPECT_EQ(Area().Step, 2);
        Click(90, 60);
        // From the last vertex (90, 60) the pointer is 40 across and 30 down, a distance of 50.
        // The prompt closes the three placed vertices in thought, 80 * 50 / 2 = 2000, and ignores
        // the pointer.
        MoveTo(50, 30);
        EXPECT_EQ(Cursor(), u"50.0");
        EXPECT_EQ(Prompt(), u" Area = 2000.0 ");
        Click(13, 8);  // snapped onto the first vertex: the polygon is finished
        // A finished polygon is no longer the current one, so the pointer is null and must not be
        // used until a click has begun the next polygon.
        EXPECT_EQ(Area().CurrentPolygon(), nullptr);
        EXPECT_EQ(Area().Step, 1);
        MoveTo(150, 50);
        EXPECT_EQ(Cursor(), u"Specify next point:");
        Popup(150, 50, CCmd_AREA::kItemExitKeep);
    }));
    ASSERT_EQ(Area().Polygons().Count(), 1u);
    // The closing click adds no vertex: four clicks were accepted as input but three corners are
    // stored.
    EXPECT_EQ(Area().VertexCount(), 3u);
    EXPECT_DOUBLE_EQ(Area().TotalArea(), 2000.0);
}

TEST_F(MeasureTest, AreaMenuItems) {
    std::vector<VzMenuItem> empty, some;
    EXPECT_TRUE(RunCommand(112, [&] {
        // Taken before any click, this menu shows the state with nothing drawn; the second capture
        // follows one closed polygon and three vertices of another.
        Popup(150, 50, 0, &empty);
        Click(10, 10);
        Click(50, 10);
        Click(50, 50);
        Click(10, 10);  // closes the first polygon
        Click(100, 10);
        Click(140, 10);
        Click(140, 50);
        Popup(180, 90, 0, &some);
        // Removing the third vertex leaves two, which enclose nothing. The prompt falls back to
        // the closed triangle alone, 40 * 40 / 2 = 800.
        Popup(180, 90, CCmd_AREA::kItemUndoVertex);
        EXPECT_EQ(Area().CurrentPolygon()->Count(), 2u);
        EXPECT_EQ(Prompt(), u" Area = 800.0 ");
        // The open polygon goes first and the closed one stays, with Step back at 1. The same item
        // chosen again then removes the closed one.
        Popup(180, 90, CCmd_AREA::kItemUndoPolygon);
        EXPECT_EQ(Area().Polygons().Count(), 1u);
        EXPECT_EQ(Area().Step, 1);
        Popup(180, 90, CCmd_AREA::kItemUndoPolygon);
        EXPECT_EQ(Area().Polygons().Count(), 0u);
        EXPECT_EQ(Prompt(), u" Area ");
        Click(10, 10);
        Click(50, 10);
        Popup(180, 90, CCmd_AREA::kItemExitKeep);  // the open polygon is dropped
    }));
    EXPECT_EQ(Area().Polygons().Count(), 0u);
    // Separators are written as 0. The two lists differ in the file item (3) and the separator
    // after it, which are absent while nothing is drawn.
    const std::vector<int> withoutFile = {5, 6, 2, 0, 1, 4};
    const std::vector<int> withFile = {5, 6, 2, 0, 3, 0, 1, 4};
    ASSERT_EQ(empty.size(), withoutFile.size());
    ASSERT_EQ(some.size(), withFile.size());
    for (size_t i = 0; i < withFile.size(); ++i)
        EXPECT_EQ(some[i].separator ? 0 : some[i].id, withFile[i]) << i;
    for (size_t i = 0; i < withoutFile.size(); ++i)
        EXPECT_EQ(empty[i].separator ? 0 : empty[i].id, withoutFile[i]) << i;
    EXPECT_EQ(some[4].text, u"Save to a file...");
}

// Gives each test a folder of its own under the system's temporary directory, so the files written
// by the save item can be read back and an empty folder proves that nothing was written.
class AreaFileTest : public MeasureTest {
protected:
    void SetUp() override {
        MeasureTest::SetUp();
        // The test's name keeps the folders of this class apart. Leftovers from an interrupted run
        // are possible under the same name, so the folder is removed before it is created.
        folder = std::filesystem::temp_directory_path() /
                 ("vz_area_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        // The folder is deleted before the base class takes the view down, the reverse of the
        // order in SetUp.
        std::filesystem::remove_all(folder);
        MeasureTest::TearDown();
    }
    static std::string ReadAll(const std::filesystem::path& p) {
        // Binary mode keeps the \r\n line ends as they are on disk; text mode could turn them into
        // \n and break the exact comparison.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path folder;
};

TEST_F(AreaFileTest, UnitSquareGivesAreaOneAndItsFileBlock) {
    // Fifty pixels per unit: the unit square from (0, 0) is clicked as a user would.
    ASSERT_TRUE(vzWndZoomRect(h_, -1, -0.5, 3, 1.5));
    const std::filesystem::path target = folder / "area";
    std::u16string message;
    // Saving opens a file dialog and then a message box, and the answers are registered in that
    // order. The lambdas hold `target` and `message` by reference, so both are declared outside
    // the run.
    auto answerDialogs = [&] {
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        EXPECT_TRUE(m.file->save);
        EXPECT_EQ(m.file->filter, u"Area data file  (*.csv)|*.csv|");
        EXPECT_EQ(m.file->defaultExt, u"csv");
        EXPECT_TRUE(m.file->overwritePrompt);
        m.file->path = U(target.string() + ".csv");
        return 1;
    });
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
        message = m.text;
        return IDOK;
    });
    };
    EXPECT_TRUE(RunCommand(112, [&] {
        Click(0, 0);
        Click(1, 0);
        Click(1, 1);
        Click(0, 1);
        EXPECT_EQ(Prompt(), u" Area = 1.0 ");
        // At 0.02 units per pixel this click is about one pixel across and one and a half up from
        // the first vertex, well inside the pick box.
        Click(0.02, 0.03);  // closes
        Click(2, 0);
        Click(2.5, 1);
        Click(1.5, 1);
        Click(2, 0);  // a triangle of area 0.5 after it
        // The triangle has a base of 1 and a height of 1, so 0.5 joins the 1.0 of the square. The
        // prompt gives the sum over the polygons.
        EXPECT_EQ(Prompt(), u" Area = 1.5 ");
        // Popup is not used here because the two dialog answers must be registered between the
        // menu's answer and the right click, which sets off all three.
        AnswerPopup(CCmd_AREA::kItemToFile);
        answerDialogs();
        RightClick(2.8, 1.4);
        Popup(2.8, 1.4, CCmd_AREA::kItemExitKeep);
    }));
    EXPECT_EQ(message, U("Area data have been save into the file\n" + target.string() + ".csv"));
    // Each polygon is a block of its own with numbering from 0, then its area between empty rows.
    // The column headed Y holds the drawing's x: the second vertex, clicked at (1, 0), reads
    // 1.000,0.000. The closing click has no row.
    const std::string expected =
        "Ver,Y,X\r\n0,0.000,0.000\r\n1,1.000,0.000\r\n2,1.000,1.000\r\n3,0.000,1.000\r\n,,\r\n,Area,1.000\r\n"
        ",,\r\n0,2.000,0.000\r\n1,2.500,1.000\r\n2,1.500,1.000\r\n,,\r\n,Area,0.500\r\n";
    EXPECT_EQ(ReadAll(target.string() + ".csv"), expected);
    // The label of the square reads 1.0 at its centre (the text colour on its white box).
    const VzPixelPoint c = Pixel(0.5, 0.5);
    // The rectangle is set around the centre found through Pixel and reaches further up than down,
    // as pixel rows grow downwards and the text sits above the centre point.
    EXPECT_GT(CountColor(view_->Settings().measureTextColor, c.x - 15, c.y - 14, c.x + 15, c.y + 3), 5);
    Area().RunMenuItem(CCmd_AREA::kItemClear);
}

TEST_F(AreaFileTest, CancelledOrFailingSaveWritesNothing) {
    ASSERT_TRUE(RunCommand(112, [&] {
        Click(10, 10);
        Click(60, 10);
        Click(60, 60);
        Click(10, 10);
        // Cancelled: no file, no message.
        AnswerPopup(CCmd_AREA::kItemToFile);
        // A result of 0 stands for a cancelled dialog, while 1 accepts the path that was filled
        // in.
        VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) -> intptr_t { return 0; });
        RightClick(150, 80);
        // A folder that does not exist: nothing written, and the user is told.
        const std::filesystem::path bad = folder / "missing" / "a.csv";
        std::u16string message;
        AnswerPopup(CCmd_AREA::kItemToFile);
        VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
            m.file->path = U(bad.string());
            return 1;
        });
        VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
            message = m.text;
            return IDOK;
        });
        RightClick(150, 80);
        // The message names the full path that failed, so the text is compared whole.
        EXPECT_EQ(message, U("The area data could not be written to the file\n" + bad.string()));
        Popup(150, 80, CCmd_AREA::kItemExitClear);
    }));
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(Area().Polygons().Count(), 0u);
}

// Compares the polygon areas with an independent library. Each polygon is drawn by clicks, the
// same coordinates are written into a Python script, and the printed areas are read back and
// paired with the view's polygons in drawing order.
TEST_F(MeasureTest, AreasAgreeWithShapely) {
    int status = -1;
    // Importing the module is tried up front, and a missing one fails the test instead of skipping
    // it, so an absent reference cannot go unnoticed.
    CommandOutput(std::string(VZ_TEST_SYSTEM_PYTHON) + " -c 'import shapely' 2>/dev/null", &status);
    if (status != 0)
        GTEST_FAIL() << "python3 with shapely is not available";
    // Convex, concave, clockwise and counter-clockwise polygons drawn in the view.
    const std::vector<std::vector<CGePoint>> polygons = {
        {{10, 10}, {60, 10}, {60, 40}, {35, 25}, {10, 40}},
        {{70, 90}, {95, 60}, {130, 70}, {125, 95}},
        {{140, 10}, {190, 15}, {170, 45}, {185, 80}, {150, 55}},
    };
    std::u16string prompt;
    EXPECT_TRUE(RunCommand(112, [&] {
        for (const auto& polygon : polygons) {
            for (const CGePoint& p : polygon)
                Click(p.x, p.y);
            // One unit off in both directions is close enough to close the polygon without adding
            // a sixth or fifth corner.
            Click(polygon[0].x + 1, polygon[0].y - 1);
        }
        // The prompt belongs to the running command, so it is taken before the exit item ends the
        // run.
        prompt = Prompt();
        Popup(5, 95, CCmd_AREA::kItemExitKeep);
    }));
    ASSERT_EQ(Area().Polygons().Count(), polygons.size());
    std::string script = "from shapely.geometry import Polygon\n";
    for (const auto& polygon : polygons) {
        // repr prints a double with enough digits to read back the same value, which the 1e-9
        // comparison needs. The comma left after the last point is valid in a Python list.
        script += "print(repr(Polygon([";
        for (const CGePoint& p : polygon)
            script += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "),";
        script += "]).area))\n";
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vz_measure_areas.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python is started on it.
    std::ofstream(file) << script;
    std::istringstream lines(CommandOutput(std::string(VZ_TEST_SYSTEM_PYTHON) + " '" + file.string() + "'"));
    std::filesystem::remove(file);
    std::vector<double> expected;
    for (std::string line; std::getline(lines, line);) {
        double v = 0.0;
        // Lines that do not start with a number are skipped. An error text from Python therefore
        // shows up as a wrong count in the assertion below.
        if (std::from_chars(line.data(), line.data() + line.size(), v).ec == std::errc())
            expected.push_back(v);
    }
    ASSERT_EQ(expected.size(), polygons.size());
    double total = 0.0;
    size_t i = 0;
    // The index moves along with the list, which works because the polygons are kept in the order
    // they were drawn and the counts were asserted equal.
    for (const CItemPline* p = FirstPolygonItem(Area().Polygons()); p; p = NextPolygonItem(p), ++i) {
        EXPECT_NEAR(p->Area(true), expected[i], 1e-9) << i;
        total += expected[i];
    }
    EXPECT_NEAR(Area().TotalArea(), total, 1e-9);
    EXPECT_EQ(prompt, u" Area = " + MeasureNumber(total, 5) + u" ");
    Area().RunMenuItem(CCmd_AREA::kItemClear);
}

// ---------------------------------------------------------------- ZOOM

TEST_F(MeasureTest, ZoomToAWindowOfTwoClicks) {
    EXPECT_TRUE(view_->CrossHairShown());
    // No exit item is needed: the second corner ends the command by itself and counts as
    // completed.
    EXPECT_TRUE(RunCommand(51, [&] {
        EXPECT_EQ(Prompt(), u" Zoom Window ");
        MoveTo(20, 20);
        EXPECT_EQ(Cursor(), u"First corner");
        Click(60, 40);
        EXPECT_FALSE(view_->CrossHairShown());
        MoveTo(20, 20);
        EXPECT_EQ(Cursor(), u"Opposite corner");
        // The corners span 40 by 20 units, which has the 2 to 1 shape of the 200 by 100 pixel
        // view. The scale is thus 40 / 200 = 0.2 with nothing added on either side.
        Click(20, 20);  // corners in either order
    }));
    EXPECT_TRUE(view_->CrossHairShown());
    EXPECT_NEAR(view_->UnitsPerPixel(), 0.2, 1e-9);
    const VzDPoint centre = view_->PixelToDrawing(100, 50);
    // The window's middle is (40, 30). The tolerance of 0.3 units is one and a half pixels at this
    // scale and allows for rounding to whole pixels.
    EXPECT_NEAR(centre.x, 40.0, 0.3);
    EXPECT_NEAR(centre.y, 30.0, 0.3);
    // Zoom previous goes back to where the view was.
    ASSERT_TRUE(view_->RunViewCommand(35));
    EXPECT_NEAR(view_->UnitsPerPixel(), 1.0, 1e-9);
}

// The cross hair is hidden between the two corners, so a run that stops there has to bring it
// back, and the scale must be the one from before.
TEST_F(MeasureTest, ZoomCancelledAfterTheFirstCornerShowsTheCrossHairAgain) {
    EXPECT_FALSE(RunCommand(51, [&] {
        Click(30, 30);
        EXPECT_FALSE(view_->CrossHairShown());
        Escape();
    }));
    EXPECT_TRUE(view_->CrossHairShown());
    EXPECT_NEAR(view_->UnitsPerPixel(), 1.0, 1e-9);
}

// ---------------------------------------------------------------- AKAGRIP

class GripEditTest : public MeasureTest {
protected:
    // A selected line from (0, 0) to (10, 0) in a view of ten pixels per unit over (-5, -5)-(15, 5).
    void SetUp() override {
        MeasureTest::SetUp();
        ASSERT_TRUE(vzWndZoomRect(h_, -5, -5, 15, 5));
        line = ms_->AddLine(CGePoint{0, 0}, CGePoint{10, 0});
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use `line` without checking it.
        ASSERT_NE(line, nullptr);
        line->Update();
        ms_->UpdateExtents(line);
        ms_->selection.Add(line);
        // The edit starts from a right click on a grip, so the grips have to be built for the
        // selected line first.
        ms_->selection.BuildGrips(false);
        // Adding the line must not count as a step, because the tests check how many undo steps an
        // edit leaves.
        drawing_->undo.Clear();
    }
    // Right-clicks the grip at (x, y), chooses `item` from the grip menu and runs `script` in the command.
    void EditAtGrip(double x, double y, int32_t item, std::function<void()> script) {
        std::vector<VzMenuItem> menu;
        VzTestResponder::Expect(VzModalKind::PopupMenu, [&menu, item](VzModal& m) -> intptr_t {
            menu = *m.menu;
            return item;
        });
        // `script` is run in place of the command's wait for input, so its clicks and keys arrive
        // while the command is current.
        VzTestResponder::Expect(VzModalKind::CommandLoop, [script](VzModal&) -> intptr_t {
            script();
            return 0;
        });
        RightClick(x, y);
        // Several rounds are made because handling one message can post another, and the callers
        // look at the line as soon as this returns.
        for (int i = 0; i < 5; ++i) {
            ProcessPendingEvents();
            PumpWindowMessages(host_);
        }
        bool hasItem = false;
        // The answer is returned whether or not the menu holds it, so this check makes sure a user
        // could have chosen it. A menu that never opened leaves the list empty and fails here.
        for (const VzMenuItem& m : menu)
            hasItem = hasItem || m.id == item;
        EXPECT_TRUE(hasItem) << "the grip menu offers the item";
    }
    void ExpectLine(double x1, double y1, double x2, double y2) {
        EXPECT_NEAR(line->seg.x1, x1, 1e-9);
        EXPECT_NEAR(line->seg.y1, y1, 1e-9);
        EXPECT_NEAR(line->seg.x2, x2, 1e-9);
        EXPECT_NEAR(line->seg.y2, y2, 1e-9);
    }
    // The tests go on reading through this pointer after Undo and Redo, so those steps are
    // expected to restore this same object in place.
    VzDbLine* line = nullptr;
};

struct GripCase {
    const char* name;
    double gripX, gripY;
    // 32151 extends and 32152 rotates; both run the command with id 29999.
    int32_t item;
    // Clicks before the last one are expected to be refused, with the command still running.
    std::vector<CGePoint> clicks;  // the last one applies
    std::u16string typed;          // typed instead of clicking when not empty
    CGeLine expected;
};

TEST_F(GripEditTest, RotateAndExtendByClickOrValueInOneUndoStep) {
    // An end grip turns about the other end and keeps the length of 10; the middle grip turns
    // about (5, 0) with 5 to each side. Extend projects the click onto the line, so (14, 3) gives
    // x = 14 and (0, 3) would give length 0. A typed length is the whole new length measured from
    // the fixed end: 4 back from (10, 0) puts the start at (6, 0).
    const std::vector<GripCase> cases = {
        {"rotate the end grip towards a click", 10, 0, 32152, {{0, 4}}, u"", {0, 0, 0, 10}},
        {"rotate the start grip about the end", 0, 0, 32152, {{10, -3}}, u"", {10, -10, 10, 0}},
        {"rotate the middle grip: vertical through the midpoint", 5, 0, 32152, {{5, 4}}, u"", {5, -5, 5, 5}},
        {"extend the end grip to the projection of a click", 10, 0, 32151, {{14, 3}}, u"", {0, 0, 14, 0}},
        {"extend the start grip by a typed length", 0, 0, 32151, {}, u"4", {6, 0, 10, 0}},
        {"rotate the end grip to a typed angle", 10, 0, 32152, {}, u"90", {0, 0, 0, 10}},
        {"a degenerate extend keeps running until a good click", 10, 0, 32151, {{0, 3}, {12, -2}}, u"",
         {0, 0, 12, 0}},
        {"a rotate click on the pivot has no direction and keeps running", 10, 0, 32152, {{0, 0}, {-3, 0}}, u"",
         {0, 0, -10, 0}},
    };
    for (const GripCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the same line, with grips at its ends and middle and an empty undo
        // list. Without the reset the grip positions and the count of steps would depend on the
        // row before.
        ms_->selection.Clear();
        line->seg = CGeLine{0, 0, 10, 0};
        line->Update();
        ms_->selection.Add(line);
        ms_->selection.BuildGrips(false);
        drawing_->undo.Clear();
        bool ranAfterFirst = true;
        std::u16string readout;
        EditAtGrip(c.gripX, c.gripY, c.item, [&] {
            auto* command = view_->CurrentCommand();
            // A failed assertion leaves only this lambda; the checks after EditAtGrip still run.
            ASSERT_NE(command, nullptr);
            EXPECT_EQ(command->Id, 29999);
            EXPECT_EQ(Prompt(), c.item == 32152 ? u" Rotate Line " : u" Extend Line ");
            MoveTo(2, 3);
            // The preview's readout is kept for the check after the run, since the cursor text
            // belongs to the command in progress.
            readout = Cursor();
            EXPECT_NEAR(line->seg.x2, 10.0, 1e-12) << "the preview leaves the line as it is";
            if (!c.typed.empty()) {
                Type(c.typed);
                return;
            }
            for (size_t i = 0; i < c.clicks.size(); ++i) {
                Click(c.clicks[i].x, c.clicks[i].y);
                // After the last click the command is expected to be gone, so only the earlier
                // clicks are asked to leave it running.
                if (i + 1 < c.clicks.size())
                    ranAfterFirst = ranAfterFirst && view_->CurrentCommand() != nullptr;
            }
        });
        EXPECT_TRUE(ranAfterFirst);
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        ExpectLine(c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
        // The first four characters tell the angle readout from the length readout; the values
        // have their own test.
        EXPECT_EQ(readout.substr(0, 4), c.item == 32152 ? u"A = " : u"L = ");
        // One undo step brings the line back; there is no second.
        EXPECT_TRUE(drawing_->undo.Undo(ms_));
        ExpectLine(0, 0, 10, 0);
        // A second successful Undo would mean that the edit, or a refused click before it, had
        // been recorded separately.
        EXPECT_FALSE(drawing_->undo.Undo(ms_));
    }
}

TEST_F(GripEditTest, ReadoutsOfThePreview) {
    std::u16string rotate, extend;
    EditAtGrip(10, 0, 32152, [&] {
        MoveTo(0, 4);
        // Seen from the pivot at (0, 0) the pointer is straight up, so the angle is 90 whatever
        // its distance.
        rotate = Cursor();
        Escape();
    });
    ms_->selection.Add(line);  // Esc dropped the selection
    ms_->selection.BuildGrips(false);
    EditAtGrip(10, 0, 32151, [&] {
        MoveTo(12.5, 3);
        // The height of 3 has no effect, as the pointer is projected onto the line: 12.5 from the
        // start. Unlike the measuring readouts, this one keeps its trailing zeros.
        extend = Cursor();
        SaveScreenshot(Wnd(), "measure_grip_extend_preview");
        Escape();
    });
    EXPECT_EQ(rotate, u"A = 90.000");
    EXPECT_EQ(extend, u"L = 12.500");
    ExpectLine(0, 0, 10, 0);
    EXPECT_FALSE(drawing_->undo.Undo(ms_)) << "Esc leaves no undo step";
}

TEST_F(GripEditTest, EscapeDuringThePreviewLeavesTheLine) {
    EditAtGrip(0, 0, 32152, [&] {
        MoveTo(3, 4);
        // A second move replaces the first preview, so Esc is tried after the preview has been
        // redrawn at another angle.
        MoveTo(-2, 3);
        SaveScreenshot(Wnd(), "measure_grip_rotate_preview");
        Escape();
    });
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    ExpectLine(0, 0, 10, 0);
}

TEST_F(GripEditTest, AnEditNotAppliedKeepsTheRedoSteps) {
    // Prepares one step that can be redone: the end moves from (14, 0) to (10, 5) inside a group
    // and is undone again. The Clear beforehand keeps the move to (14, 0) out of the list.
    line->SetEnd(CGePoint{14, 0});
    drawing_->undo.Clear();
    drawing_->undo.BeginGroup();
    line->SetEnd(CGePoint{10, 5});
    drawing_->undo.EndGroup();
    ASSERT_TRUE(drawing_->undo.Undo(ms_));
    // Undo brought the end back to (14, 0), and the grips must be rebuilt there or the right click
    // below would find none.
    line->Update();
    ms_->selection.BuildGrips(false);
    ExpectLine(0, 0, 14, 0);
    EditAtGrip(14, 0, 32151, [&] {
        // (0, 4) projects onto the start at (0, 0), leaving no length. Both refused inputs must
        // leave the undo list alone, since recording a new step would discard what can be redone.
        Click(0, 4);  // the new end would be the start: not applied
        Type(u"0");   // nor a length of 0
        EXPECT_NE(view_->CurrentCommand(), nullptr);
        Escape();
    });
    ExpectLine(0, 0, 14, 0);
    // Redo working and giving (10, 5) shows that the refused inputs and Esc left the earlier step
    // intact.
    EXPECT_TRUE(drawing_->undo.Redo(ms_));
    ExpectLine(0, 0, 10, 5);
}

TEST_F(GripEditTest, StartRefusesWithoutAGripTarget) {
    // Not from the menu: an unknown operation, and Extend at the middle grip.
    EXPECT_FALSE(vzWndExeCommand(h_, 29999, 0) != 0 && view_->CurrentCommand());
    EXPECT_EQ(view_->CurrentCommand(), nullptr);
    EXPECT_FALSE(vzWndExeCommand(h_, 29999, 32151) != 0 && view_->CurrentCommand());
    ExpectLine(0, 0, 10, 0);
    // The middle grip's menu has no Extend.
    std::vector<VzMenuItem> menu;
    // The menu is copied and dismissed with 0, so no command starts and the line is left as it is.
    VzTestResponder::Expect(VzModalKind::PopupMenu, [&menu](VzModal& m) -> intptr_t {
        menu = *m.menu;
        return 0;
    });
    RightClick(5, 0);
    bool extend = false, rotate = false;
    for (const VzMenuItem& m : menu) {
        extend = extend || m.id == 32151;
        rotate = rotate || m.id == 32152;
    }
    EXPECT_TRUE(rotate);
    EXPECT_FALSE(extend);
}

// ---------------------------------------------------------------- pictures

TEST_F(MeasureTest, MeasureOverlaysScreenshot) {
    // The view above the command window (which covers the host's lower 100 pixels).
    ASSERT_TRUE(vzWndResize(h_, 0, 0, 400, 200));
    // One unit per pixel, so the coordinates below are also pixel distances.
    ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 400, 200));
    EXPECT_TRUE(RunCommand(111, [&] {
        Click(20, 30);
        Click(150, 30);
        Click(210, 120);  // up and to the right
        Click(110, 180);  // back to the left: the label is turned upright
        Click(30, 110);
        // From (30, 110) this segment is 15 across and 10 down, about 18 pixels long.
        Click(45, 100);   // too short for a label
        Popup(395, 195, CCmd_DIST::kItemExitKeep);
    }));
    // The chain kept by the first run stays painted while the area command runs, so both kinds of
    // marks end up in one picture.
    EXPECT_TRUE(RunCommand(112, [&] {
        for (const CGePoint& p : std::vector<CGePoint>{{250, 110}, {380, 120}, {370, 190}, {280, 180}})
            Click(p.x, p.y);
        Click(251, 109);
        Click(260, 20);
        Click(380, 30);
        Click(340, 80);
        // The polygon being drawn, as the user sees it during the run.
        view_->Redraw();
        ProcessPendingEvents();
        PumpWindowMessages(host_);
        SaveScreenshot(Wnd(), "measure_area_running");
        Popup(395, 195, CCmd_AREA::kItemExitKeep);
    }));
    view_->Redraw();
    ProcessPendingEvents();
    PumpWindowMessages(host_);
    SaveScreenshot(Wnd(), "measure_dist_area_overlay");
    const int red = CountColor(view_->Settings().measureTextColor, 0, 0, 400, 200);
    EXPECT_GT(red, 200) << "labels and vertex marks";
    Dist().RunMenuItem(CCmd_DIST::kItemClear);
    Area().RunMenuItem(CCmd_AREA::kItemClear);
}

}  // namespace measure_commands_test

namespace measure_commands_test {

// ---------------------------------------------------------------- readouts

struct AngleCase {
    const char* name;
    // Units 0 and 4 read as decimal degrees, 1 as degrees, minutes and seconds, 2 as grads and 3
    // as radians.
    int32_t unit, precision;
    double baseDegrees;
    bool clockwise;
    double degrees;  // the angle read, counter-clockwise from the x axis
    std::u16string expected;
};

TEST(MeasureReadouts, AnglesInEveryUnitWithTheirCarries) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    // Plain characters are set for the three marks, so the expected texts show a d where a degree
    // sign might stand.
    drawing.units.marks = {u'd', u'\'', u'"'};
    // The drawing's angle base and the angle to be read are both in radians, while the table is
    // written in degrees.
    const double k = 3.14159265358979323846 / 180.0;
    // Rounding can push a part to 60, which must carry: 45.999 degrees has 59.94 minutes, rounds
    // to 60 and reads 46d00'. From 359.999 the carry reaches 360 and wraps to 0, while 359.99 has
    // 59.4 minutes and stays at 59. With a base of 90, an angle of 0 reads 90 - 0 = 90 clockwise,
    // and 0 - 90 = -90, so 270, counter-clockwise.
    const std::vector<AngleCase> cases = {
        {"decimal degrees", 0, 2, 0, false, 12.346, u"12.35"},
        {"decimal keeps one decimal", 0, 3, 0, false, 45, u"45.0"},
        {"surveyor's unit shows decimal degrees", 4, 1, 0, false, 30, u"30.0"},
        {"negative angles are brought into a turn", 0, 1, 0, false, -90, u"270.0"},
        {"a whole turn less a hair is 0", 0, 2, 0, false, 360 - 1e-9, u"0.0"},
        {"dms, whole degrees", 1, 0, 0, false, 45.6, u"46d"},
        {"dms, minutes carry into the degree", 1, 2, 0, false, 45.999, u"46d00'"},
        {"dms, minutes carry past 359 to 0", 1, 2, 0, false, 359.999, u"0d00'"},
        {"dms, one decimal: the same carry", 1, 1, 0, false, 359.995, u"0d00'"},
        {"dms, minutes below the carry", 1, 2, 0, false, 359.99, u"359d59'"},
        {"dms, seconds carry into minutes and degrees", 1, 4, 0, false, 29.99999, u"30d00'00\""},
        {"dms, seconds carry wraps the turn", 1, 4, 0, false, 359.99999, u"0d00'00\""},
        {"dms, seconds with two decimals carry", 1, 6, 0, false, 10 + 20 / 60.0 + 59.996 / 3600, u"10d21'00.0\""},
        {"dms, seconds below ten get their zero", 1, 6, 0, false, 10 + 5.5 / 3600, u"10d00'05.5\""},
        {"dms, plain seconds", 1, 4, 0, false, 10 + 20 / 60.0 + 30 / 3600.0, u"10d20'30\""},
        {"grads", 2, 1, 0, false, 90, u"100.0g"},
        {"radians", 3, 2, 0, false, 180, u"3.14r"},
        {"clockwise from a base of 90", 0, 1, 90, true, 0, u"90.0"},
        {"counter-clockwise from a base of 90", 0, 1, 90, false, 0, u"270.0"},
        {"clockwise from a base of 90, pointing up", 0, 1, 90, true, 90, u"0.0"},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets all four fields, so no setting carries over from the row before.
        drawing.units.angularUnits = c.unit;
        drawing.units.angularPrecision = c.precision;
        drawing.units.angleBase = c.baseDegrees * k;
        drawing.units.anglesClockwise = c.clockwise ? 1 : 0;
        EXPECT_EQ(ReadoutAngle(&drawing, c.degrees * k), c.expected);
    }
}

TEST(MeasureReadouts, LengthsAndForms) {
    VzDrawing drawing;
    drawing.ResetToDefaults();
    drawing.units.linearPrecision = 3;
    // Values are rounded to the precision and trailing zeros are dropped down to one decimal: 12
    // gives 12.0 and 0.0004 rounds to 0.0.
    const std::vector<std::pair<double, std::u16string>> lengths = {
        {12.5, u"12.5"}, {12, u"12.0"}, {0.0004, u"0.0"}, {-3.25, u"-3.25"}, {1234.5678, u"1234.568"}};
    for (const auto& [value, text] : lengths)
        EXPECT_EQ(ReadoutLength(&drawing, value), text) << value;
    drawing.units.linearPrecision = 0;
    // A half is rounded up here, to 13; rounding halves to the even neighbour would give 12. At
    // precision 0 the one kept decimal disappears too.
    EXPECT_EQ(ReadoutLength(&drawing, 12.5), u"13");
    drawing.units.linearPrecision = 2;
    drawing.units.angularUnits = 0;
    drawing.units.angularPrecision = 1;
    drawing.units.angleBase = 0;
    drawing.units.anglesClockwise = 0;
    EXPECT_EQ(ReadoutPoint(&drawing, VzDPoint{1.5, -2}), u"1.5, -2.0");
    EXPECT_EQ(ReadoutSegment(&drawing, VzDPoint{0, 0}, VzDPoint{0, 2}), u"0.0, 2.0 [ L=2.0  A=90.0 ]");
    // The text gives the offset, the length and the angle: from (1, 1) to (4, 5) that is 3 and 4,
    // length 5, and 53.13 degrees shown as 53.1. The optional last argument becomes the number in
    // front.
    EXPECT_EQ(ReadoutSegment(&drawing, VzDPoint{1, 1}, VzDPoint{4, 5}, 3), u"3: 4.0, 5.0 [ L=5.0  A=53.1 ]");
    // The offset is the second point minus the first, so 0.5 - 1 = -0.5 and 3 - 1 = 2.
    EXPECT_EQ(ReadoutOffset(&drawing, VzDPoint{1, 1}, VzDPoint{0.5, 3}), u"@ -0.5, 2.0");
}

}  // namespace measure_commands_test

namespace measure_commands_test {

// Labels run along their segment and never read upside down; pixel rows grow downwards.
TEST(MeasureLabels, DirectionsOnTheScreenAndUpright) {
    EXPECT_DOUBLE_EQ(MeasureScreenAngle(VzDPoint{0, 0}, VzDPoint{10, 0}), 0.0);
    EXPECT_DOUBLE_EQ(MeasureScreenAngle(VzDPoint{0, 0}, VzDPoint{0, -10}), 90.0);  // up the screen
    EXPECT_DOUBLE_EQ(MeasureScreenAngle(VzDPoint{0, 0}, VzDPoint{-10, 0}), 180.0);
    // Ten right and ten down the screen lies below the horizontal, so the angle is 360 - 45 = 315
    // and not -45.
    EXPECT_DOUBLE_EQ(MeasureScreenAngle(VzDPoint{0, 0}, VzDPoint{10, 10}), 315.0);
    // Angles above 90 and below 270 would read upside down and are turned by half a turn, kept
    // within a full one: 135 gives 315, and 269 gives 449 - 360 = 89. Exactly 90 and 270 stay as
    // they are.
    const struct {
        double in, out;
        bool turned;
    } cases[] = {{0, 0, false},     {45, 45, false},  {90, 90, false},   {90.5, 270.5, true}, {135, 315, true},
                 {180, 0, true},    {269, 89, true},  {270, 270, false}, {300, 300, false}};
    for (const auto& c : cases) {
        // The function changes its argument in place and returns whether it turned it, so it gets
        // a copy of the table's value.
        double a = c.in;
        EXPECT_EQ(MeasureUprightAngle(a), c.turned) << c.in;
        EXPECT_DOUBLE_EQ(a, c.out) << c.in;
    }
    EXPECT_EQ(MeasureNumber(2.5), u"2.5");
    // With no second argument the number is rounded to three decimals, and a whole number still
    // keeps one.
    EXPECT_EQ(MeasureNumber(1234.56789), u"1234.568");
    EXPECT_EQ(MeasureNumber(3.0), u"3.0");
}

}  // namespace measure_commands_test
