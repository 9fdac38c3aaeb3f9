// Creating and deleting drawings through the exports.

#include "host_fixture.h"

TEST_F(HostTest, NewDrawingHasItsDefaultRecordsAndDeletesOnce) {
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzPropGetBool(model, VZ_PROP_BLOCK_ISMODEL), 1);
    HANDLE other = vzCreateDrawing();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, drawing);
    EXPECT_EQ(vzDeleteDrawing(other), 1);
    EXPECT_EQ(vzGetErrorCode(), 0);
    // A freed or foreign handle is refused with the wrong-object code.
    EXPECT_EQ(vzDeleteDrawing(other), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzDeleteDrawing(model), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzDeleteDrawing(nullptr), 0);
}
