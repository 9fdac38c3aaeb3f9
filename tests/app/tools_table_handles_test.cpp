// The drawing-table handle wrappers against the engine: records made and found by name, tables walked,
// layers locked, hidden, cleared; drawings and views; wrong handles answered with the engine's failure.

#include <gtest/gtest.h>

#include <QWidget>

#include <cmath>
#include <vector>

#include "rectify/table_handles.h"
#include "tools_fixture.h"

namespace tools_table_handles_test {

using tools_fixture::EngineTest;

// The entities of block that are not erased and lie on layer.
int LiveCount(HANDLE block, HANDLE layer) {
    // The erased flag is read here rather than leaving it to the walk to skip erased entities, so
    // a zero after Clear holds whether the engine unlinks an entity or only marks it.
    int count = 0;
    for (HANDLE e = vzBlockGetFirstEnt(block); e; e = vzBlockGetNextEnt(block, e))
        if (!vzPropGetBool(e, VZ_PROP_ENT_DELETED) && vzPropGetHandle(e, VZ_PROP_ENT_LAYER) == layer)
            ++count;
    return count;
}

// GetNext is given no record: the place in the walk is the wrapper's own hTab, which GetName reads
// too. The walk ends with table.hTab null, so a caller that still needs its record must keep the
// handle elsewhere.
QStringList WalkNames(cTable& table, HANDLE drw) {
    QStringList names;
    for (HANDLE h = table.GetFirst(drw); h; h = table.GetNext(drw))
        names << table.GetName();
    return names;
}

using TableHandlesTest = EngineTest;

TEST_F(TableHandlesTest, ConstructorsGiveEmptyHandlesAndTheTableKinds) {
    const cLayer layer;
    const cBlock block;
    const cDrw drw;
    const cWin win;
    // hTab is the current record and EnCours the result of the last look-up by name. Both start
    // null, so a fresh wrapper points at nothing until Add, ByName or a walk fills it.
    EXPECT_EQ(layer.hTab, nullptr);
    EXPECT_EQ(layer.EnCours, nullptr);
    EXPECT_EQ(layer.eType, VZ_TABLE_LAYER);
    EXPECT_EQ(block.eType, VZ_TABLE_BLOCK);
    EXPECT_EQ(block.hEntx, nullptr);
    EXPECT_EQ(drw.hDrw, nullptr);
    EXPECT_EQ(win.hWin, nullptr);
    EXPECT_EQ(win.Parent, nullptr);
}

TEST_F(TableHandlesTest, LayerAddMakesOneLayerPerNameWhateverTheLetterCase) {
    cLayer layer;
    HANDLE made = layer.Add(drawing, "Mesures", "2", nullptr, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(layer.hTab, made);
    EXPECT_EQ(layer.EnCours, nullptr);  // the look-up before the making found nothing
    EXPECT_EQ(layer.GetName(), "Mesures");
    EXPECT_EQ(vzPropGetInt(made, VZ_PROP_LAYER_COLORI), 2);
    EXPECT_EQ(vzDrwGetObjectByName(drawing, VZ_TABLE_LAYER, u"Mesures"), made);

    // This walk leaves layer.hTab null, which is why the checks from here on go through made.
    const QStringList before = WalkNames(layer, drawing);
    for (const QString name : {"Mesures", "MESURES", "mesures"}) {
        cLayer again;
        // Colour "1" and a last argument of 0 differ from the "2" and 3 of the first call, so an
        // Add that rewrote the layer it found would show in the colour read after the loop.
        EXPECT_EQ(again.Add(drawing, name, "1", nullptr, 0), made) << name.toStdString();
        // EnCours tells the two outcomes of Add apart: the found layer here, null when the layer
        // had to be made.
        EXPECT_EQ(again.EnCours, made);
    }
    // The existing layer keeps its own colour; no layer was added.
    EXPECT_EQ(vzPropGetInt(made, VZ_PROP_LAYER_COLORI), 2);
    EXPECT_EQ(WalkNames(layer, drawing), before);
}

TEST_F(TableHandlesTest, ByNameFindsRecordsOfEveryKindAndForgetsOnAMiss) {
    HANDLE lay = vzDrwAddLayer(drawing, u"Façade", u"7", nullptr, 0);
    HANDLE blk = vzDrwAddBlock(drawing, u"Fenêtre", 0, 0);
    HANDLE tst = vzDrwAddTextStyle(drawing, u"Cotes", u"Arial", 1);
    HANDLE dst = vzDrwAddDimStyle(drawing, u"Plan");
    ASSERT_TRUE(lay && blk && tst && dst);
    struct Case {
        int kind;
        QString name;
        HANDLE expected;
    };
    // The kind limits the search: "Fenêtre" exists as a block, so looking for it among the layers
    // is a miss, as is "Façade" among the blocks.
    const std::vector<Case> cases = {
        {VZ_TABLE_LAYER, "Façade", lay},      {VZ_TABLE_LAYER, "FAÇADE", lay},
        {VZ_TABLE_BLOCK, "Fenêtre", blk},     {VZ_TABLE_TEXTSTYLE, "cotes", tst},
        {VZ_TABLE_DIMSTYLE, "Plan", dst},     {VZ_TABLE_LAYER, "Fenêtre", nullptr},
        {VZ_TABLE_BLOCK, "Façade", nullptr},  {VZ_TABLE_LAYER, "Absent", nullptr},
        {VZ_TABLE_LAYER, "", nullptr},        {VZ_TABLE_IMAGE, "Façade", nullptr},
    };
    for (const Case& c : cases) {
        cTable table;
        table.eType = c.kind;
        // Both handles start on a real layer. A miss must therefore actively clear EnCours to
        // pass, and a look-up that also moved hTab would be caught by the cases that expect
        // another record or null.
        table.hTab = lay;
        table.EnCours = lay;
        EXPECT_EQ(table.ByName(drawing, c.name), c.expected) << c.kind << " " << c.name.toStdString();
        EXPECT_EQ(table.EnCours, c.expected);
        EXPECT_EQ(table.hTab, lay);  // the look-up never moves the current record
    }
    cBlock block;
    EXPECT_EQ(block.ByName(drawing, "fenêtre"), blk);
    // A hit lands in EnCours while GetName reads hTab, hence the copy. The name comes back as it
    // was stored, "Fenêtre", not as it was typed for the search.
    block.hTab = block.EnCours;
    EXPECT_EQ(block.GetName(), "Fenêtre");
}

TEST_F(TableHandlesTest, AWalkVisitsEveryRecordInOrderAndEndsOnANullHandle) {
    cLayer layer;
    const QStringList before = WalkNames(layer, drawing);
    ASSERT_FALSE(before.isEmpty());  // a drawing starts with its default layer
    layer.Add(drawing, "A1", "1", nullptr, 0);
    layer.Add(drawing, "B2", "3", nullptr, 0);
    // New layers come after the existing ones in the order they were added; the comparison would
    // fail on a sorted walk or on a record met twice.
    EXPECT_EQ(WalkNames(layer, drawing), before + QStringList({"A1", "B2"}));
    // After the last record: null, and a name read from the null handle is empty.
    EXPECT_EQ(layer.hTab, nullptr);
    EXPECT_EQ(layer.GetName(), "");
    // Going on from a null record stays null; it does not start the walk again.
    EXPECT_EQ(layer.GetNext(drawing), nullptr);

    cBlock blocks;
    vzDrwAddBlock(drawing, u"Porte", 0, 0);
    EXPECT_TRUE(WalkNames(blocks, drawing).contains("Porte"));
    cLayer wrong;
    // model is a block, not a drawing, so it has no table to walk and the answer is the same null
    // as for a null drawing.
    EXPECT_EQ(wrong.GetFirst(model), nullptr);
    EXPECT_EQ(wrong.GetFirst(nullptr), nullptr);
}

TEST_F(TableHandlesTest, LockVisibleAndSnapPassAnyNonZeroValueAsTrue) {
    cLayer layer;
    ASSERT_NE(layer.Add(drawing, "Calque", "7", nullptr, 0), nullptr);
    struct Setter {
        void (cLayer::*set)(int);
        int prop;
    };
    for (const Setter& s : {Setter{&cLayer::SetLocked, VZ_PROP_LAYER_LOCKED},
                            Setter{&cLayer::SetVisible, VZ_PROP_LAYER_VISIBLE},
                            Setter{&cLayer::SetOsnap, VZ_PROP_LAYER_OSNAP}}) {
        // The values cross from false to true and back, so a setter that could only switch on, or
        // only off, would fail. 5 and -1 show that any non-zero int counts as true, not just 1.
        for (int value : {0, 1, 5, -1, 0}) {
            (layer.*s.set)(value);
            EXPECT_EQ(vzPropGetBool(layer.hTab, s.prop) != 0, value != 0) << s.prop << " " << value;
        }
    }
    // On a handle that is no layer the writes do nothing, without harm.
    cLayer notALayer;
    // model is a block. Nothing is compared after these calls: the test asks only that they return
    // normally, here and on the null handle below.
    notALayer.hTab = model;
    notALayer.SetLocked(1);
    notALayer.SetVisible(0);
    cLayer empty;
    empty.SetOsnap(1);
}

TEST_F(TableHandlesTest, ClearDeletesTheLayersEntitiesFromOneBlockOrFromAll) {
    cLayer layer;
    HANDLE lay = layer.Add(drawing, "Travail", "1", nullptr, 0);
    cLayer other;
    HANDLE keep = other.Add(drawing, "Autre", "2", nullptr, 0);
    HANDLE block = vzDrwAddBlock(drawing, u"Motif", 0, 0);
    ASSERT_TRUE(lay && keep && block);
    // Each block gets three lines on the layer to be cleared and one circle on the layer that must
    // survive, so the counts show both what Clear removes and what it spares.
    for (HANDLE b : {model, block}) {
        for (int i = 0; i < 3; ++i)
            vzPropPutHandle(vzBlockAddLine(b, i, 0, i, 1), VZ_PROP_ENT_LAYER, lay);
        vzPropPutHandle(vzBlockAddCircle(b, 0, 0, 1, 0), VZ_PROP_ENT_LAYER, keep);
    }
    ASSERT_EQ(LiveCount(model, lay), 3);
    ASSERT_EQ(LiveCount(block, lay), 3);

    EXPECT_EQ(layer.Clear(model), 1);
    EXPECT_EQ(LiveCount(model, lay), 0);
    EXPECT_EQ(LiveCount(block, lay), 3);
    EXPECT_EQ(LiveCount(model, keep), 1);

    // The model was emptied above, so it needs a new line to show that a null block reaches it
    // too. Before the call the model holds one entity of the layer and the other block four.
    for (HANDLE b : {model, block})
        vzPropPutHandle(vzBlockAddLine(b, 9, 9, 8, 8), VZ_PROP_ENT_LAYER, lay);
    EXPECT_EQ(layer.Clear(nullptr), 1);
    EXPECT_EQ(LiveCount(model, lay), 0);
    EXPECT_EQ(LiveCount(block, lay), 0);
    EXPECT_EQ(LiveCount(model, keep), 1);
    EXPECT_EQ(LiveCount(block, keep), 1);

    // A wrapper on something that is no layer deletes nothing.
    for (HANDLE wrong : {static_cast<HANDLE>(nullptr), model, drawing, block}) {
        cLayer notALayer;
        notALayer.hTab = wrong;
        EXPECT_EQ(notALayer.Clear(nullptr), 0);
    }
    EXPECT_EQ(LiveCount(model, keep), 1);
}

TEST_F(TableHandlesTest, AnEmptyLayerNameLetsTheEngineChooseAFreeName) {
    cLayer layer;
    HANDLE made = layer.Add(drawing, "", "7", nullptr, 0);
    ASSERT_NE(made, nullptr);
    // Only the start of the name is checked, as the engine picks the rest.
    EXPECT_TRUE(layer.GetName().startsWith("Layer")) << layer.GetName().toStdString();
    cLayer second;
    // The empty name must not count as the name of an existing layer: were it looked up like any
    // other, this call could hand back the first layer instead of making a second.
    HANDLE another = second.Add(drawing, "", "7", nullptr, 0);
    EXPECT_NE(another, made);
    EXPECT_NE(second.GetName(), layer.GetName());
    // Add on a handle that is no drawing is refused.
    cLayer refused;
    EXPECT_EQ(refused.Add(model, "X", "1", nullptr, 0), nullptr);
    EXPECT_EQ(refused.Add(nullptr, "X", "1", nullptr, 0), nullptr);
}

TEST_F(TableHandlesTest, CopiesShareTheHandleAndLeaveTheEngineObjectAlone) {
    cLayer layer;
    HANDLE lay = layer.Add(drawing, "Partagé", "4", nullptr, 0);
    {
        // The copy goes out of scope before the checks below, so a destructor that released the
        // engine's layer would be noticed when lay is read again.
        cLayer copy = layer;
        copy.SetLocked(1);
        EXPECT_EQ(copy.hTab, lay);
    }
    EXPECT_TRUE(vzPropGetBool(lay, VZ_PROP_LAYER_LOCKED));
    EXPECT_EQ(layer.GetName(), "Partagé");
}

TEST_F(TableHandlesTest, DrawingFileNameFollowsTheSavedFile) {
    cDrw drw;
    EXPECT_EQ(drw.GetFileName(), "");  // null drawing
    drw.hDrw = drawing;
    const TempFolder dir("zorvix_tools_drw_");
    // The space and the accent check that the path passes through the save and comes back
    // unchanged.
    const QString path = QString::fromStdString((dir.Path() / "plan é.vzd").string());
    vzBlockAddLine(model, 0, 0, 1, 1);
    ASSERT_EQ(vzDrwSave(drawing, VzText(path), 0, nullptr), 1);
    EXPECT_EQ(drw.GetFileName(), path);
}

TEST_F(TableHandlesTest, ZoomRectShowsTheRectangleInTheView) {
    tools_fixture::EnsureOffscreenApplication();
    QWidget host;
    host.resize(400, 300);
    host.show();
    cWin win;
    win.Parent = &host;
    EXPECT_EQ(win.ZoomRect(0, 0, 10, 10), 0);  // no view yet
    win.hWin = vzCreateWindow(&host, 0);
    ASSERT_NE(win.hWin, nullptr);
    ASSERT_EQ(vzWndSetBlock(win.hWin, drawing), 1);
    ASSERT_EQ(vzWndResize(win.hWin, 0, 0, 400, 300), 1);
    // The rectangle is 40 by 30 and the view 400 by 300, both in the ratio 4 to 3, so the fit is
    // about ten pixels to a unit. The checks ask for a tight fit in one direction only, to within
    // one drawing unit.
    ASSERT_EQ(win.ZoomRect(100, 50, 140, 80), 1);
    // The whole rectangle is in view and fills it in one direction.
    const double xmin = vzPropGetFloat(win.hWin, VZ_PROP_WND_XMIN);
    const double ymin = vzPropGetFloat(win.hWin, VZ_PROP_WND_YMIN);
    const double xmax = vzPropGetFloat(win.hWin, VZ_PROP_WND_XMAX);
    const double ymax = vzPropGetFloat(win.hWin, VZ_PROP_WND_YMAX);
    EXPECT_LE(xmin, 100 + 1e-9);
    EXPECT_LE(ymin, 50 + 1e-9);
    EXPECT_GE(xmax, 140 - 1e-9);
    EXPECT_GE(ymax, 80 - 1e-9);
    EXPECT_TRUE(std::abs((xmax - xmin) - 40) < 1 || std::abs((ymax - ymin) - 30) < 1)
        << xmin << " " << ymin << " " << xmax << " " << ymax;
    EXPECT_EQ(win.Parent, &host);
    // The view is the test's own (a cWin does not own it).
    EXPECT_EQ(vzDeleteWindow(win.hWin), 1);
}

}  // namespace tools_table_handles_test
