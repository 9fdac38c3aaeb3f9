// What an entity costs in memory: every entity of a drawing carries the common record, and a drawing may
// hold a million of them, so the records stay free of padding between their fields.

#include <gtest/gtest.h>

#include "database/entity.h"
#include "entities/linear/line.h"
#include "entities/text/text.h"

namespace entity_record_size_test {

TEST(EntityRecordSize, RecordsStayWithoutPadding) {
    // The common record: the class root (40 bytes), then the eight-byte fields and the narrow ones packed.
    EXPECT_LE(sizeof(VzDbEntity), 184u);
    // The most frequent kinds of large drawings.
    EXPECT_LE(sizeof(VzDbLine), 264u);
    EXPECT_LE(sizeof(VzDbText), 368u);
}

}  // namespace entity_record_size_test
