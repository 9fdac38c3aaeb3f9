// Dimensions keep no measured text in the drawing file: the load's recompute measures them again by the
// dimension style read with them, so a drawing reopens showing what it showed when it was saved.

#include <string>
#include <vector>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/layer.h"
#include "drawing_file_fixture.h"
#include "entities/annotation/dim.h"
#include "entity_samples.h"

namespace {

TEST_F(DrawingFileTest, EveryDimensionKindReloadsWithTheSameMeasuredText) {
    const std::vector<int16_t> kinds = {kEntTypeDimAng, kEntTypeDimLin, kEntTypeDimAli,
                                        kEntTypeDimOrd, kEntTypeDimDia, kEntTypeDimRad};
    auto d = NewDrawing();
    AddSampleRecords(*d);
    // A style whose texts differ from a default style's in every part: scaled values, three decimals,
    // a prefix and a suffix.
    auto* style = static_cast<VzDbDimStyle*>(d->DimStyles().GetCurrent());
    ASSERT_NE(style, nullptr);
    style->settings.measureScale = 10.0;
    style->settings.linearPrecision = 3;
    style->settings.angularPrecision = 3;
    style->SetTextTemplate(u"~<>mm");
    // One dimension of each kind with the sample's override and one showing the bare value text; a second
    // set on a layer that is off (the load recomputes hidden entities as well).
    VzDbBlock* model = d->ModelSpace();
    VzDbLayer* off = d->Layers().Add(u"Hidden dims", 0x00FF00, nullptr, 0);
    ASSERT_NE(off, nullptr);
    off->flags |= kVzLayerOff;
    struct Made {
        int16_t type;
        uint64_t id;
        std::u16string text;
        double value;
    };
    std::vector<Made> made;
    for (int16_t kind : kinds)
        for (int variant = 0; variant < 4; ++variant) {
            auto* dim = static_cast<VzDbDim*>(EntitySampleMakers().at(kind)(*model));
            ASSERT_NE(dim, nullptr) << kind;
            ASSERT_EQ(dim->type, kind);
            if (variant % 2 == 1)
                dim->SetTextOverride(u"");
            if (variant >= 2)
                dim->SetLayer(off);
            made.push_back({kind, dim->key, {}, 0.0});
        }
    Settle(*d);
    for (Made& m : made) {
        const auto* dim = static_cast<const VzDbDim*>(model->FindEntityById(m.id));
        m.text = dim->MeasuredText();
        m.value = dim->MeasuredValue();
        EXPECT_NE(m.text, u"*") << m.type;
    }

    const auto back = FromImage(Image(*d));
    ASSERT_NE(back, nullptr);
    for (const Made& m : made) {
        SCOPED_TRACE(m.type);
        const VzDbEntity* e = back->ModelSpace()->FindEntityById(m.id);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->type, m.type);
        const auto* dim = static_cast<const VzDbDim*>(e);
        EXPECT_EQ(dim->MeasuredText(), m.text);
        EXPECT_EQ(dim->MeasuredValue(), m.value);
    }
    // The bare value texts carry the style's prefix and suffix (not a default style's form).
    for (const Made& m : made) {
        const auto* dim = static_cast<const VzDbDim*>(back->ModelSpace()->FindEntityById(m.id));
        if (dim->TextOverride().empty()) {
            EXPECT_NE(dim->MeasuredText().find(u'~'), std::u16string::npos) << m.type;
            EXPECT_TRUE(dim->MeasuredText().ends_with(u"mm")) << m.type;
        }
    }
}

}  // namespace
