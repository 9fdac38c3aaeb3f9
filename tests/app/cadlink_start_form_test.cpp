// The second form of the engine start: the French texts from the program's "general" folder, only the
// configuration folder set. It runs in a process of its own (ctest), where the engine has not started yet.

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "base/tools.h"

namespace cadlink_start_form_test {

TEST(CadlinkStartFormTest, StartsOnceAndKeepsItsOwnFolderWithoutAGeneralFolder) {
    if (IsInit != 0)
        GTEST_SKIP() << "the engine was started by an earlier test of this process";
    // The build tree has no "general" folder beside the program: the engine keeps its own settings folder.
    ASSERT_FALSE(QDir(RepProg() + QStringLiteral("general")).exists());
    QrnInitCad(nullptr);
    EXPECT_EQ(IsInit, 1);
    ASSERT_NE(VzBinding().ghLibInst, nullptr);
    const char16_t* config = vzPropGetStr(nullptr, vzapi::VZ_PROP_G_DIRCONFIG);
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(QString::fromUtf16(config).startsWith(RepProg() + QStringLiteral("general")));
    // A second start does nothing.
    QrnInitCad(nullptr);
    EXPECT_EQ(IsInit, 1);
}

}  // namespace cadlink_start_form_test
