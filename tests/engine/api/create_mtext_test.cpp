// The exported creator of multi-line texts and its values through the property functions.

#include <string>

#include "api_fixture.h"
#include "api/vizenta_ids.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"

namespace {

class CreateMTextTest : public ApiTest {};

TEST_F(CreateMTextTest, AddsALaidOutTextInTheCurrentStyleAndRefusesBadValues) {
    const size_t count = ms->EntityCount();
    HANDLE h = vzBlockAddMText(ms, u"Plan\\Pde masse", 5, 6, 20, 4, 0.5, 2.5, 0.9);
    ASSERT_NE(h, nullptr);
    auto* m = static_cast<VzDbMText*>(h);
    EXPECT_EQ(m->type, kEntTypeMText);
    EXPECT_EQ(m->Style(), drawing->TextStyles().GetCurrent());
    EXPECT_EQ(m->lineCount, 2u);
    EXPECT_FALSE(m->IsChanged());
    EXPECT_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_POSX), 5);
    EXPECT_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_POSY), 6);
    EXPECT_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_WW), 20);
    EXPECT_EQ(vzPropGetInt(h, vzapi::VZ_PROP_MTEXT_ALIGN), 4);
    EXPECT_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_ROTATION), 0.5);
    EXPECT_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_CH), 2.5);
    EXPECT_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_W), 0.9);
    EXPECT_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_OBL), 0.0);
    EXPECT_EQ(std::u16string(vzPropGetStr(h, vzapi::VZ_PROP_MTEXT_TEXT)), u"Plan\\Pde masse");
    EXPECT_GT(vzPropGetFloat(h, vzapi::VZ_PROP_MTEXT_AW), 0.0);
    // Puts through the exported functions: refused values answer false and change nothing.
    EXPECT_FALSE(vzPropPutFloat(h, vzapi::VZ_PROP_MTEXT_LINESPACE, 5));
    EXPECT_TRUE(vzPropPutFloat(h, vzapi::VZ_PROP_MTEXT_LINESPACE, 2));
    EXPECT_EQ(m->lineSpacing, 2);
    EXPECT_TRUE(vzPropPutBool(h, vzapi::VZ_PROP_MTEXT_MIRROR, 1));
    EXPECT_EQ(m->mirror, 1);
    // A null text gives an empty text; values out of range and a wrong block give null, adding nothing.
    HANDLE empty = vzBlockAddMText(ms, nullptr, 0, 0, 0, 0, 0, 1, 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(static_cast<VzDbMText*>(empty)->Text().empty());
    EXPECT_EQ(vzBlockAddMText(ms, u"x", 0, 0, -1, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(vzBlockAddMText(ms, u"x", 0, 0, 0, 9, 0, 1, 1), nullptr);
    EXPECT_EQ(vzBlockAddMText(ms, u"x", 0, 0, 0, 0, 0, -2, 1), nullptr);
    EXPECT_EQ(vzBlockAddMText(ms, u"x", 0, 0, 0, 0, 0, 1, 25), nullptr);
    EXPECT_EQ(vzBlockAddMText(line, u"x", 0, 0, 0, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(vzBlockAddMText(nullptr, u"x", 0, 0, 0, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(ms->EntityCount(), count + 2);
}

}  // namespace
