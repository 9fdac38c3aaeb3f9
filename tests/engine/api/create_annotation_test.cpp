// The creators of arrows and leaders: what they make, the records they leave in an open undo group and
// what a host procedure hears of them.

#include <vector>

#include "api_fixture.h"
#include "database/undo.h"
#include "entities/annotation/arrow.h"

namespace {

class CreateAnnotationTest : public ApiTest {
protected:
    // Add-entity records of the open group naming the entity.
    size_t AddRecords(const void* entity) const {
        size_t n = 0;
        for (const CQyObject* r = drawing->undo.Records().GetFirst(); r; r = r->GetNextItem()) {
            const auto* add = dynamic_cast<const CUndoAddEntity*>(r);
            if (add && add->entity == entity)
                ++n;
        }
        return n;
    }
};

TEST_F(CreateAnnotationTest, ArrowIsMadeDirectly) {
    drawing->undo.BeginGroup();
    ms->EditMark = true;
    HANDLE h = vzBlockAddArrow(ms, 1, 2, 11, 2);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(vzGetErrorCode(), 0);
    auto* a = static_cast<VzDbArrow*>(static_cast<VzDbEntity*>(h));
    ASSERT_EQ(a->type, kEntTypeArrow);
    EXPECT_EQ(a->Start().x, 1);
    EXPECT_EQ(a->End().x, 11);
    EXPECT_FALSE(a->IsChanged());  // updated
    EXPECT_NEAR(a->extents.y2, 2 + 1.168, 1e-12);
    // One add-entity record, no announcement: the skip flag stays for the next announcing creator.
    EXPECT_EQ(AddRecords(h), 1u);
    EXPECT_TRUE(ms->EditMark);
    drawing->undo.EndGroup();

    EXPECT_EQ(vzBlockAddArrow(nullptr, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzBlockAddArrow(line, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

}  // namespace
