// The viewport's layer overrides: the entry's properties, the engine-wide redirection of layer properties
// to a viewport, the layer dialog's accessors, the list's reported and undoable changes, and the model
// frame of a frame too small to tell its corners apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "../../database/event_log.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/prop_exchange.h"
#include "entities/layout/layer_prop_viewport.h"
#include "entities/layout/viewport.h"
#include "foundation/geometry/geom_state.h"

namespace undo_test {
namespace {

// Gives each test a fresh drawing with one 10 by 10 viewport at scale 1 and two layers of
// different colour and weight. No overrides exist at the start, so a test adds the ones it needs
// through Entry. The property exchange and the two redirection settings are engine-wide and
// outlive a fixture, so they have to be put back around every test.
class ViewportLayerTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    ViewportLayerTest() {
        layout = drawing.Blocks().AddLayout(u"");
        vp = layout->AddViewport(CGePoint{0, 0}, 10, 10, CGePoint{0, 0}, 1, 0);
        walls = drawing.Layers().Add(u"Walls", 0x80000001u, nullptr, 25);
        doors = drawing.Layers().Add(u"Doors", 0x80000005u, nullptr, 13);
        dashed = drawing.Linetypes().FindLinetype(u"Continuous");
        EnginePropExchange().Reset();
        // Listening begins once the layout, viewport and layers are made. The log takes property
        // events alone, which is why the tests can compare it with a plain list of property ids.
        log.Listen({VZ_EVENT_ENTPROP});
    }
    // The body runs before the base class part that holds the drawing is destroyed, so the
    // engine-wide pointers are cleared while the viewport's drawing still exists. It also runs
    // when an ASSERT ends a test early.
    ~ViewportLayerTest() override {
        SetLayerPropViewport(nullptr);
        SetLayerDialogViewport(nullptr);
        EnginePropExchange().Reset();
    }

    // Adds the override directly on the viewport and not through EditLayers, so nothing is
    // reported. The reference points into the viewport's own list, and a later add or removal may
    // leave it stale; look the entry up again after such a change.
    VzVpLayer& Entry(VzDbLayer* layer) {
        vp->AddLayer(*layer);
        return *vp->FindLayerEntry(layer->GetId());
    }

    VzDbBlock* layout = nullptr;
    // The layout owns the viewport. Once RemoveEntity has freed it, this pointer must not be used
    // again.
    VzDbViewport* vp = nullptr;
    VzDbLayer* walls = nullptr;
    VzDbLayer* doors = nullptr;
    // In spite of its name this is the Continuous linetype. What the tests need is a linetype that
    // is really in the drawing's table, not a particular pattern.
    VzDbLinetype* dashed = nullptr;
    EventLog log;
};

// Puts read their value from the shared exchange and gets leave their answer there, so each check
// first fills the exchange or reads it directly after the call.
TEST_F(ViewportLayerTest, EntryPropertiesTable) {
    ASSERT_NE(vp, nullptr);
    ASSERT_NE(dashed, nullptr);
    VzPropExchange& x = EnginePropExchange();
    struct Case {
        const char* name;
        int32_t id, kind;
        int32_t intValue;
        std::u16string text;
        // The expected return of PutProp, which is not the same as "the colour changed": index 300
        // is answered true yet leaves the colour as it was, while text that is no colour is
        // answered false.
        bool answer;
        // 0x80 in the top byte marks a colour index, so 256 becomes 0x80000100. A true colour has
        // a zero top byte and red lowest: "10,20,30" is 0x0A, 0x14, 0x1E and so 0x001E140A. That
        // is also why 0x7F123456 loses its 0x7F.
        uint32_t color, fill;  // expected after the put
    };
    // The entry starts as the layer is: colour 1, fill colour 1.
    const Case cases[] = {
        {"index 3", VZ_PROP_LAYER_COLORI, kVzPropInt, 3, u"", true, 0x80000003u, 0x80000001u},
        {"index 0 is ByBlock", VZ_PROP_LAYER_COLORI, kVzPropInt, 0, u"", true, 0x80000000u, 0x80000001u},
        {"index 256 is ByLayer", VZ_PROP_LAYER_COLORI, kVzPropInt, 256, u"", true, 0x80000100u, 0x80000001u},
        {"index 259 the background", VZ_PROP_LAYER_COLORI, kVzPropInt, 259, u"", true, 0x80000103u, 0x80000001u},
        {"index 300 leaves it", VZ_PROP_LAYER_COLORI, kVzPropInt, 300, u"", true, 0x80000001u, 0x80000001u},
        {"rgb keeps 24 bits", VZ_PROP_LAYER_COLORT, kVzPropInt, 0x7F123456, u"", true, 0x00123456u, 0x80000001u},
        {"text", VZ_PROP_LAYER_COLOR, kVzPropText, 0, u"10,20,30", true, 0x001E140Au, 0x80000001u},
        {"text that is no colour", VZ_PROP_LAYER_COLOR, kVzPropText, 0, u"nonsense", false, 0x80000001u,
         0x80000001u},
        {"fill index", VZ_PROP_LAYER_FCOLORI, kVzPropInt, 4, u"", true, 0x80000001u, 0x80000004u},
        {"fill rgb", VZ_PROP_LAYER_FCOLORT, kVzPropInt, 0x00336699, u"", true, 0x80000001u, 0x00336699u},
        {"fill text", VZ_PROP_LAYER_FCOLOR, kVzPropText, 0, u"blue", true, 0x80000001u, 0x80000005u},
        {"locked is the layer's own", VZ_PROP_LAYER_LOCKED, kVzPropBool, 1, u"", false, 0x80000001u,
         0x80000001u},
    };
    for (const Case& c : cases) {
        // A new entry for each case, so the expected colours count from the layer's own values and
        // not from the case before.
        VzVpLayer e(*walls);
        x.intValue = c.intValue;
        x.SetText(c.text);
        EXPECT_EQ(e.PutProp(c.id, c.kind, &drawing), c.answer) << c.name;
        EXPECT_EQ(e.color, c.color) << c.name;
        EXPECT_EQ(e.fillColor, c.fill) << c.name;
    }

    // One entry is carried through the remaining puts, so a refused put can be seen to leave the
    // last accepted value in place.
    VzVpLayer e(*walls);
    // Line weight: the 16 bits the entry and the file keep, nothing wider.
    x.intValue = -3;
    EXPECT_TRUE(e.PutProp(VZ_PROP_LAYER_LWIDTH, kVzPropInt, &drawing));
    EXPECT_EQ(e.lineWeight, -3);
    x.intValue = 70000;
    // 70000 is above 32767. It must be refused, not cut to 16 bits, which would quietly store
    // 4464.
    EXPECT_FALSE(e.PutProp(VZ_PROP_LAYER_LWIDTH, kVzPropInt, &drawing));
    EXPECT_EQ(e.lineWeight, -3);
    // On.
    x.intValue = 0;
    EXPECT_TRUE(e.PutProp(VZ_PROP_LAYER_VISIBLE, kVzPropInt, &drawing));
    EXPECT_FALSE(e.on);
    // Linetype by handle (only a member of the drawing's table) and by name (any case).
    x.handle = walls;
    // A layer is a valid object of the same drawing but no linetype, so the handle is turned down.
    EXPECT_FALSE(e.PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropHandle, &drawing));
    x.handle = dashed;
    EXPECT_TRUE(e.PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropHandle, &drawing));
    EXPECT_EQ(e.linetypeId, dashed->GetId());
    // Clears the id set by the handle put; otherwise the check after the put by name would pass
    // even if that put stored nothing.
    e.SetLinetype(nullptr);
    x.SetText(u"CONTINUOUS");
    EXPECT_TRUE(e.PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropText, &drawing));
    EXPECT_EQ(e.linetypeId, dashed->GetId());
    x.SetText(u"NoSuchType");
    EXPECT_FALSE(e.PutProp(VZ_PROP_LAYER_LINETYPE, kVzPropText, &drawing));
    EXPECT_EQ(e.linetypeId, dashed->GetId());

    // Gets answer as the layer answers the same values.
    e.color = 0x80000003u;
    ASSERT_TRUE(e.GetProp(VZ_PROP_LAYER_COLORI, &drawing));
    EXPECT_TRUE(x.boolValue);
    EXPECT_EQ(x.intValue, 3);
    ASSERT_TRUE(e.GetProp(VZ_PROP_LAYER_COLOR, &drawing));
    EXPECT_EQ(x.text, u"3");
    e.fillColor = 0x00112233u;
    ASSERT_TRUE(e.GetProp(VZ_PROP_LAYER_FCOLORT, &drawing));
    EXPECT_TRUE(x.boolValue);
    EXPECT_EQ(x.intValue, 0x00112233);
    ASSERT_TRUE(e.GetProp(VZ_PROP_LAYER_LINETYPE, &drawing));
    EXPECT_EQ(x.handle, dashed);
    EXPECT_EQ(x.text, dashed->GetName());
    ASSERT_TRUE(e.GetProp(VZ_PROP_LAYER_LWIDTH, &drawing));
    EXPECT_EQ(x.intValue, -3);
    EXPECT_FALSE(e.GetProp(VZ_PROP_LAYER_LOCKED, &drawing));
    EXPECT_FALSE(e.GetProp(VZ_PROP_TREC_NAME, &drawing));
}

// While a viewport is set here, GetProp and PutProp called on a layer work on that viewport's
// override of the layer. Doors is left without an override on purpose, to show that there is no
// fall back to the layer itself.
TEST_F(ViewportLayerTest, RedirectionSendsLayerPropertiesToTheOverride) {
    VzPropExchange& x = EnginePropExchange();
    Entry(walls);
    SetLayerPropViewport(vp);
    // A layer with an override: its colour put lands there, the layer keeps its own.
    x.intValue = 3;
    EXPECT_TRUE(walls->PutProp(VZ_PROP_LAYER_COLORI, kVzPropInt));
    EXPECT_EQ(vp->FindLayerEntry(walls->GetId())->color, 0x80000003u);
    EXPECT_EQ(walls->color, 0x80000001u);
    ASSERT_TRUE(walls->GetProp(VZ_PROP_LAYER_COLORI));
    EXPECT_EQ(x.intValue, 3);
    // Ids an override does not hold, and a layer without one, answer false and change nothing.
    EXPECT_FALSE(walls->GetProp(VZ_PROP_TREC_NAME));
    x.boolValue = true;
    EXPECT_FALSE(walls->PutProp(VZ_PROP_LAYER_LOCKED, kVzPropBool));
    EXPECT_FALSE(walls->IsLocked());
    EXPECT_FALSE(doors->GetProp(VZ_PROP_LAYER_COLORI));
    EXPECT_FALSE(doors->PutProp(VZ_PROP_LAYER_COLORI, kVzPropInt));
    EXPECT_EQ(doors->color, 0x80000005u);
    // A layer of another drawing never matches an override by a coincident id.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbLayer* foreign = other.Layers().Add(u"Walls", 0x80000002u, nullptr, 0);
    ASSERT_NE(foreign, nullptr);
    EXPECT_FALSE(foreign->GetProp(VZ_PROP_LAYER_COLORI));
    // The put was reported as one change of the overrides.
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{VZ_PROP_VPORT_LAYERS}));
    // Ended: the layers answer again.
    SetLayerPropViewport(nullptr);
    ASSERT_TRUE(walls->GetProp(VZ_PROP_LAYER_COLORI));
    EXPECT_EQ(x.intValue, 1);
    x.intValue = 6;
    EXPECT_TRUE(walls->PutProp(VZ_PROP_LAYER_COLORI, kVzPropInt));
    EXPECT_EQ(walls->color, 0x80000006u);
}

TEST_F(ViewportLayerTest, FreedRedirectionViewportLeavesNothingDangling) {
    Entry(walls);
    SetLayerPropViewport(vp);
    SetLayerDialogViewport(vp);
    // The record name is refused only while redirection is in force. Without this check the true
    // answer after the removal would prove nothing.
    EXPECT_FALSE(walls->GetProp(VZ_PROP_TREC_NAME));
    ASSERT_TRUE(layout->RemoveEntity(vp));  // freed while set
    EXPECT_EQ(LayerPropViewport(), nullptr);
    EXPECT_EQ(LayerDialogViewport(), nullptr);
    EXPECT_TRUE(walls->GetProp(VZ_PROP_TREC_NAME));
    EXPECT_TRUE(ViewportLayerState(*walls));
}

TEST_F(ViewportLayerTest, DialogAccessorsUseTheOverrideOrTheLayer) {
    VzVpLayer& e = Entry(walls);
    // Walls itself stays on, so an answer of off can only come from the override.
    e.on = false;
    SetLayerDialogViewport(vp);
    // Walls has an override, Doors has none.
    EXPECT_FALSE(ViewportLayerState(*walls));
    EXPECT_TRUE(ViewportLayerState(*doors));
    ViewportLayerSetVisible(*walls, true);
    ViewportLayerSetColor(*walls, 0x00010203u);
    ViewportLayerSetFillColor(*walls, 0x80000009u);
    ViewportLayerSetLinetype(*walls, dashed);
    ViewportLayerSetLineWeight(*walls, 211);
    const VzVpLayer& after = *vp->FindLayerEntry(walls->GetId());
    EXPECT_TRUE(after.on);
    EXPECT_EQ(ViewportLayerGetColor(*walls), 0x00010203u);
    EXPECT_EQ(ViewportLayerGetFillColor(*walls), 0x80000009u);
    EXPECT_EQ(ViewportLayerGetLinetype(*walls), dashed);
    EXPECT_EQ(ViewportLayerGetLineWeight(*walls), 211);
    EXPECT_EQ(walls->color, 0x80000001u);  // the layer untouched
    EXPECT_EQ(walls->lineWeight, 25);
    // The layer itself: weight only -3 or 0.., a null linetype ignored.
    ViewportLayerSetVisible(*doors, false);
    EXPECT_FALSE(doors->IsOn());
    ViewportLayerSetColor(*doors, 0x80000002u);
    EXPECT_EQ(ViewportLayerGetColor(*doors), 0x80000002u);
    ViewportLayerSetLineWeight(*doors, -7);
    EXPECT_EQ(ViewportLayerGetLineWeight(*doors), 13);
    VzDbLinetype* before = doors->GetLinetype();
    ViewportLayerSetLinetype(*doors, nullptr);
    EXPECT_EQ(ViewportLayerGetLinetype(*doors), before);
    // Without a dialog viewport every layer answers for itself.
    SetLayerDialogViewport(nullptr);
    EXPECT_EQ(ViewportLayerGetColor(*walls), 0x80000001u);
}

// An entry is recognised by its address in the viewport's list, not by its content: neither
// another viewport's entry for the same layer nor an equal copy is accepted.
TEST_F(ViewportLayerTest, RemoveLayerEntryTakesOnlyItsOwnEntries) {
    Entry(walls);
    Entry(doors);
    VzDbViewport* other = layout->AddViewport(CGePoint{20, 0}, 5, 5, CGePoint{0, 0}, 1, 0);
    other->AddLayer(*walls);
    EXPECT_FALSE(vp->RemoveLayerEntry(nullptr));
    EXPECT_FALSE(vp->RemoveLayerEntry(other->FindLayerEntry(walls->GetId())));
    VzVpLayer copy(*walls);
    EXPECT_FALSE(vp->RemoveLayerEntry(&copy));
    EXPECT_TRUE(vp->RemoveLayerEntry(vp->FindLayerEntry(walls->GetId())));
    ASSERT_EQ(vp->Layers().size(), 1u);
    EXPECT_EQ(vp->Layers()[0].layerId, doors->GetId());
    EXPECT_EQ(other->Layers().size(), 1u);
}

TEST_F(ViewportLayerTest, LayersTextRoundTripsAndRefusesDamage) {
    VzVpLayer& a = Entry(walls);
    a.on = true;
    a.color = 0x00FFFFFFu;
    a.linetypeId = 0xFFFFFFFFFFFFFFFFull;
    // This and the 32767 below are the two ends of the signed 16-bit range, and the linetype id
    // above is the largest 64-bit value, so the text has to carry the extremes unchanged.
    a.lineWeight = -32768;
    Entry(doors).lineWeight = 32767;
    const std::u16string text = VzDbViewport::LayersText(vp->Layers());
    std::vector<VzVpLayer> back;
    ASSERT_TRUE(VzDbViewport::ParseLayersText(text, back));
    EXPECT_EQ(back, vp->Layers());
    ASSERT_TRUE(VzDbViewport::ParseLayersText(u"", back));
    EXPECT_TRUE(back.empty());
    // Six fields parted by semicolons make an entry, and a bar parts entries. In order: five
    // fields, a second field of 2, a weight above 32767, an id that is no number, empty entries, a
    // seventh field, and a stray letter after the bar.
    const std::u16string damaged[] = {u"1;1;0;0;0", u"1;2;0;0;0;0", u"1;1;0;0;0;40000", u"x;1;0;0;0;0",
                                      u"1;1;0;0;0;0||", u"1;1;0;0;0;0;9", u"1;1;0;0;0;0|\u00e9"};
    // Refilled because parsing the empty text emptied it. A refused text must leave the caller's
    // list as it was, which an empty list could not show.
    back = vp->Layers();
    for (const std::u16string& d : damaged) {
        EXPECT_FALSE(VzDbViewport::ParseLayersText(d, back)) << std::string(d.begin(), d.end());
        EXPECT_EQ(back, vp->Layers());
    }
}

TEST_F(ViewportLayerTest, ChangeTextsNameOneEntryOrTheWholeList) {
    Entry(walls);
    Entry(doors);
    const std::vector<VzVpLayer> before = vp->Layers();
    std::vector<VzVpLayer> after = before;
    after[1].color = 0x80000009u;
    std::u16string oldText, newText;
    VzDbViewport::LayersChangeTexts(before, after, oldText, newText);
    // One entry changed in place: only that entry, by its index.
    EXPECT_EQ(oldText.substr(0, 3), u"#1:");
    EXPECT_EQ(newText.find(u'|'), std::u16string::npos);
    // Either text of the pair can be applied to the list the other one produced, so the same call
    // steps the change forward and back.
    ASSERT_TRUE(vp->ApplyLayersText(newText));
    EXPECT_EQ(vp->Layers(), after);
    ASSERT_TRUE(vp->ApplyLayersText(oldText));
    EXPECT_EQ(vp->Layers(), before);
    // Two entries changed, or the size changed: the whole lists.
    after[0].on = !after[0].on;
    VzDbViewport::LayersChangeTexts(before, after, oldText, newText);
    EXPECT_EQ(oldText, VzDbViewport::LayersText(before));
    EXPECT_EQ(newText, VzDbViewport::LayersText(after));
    // An entry text that does not fit the list changes nothing.
    std::u16string entry = VzDbViewport::LayersText({before[1]});
    for (const std::u16string& bad : {u"#2:" + entry, u"#0:" + entry, u"#1" + entry, u"#x:" + entry, std::u16string(u"#1:")}) {
        EXPECT_FALSE(vp->ApplyLayersText(bad)) << std::string(bad.begin(), bad.end());
        EXPECT_EQ(vp->Layers(), before);
    }
}

TEST_F(ViewportLayerTest, OverrideChangesAreHeardAndUndone) {
    Entry(walls);
    log.events.clear();
    VzPropExchange& x = EnginePropExchange();
    // The lambda returns a copy of the list, so a state taken before an edit is not altered by it.
    const auto state = [&] { return vp->Layers(); };
    // Wraps a change in EditLayers, which reports it. The callback is captured by value because
    // the parameter is gone by the time the returned lambda runs.
    const auto edit = [&](auto f) { return [&, f] { vp->EditLayers(f); }; };
    const std::vector<int32_t> heard{VZ_PROP_VPORT_LAYERS};
    ExpectEditHeardAndUndone(drawing, layout, log, state, edit([&](VzDbViewport& v) { return v.AddLayer(*doors) != nullptr; }),
                             heard, "add");
    ExpectEditHeardAndUndone(drawing, layout, log, state, edit([&](VzDbViewport& v) { return v.RemoveLayer(*walls); }),
                             heard, "remove");
    ExpectEditHeardAndUndone(drawing, layout, log, state, edit([](VzDbViewport& v) {
                                 v.ClearLayers();
                                 return true;
                             }),
                             heard, "clear");
    // The redirected put below needs an override to land on; a layer without one refuses it.
    Entry(walls);  // back, unreported
    SetLayerPropViewport(vp);
    x.intValue = 0x00445566;
    ExpectEditHeardAndUndone(drawing, layout, log, state, [&] { walls->PutProp(VZ_PROP_LAYER_FCOLORT, kVzPropInt); },
                             heard, "redirected put");
    // Nothing changed, nothing heard.
    ExpectEditHeardAndUndone(drawing, layout, log, state, edit([&](VzDbViewport& v) { return v.AddLayer(*walls) != nullptr; }),
                             {}, "add of a listed layer");
}

TEST_F(ViewportLayerTest, ModelFrameMergesCornersTheLibraryCannotTellApart) {
    GeLibraryState& g = GeState();
    // The flag is library-wide state, so it is saved here and put back below. The first checks
    // rely on it being on as found.
    const bool skip = g.SkipRepeatedVertices;
    // A frame of 1e-9 model units: its corners lie within the point tolerance of one another.
    vp->SetView(CGePoint{5, 7}, 1e-10, 0);
    CGeLine box;
    vp->GetModelFrame(box);
    EXPECT_EQ(box.x1, box.x2);
    EXPECT_EQ(box.y1, box.y2);
    // 10 paper units at scale 1e-10 are 1e-9 wide, half of it 5e-10. The merged box therefore sits
    // on the lower left corner and not on the centre; 1e-15 is about one step of a double near 5.
    EXPECT_NEAR(box.x1, 5 - 5e-10, 1e-15);
    g.SkipRepeatedVertices = false;
    vp->GetModelFrame(box);
    EXPECT_NEAR(box.x2 - box.x1, 1e-9, 1e-15);
    EXPECT_NEAR(box.y2 - box.y1, 1e-9, 1e-15);
    g.SkipRepeatedVertices = skip;
    // A frame of ordinary size is the box of its four corners either way.
    vp->SetView(CGePoint{5, 7}, 2, 0);
    vp->GetModelFrame(box);
    // 10 units at scale 2 are 20 wide, so the box reaches 10 to each side of the centre (5, 7): -5
    // to 15 and -3 to 17.
    EXPECT_EQ(box.x1, -5);
    EXPECT_EQ(box.x2, 15);
    EXPECT_EQ(box.y1, -3);
    EXPECT_EQ(box.y2, 17);
}

}  // namespace
}  // namespace undo_test
