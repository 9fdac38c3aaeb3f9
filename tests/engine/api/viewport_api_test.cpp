// The viewport exports: vzBlockAddViewport on a layout only, the model-fitting view, vzVportSetView against
// the viewport's own mapping, vzVportLayerCmd's modes with the layer-property redirection they switch, and
// the overrides through a save and load and through undo.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/block_table.h"
#include "database/layer.h"
#include "database/undo.h"
#include "entities/layout/layer_prop_viewport.h"
#include "entities/layout/viewport.h"

namespace {

using std::numbers::pi;

// Builds on the drawing that ApiTest opens: each test gets a fresh layout and two layers, calls
// the exported functions on them and then reads the result from the engine objects themselves. The
// layer-property redirection that mode 4 of vzVportLayerCmd starts is read through a free
// function, not through the drawing, so it is state that tests would otherwise share.
class ViewportApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        layout = drawing->Blocks().AddLayout(u"");
        ASSERT_NE(layout, nullptr);
        // The colour word 0x80000001 reads back as index 1 through VZ_PROP_LAYER_COLORI. The two
        // layers start with different words, so a write that reaches the wrong one shows.
        walls = drawing->Layers().Add(u"Walls", 0x80000001u, nullptr, 25);
        doors = drawing->Layers().Add(u"Doors", 0x80000005u, nullptr, 13);
    }
    void TearDown() override {
        // Cleared before the base class takes the drawing down, so that no test starts with a
        // redirection left by the one before.
        SetLayerPropViewport(nullptr);
        ApiTest::TearDown();
    }

    // The defaults give the paper rectangle 10..50 by 20..45 with its centre at (30, 32.5). The
    // cast passes a null result through, so a refused creation can be compared with nullptr.
    VzDbViewport* Add(double x = 10, double y = 20, double w = 40, double h = 25, double vx = 100,
                      double vy = 50, double s = 2, double a = 0) {
        return static_cast<VzDbViewport*>(vzBlockAddViewport(layout, x, y, w, h, vx, vy, s, a));
    }

    VzDbBlock* layout = nullptr;
    VzDbLayer* walls = nullptr;
    VzDbLayer* doors = nullptr;
};

TEST_F(ViewportApiTest, CreatorRefusesAnythingButALayout) {
    EXPECT_EQ(vzBlockAddViewport(ms, 0, 0, 10, 10, 0, 0, 1, 0), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0u);  // the block was recognised: a model space is refused, not unknown
    EXPECT_EQ(vzBlockAddViewport(line, 0, 0, 10, 10, 0, 0, 1, 0), nullptr);
    // The line is a valid handle but not a block, and that gives code 1, where the model space
    // above leaves 0.
    EXPECT_EQ(vzGetErrorCode(), 1u);
    EXPECT_EQ(vzBlockAddViewport(nullptr, 0, 0, 10, 10, 0, 0, 1, 0), nullptr);
    // No area, or values that are not finite.
    EXPECT_EQ(Add(0, 0, 0, 10), nullptr);
    EXPECT_EQ(Add(0, 0, 10, NAN), nullptr);
    // Here the size is good and the infinite value is the x of the view centre, so the check
    // covers the view arguments as well as the rectangle.
    EXPECT_EQ(Add(0, 0, 10, 10, INFINITY), nullptr);
    // The one entity is the fixture's line: the refused calls left nothing behind in either block.
    EXPECT_EQ(ms->Entities().Count(), 1u);
    EXPECT_EQ(layout->Entities().Count(), 0u);

    VzDbViewport* vp = Add(10, 20, 40, 25, 100, 50, 2, 2 * pi + 0.5);
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->type, kEntTypeViewport);
    EXPECT_EQ(vp->owner, layout);
    EXPECT_EQ(vp->Geom().left, 10);
    // The given y is the bottom edge, so the top is 20 + 25 = 45.
    EXPECT_EQ(vp->Geom().top, 45);
    EXPECT_EQ(vp->ViewCenter().x, 100);
    EXPECT_EQ(vp->ViewScale(), 2);
    EXPECT_NEAR(vp->ViewAngle(), 0.5, 1e-12);  // normalised
    // A negative width and height count from the other corner.
    VzDbViewport* flipped = Add(50, 45, -40, -25);
    ASSERT_NE(flipped, nullptr);
    // 50 - 40 = 10 and 45 - 25 = 20. The corner passed in becomes the right and top, so the stored
    // rectangle still has left below right and bottom below top.
    EXPECT_EQ(flipped->Geom().left, 10);
    EXPECT_EQ(flipped->Geom().bottom, 20);
    EXPECT_EQ(flipped->Geom().right, 50);
    EXPECT_EQ(flipped->Geom().top, 45);
}

TEST_F(ViewportApiTest, CreatorFitsTheModelSpaceWithoutAScale) {
    // The fixture's line (0, 0)-(3, 4).
    ms->Update();
    // A scale of 0 asks for the fit. The centre (7, 7) and the angle 1.0 passed along with it are
    // dropped, as the checks below show.
    VzDbViewport* vp = Add(0, 0, 40, 20, 7, 7, 0, 1.0);
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->ViewCenter().x, 1.5);
    EXPECT_EQ(vp->ViewCenter().y, 2);
    // 3 / 40 = 0.075 and 4 / 20 = 0.2. The larger ratio wins, so both extents fit, and the factor
    // 1.02 leaves a small margin: 0.204.
    EXPECT_DOUBLE_EQ(vp->ViewScale(), std::max(3.0 / 40, 4.0 / 20) * 1.02);
    EXPECT_EQ(vp->ViewAngle(), 0);
    // An empty model space counts as 0..100 both ways.
    ASSERT_TRUE(ms->RemoveEntity(line));
    ms->Update();
    vp = Add(0, 0, 40, 20, 7, 7, -1, 1.0);
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->ViewCenter().x, 50);
    EXPECT_EQ(vp->ViewCenter().y, 50);
    // 100 / 40 = 2.5 and 100 / 20 = 5, so the height decides and the scale is 5.1. The negative
    // scale passed in asks for the fit just as 0 does.
    EXPECT_DOUBLE_EQ(vp->ViewScale(), std::max(100.0 / 40, 100.0 / 20) * 1.02);
}

TEST_F(ViewportApiTest, CreatorIsAnnouncedOnceAndUndoneWhole) {
    drawing->undo.BeginGroup();
    VzDbViewport* vp = Add();
    drawing->undo.EndGroup();
    ASSERT_NE(vp, nullptr);
    // One add record for the viewport, although creating it also sets its rectangle and view.
    EXPECT_EQ(AddRecords(vp), 1u);
    ASSERT_TRUE(drawing->undo.Undo(layout));
    // Undo marks the viewport erased and does not free it, which is why the pointer can still be
    // read here.
    EXPECT_TRUE(vp->IsErased());
}

TEST_F(ViewportApiTest, SetViewMapsTheGivenCentreToThePaperCentre) {
    VzDbViewport* vp = Add(10, 20, 40, 25);
    ASSERT_NE(vp, nullptr);
    // The rows run in turn on one viewport, so the two that keep the scale expect the 0.5 set by
    // the first row.
    struct Case {
        double x, y, s, a;
        double wantScale, wantAngle;
    };
    const Case cases[] = {
        {-7.25, 1e4, 0.5, pi / 3, 0.5, pi / 3},
        {3, 4, 0, -pi / 2, 0.5, 3 * pi / 2},    // scale kept, angle normalised
        {3, 4, -2, 5 * pi, 0.5, pi},           // a negative scale is kept out too
        {1e-3, -2e-3, 1e5, 0, 1e5, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(vzVportSetView(vp, c.x, c.y, c.s, c.a), 1);
        EXPECT_EQ(vp->ViewScale(), c.wantScale);
        EXPECT_NEAR(vp->ViewAngle(), c.wantAngle, 1e-12);
        // The paper centre (30, 32.5) shows the centre; a paper point one unit right of it lies `scale`
        // model units away, turned by minus the angle.
        const CGePoint centre = vp->PaperToModel(CGePoint{30, 32.5});
        EXPECT_NEAR(centre.x, c.x, 1e-9 * std::max(1.0, std::abs(c.x)));
        EXPECT_NEAR(centre.y, c.y, 1e-9 * std::max(1.0, std::abs(c.y)));
        const CGePoint right = vp->PaperToModel(CGePoint{31, 32.5});
        // The tolerance grows with the numbers involved, because a difference of large doubles
        // loses digits: with a scale of 1e5 it is about 1e-4.
        const double tol = 1e-9 * std::max(1.0, c.wantScale + std::abs(c.x) + std::abs(c.y));
        // For the first row, scale 0.5 and 60 degrees, one paper unit to the right is (0.25,
        // -0.433) in the model.
        EXPECT_NEAR(right.x - c.x, c.wantScale * std::cos(c.wantAngle), tol);
        EXPECT_NEAR(right.y - c.y, -c.wantScale * std::sin(c.wantAngle), tol);
        // The inverse mapping must lead back to the same paper point, which ties the two
        // directions together.
        const CGePoint back = vp->ModelToPaper(right);
        EXPECT_NEAR(back.x, 31, 1e-9);
        EXPECT_NEAR(back.y, 32.5, 1e-9);
    }
    // Values that are not finite are refused; a handle that is no viewport too.
    const CGePoint before = vp->ViewCenter();
    EXPECT_EQ(vzVportSetView(vp, NAN, 0, 1, 0), 0);
    EXPECT_EQ(vzVportSetView(vp, 0, 0, 1, INFINITY), 0);
    // A refused call must not store part of its values, so the centre is still the one from
    // before.
    EXPECT_EQ(vp->ViewCenter().x, before.x);
    EXPECT_EQ(vzVportSetView(line, 0, 0, 1, 0), 0);
    EXPECT_EQ(vzVportSetView(nullptr, 0, 0, 1, 0), 0);
}

TEST_F(ViewportApiTest, LayerCmdModes) {
    VzDbViewport* vp = Add();
    ASSERT_NE(vp, nullptr);
    VzDrawing other;
    other.ResetToDefaults();
    // It has the same name as `walls`, so its refusal in the table below cannot come from an
    // unknown name.
    VzDbLayer* foreign = other.Layers().Add(u"Walls", 0x80000002u, nullptr, 0);
    const auto ids = [&] {
        std::vector<uint64_t> out;
        for (const VzVpLayer& e : vp->Layers())
            out.push_back(e.layerId);
        return out;
    };
    const uint64_t w = walls->GetId(), d = doors->GetId();
    // `entries` and `redirected` describe the state after the call. Each row starts from what the
    // row before it left, so the order of the rows matters.
    struct Step {
        const char* name;
        int mode;
        HANDLE layer;
        int answer;
        std::vector<uint64_t> entries;
        bool redirected;
    };
    // The rows show mode 1 clearing, 2 adding, 3 removing, 4 starting the redirection and 5 ending
    // it. Adding a layer twice answers 1 but makes no second entry, while removing an absent one
    // answers 0. A successful removal ends the redirection even when other entries remain.
    const Step steps[] = {
        {"add walls", 2, walls, 1, {w}, false},
        {"add walls again", 2, walls, 1, {w}, false},
        {"add doors", 2, doors, 1, {w, d}, false},
        {"add a line", 2, line, 0, {w, d}, false},
        {"add another drawing's layer", 2, foreign, 0, {w, d}, false},
        {"redirect", 4, nullptr, 1, {w, d}, true},
        {"mode 6 keeps it", 6, walls, 0, {w, d}, true},
        {"mode 0 keeps it", 0, walls, 0, {w, d}, true},
        {"remove walls ends it", 3, walls, 1, {d}, false},
        {"remove walls again", 3, walls, 0, {d}, false},
        {"remove with no layer", 3, nullptr, 0, {d}, false},
        {"redirect again", 4, nullptr, 1, {d}, true},
        {"end", 5, nullptr, 1, {d}, false},
        {"redirect once more", 4, nullptr, 1, {d}, true},
        {"clear ends it", 1, nullptr, 1, {}, false},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(vzVportLayerCmd(vp, s.mode, s.layer), s.answer) << s.name;
        EXPECT_EQ(ids(), s.entries) << s.name;
        EXPECT_EQ(LayerPropViewport() == vp, s.redirected) << s.name;
    }
    EXPECT_EQ(vzVportLayerCmd(line, 4, nullptr), 0);
    EXPECT_EQ(vzVportLayerCmd(nullptr, 5, nullptr), 0);
    // Neither refused call may start a redirection.
    EXPECT_EQ(LayerPropViewport(), nullptr);
}

TEST_F(ViewportApiTest, LayerPropertiesGoToTheViewportWhileRedirected) {
    VzDbViewport* vp = Add();
    ASSERT_NE(vp, nullptr);
    // The override has to exist before the redirection is of use: a put finds the entry by layer
    // id, and `doors`, which has none, is refused further down.
    ASSERT_EQ(vzVportLayerCmd(vp, 2, walls), 1);
    ASSERT_EQ(vzVportLayerCmd(vp, 4, nullptr), 1);
    // A colour put through the property exchange lands in the override, not in the layer.
    EXPECT_EQ(vzPropPutInt(walls, VZ_PROP_LAYER_COLORI, 3), 1);
    EXPECT_EQ(vp->FindLayerEntry(walls->GetId())->color, 0x80000003u);
    EXPECT_EQ(walls->color, 0x80000001u);
    // Reads are redirected too: this is the 3 of the override, while the layer itself still holds
    // index 1.
    EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_LAYER_COLORI), 3);
    EXPECT_EQ(vzPropPutBool(walls, VZ_PROP_LAYER_VISIBLE, 0), 1);
    EXPECT_FALSE(vp->FindLayerEntry(walls->GetId())->on);
    EXPECT_TRUE(walls->IsOn());
    // A layer without an override answers nothing and keeps its colour.
    EXPECT_EQ(vzPropPutInt(doors, VZ_PROP_LAYER_COLORI, 3), 0);
    EXPECT_EQ(doors->color, 0x80000005u);
    // After mode 5 the layer itself.
    ASSERT_EQ(vzVportLayerCmd(vp, 5, nullptr), 1);
    EXPECT_EQ(vzPropPutInt(walls, VZ_PROP_LAYER_COLORI, 4), 1);
    EXPECT_EQ(walls->color, 0x80000004u);
    // The put of 4 went to the layer only, and the override keeps its 3 for the viewport.
    EXPECT_EQ(vp->FindLayerEntry(walls->GetId())->color, 0x80000003u);
    EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_LAYER_COLORI), 4);
}

TEST_F(ViewportApiTest, AViewportWithNoEntriesAnswersNothingWhileRedirected) {
    VzDbViewport* vp = Add();
    ASSERT_EQ(vzVportLayerCmd(vp, 4, nullptr), 1);
    // One getter serves for all the ids, since the expected answer is 0 whatever type the property
    // has. There is no falling back to the layer, whose own colour index is 1.
    for (int id : {VZ_PROP_LAYER_COLOR, VZ_PROP_LAYER_COLORI, VZ_PROP_LAYER_LWIDTH, VZ_PROP_LAYER_VISIBLE,
                   VZ_PROP_LAYER_LOCKED})
        EXPECT_EQ(vzPropGetBool(walls, id), 0) << id;
    EXPECT_EQ(Text(vzPropGetStr(walls, VZ_PROP_LAYER_COLOR)), u"");
    // Freeing the viewport ends the redirection.
    ASSERT_TRUE(layout->RemoveEntity(vp));
    // With the viewport gone the same read reaches the layer again and gives its index 1.
    EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_LAYER_COLORI), 1);
}

TEST_F(ViewportApiTest, EntriesSurviveSaveAndLoad) {
    VzDbViewport* vp = Add();
    ASSERT_EQ(vzVportLayerCmd(vp, 2, walls), 1);
    ASSERT_EQ(vzVportLayerCmd(vp, 2, doors), 1);
    ASSERT_EQ(vzVportLayerCmd(vp, 4, nullptr), 1);
    ASSERT_EQ(vzPropPutStr(walls, VZ_PROP_LAYER_FCOLOR, u"10,20,30"), 1);
    ASSERT_EQ(vzPropPutInt(doors, VZ_PROP_LAYER_LWIDTH, 70), 1);
    ASSERT_EQ(vzPropPutStr(doors, VZ_PROP_LAYER_LINETYPE, u"continuous"), 1);
    ASSERT_EQ(vzVportLayerCmd(vp, 5, nullptr), 1);
    const std::vector<VzVpLayer> want = vp->Layers();

    // With no buffer the call only returns the size needed. The second call must then fill exactly
    // that many bytes.
    const int size = vzDrwSaveMem(drawing.get(), nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<unsigned char> image(static_cast<size_t>(size));
    ASSERT_EQ(vzDrwSaveMem(drawing.get(), image.data(), size), size);
    HANDLE loaded = vzCreateDrawing();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(vzDrwLoadMem(loaded, image.data(), nullptr), 1);
    auto* d = static_cast<VzDrawing*>(loaded);
    const VzDbViewport* found = nullptr;
    for (VzDbBlock* b = d->Blocks().FirstBlock(); b && !found; b = d->Blocks().NextBlock(b))
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e))
            if (e->type == kEntTypeViewport)
                found = static_cast<const VzDbViewport*>(e);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Layers(), want);
    // The text is red, green, blue, and red goes into the lowest byte: 10 = 0x0A, 20 = 0x14, 30 =
    // 0x1E.
    EXPECT_EQ(found->Layers()[0].fillColor, 0x001E140Au);
    EXPECT_EQ(found->Layers()[1].lineWeight, 70);
    // The linetype was put by name and is kept as an id, so anything but 0 means that the name was
    // resolved.
    EXPECT_NE(found->Layers()[1].linetypeId, 0u);
    vzDeleteDrawing(loaded);
}

TEST_F(ViewportApiTest, EntryChangesUndoAndRedo) {
    VzDbViewport* vp = Add();
    ASSERT_EQ(vzVportLayerCmd(vp, 2, walls), 1);
    const std::vector<VzVpLayer> one = vp->Layers();
    // Add, redirected put and clear in one step: undo brings back the single plain entry, redo the end.
    drawing->undo.BeginGroup();
    ASSERT_EQ(vzVportLayerCmd(vp, 2, doors), 1);
    ASSERT_EQ(vzVportLayerCmd(vp, 4, nullptr), 1);
    ASSERT_EQ(vzPropPutInt(walls, VZ_PROP_LAYER_COLORT, 0x123456), 1);
    // Removing `doors` also ends the redirection, so no mode 5 is needed before the group closes.
    ASSERT_EQ(vzVportLayerCmd(vp, 3, doors), 1);
    drawing->undo.EndGroup();
    const std::vector<VzVpLayer> after = vp->Layers();
    ASSERT_EQ(after.size(), 1u);
    // A true colour is stored as the plain value, without the 0x80 top byte that an index such as
    // 0x80000003 carries.
    EXPECT_EQ(after[0].color, 0x00123456u);
    ASSERT_TRUE(drawing->undo.Undo(layout));
    EXPECT_EQ(vp->Layers(), one);
    ASSERT_TRUE(drawing->undo.Redo(layout));
    EXPECT_EQ(vp->Layers(), after);
    // Mode 1 is one step as well.
    drawing->undo.BeginGroup();
    ASSERT_EQ(vzVportLayerCmd(vp, 1, nullptr), 1);
    drawing->undo.EndGroup();
    EXPECT_TRUE(vp->Layers().empty());
    ASSERT_TRUE(drawing->undo.Undo(layout));
    EXPECT_EQ(vp->Layers(), after);
}

TEST_F(ViewportApiTest, AHostFreeingTheViewportOnHearingTheChangeLeavesNothingDangling) {
    // The host deletes the viewport when it hears its overrides change: neither the command nor the
    // redirected put touches it afterwards, and the redirection ends with it.
    struct Host {
        VzDbBlock* layout;
        VzDbViewport* vp;
    };
    // A lambda without captures converts to the plain function pointer, so the host record has to
    // come in through userPtr.
    const F_VZEVENT freeIt = [](void* r) {
        auto* e = static_cast<VzEventRecord*>(r);
        auto* host = static_cast<Host*>(e->userPtr);
        // The pointer is set to null after the removal, so a later event cannot match and remove
        // the viewport a second time.
        if (host->vp && e->entity == host->vp) {
            host->layout->RemoveEntity(host->vp);
            host->vp = nullptr;
        }
    };
    for (int step = 0; step < 2; ++step) {
        Host host{layout, Add()};
        ASSERT_NE(host.vp, nullptr);
        ASSERT_EQ(vzVportLayerCmd(host.vp, 2, walls), 1);
        ASSERT_EQ(vzVportLayerCmd(host.vp, 4, nullptr), 1);
        // Registered only after modes 2 and 4 have run, so the viewport is freed by the call under
        // test and not during the preparation.
        SetEventProc(::VZ_EVENT_ENTPROP, freeIt, 0, &host);
        if (step == 0) {
            EXPECT_EQ(vzPropPutInt(walls, VZ_PROP_LAYER_COLORI, 3), 1);
        } else {
            HANDLE vp = host.vp;
            EXPECT_EQ(vzVportLayerCmd(vp, 1, nullptr), 1);
        }
        // `host` lives only for this round and the event holds its address, so the procedure is
        // taken off before the round ends.
        SetEventProc(::VZ_EVENT_ENTPROP, nullptr, 0, nullptr);
        EXPECT_EQ(host.vp, nullptr) << step;
        EXPECT_EQ(LayerPropViewport(), nullptr) << step;
        // Index 1 is the layer's own colour: the redirection is over, and the put of 3 in the
        // first round never reached the layer.
        EXPECT_EQ(vzPropGetInt(walls, VZ_PROP_LAYER_COLORI), 1) << step;
    }
}

}  // namespace
