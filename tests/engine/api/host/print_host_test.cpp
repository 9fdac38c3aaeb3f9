// The print exports as a host sees them, with the engine started the host's way (its start asks the
// system for a default printer): bad handles are reported, a block that is no layout is refused quietly.

#include "host_fixture.h"

namespace print_host_test {

class PrintHostTest : public HostTest {};

TEST_F(PrintHostTest, BadHandlesAreReportedAndModelSpaceIsNoLayout) {
    EXPECT_EQ(vzPrintBlock(drawing, 0, 0, 100, 100, 1.0, 10, 10, 0), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzPrintLayout(model), 0);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzPrintSetup(nullptr), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
}

}  // namespace print_host_test
