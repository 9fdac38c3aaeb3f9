// The property panel's rows of a view: the drawing, block and view groups with their ids, edit kinds,
// read-only flags and groups, their values as texts, the edits they take and refuse, and the rows and
// texts of selected entities (mixed values, locked layers).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_props.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/prop_item.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "view/view_prop_rows.h"
#include "view/view_window.h"

namespace {

class ViewPropRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        EngineLangTableState().Reset();  // captions are the language keys themselves
        host_ = TestMakeHostWidget(400, 300);
        ASSERT_NE(host_, nullptr);
        h_ = vzCreateWindow(host_, 0);
        ASSERT_NE(h_, nullptr);
        ASSERT_TRUE(vzWndResize(h_, 0, 0, 200, 100));
        ASSERT_TRUE(vzWndZoomRect(h_, 0, 0, 200, 100));
        d_ = vzCreateDrawing();
        ASSERT_TRUE(vzDrwNew(d_, u"", nullptr));
        model_ = Drawing().ModelSpace();
        ASSERT_NE(model_, nullptr);
    }
    void TearDown() override {
        vzDeleteDrawing(d_);
        vzDeleteWindow(h_);
        TestDestroyHostWidget(host_);
        EngineLangTableState().Reset();
    }
    VzWindow& View() { return *VzWindow::FromHandle(h_); }
    VzDrawing& Drawing() { return *static_cast<VzDrawing*>(d_); }
    VzViewPropRows Rows() { return VzViewPropRows(View(), &Drawing(), model_); }
    std::u16string Text(int32_t key, int32_t id) {
        std::u16string out = u"(none)";
        Rows().GetText(key, id, out);
        return out;
    }
    VzDbEntity* AddLine(double x1, double y1, double x2, double y2) {
        return static_cast<VzDbEntity*>(vzBlockAddLine(model_, x1, y1, x2, y2));
    }

    HWND host_ = nullptr;
    HANDLE h_ = nullptr;
    HANDLE d_ = nullptr;
    VzDbBlock* model_ = nullptr;
};

struct RowSpec {
    int32_t id;
    int32_t editKind;
    const char16_t* caption;
    bool readOnly;
    int32_t group;
};

constexpr int32_t H = VZ_EDIT_HEADING, V = VZ_EDIT_VALUE, L = VZ_EDIT_LIST, T = VZ_EDIT_TEXT, Y = VZ_EDIT_TOGGLE;

// Key 0 of a model-space view of a drawing without fill styles: 36 rows in three groups.
const RowSpec kRows[] = {
    {0, H, u"PROP_GENERAL", true, 1},
    {3002, V, u"PROP_FILENAME", true, 1},
    {3061, L, u"PROP_COLOR", false, 1},
    {3066, L, u"PROP_FCOLOR", false, 1},
    {3081, L, u"PROP_LAYER", false, 1},
    {3082, L, u"PROP_LINETYPE", false, 1},
    {3083, V, u"PROP_LTSCALE", false, 1},
    {3095, V, u"PROP_LWIDTH", false, 1},
    {3093, L, u"PROP_LWDISPLAY", false, 1},
    {3094, V, u"PROP_LWSCALE", false, 1},  // editable while the display mode is 2
    {3096, V, u"PROP_LWDEFAULT", false, 1},
    {3084, L, u"PROP_TEXTSTYLE", false, 1},
    {3085, L, u"PROP_DIMSTYLE", false, 1},
    {3086, L, u"PROP_PNTSTYLE", false, 1},
    {0, H, u"PROP_BLOCK", true, 2},
    {323, T, u"PROP_BLOCK_NAME", false, 2},  // plain text for the model space
    {4831, V, u"PROP_XMIN", true, 2},
    {4832, V, u"PROP_YMIN", true, 2},
    {4833, V, u"PROP_XMAX", true, 2},
    {4834, V, u"PROP_YMAX", true, 2},
    {4801, V, u"PROP_XBASE", false, 2},
    {4802, V, u"PROP_YBASE", false, 2},
    {4821, V, u"PROP_BLOCK_NENTS", true, 2},
    {0, H, u"PROP_VIEW", true, 3},
    {312, V, u"PROP_WND_XMIN", true, 3},
    {313, V, u"PROP_WND_YMIN", true, 3},
    {314, V, u"PROP_WND_XMAX", true, 3},
    {315, V, u"PROP_WND_YMAX", true, 3},
    {316, V, u"PROP_XCEN", false, 3},
    {317, V, u"PROP_YCEN", false, 3},
    {318, V, u"PROP_WIDTH", false, 3},
    {319, V, u"PROP_HEIGHT", false, 3},
    {353, V, u"PROP_WND_SIZE", true, 3},
    {304, V, u"PROP_WND_PIXELSIZE", false, 3},
    {354, V, u"PROP_WND_DTIME", true, 3},
    {320, Y, u"PROP_WND_RULERS", false, 3},
};

void ExpectRow(const VzPropItem& row, const RowSpec& want) {
    EXPECT_EQ(row.id, want.id);
    EXPECT_EQ(row.editKind, want.editKind);
    EXPECT_EQ(row.caption, std::u16string(want.caption));
    EXPECT_EQ(row.readOnly != 0, want.readOnly);
    EXPECT_EQ(row.group, want.group);
}

TEST_F(ViewPropRowsTest, FixedGroupsOfADrawingWithoutFillStyles) {
    VzViewPropRows rows = Rows();
    ASSERT_EQ(rows.RowCount(), 36);
    for (int i = 0; i < 36; ++i) {
        SCOPED_TRACE(i);
        VzPropItem row;
        row.Init();
        ASSERT_TRUE(rows.Row(0, i, row));
        ExpectRow(row, kRows[i]);
    }
    VzPropItem row;
    row.Init();
    EXPECT_FALSE(rows.Row(0, 36, row));
    EXPECT_FALSE(rows.Row(0, -1, row));

    // The colour list: every colour choice by index, then the value that opens the colour dialog.
    ASSERT_TRUE(rows.Row(0, 2, row));
    ASSERT_GE(row.choices.size(), 2u);
    EXPECT_EQ(row.choices.front(), 0);
    EXPECT_EQ(row.choices.back(), VZ_CHOICE_SELDCOLOR);
    EXPECT_EQ(static_cast<int32_t>(row.choices.size()), Drawing().colorChoiceCount + 1);
    // The line weight modes and the Yes/No texts of the rulers.
    ASSERT_TRUE(rows.Row(0, 8, row));
    EXPECT_EQ(row.choices, (std::vector<int64_t>{0, 1, 2}));
    ASSERT_TRUE(rows.Row(0, 35, row));
    EXPECT_EQ(row.choiceText[1], u"PROP_YES");

    // Line weight scale is read-only unless the display mode is 2 (pixel size).
    Drawing().lwDisplay = 1;
    ASSERT_TRUE(rows.Row(0, 9, row));
    EXPECT_TRUE(row.readOnly);
}

TEST_F(ViewPropRowsTest, FillStylesAddTheirRowAfterTheDrawingRows) {
    Drawing().fillStylesShown = 1;
    VzViewPropRows rows = Rows();
    ASSERT_EQ(rows.RowCount(), 37);
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(rows.Row(0, 14, row));
    ExpectRow(row, {3097, L, u"PROP_LINFILL", false, 1});
    ASSERT_TRUE(rows.Row(0, 15, row));
    ExpectRow(row, kRows[14]);  // the block heading follows
    ASSERT_TRUE(rows.Row(0, 36, row));
    ExpectRow(row, kRows[35]);
}

// A caption from the language table: the text before "//" names the row, the rest describes it.
TEST_F(ViewPropRowsTest, CaptionsComeFromTheLanguageTable) {
    EngineLangTable().Add(u"PROP_WND_SIZE", u"Window size (pixels)//Width and height of the view");
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(Rows().ViewRow(9, row));
    EXPECT_EQ(row.caption, u"Window size (pixels)");
    EXPECT_EQ(row.hint, u"Width and height of the view");
}

TEST_F(ViewPropRowsTest, NothingWithoutADisplayedBlock) {
    VzViewPropRows rows(View(), nullptr, nullptr);
    EXPECT_EQ(rows.RowCount(), 36);
    VzPropItem row;
    row.Init();
    EXPECT_FALSE(rows.Row(0, 0, row));
    EXPECT_FALSE(rows.ViewRow(1, row));
    std::u16string text = u"kept";
    EXPECT_FALSE(rows.GetText(0, 312, text));
    EXPECT_EQ(text, u"kept");
    EXPECT_FALSE(rows.SetText(0, 318, u"10"));
    // The view's own entry points show nothing yet.
    EXPECT_EQ(View().GetPropertyRowCount(), 36);
    EXPECT_FALSE(View().GetPropertyRow(0, 0, row));
}

TEST_F(ViewPropRowsTest, ValuesAsTexts) {
    Drawing().SetFileName(u"/plans/house/ground floor.vzd");
    AddLine(10, 20, 50, 80);
    AddLine(0, 0, 1, 1);
    model_->UpdateExtents(nullptr);
    model_->basePoint = CGePoint{2.5, -4};
    Drawing().lineWeight = -3;
    Drawing().defaultLineWeight = 350;
    EngineLangTable().Add(u"PROP_LW_DEFAULT", u"Default (%s)");
    struct Case {
        int32_t id;
        const char16_t* text;
    };
    const Case cases[] = {
        {3002, u"ground floor.vzd"},
        {3083, u"1.0"},
        {3095, u"Default (0.35)"},
        {3093, u"2"},
        {3096, u"0.35"},
        {323, u"*Model_Space"},
        {4831, u"0.0"},
        {4832, u"0.0"},
        {4833, u"50.0  (+50.0)"},
        {4834, u"80.0  (+80.0)"},
        {4801, u"2.5"},
        {4802, u"-4.0"},
        {4821, u"2"},
        {312, u"0.0"},
        {315, u"100.0"},
        {316, u"100.0"},
        {318, u"200.0"},
        {353, u"200 x 100"},
        {304, u"1.00000"},
        {354, u"0"},
        {320, u"0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(0, c.id), std::u16string(c.text)) << c.id;
    // Ids of no row leave the text as it was.
    EXPECT_EQ(Text(0, 9999), u"(none)");
    EXPECT_EQ(Text(0, 3097), u"(none)");  // no fill-style row while fill styles are hidden
}

TEST_F(ViewPropRowsTest, EditsKeepToTheRowRanges) {
    VzDbLayer* other = Drawing().Layers().Add(u"walls", 0x80000001u, nullptr, -1);
    ASSERT_NE(other, nullptr);
    EngineLangTable().Add(u"PROP_BYBLOCK", u"ByBlock");
    struct Case {
        int32_t id;
        const char16_t* text;
        int32_t readBack;          // the row read afterwards: 0 for the same id
        const char16_t* expected;  // its text
    };
    const Case cases[] = {
        {3095, u"0.35", 0, u"0.35"},
        {3095, u"byblock", 0, u"ByBlock"},
        {3095, u"40", 0, u"ByBlock"},  // above 32.5 mm: no change
        {3083, u"5000", 0, u"1.0"},
        {3083, u"0.001", 0, u"0.001"},
        {3096, u"33", 0, u"0.25"},
        {3096, u"0.5", 0, u"0.5"},
        {3093, u"3", 0, u"2"},
        {3093, u"1", 0, u"1"},
        {318, u"0", 0, u"200.0"},
        {318, u"abc", 0, u"200.0"},  // no number reads 0
        {318, u"100", 0, u"100.0"},
        {316, u"500", 0, u"500.0"},
        {4801, u"12.5", 0, u"12.5"},
        {VzViewPropRows::kIdBlockUnits, u"3", 0, u"3"},  // the model space's units are the drawing's
        {VzViewPropRows::kIdBlockUnits, u"21", 0, u"3"},
        {320, u"1", 0, u"1"},
        {323, u"renamed", 0, u"*Model_Space"},  // shown only
        {4821, u"99", 0, u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(Rows().SetText(0, c.id, c.text));
        EXPECT_EQ(Text(0, c.readBack ? c.readBack : c.id), std::u16string(c.expected));
    }
    EXPECT_EQ(Drawing().lineWeight, -2);
    EXPECT_EQ(Drawing().defaultLineWeight, 500);
    EXPECT_EQ(Drawing().units.drawingUnits, 3);
    EXPECT_EQ(View().Settings().lineWeightMode, 1);  // the view follows the drawing's display mode
    EXPECT_TRUE(View().RulersShown());
    EXPECT_FALSE(Rows().SetText(0, 9999, u"1"));

    // Layers by their serial: an unknown one leaves the current layer.
    VzDbLayer* current = Drawing().Layers().CurrentLayer();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(Rows().SetText(0, 3081, u"987654"));
    EXPECT_EQ(Drawing().Layers().CurrentLayer(), current);
    const std::u16string serial = FormatNumber(static_cast<double>(other->Serial()), 0, false, false);
    EXPECT_TRUE(Rows().SetText(0, 3081, serial));
    EXPECT_EQ(Drawing().Layers().CurrentLayer(), other);
    EXPECT_EQ(Text(0, 3081), serial);
}

TEST_F(ViewPropRowsTest, SelectedEntitiesReadTheirCommonTextOrTheMarker) {
    VzDbEntity* a = AddLine(0, 0, 10, 0);
    VzDbEntity* b = AddLine(0, 5, 10, 5);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(vzBlockSelectEnt(model_, a, 1));
    ASSERT_TRUE(vzBlockSelectEnt(model_, b, 1));
    const int32_t line = kEntTypeLine;

    std::u16string text;
    EXPECT_FALSE(Rows().GetText(line, kPropEntColor, text));  // equal colours: the colour's text, false
    EXPECT_NE(text, VzViewPropRows::kVariesMarker);
    EXPECT_FALSE(text.empty());
    const std::u16string common = text;

    b->color = 0x000000FF;  // an RGB red
    EXPECT_TRUE(Rows().GetText(line, kPropEntColor, text));
    EXPECT_EQ(text, VzViewPropRows::kVariesMarker);
    EXPECT_TRUE(Rows().GetText(VzViewPropRows::kAllEntityTypes, kPropEntColor, text));
    // No selected entity of the type: an empty text.
    EXPECT_FALSE(Rows().GetText(kEntTypePoint, kPropEntColor, text));
    EXPECT_EQ(text, u"");

    // The rows come from the first selected entity of the type: the common rows first.
    VzPropItem row;
    row.Init();
    ASSERT_TRUE(Rows().Row(line, 0, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    ASSERT_TRUE(Rows().Row(line, 3, row));
    EXPECT_EQ(row.id, kPropEntColor);
    EXPECT_FALSE(Rows().Row(kEntTypePoint, 0, row));
}

TEST_F(ViewPropRowsTest, EditingASelectionSkipsLockedLayers) {
    VzDbLayer* locked = Drawing().Layers().Add(u"locked", 0x80000001u, nullptr, -1);
    ASSERT_NE(locked, nullptr);
    VzDbEntity* a = AddLine(0, 0, 10, 0);
    VzDbEntity* b = AddLine(0, 5, 10, 5);
    b->SetLayer(locked);
    locked->SetLocked(true);
    ASSERT_TRUE(vzBlockSelectEnt(model_, a, 1));
    ASSERT_TRUE(vzBlockSelectEnt(model_, b, 1));

    EXPECT_TRUE(Rows().SetText(kEntTypeLine, kPropEntLineWeight, u"0.5"));
    EXPECT_EQ(a->lineWeight, 500);
    EXPECT_EQ(b->lineWeight, -1);  // kept
}

}  // namespace
