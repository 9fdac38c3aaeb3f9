// The property window beside a hosted view: the rows and values of a selected polyline, a mixed selection,
// edits of numbers, colours, list values and texts (each one undo step), Escape, and the exports.

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <set>
#include <typeinfo>
#include <string>
#include <tuple>

#include "foundation/utf_convert.h"
#include "test_paths.h"
#include "api/api_create_state.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/layer.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection_settings.h"
#include "entities/tin/tin_entity.h"
#include "dialogs/hatch_dialogs.h"
#include "dialogs/prop_window.h"
#include "entities/hatch/hatch.h"
#include "foundation/lang_table.h"
#include "gui_support/gui_environment.h"
#include "gui_support/screenshots.h"
#include "platform/dialog.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/tooltip.h"
#include "service/default_texts.h"
#include "service/engine_globals.h"
#include "view/view_window.h"

namespace prop_window_test {

// Drives the property window as a user and a host program would, with a view and a property window
// side by side in one host widget. The tests add entities to the model space, select them and
// refresh the rows, then click and type through the test responder. Results are read from the
// window's rows and, separately, from the view's property text or the entity itself. Undo then
// shows whether an edit was recorded as one step. The locale guard lets one test repeat a number
// edit under a decimal comma.
class LocaleScope {
public:
    // A null name only asks for the current locale. The answer is copied into a string because a
    // later setlocale call may overwrite the buffer it points to.
    explicit LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        // For a locale the system lacks, setlocale returns null and changes nothing, so the
        // destructor then sets the locale that is already in force.
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    // The locale belongs to the whole process, so leaving it changed would reach the tests that
    // run afterwards.
    ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

// Keeps one drawing, one view and one property window per test. The view takes the first 380
// pixels of the host and the property window starts at 384. Both members can become null during a
// test that deletes the window itself.
class PropWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        InstallDefaultTestResponder();
        // The English captions that tests compare with rely on these defaults, since other tests
        // load French texts into the engine's table.
        SetDefaultTexts();
        host_ = TestMakeHostWidget(640, 420);
        ASSERT_NE(host_, nullptr);
        view_ = vzCreateWindow(host_, 0);
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(vzWndResize(view_, 0, 0, 380, 420));
        drw_ = vzCreateDrawing();
        ASSERT_TRUE(vzDrwNew(drw_, u"", nullptr));
        model_ = static_cast<VzDrawing*>(drw_)->ModelSpace();
        ASSERT_TRUE(vzWndSetBlock(view_, drw_));
        props_ = vzCreateProps(host_);
        ASSERT_NE(props_, nullptr);
        ASSERT_TRUE(vzPropsResize(props_, 384, 0, 256, 420));
        // Ties the window to the view: the rows come from what is selected there, and the view's
        // painting refreshes them.
        ASSERT_TRUE(vzWndSetProps(view_, props_));
    }
    // The property window goes first, then the view it is tied to, then the drawing they show, and
    // the host that holds both windows last. The null checks serve the tests that have deleted a
    // window and cleared its member.
    void TearDown() override {
        if (props_)
            vzDeleteProps(props_);
        if (view_)
            vzDeleteWindow(view_);
        vzDeleteDrawing(drw_);
        TestDestroyHostWidget(host_);
        ApiCreateState().Reset();  // the staging polyline of vzBlockAddPolyline
    }
    VzPropWnd& W() { return *VzPropWnd::FromHandle(props_); }
    // Builds an open L through (10,10), (110,10) and (110,60). Its length is 100 + 50 = 150, and
    // closing it with a straight line would enclose 100 * 50 / 2 = 2500, the figures the row tests
    // expect.
    VzDbEntity* AddPline() {
        HANDLE p = vzBlockAddPolyline(model_, 0, 0, 0);
        vzPlineAddVer(p, nullptr, 10, 10);
        vzPlineAddVer(p, nullptr, 110, 10);
        vzPlineAddVer(p, nullptr, 110, 60);
        vzPlineEnd(p);
        return static_cast<VzDbEntity*>(p);
    }
    // Adds the entity to the selection without clearing what was selected before, then has the
    // rows read again. A failed ASSERT in here leaves only this helper, and the test goes on.
    void Select(VzDbEntity* e) {
        ASSERT_TRUE(vzBlockSelectEnt(model_, e, 1));
        ASSERT_TRUE(vzPropsUpdate(props_, 1));
    }
    // Gives the index of the first row with this id, or -1. Headings share the id 0, so asking for
    // 0 finds only the first of them.
    int RowOf(int32_t id) {
        for (size_t i = 0; i < W().Rows().size(); ++i)
            if (W().Rows()[i].id == id)
                return int(i);
        return -1;
    }
    // The id must have a row: -1 from RowOf would become a huge index. The result refers into the
    // window's own list, so take it again after anything that may rebuild the rows.
    const VzPropRow& Row(int32_t id) { return W().Rows()[size_t(RowOf(id))]; }
    // A click in the value cell of the row, as a user's.
    void ClickValue(int32_t id) {
        const VzPropRow& row = Row(id);
        VzRect client;
        GetClientRect(W().Grid(), &client);
        // The split ratio is the caption column's share of the width, so 20 pixels past it lies
        // within the value cell.
        const int x = int(client.Width() * W().SplitRatio()) + 20;
        // A row's top is counted from the start of the whole list. Subtracting the scroll offset
        // turns it into a position in the grid, and half a row height more reaches the row's
        // middle.
        const int y = row.top - W().ScrollOffset() + W().RowHeight() / 2 + 1;
        TestMouse(W().Grid(), WM_LBUTTONDOWN, x, y);
        TestMouse(W().Grid(), WM_LBUTTONUP, x, y);
    }
    // Opens the row's in-place editor (a first click makes it current, the second opens it).
    void OpenEditor(int32_t id) {
        ClickValue(id);
        // If the row was current already, the first click has opened the editor and the second
        // must be left out. This happens when one test edits the same row several times.
        if (!W().Editor())
            ClickValue(id);
    }
    // Reads the value through the view rather than from the window's rows, so it shows what is
    // stored. Only the entity's type is passed on, so the entity meant should be the only selected
    // one of its type.
    std::u16string EntityText(VzDbEntity* e, int32_t id) {
        std::u16string out;
        VzWindow::FromHandle(view_)->GetPropertyText(e->type, id, out);
        return out;
    }

    HWND host_ = nullptr;
    HANDLE view_ = nullptr, drw_ = nullptr, props_ = nullptr;
    VzDbBlock* model_ = nullptr;
};

TEST_F(PropWindowTest, ASelectedPolylineShowsItsRowsAndValues) {
    Select(AddPline());
    ASSERT_EQ(W().Groups().size(), 1u);
    EXPECT_EQ(GetWindowText(W().SelectionBox()), u"Polyline");
    struct Expect {
        int32_t id;
        const char16_t* caption;
        const char16_t* value;
        bool readOnly;
        int32_t kind;
    };
    // A null value leaves the text unchecked. The identifier is shown in decimal and hexadecimal,
    // 12 being C, and Xmax adds its distance from Xmin: 110 - 10 = 100.
    const Expect cases[] = {
        {5001, u"Identifier", u"12 (C)", true, VZ_EDIT_VALUE},
        {5020, u"Layer", nullptr, false, VZ_EDIT_LIST},
        {5022, u"Linetype scale", u"1.0", false, VZ_EDIT_VALUE},
        {5052, u"Xmin", u"10.0", true, VZ_EDIT_VALUE},
        {5054, u"Xmax", u"110.0  (+100.0)", true, VZ_EDIT_VALUE},
        {5301, u"Fit/Smooth", u"0", false, VZ_EDIT_LIST},
        {5302, u"Closed", u"0", false, VZ_EDIT_TOGGLE},
        {5306, u"Length", u"150.0", true, VZ_EDIT_VALUE},
        {5307, u"Area", u"2500.0", true, VZ_EDIT_VALUE},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_GE(RowOf(c.id), 0);
        const VzPropRow& row = Row(c.id);
        EXPECT_EQ(row.caption, c.caption);
        if (c.value)
            EXPECT_EQ(row.value, c.value);
        EXPECT_EQ(row.readOnly, c.readOnly);
        EXPECT_EQ(row.kind, c.kind);
    }
    // Headings open the general rows and the polyline's own; a collapsed group keeps only its heading.
    EXPECT_EQ(W().Rows()[0].id, 0);
    EXPECT_EQ(W().Rows()[0].caption, u"General");
    // The layer row shows the name of the layer its value names.
    EXPECT_EQ(W().ListValueText(Row(5020), Row(5020).intValue), u"0");
    // The stored number is not a position in the list: 99 has a text, while 3 has none and gives
    // an empty string.
    const std::pair<int64_t, const char16_t*> fits[] = {{0, u"Lines and arcs"}, {99, u"Fit spline"}, {3, u""}};
    for (const auto& [fit, text] : fits)
        EXPECT_EQ(W().ListValueText(Row(5301), fit), text);
    EXPECT_EQ(W().ListValueText(Row(5003), VZ_CHOICE_SELCOLOR), u"Select Color...");
    SaveScreenshot(host_, "prop_window_polyline");
}

TEST_F(PropWindowTest, ANumberEditIsReadWithAPointInAnyLocaleAndIsOneUndoStep) {
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        LocaleScope scope(locale);
        // A system without the French locale skips that pass, and the C locale is still tested.
        if (!scope.Active())
            continue;
        SCOPED_TRACE(locale);
        VzDbEntity* p = AddPline();
        Select(p);
        OpenEditor(5022);
        ASSERT_NE(W().Editor(), nullptr);
        // French writes a decimal comma, so a reader that followed the locale would stop at the
        // point and store 2. The texts compared below must also come back with a point.
        SetWindowText(W().Editor(), u"2.5");
        TestKey(W().Editor(), VK_RETURN);
        EXPECT_EQ(W().Editor(), nullptr);
        EXPECT_EQ(EntityText(p, 5022), u"2.5");
        EXPECT_EQ(Row(5022).value, u"2.5");
        // A single undo has to restore 1.0; an edit recorded in two steps would fail the next
        // check.
        ASSERT_TRUE(vzDrwUndo(drw_, 0));
        EXPECT_EQ(EntityText(p, 5022), u"1.0");
        // Select only adds, so without this the next pass would have two polylines selected and
        // the edit would reach beyond the new one.
        vzBlockSelectEnt(model_, p, 0);
    }
}

TEST_F(PropWindowTest, KeysEndTheEditorAndMoveAmongEditableRows) {
    VzDbEntity* p = AddPline();
    Select(p);
    struct KeyCase {
        int vk;
        const char16_t* typed;
        const char16_t* stored;  // the linetype scale afterwards
        int32_t currentId;       // the current row afterwards
    };
    // The cases run in order on one polyline, each starting from the value the last one left.
    // Escape and the unchanged Return keep 1.0, Down stores 3.0 and Up stores 4.0, which is why
    // the undos below pass through 3.0 before 1.0.
    const KeyCase cases[] = {
        {VK_ESCAPE, u"7", u"1.0", 5022},
        {VK_RETURN, u"1.0", u"1.0", 5022},  // unchanged: nothing applied
        {VK_DOWN, u"3", u"3.0", 5023},      // applied, then the next editable row
        {VK_UP, u"4", u"4.0", 5021},        // applied, then the previous one
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.vk);
        OpenEditor(5022);
        ASSERT_NE(W().Editor(), nullptr);
        SetWindowText(W().Editor(), c.typed);
        if (c.vk == VK_DOWN)
            SaveScreenshot(W().Window(), "prop_window_text_editor");
        TestKey(W().Editor(), c.vk);
        EXPECT_EQ(W().Editor(), nullptr);
        EXPECT_EQ(EntityText(p, 5022), c.stored);
        // The current row is an index into the rows, not an id, so the expected id is looked up
        // first.
        EXPECT_EQ(W().CurrentRow(), RowOf(c.currentId));
    }
    // Two applied edits, two undo steps, then nothing more.
    ASSERT_TRUE(vzDrwUndo(drw_, 0));
    EXPECT_EQ(EntityText(p, 5022), u"3.0");
    ASSERT_TRUE(vzDrwUndo(drw_, 0));
    EXPECT_EQ(EntityText(p, 5022), u"1.0");
    // Nothing is left to undo, so neither Escape nor the unchanged Return recorded a step, and
    // neither did adding the polyline.
    EXPECT_FALSE(vzDrwUndo(drw_, 0));
}

TEST_F(PropWindowTest, ALayerChosenFromTheListIsAppliedAndUndone) {
    HANDLE walls = vzDrwAddLayer(drw_, u"Walls", u"1", nullptr, 0);
    ASSERT_NE(walls, nullptr);
    VzDbEntity* p = AddPline();
    Select(p);
    OpenEditor(5020);
    ASSERT_NE(W().Editor(), nullptr);
    SaveScreenshot(W().Window(), "prop_window_list_editor");
    const VzPropRow& row = Row(5020);
    int wallsIndex = -1;
    // The choices hold values, not names, so the position of the new layer is found by the text
    // each choice would show.
    for (size_t i = 0; i < row.choices.size(); ++i)
        if (W().ListValueText(row, row.choices[i]) == u"Walls")
            wallsIndex = int(i);
    ASSERT_GE(wallsIndex, 0);
    // Takes a position in the open list, not the value of the choice. Selecting applies the layer
    // at once, without a key to confirm it.
    ASSERT_TRUE(TestSelect(W().Grid(), VzPropWnd::kEditorId, wallsIndex));
    EXPECT_EQ(p->GetLayer(), static_cast<VzDbLayer*>(walls));
    EXPECT_EQ(W().ListValueText(Row(5020), Row(5020).intValue), u"Walls");
    ASSERT_TRUE(vzDrwUndo(drw_, 0));
    EXPECT_NE(p->GetLayer(), static_cast<VzDbLayer*>(walls));
}

TEST_F(PropWindowTest, AMixedSelectionListsAllAndEachTypeAndMarksDifferingValues) {
    HANDLE walls = vzDrwAddLayer(drw_, u"Walls", u"1", nullptr, 0);
    VzDbEntity* line = static_cast<VzDbEntity*>(vzBlockAddLine(model_, 0, 0, 50, 50));
    VzDbEntity* circle = static_cast<VzDbEntity*>(vzBlockAddCircle(model_, 100, 100, 20, 0));
    (void)walls;
    // Both calls add to the selection, and a single update afterwards reads the two entities
    // together.
    ASSERT_TRUE(vzBlockSelectEnt(model_, line, 1));
    ASSERT_TRUE(vzBlockSelectEnt(model_, circle, 1));
    ASSERT_TRUE(vzPropsUpdate(props_, 1));
    ASSERT_EQ(W().Groups().size(), 2u);
    EXPECT_EQ(W().ShownType(), VzPropWnd::kAllTypes);
    // One entry for all entities and one for each of the two types.
    EXPECT_EQ(SendMessage(W().SelectionBox(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(GetWindowText(W().SelectionBox()), u"All (2)");
    // Only the common rows; the box values of the two differ.
    EXPECT_EQ(RowOf(5301), -1);
    // The line begins at x = 0 and the circle at 100 - 20 = 80, so no single Xmin can be shown.
    // Their linetype scales agree, so that row keeps a plain value.
    EXPECT_TRUE(Row(5052).varies);
    EXPECT_EQ(Row(5052).value, u"*VARIES*");
    EXPECT_FALSE(Row(5022).varies);
    SaveScreenshot(host_, "prop_window_mixed");
    // Choosing the second type shows its own rows.
    ASSERT_TRUE(TestSelect(W().Window(), VzPropWnd::kComboId, 2));
    EXPECT_EQ(W().ShownType(), circle->type);
    EXPECT_FALSE(Row(5052).varies);
}

TEST_F(PropWindowTest, EveryEntityTypeIsNamedInTheUsersLanguage) {
    // Every type the engine builds has a built-in text for its name.
    std::set<std::u16string_view> keys;
    for (const VzDefaultText& t : DefaultTexts())
        keys.insert(t.key);
    int built = 0;
    for (int type = 0; type <= 2000; ++type) {
        // Numbers that no entity type uses give null and are passed over, so the loop needs no
        // list of types to keep up to date.
        VzDbEntity* e = NewEntityOfType(model_, int16_t(type));
        if (!e)
            continue;
        ++built;
        const std::u16string key = EntityTypeKey(e->GetTypeName());
        EXPECT_TRUE(keys.count(key)) << type << " " << ToUtf8(key);
    }
    // Guards against an empty pass: if nothing could be built, the loop would check no names and
    // still succeed.
    EXPECT_GT(built, 30);
    // Removes the entities the loop built, so that only the polyline and the circle are in the
    // model space below.
    ASSERT_EQ(vzBlockClear(model_, nullptr), 1);

    // With the program's French texts the selection list speaks French, and a host's own type keeps its name.
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    VzDbEntity* pline = AddPline();
    Select(pline);
    EXPECT_EQ(GetWindowText(W().SelectionBox()), u"Polyligne");
    VzDbEntity* circle = static_cast<VzDbEntity*>(vzBlockAddCircle(model_, 100, 100, 20, 0));
    ASSERT_TRUE(vzBlockSelectEnt(model_, circle, 1));
    ASSERT_TRUE(vzPropsUpdate(props_, 1));
    ASSERT_EQ(W().Groups().size(), 2u);
    EXPECT_EQ(W().Groups()[0].name, u"Polyligne");
    EXPECT_EQ(W().Groups()[1].name, u"Cercle");
    EXPECT_EQ(GetWindowText(W().SelectionBox()), u"Tout (2)");
    SaveScreenshot(host_, "prop_window_french");
    // A key is the type's name in capitals, with the space and the hyphen each turned into an
    // underscore, after a fixed prefix.
    EXPECT_EQ(EntityTypeKey(u"Ab c-9"), u"PROP_TYPE_AB_C_9");
}

// A points array in French: its file, whether it is loaded, its counts and its limits; the limits alone can be
// typed in.
TEST_F(PropWindowTest, PointsArrayRowsInFrench) {
    // The process id in the name keeps test processes running at the same time from sharing a
    // file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vz_props_leve_" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the array reads it. Its five lines become the five points expected below.
    std::ofstream(file) << "10 10 1\n20 10 2\n10 20 3\n20 20 4\n15 15 5\n";
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    auto* array = static_cast<VzDbEntity*>(vzBlockAddPtArray(model_, FromUtf8(file.string()).c_str(), nullptr));
    // The points were read when the array was added, so the rows and the picture below must do
    // without the file.
    std::filesystem::remove(file);
    ASSERT_NE(array, nullptr);
    Select(array);
    EXPECT_EQ(GetWindowText(W().SelectionBox()), u"R\u00e9seau de points");
    struct Expect {
        int32_t id;
        const char16_t* caption;
        const char16_t* value;
        bool readOnly;
    };
    // Kept in a variable of its own because the table below holds only a pointer to its
    // characters. The row shows the file's name without its folder.
    const std::u16string name = FromUtf8(file.filename().string());
    const Expect cases[] = {
        {5113, u"Nom du fichier", name.c_str(), true},
        {5115, u"Charg\u00e9", nullptr, true},
        {5116, u"Nombre de points", u"5", true},
        {5118, u"Limite des textes", u"0.0", false},
        {5119, u"Limite 1/10", u"0.0", false},
        {5120, u"Limite 1/100", u"0.0", false},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_GE(RowOf(c.id), 0);
        EXPECT_EQ(Row(c.id).caption, c.caption);
        if (c.value)
            EXPECT_EQ(Row(c.id).value, c.value);
        EXPECT_EQ(Row(c.id).readOnly, c.readOnly);
    }
    EXPECT_EQ(Row(5115).labels[1], u"Oui");
    // The view shows the points.
    ASSERT_TRUE(vzWndZoomRect(view_, 0, 0, 30, 30));
    SaveScreenshot(host_, "prop_window_points_array");

    // A click on the file name's caption reads the array again from another file, chosen in the dialog
    // that offers the present one.
    const std::filesystem::path other = file.parent_path() / ("vz_props_autre_" + std::to_string(::getpid()) + ".txt");
    std::ofstream(other) << "0 0 1\n40 0 2\n0 40 3\n";
    // Brings the file row into view before the click. The grid may stop short of the position
    // asked for, so the next line works from the offset really reached.
    SendMessage(W().Grid(), WM_VSCROLL, uintptr_t(MAKELPARAM(SB_THUMBPOSITION, Row(5113).top)), 0);
    const int y = Row(5113).top - W().ScrollOffset() + W().RowHeight() / 2 + 1;
    // The handler is set before the click because the dialog is modal: it opens and ends inside
    // the mouse call. Returning 1 accepts the path put in, and the captured variables are still
    // alive at that time.
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        EXPECT_EQ(m.file->path, name);
        m.file->path = FromUtf8(other.string());
        return 1;
    });
    TestMouse(W().Grid(), WM_LBUTTONDOWN, 8, y);
    TestMouse(W().Grid(), WM_LBUTTONUP, 8, y);
    std::filesystem::remove(other);
    // An answer still pending would mean that no dialog opened, in which case the check inside the
    // handler would never have run.
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(Row(5116).value, u"3");
    EXPECT_EQ(Row(5113).value, FromUtf8(other.filename().string()));
}

// A TIN in French: its name, counts and display switches; the point rows are greyed while points are hidden.
TEST_F(PropWindowTest, TinRowsInFrench) {
    ASSERT_TRUE(EngineLangTable().LoadFile(FromUtf8(kVzTestFrenchTexts)));
    // Four corners of a rectangle and its centre (35,30), so triangulation gives four triangles
    // round the fifth point. Only the first element names the tuple type, and the others are built
    // to match it.
    for (const auto& [x, y, z] : {std::tuple{10.0, 10.0, 1.0}, {60.0, 10.0, 2.0}, {60.0, 50.0, 3.5}, {10.0, 50.0, 2.5},
                                  {35.0, 30.0, 4.0}})
        ASSERT_EQ(vzTIN_AddPoint(nullptr, u"Sol", x, y, z), 1);
    // The points above were added with a null handle, before any TIN existed. The one created here
    // takes them up, as the count of 5 in its rows shows.
    HANDLE tin = vzBlockAddTIN(model_, nullptr, 0);
    ASSERT_NE(tin, nullptr);
    ASSERT_EQ(vzTIN_Triangulate(tin, nullptr), 1);
    ASSERT_EQ(vzPropPutStr(tin, vzapi::VZ_PROP_TIN_NAME, u"Terrain nord"), 1);
    Select(static_cast<VzDbEntity*>(tin));
    EXPECT_EQ(GetWindowText(W().SelectionBox()), u"MNT");
    struct Expect {
        int32_t id;
        const char16_t* caption;
        const char16_t* value;
        bool readOnly;
    };
    const Expect cases[] = {
        {7001, u"Nom", u"Terrain nord", false},
        {7005, u"Points", u"5", true},
        {7006, u"Triangles", u"4", true},
        {7051, u"Point", nullptr, false},
        {7052, u"Type de point", nullptr, false},
        {7062, u"Courbe de niveau", nullptr, false},
    };
    for (const Expect& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_GE(RowOf(c.id), 0);
        EXPECT_EQ(Row(c.id).caption, c.caption);
        if (c.value)
            EXPECT_EQ(Row(c.id).value, c.value);
        EXPECT_EQ(Row(c.id).readOnly, c.readOnly);
    }
    EXPECT_EQ(Row(7051).labels[1], u"Oui");
    ASSERT_TRUE(vzWndZoomRect(view_, 0, 0, 70, 60));
    SaveScreenshot(host_, "prop_window_tin");
    ASSERT_EQ(vzPropPutBool(tin, kPropTinViewPoints, 0), 1);
    // The property was changed from outside the window, so the rows must be read again before the
    // point type row can turn read-only.
    ASSERT_TRUE(vzPropsUpdate(props_, 1));
    EXPECT_TRUE(Row(7052).readOnly) << "no point names while points are hidden";
}

TEST_F(PropWindowTest, NothingSelectedShowsTheDrawingBlockAndViewRows) {
    ASSERT_TRUE(vzPropsUpdate(props_, 1));
    EXPECT_EQ(W().ShownType(), 0);
    EXPECT_EQ(GetWindowText(W().SelectionBox()), u"No selection");
    // Headings are counted too, so a property or group added to the drawing, block or view changes
    // this number.
    EXPECT_EQ(W().Rows().size(), 36u);
    EXPECT_GE(RowOf(3081), 0);
    SaveScreenshot(host_, "prop_window_nothing_selected");
}

// The ids a host finds in the public header for the view's size and redraw time name the rows the property
// window shows them in; the property functions know neither id.
TEST_F(PropWindowTest, TheHeadersWindowSizeAndRedrawTimeIdsNameTheirViewRows) {
    // The expected text is built from the view's real size, read under two other ids, so it does
    // not depend on how much of the host the view fills.
    const int width = vzPropGetInt(view_, vzapi::VZ_PROP_WND_WIDTH), height = vzPropGetInt(view_, vzapi::VZ_PROP_WND_HEIGHT);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Set by hand to give the row a known value, since a measured time would differ from run to
    // run.
    VzWindow::FromHandle(view_)->Settings().redrawMilliseconds = 17;
    ASSERT_TRUE(vzPropsUpdate(props_, 1));
    struct Case {
        int id;
        const char16_t* caption;
        std::u16string value;
    };
    const Case cases[] = {
        {vzapi::VZ_PROP_WND_SIZE, u"Window size (pixels)",
         FromUtf8(std::to_string(width) + " x " + std::to_string(height))},
        {vzapi::VZ_PROP_WND_DTIME, u"Redraw time, msec.", u"17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_GE(RowOf(c.id), 0);
        EXPECT_EQ(Row(c.id).caption, c.caption);
        EXPECT_EQ(Row(c.id).value, c.value);
        EXPECT_TRUE(Row(c.id).readOnly);
        std::u16string text;
        // Type 0 asks for the view's own rows, the same type the window reports when nothing is
        // selected.
        EXPECT_TRUE(VzWindow::FromHandle(view_)->GetPropertyText(0, c.id, text));
        EXPECT_EQ(text, c.value);
        EXPECT_EQ(vzPropGetInt(view_, c.id), 0);
        EXPECT_EQ(vzPropPutInt(view_, c.id, 1), 0);
    }
}

// Neither half of this test calls vzPropsUpdate, as the others do: painting the view has to be
// enough. The second half changes the value through the view, so the window takes no part in the
// edit.
TEST_F(PropWindowTest, TheViewRefreshesTheWindowAfterASelectionChange) {
    VzDbEntity* p = AddPline();
    ASSERT_TRUE(vzBlockSelectEnt(model_, p, 1));
    // The view's next paint brings the window up to date.
    ASSERT_TRUE(vzWndRedraw(view_));
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(VzWindow::FromHandle(view_)->Window(), picture));
    EXPECT_EQ(W().ShownType(), p->type);
    // A value changed elsewhere is read again once the view has painted and the window's turn comes.
    ASSERT_TRUE(VzWindow::FromHandle(view_)->SetPropertyText(p->type, 5022, u"2"));
    ASSERT_TRUE(vzWndRedraw(view_));
    ASSERT_TRUE(GrabWindow(VzWindow::FromHandle(view_)->Window(), picture));
    PumpWindowMessages(W().Window());
    EXPECT_EQ(Row(5022).value, u"2.0");
}

TEST_F(PropWindowTest, AColourChosenFromTheListIsAppliedAndUndone) {
    VzDbEntity* p = AddPline();
    Select(p);
    const uint32_t before = p->color;
    OpenEditor(5003);
    ASSERT_NE(W().Editor(), nullptr);
    const VzPropRow& row = Row(5003);
    const VzDrawing& d = *static_cast<VzDrawing*>(drw_);
    int chosen = -1;
    // Choices of 0 and above are positions in the drawing's colour table, and negative ones must
    // not be used as an index. A colour equal to the present one is passed over, because applying
    // it would prove nothing.
    for (size_t i = 0; i < row.choices.size() && chosen < 0; ++i)
        if (row.choices[i] >= 0 && d.colorChoices[size_t(row.choices[i])] != before)
            chosen = int(i);
    ASSERT_GE(chosen, 0);
    // Looked up before the selection, because applying the colour may rebuild the rows that the
    // reference points into.
    const uint32_t expected = d.colorChoices[size_t(row.choices[size_t(chosen)])];
    ASSERT_TRUE(TestSelect(W().Grid(), VzPropWnd::kEditorId, chosen));
    EXPECT_EQ(p->color, expected);
    EXPECT_EQ(W().Editor(), nullptr);
    ASSERT_TRUE(vzDrwUndo(drw_, 0));
    EXPECT_EQ(p->color, before);
}

TEST_F(PropWindowTest, ATextIsEditedInTheTextEntryDialog) {
    VzDbEntity* t = static_cast<VzDbEntity*>(vzBlockAddText(model_, u"Door", 0, 0));
    ASSERT_NE(t, nullptr);
    Select(t);
    ASSERT_GE(RowOf(5402), 0);
    ASSERT_EQ(Row(5402).kind, VZ_EDIT_TEXT);
    ClickValue(5402);  // the first click makes the row current
    // Answers the dialog that the second click opens. It must be set up first, because that click
    // returns only after the dialog has closed.
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) {
        EXPECT_EQ(GetDlgItemText(m.window, 102), u"Door");
        TestType(m.window, 102, u"Window");
        TestClick(m.window, IDOK);
        return 0;
    });
    ClickValue(5402);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    // Checked in both places: the entity must hold the new text, and the row must have been read
    // again after the dialog.
    EXPECT_EQ(EntityText(t, 5402), u"Window");
    EXPECT_EQ(Row(5402).value, u"Window");
    ASSERT_TRUE(vzDrwUndo(drw_, 0));
    EXPECT_EQ(EntityText(t, 5402), u"Door");
}

TEST_F(PropWindowTest, AHatchPatternIsPickedInTheSelectHatchPatternDialog) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vz_prop_window_hatch.pat";
    // Defines a single pattern in the usual pattern file form: a name with a description, then one
    // family of lines.
    std::ofstream(file) << "*LINES,Horizontal lines\n0, 0,0, 0,2\n";
    // The pattern file's path is an engine-wide setting, so the old one is kept here and put back
    // after the edit.
    const std::u16string saved = EngineGlobals().defaultHatchPatternFile;
    EngineGlobals().defaultHatchPatternFile = FromUtf8(file.string());
    auto* h = static_cast<VzDbHatch*>(vzBlockAddHatch(model_, nullptr, nullptr, 1, 0));
    ASSERT_NE(h, nullptr);
    Select(h);
    ASSERT_GE(RowOf(kPropHatchName), 0);
    ASSERT_EQ(Row(kPropHatchName).kind, VZ_EDIT_HATCH);
    ClickValue(kPropHatchName);  // the first click makes the row current
    VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) {
        EXPECT_EQ(m.templateId, kSelectHatchPatternDialogId);
        // The file's only pattern is at position 1, since the list has another entry before it at
        // position 0.
        TestSelect(m.window, hatch_dialog_ids::kPatternList, 1);
        TestClick(m.window, IDOK);
        return 0;
    });
    ClickValue(kPropHatchName);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(h->PatternName(), u"LINES");
    // Picking a pattern of lines must leave the hatch not solid, besides changing its name.
    EXPECT_FALSE(h->IsSolid());
    EngineGlobals().defaultHatchPatternFile = saved;
    std::filesystem::remove(file);
}

TEST_F(PropWindowTest, EveryAttributeOfAReferenceIsEditedInTheTextEntryDialog) {
    // More attributes than a hundred: the last one's row is edited like the first one's.
    HANDLE block = vzDrwAddBlock(drw_, u"Tags", 0, 0);
    ASSERT_NE(block, nullptr);
    constexpr int kCount = 101;
    for (int i = 0; i < kCount; ++i) {
        // Counts in two letters so that every tag differs: 0 gives TAA, 25 gives TAZ, 26 gives TBA
        // and 100 gives TDW, as 100 = 3 * 26 + 22.
        const std::u16string tag = u"T" + std::u16string(1, char16_t(u'A' + i / 26)) + char16_t(u'A' + i % 26);
        // Each definition sits one unit above the last and carries the default text that the
        // dialog is expected to offer.
        ASSERT_NE(vzBlockAddAttDef(block, 0, tag.c_str(), u"?", u"old", 0, i, 0, 1, 1, 0, 0), nullptr);
    }
    auto* ref = static_cast<VzDbEntity*>(vzBlockAddBlockRef(model_, block, 0, 0, 1, 0));
    ASSERT_NE(ref, nullptr);
    Select(ref);
    for (const int index : {0, kCount - 1}) {
        SCOPED_TRACE(index);
        // Attribute rows are numbered one after another from 30100, so the last of the 101 has the
        // id 30200.
        const int32_t id = 30100 + index;
        ASSERT_GE(RowOf(id), 0);
        // Scrolled so that the row shows, then its name clicked.
        SendMessage(W().Grid(), WM_VSCROLL, uintptr_t(MAKELPARAM(SB_THUMBPOSITION, 0)), 0);
        // The code and the position share one value as 16-bit halves, so a row's top must fit in
        // 16 bits to arrive whole.
        SendMessage(W().Grid(), WM_VSCROLL, uintptr_t(MAKELPARAM(SB_THUMBPOSITION, Row(id).top)), 0);
        const int y = Row(id).top - W().ScrollOffset() + W().RowHeight() / 2 + 1;
        VzTestResponder::Expect(VzModalKind::Dialog, [](VzModal& m) {
            EXPECT_EQ(GetDlgItemText(m.window, 102), u"old");
            TestType(m.window, 102, u"new");
            TestClick(m.window, IDOK);
            return 0;
        });
        // At x = 8 the click falls on the name, where one click opens the dialog. In the value
        // cell the first click would only make the row current.
        TestMouse(W().Grid(), WM_LBUTTONDOWN, 8, y);
        TestMouse(W().Grid(), WM_LBUTTONUP, 8, y);
        EXPECT_EQ(VzTestResponder::Pending(), 0u);
        EXPECT_EQ(EntityText(ref, id), u"new");
    }
}

TEST_F(PropWindowTest, ACollapsedGroupKeepsOnlyItsHeadingAndTheSplitStaysInRange) {
    ASSERT_TRUE(vzPropsUpdate(props_, 1));  // nothing selected: the drawing, block and view groups
    int blockHeading = -1;
    // Starts at 1 because row 0 is itself a heading, and stops at the next one.
    for (size_t i = 1; i < W().Rows().size() && blockHeading < 0; ++i)
        if (W().Rows()[i].id == 0)
            blockHeading = int(i);
    ASSERT_GT(blockHeading, 0);
    ASSERT_GT(W().Rows()[0].group, 0);
    VzRect client;
    GetClientRect(W().Grid(), &client);
    const int h = W().RowHeight();
    const auto click = [&](int x, int y) {
        TestMouse(W().Grid(), WM_LBUTTONDOWN, x, y);
        TestMouse(W().Grid(), WM_LBUTTONUP, x, y);
    };
    click(client.Width() - 10, h / 2);
    // The collapsed rows stay in the list, so the index still finds the second heading, but they
    // take no height. It moves up to just below the first heading and an 8-pixel gap: with rows 18
    // high, to 26.
    EXPECT_EQ(W().Rows()[size_t(blockHeading)].top, h + 8);
    click(client.Width() - 10, h / 2);
    // Open again, every row above counts: with rows 18 high and the heading at index 5, its top is
    // 5 * 18 + 8 = 98.
    EXPECT_EQ(W().Rows()[size_t(blockHeading)].top, h * blockHeading + 8);
    // Dragging the split: positions at or beyond a fifth of the width from either side are refused.
    const int rowY = W().Rows()[1].top + h / 2 + 1;
    // Each drag begins where the last accepted one left the split. After the refused 0.9 the split
    // must still stand at the place reached by 0.6.
    const std::pair<double, bool> drags[] = {{0.1, false}, {0.6, true}, {0.9, false}, {0.3, true}};
    double expected = W().SplitRatio();
    for (const auto& [to, accepted] : drags) {
        SCOPED_TRACE(to);
        const int splitX = int(client.Width() * W().SplitRatio());
        TestMouse(W().Grid(), WM_MOUSEMOVE, splitX, rowY);
        TestMouse(W().Grid(), WM_LBUTTONDOWN, splitX, rowY);
        const int x = int(client.Width() * to);
        TestMouse(W().Grid(), WM_MOUSEMOVE, x, rowY);
        TestMouse(W().Grid(), WM_LBUTTONUP, x, rowY);
        // The ratio comes from a whole pixel, not from the number asked for: in a grid 256 wide,
        // 0.6 gives pixel 153 and a ratio of 0.59765625.
        if (accepted)
            expected = double(x) / client.Width();
        EXPECT_DOUBLE_EQ(W().SplitRatio(), expected);
    }
}

TEST_F(PropWindowTest, ToolButtonsShowTheirTipsAndTheFirstSwitchesAddingPicks) {
    Select(AddPline());
    VzSelSettings& settings = EngineSelSettings();
    // The setting is shared by the whole engine, so its value is kept to compare with and to put
    // back at the end.
    const bool pickAdd = settings.pickAdd;
    const int d = W().ButtonsLeft(), s = W().ButtonSize();
    const int y = 6 + s / 2;
    // The buttons stand 4 pixels apart: with d = 100 and s = 20 the points are 111, 135 and 159.
    const int centres[] = {d + s / 2 + 1, d + s + 5 + s / 2, d + 2 * s + 9 + s / 2};
    const char16_t* tips[] = {u"Using SHIFT for selection", u"Selection Options", u"Select by filter"};
    for (int b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        TestMouse(W().Window(), WM_MOUSEMOVE, centres[b], y);
        EXPECT_EQ(ShownToolTipText(), tips[b]);
    }
    TestMouse(W().Window(), WM_MOUSEMOVE, d - 2, y);  // between the selection box and the buttons
    EXPECT_EQ(ShownToolTipText(), u"");
    TestMouse(W().Window(), WM_LBUTTONDOWN, centres[0], y);
    TestMouse(W().Window(), WM_LBUTTONUP, centres[0], y);
    EXPECT_EQ(settings.pickAdd, !pickAdd);
    // The button just pressed shows no tip until the pointer has left it.
    TestMouse(W().Window(), WM_MOUSEMOVE, centres[0] + 1, y);
    EXPECT_EQ(ShownToolTipText(), u"");
    settings.pickAdd = pickAdd;
}

TEST_F(PropWindowTest, ScrollingMovesByLinesAndPagesAndStopsAtTheEnds) {
    // Less than half the fixture's height, so that the polyline's rows no longer fit and there is
    // something to scroll.
    ASSERT_TRUE(vzPropsResize(props_, 384, 0, 256, 200));
    Select(AddPline());
    VzRect client;
    GetClientRect(W().Grid(), &client);
    const VzPropRow& last = W().Rows().back();
    // The bottom edge of the last row, which is the height of the whole list.
    const int total = last.top + W().RowHeight();
    ASSERT_GT(total, client.Height());
    struct ScrollCase {
        int code;
        int pos;
        int offset;  // -1: the end, where the last row just shows
    };
    const ScrollCase cases[] = {{SB_PAGEDOWN, 0, 50}, {SB_LINEDOWN, 0, 60}, {SB_LINEUP, 0, 50}, {SB_PAGEUP, 0, 0},
                                {SB_LINEUP, 0, 0},    {SB_THUMBTRACK, 70, 70}, {SB_ENDSCROLL, 0, 70},
                                {SB_THUMBPOSITION, 30000, -1}};
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.code);
        SendMessage(W().Grid(), WM_VSCROLL, uintptr_t(MAKELPARAM(c.code, c.pos)), 0);
        if (c.offset >= 0) {
            EXPECT_EQ(W().ScrollOffset(), c.offset);
        } else {
            EXPECT_LT(W().ScrollOffset(), total);
            // At the end the rest of the list must fit in the grid, with 3 pixels allowed.
            // Together with the check above, this also rules out scrolling past the last row.
            EXPECT_LE(total - W().ScrollOffset(), client.Height() + 3);
        }
    }
}

// A toggle needs no key or list choice to finish it: the second click itself stores the value, and
// a single undo takes it back.
TEST_F(PropWindowTest, AToggleRowCyclesOnItsSecondClickAsOneUndoStep) {
    VzDbEntity* p = AddPline();
    Select(p);
    ClickValue(5302);  // made current only
    EXPECT_EQ(EntityText(p, 5302), u"0");
    EXPECT_EQ(W().CurrentRow(), RowOf(5302));
    ClickValue(5302);
    EXPECT_EQ(EntityText(p, 5302), u"1");
    EXPECT_EQ(Row(5302).intValue, 1);
    ASSERT_TRUE(vzDrwUndo(drw_, 0));
    EXPECT_EQ(EntityText(p, 5302), u"0");
}

TEST_F(PropWindowTest, AWindowWhoseViewWasDeletedShowsNothingAndIgnoresInput) {
    Select(AddPline());
    ASSERT_TRUE(vzDeleteWindow(view_));
    // Tells TearDown that the view is gone, so that it is not deleted a second time.
    view_ = nullptr;
    ASSERT_EQ(vzPropsUpdate(props_, 1), 1);
    EXPECT_TRUE(W().Rows().empty());
    EXPECT_FALSE(IsWindowEnabled(W().SelectionBox()));
    // There are no rows left to aim at, so the click goes to a fixed point where a row would
    // otherwise be.
    TestMouse(W().Grid(), WM_LBUTTONDOWN, 150, 10);
    TestMouse(W().Grid(), WM_LBUTTONUP, 150, 10);
    EXPECT_EQ(W().Editor(), nullptr);
    VzBitmap picture;
    // Painting must also succeed without a view to read from.
    EXPECT_TRUE(GrabWindow(W().Window(), picture));
}

TEST_F(PropWindowTest, ExportsRefuseWrongHandlesAndRatiosOutsideTheirRange) {
    EXPECT_EQ(vzPropsUpdate(nullptr, 1), 0);
    EXPECT_EQ(vzPropsResize(nullptr, 0, 0, 10, 10), 0);
    EXPECT_EQ(vzDeleteProps(nullptr), 0);
    // A live handle of another kind has to be refused just as null is, here and for the property
    // set below.
    EXPECT_EQ(vzDeleteProps(view_), 0);
    EXPECT_EQ(vzPropPutBool(view_, 11002, 1), 0);
    // Both limits are themselves outside the range: 0.2 and 0.8 fail while 0.21 and 0.79 pass, the
    // same range that dragging the split obeys.
    const std::pair<double, bool> ratios[] = {{0.2, false}, {0.8, false}, {0.0, false}, {0.21, true}, {0.79, true}};
    for (const auto& [ratio, accepted] : ratios) {
        SCOPED_TRACE(ratio);
        EXPECT_EQ(vzPropPutFloat(props_, 11003, ratio), accepted ? 1 : 0);
    }
    EXPECT_EQ(vzPropPutFloat(props_, 11003, 0.21), 1);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(props_, 11003), 0.21);
    // Hiding ends editing and shows nothing; repeating it is accepted.
    EXPECT_EQ(vzPropPutBool(props_, 11002, 0), 1);
    EXPECT_EQ(vzPropPutBool(props_, 11002, 0), 1);
    EXPECT_FALSE(IsWindowVisible(W().Window()));
    EXPECT_EQ(vzPropPutBool(props_, 11002, 1), 1);
    EXPECT_TRUE(IsWindowVisible(W().Window()));
}

TEST_F(PropWindowTest, DeletingTheWindowDetachesItFromTheViewAndDestroysItsWindow) {
    // Taken now because W() needs a live property window, and the handle is checked after that is
    // deleted.
    HWND window = W().Window();
    ASSERT_EQ(vzDeleteProps(props_), 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(VzWindow::FromHandle(view_)->PropertyWindow(), nullptr);
    // The old handle is used once more on purpose: it must be recognised as deleted and refused.
    EXPECT_EQ(vzPropsUpdate(props_, 1), 0);
    // Keeps TearDown from deleting the window again.
    props_ = nullptr;
    // The view paints without its property window.
    ASSERT_TRUE(vzWndRedraw(view_));
    VzBitmap picture;
    ASSERT_TRUE(GrabWindow(VzWindow::FromHandle(view_)->Window(), picture));
}

}  // namespace prop_window_test
