// Drawing properties whose reads resolve colours through the palette and the drawing's view colours, and
// the ids that hosts use for the drawing properties.

#include "api_fixture.h"
#include "database/color_text.h"
#include "database/drawing_props.h"
#include "database/layer.h"

namespace {

#define VZ_SAME_DRW_ID(name) \
    static_assert(static_cast<long long>(vzapi::name) == static_cast<long long>(::name), #name);
VZ_SAME_DRW_ID(VZ_PROP_DRW_UID)
VZ_SAME_DRW_ID(VZ_PROP_DRW_HANDSEED)
VZ_SAME_DRW_ID(VZ_PROP_DRW_HASALPHA)
VZ_SAME_DRW_ID(VZ_PROP_DRW_ANGDIR)
VZ_SAME_DRW_ID(VZ_PROP_DRW_COLORPAPER)
VZ_SAME_DRW_ID(VZ_PROP_DRW_COLOR)
VZ_SAME_DRW_ID(VZ_PROP_DRW_FCOLORT)
VZ_SAME_DRW_ID(VZ_PROP_DRW_LAYER)
VZ_SAME_DRW_ID(VZ_PROP_DRW_BLOCK)
VZ_SAME_DRW_ID(VZ_PROP_DRW_LAYOUT)
VZ_SAME_DRW_ID(VZ_PROP_DRW_LWSCALE)
VZ_SAME_DRW_ID(VZ_PROP_DRW_LINFILL)
VZ_SAME_DRW_ID(VZ_PROP_DRW_EXPTEXTSPL)
VZ_SAME_DRW_ID(VZ_PROP_DRW_MLSTYLE_STANDARD)
VZ_SAME_DRW_ID(VZ_PROP_DRW_RESTEXT)
VZ_SAME_DRW_ID(VZ_PROP_DRW_LIMON)
VZ_SAME_DRW_ID(VZ_PROP_DRW_XDATA)
VZ_SAME_DRW_ID(VZ_PROP_DRW_USERINT9)
VZ_SAME_DRW_ID(VZ_PROP_DRW_USERREAL0)
VZ_SAME_DRW_ID(VZ_PROP_DRW_USERSTR9)

using DrawingColorPropTest = ApiTest;

TEST_F(DrawingColorPropTest, ColourTextOfTheCurrentColour) {
    HANDLE d = drawing.get();
    EXPECT_EQ(Text(vzPropGetStr(d, 3061)), u"ByLayer");
    ASSERT_EQ(vzPropPutInt(d, 3064, 0), 1);
    EXPECT_EQ(Text(vzPropGetStr(d, 3061)), u"ByBlock");
    ASSERT_EQ(vzPropPutInt(d, 3064, 5), 1);
    EXPECT_EQ(Text(vzPropGetStr(d, 3061)), u"5");
    ASSERT_EQ(vzPropPutInt(d, 3065, 0x3C2814), 1);  // red 20, green 40, blue 60
    EXPECT_EQ(Text(vzPropGetStr(d, 3061)), u"20, 40, 60");
    // The background has no colour text: the empty text, and still a successful read.
    ASSERT_EQ(vzPropPutInt(d, 3064, 259), 1);
    EXPECT_EQ(Text(vzPropGetStr(d, 3061)), u"");
    EXPECT_EQ(vzPropGetStr2(d, 3061), 0);
    EXPECT_EQ(Text(vzPropGetStr(d, 3066)), u"ByLayer");
}

TEST_F(DrawingColorPropTest, ByLayerAndByBlockReadTheColourAsShown) {
    HANDLE d = drawing.get();
    drawing->units.modelForeColor = 0x00FF00;
    // ByLayer: the current layer's colour, palette colour 7, is shown in the model foreground colour.
    EXPECT_EQ(vzPropGetBool(d, 3062), 1);
    EXPECT_EQ(vzPropGetInt(d, 3062), 0x00FF00);
    EXPECT_EQ(vzPropGetBool(d, 3063), 0);
    // A red layer makes ByLayer red.
    auto* layer = static_cast<VzDbLayer*>(drawing->Layers().GetCurrent());
    ASSERT_NE(layer, nullptr);
    layer->color = 0x80000001;
    EXPECT_EQ(vzPropGetInt(d, 3062), static_cast<int>(GetPaletteEntry(1)));
    // ByBlock reads the foreground too.
    ASSERT_EQ(vzPropPutBool(d, 3063, 1), 1);
    EXPECT_EQ(vzPropGetBool(d, 3063), 1);
    EXPECT_EQ(vzPropGetInt(d, 3063), 0x00FF00);
    EXPECT_EQ(vzPropGetBool(d, 3062), 0);
    // A plain colour reads as itself.
    ASSERT_EQ(vzPropPutInt(d, 3065, 0x123456), 1);
    EXPECT_EQ(vzPropGetInt(d, 3062), 0x123456);
    EXPECT_EQ(vzPropGetInt(d, 3063), 0x123456);
    // The fill colour's views.
    ASSERT_EQ(vzPropPutInt(d, 3070, 0xABCDEF), 1);
    EXPECT_EQ(vzPropGetBool(d, 3067), 0);
    EXPECT_EQ(vzPropGetInt(d, 3067), 0xABCDEF);
    ASSERT_EQ(vzPropPutBool(d, 3068, 0), 1);
    EXPECT_EQ(vzPropGetBool(d, 3068), 1);
    EXPECT_EQ(vzPropGetInt(d, 3068), 0x00FF00);
}

TEST_F(DrawingColorPropTest, RgbViewOfPaletteColours) {
    HANDLE d = drawing.get();
    for (int index : {1, 2, 5, 8, 200, 255}) {
        ASSERT_EQ(vzPropPutInt(d, 3064, index), 1);
        EXPECT_EQ(vzPropGetBool(d, 3065), 0) << index;
        EXPECT_EQ(vzPropGetInt(d, 3065), static_cast<int>(GetPaletteEntry(index))) << index;
    }
    EXPECT_EQ(GetPaletteEntry(1), 0x0000FFu);  // red, 0x00BBGGRR
    // Palette colour 7, ByLayer, ByBlock and the background read as the default foreground.
    for (int index : {7, 256, 0, 259}) {
        ASSERT_EQ(vzPropPutInt(d, 3069, index), 1);
        EXPECT_EQ(vzPropGetInt(d, 3070), 0xFFFFFF) << index;
    }
}

}  // namespace
