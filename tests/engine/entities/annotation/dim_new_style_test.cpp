// The style a new dimension starts with, whichever kind the block makes: the drawing's current
// dimension style, its first when none is current.
#include <functional>
#include <utility>

#include "database/block.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_lin.h"
#include "entities/annotation/dim_ord.h"
#include "entities/annotation/dim_radial.h"
#include "leader_test_support.h"

namespace undo_test {
namespace {

TEST_F(LeaderTest, NewDimensionsOfEveryKindTakeTheCurrentStyleElseTheFirst) {
    // Each maker is called twice, once with a current style and once without, and its result is
    // converted to the common base pointer so that one loop can check every kind. The lambdas use
    // the fixture's model when they are called.
    const std::pair<const char*, std::function<VzDbDim*()>> makers[] = {
        {"leader", [&] { return model->NewLeader(); }},
        {"ordinate", [&] { return model->NewDimOrd(); }},
        {"linear", [&] { return model->NewDimLin(); }},
        {"aligned", [&] { return model->NewDimAli(); }},
        {"angular", [&] { return model->NewDimAng(false); }},
        {"angular by lines", [&] { return model->NewDimAng(true); }},
        {"diametric", [&] { return model->NewDimDia(); }},
        {"radial", [&] { return model->NewDimRad(); }},
    };
    VzDbDimStyleTable& styles = drawing.DimStyles();
    VzDbDimStyle* first = static_cast<VzDbDimStyle*>(styles.First());
    VzDbDimStyle* second = styles.Add(u"Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // With one and the same style in both roles, the two checks in the loop could not tell the
    // current style from the fallback.
    ASSERT_NE(first, second);
    for (const auto& [kind, make] : makers) {
        // Set again on each pass, because the pass before ended with no current style.
        ASSERT_TRUE(styles.SetCurrent(second));
        VzDbDim* current = make();
        ASSERT_NE(current, nullptr) << kind;
        EXPECT_EQ(current->DimStyle(), second) << kind;
        styles.ClearCurrent();
        VzDbDim* fallback = make();
        ASSERT_NE(fallback, nullptr) << kind;
        // The kind in the message tells which maker failed; the loop goes on to the remaining
        // kinds.
        EXPECT_EQ(fallback->DimStyle(), first) << kind;
    }
}

}  // namespace
}  // namespace undo_test
