// What a host procedure hears of the linear dimension's changes, and undo and redo of them.

#include <functional>
#include <numbers>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "database/block.h"
#include "entities/annotation/dim_ali.h"
#include "dim_lin_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(DimLinTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbDimLin&)>;
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
    };
    VzDbDimStyle* other = drawing.DimStyles().Add(u"Other");
    ASSERT_NE(other, nullptr);
    // The dimension: DP1 (0, 0), DP2 (10, 5), text at (5, 8), angle 0.
    const Case cases[] = {
        {"first point", [](VzDbDimLin& d) { EXPECT_TRUE(d.SetPoint1({1, 2})); }, {6122, 6123}},
        {"second point, one coordinate", [](VzDbDimLin& d) { EXPECT_TRUE(d.SetPoint2({12, 5})); }, {6124}},
        {"angle", [](VzDbDimLin& d) { EXPECT_TRUE(d.SetAngle(pi / 2)); }, {6121}},
        {"text point far away", [](VzDbDimLin& d) { EXPECT_TRUE(d.SetLinePoint({30, 30}, -1, false)); },
         {6126, 6127}},
        {"text point x", [](VzDbDimLin& d) { EXPECT_TRUE(d.SetTextPointX(8)); }, {6126}},
        {"style", [other](VzDbDimLin& d) { EXPECT_TRUE(d.SetDimStyle(other)); }, {6001}},
        {"move", [](VzDbDimLin& d) { d.Move({1, -1}); }, {6122, 6123, 6124, 6125, 6126, 6127}},
        {"rotate", [](VzDbDimLin& d) { d.Rotate({0, 0}, pi / 2); }, {6124, 6125, 6126, 6127, 6121}},
        {"scale", [](VzDbDimLin& d) { d.Scale({0, 0}, 2, 1); }, {6124, 6126}},
        {"mirror", [](VzDbDimLin& d) { d.Mirror(5, 0, 5, 1); }, {6122, 6124, 6121}},
        {"line grip", [](VzDbDimLin& d) { EXPECT_TRUE(d.MoveGrip(4, {3, 12})); }, {6127}},
        {"point grip", [](VzDbDimLin& d) { EXPECT_TRUE(d.MoveGrip(1, {10, 6})); }, {6125}},
        // Nothing changes, nothing is heard.
        {"same point", [](VzDbDimLin& d) { d.SetPoint1({0, 0}); }, {}},
        {"same angle", [](VzDbDimLin& d) { d.SetAngle(2 * pi); }, {}},
        {"angle NaN", [](VzDbDimLin& d) { EXPECT_FALSE(d.SetAngle(std::nan(""))); }, {}},
        {"same style", [this](VzDbDimLin& d) { EXPECT_FALSE(d.SetDimStyle(dimStyle)); }, {}},
        {"move by nothing", [](VzDbDimLin& d) { d.Move({0, 0}); }, {}},
    };
    for (const Case& c : cases) {
        VzDbDimLin* d = DimLin({0, 0}, {10, 5}, {0, 0}, 0.0);
        d->SetLinePoint({5, 8}, 0.0, false);
        d->Update();
        drawing.undo.Clear();
        log.events.clear();
        ExpectEditHeardAndUndone(
            drawing, model, log, [&] { return DimLinState::Of(*d); }, [&] { c.op(*d); }, c.events, c.name);
    }
}

// The creators fill the dimension quietly at angle 0 and announce it; the host then hears the measuring
// angle and the override set, in that order, each once; an angle of 0 or no override is not heard.
TEST_F(DimLinTest, CreatorAnnouncesThenTheAngleAndOverrideAreHeard) {
    struct Case {
        const char* name;
        std::function<VzDbDimLin*()> make;
        std::vector<int32_t> heard;
        bool centred;
    };
    const Case cases[] = {
        {"rotated with override", [this] { return model->AddDimLin({0, 0}, {10, 5}, {5, 8}, pi / 2, u"x"); },
         {VZ_EVENT_ADDENTITY, 6121, 6004}, false},
        {"horizontal, no override", [this] { return model->AddDimLin({0, 0}, {10, 5}, {5, 8}, 0.0); },
         {VZ_EVENT_ADDENTITY}, true},
        // Centring is decided against the vertical line the dimension gets, not the level one it is
        // announced with.
        {"vertical at the middle", [this] { return model->AddDimLin({0, 0}, {10, 5}, {-4, 2.5}, pi / 2); },
         {VZ_EVENT_ADDENTITY, 6121}, true},
        {"aligned with override", [this] { return model->AddDimAli({0, 0}, {3, 4}, {0, 5}, u"<> typ."); },
         {VZ_EVENT_ADDENTITY, 6004}, false},
    };
    for (const Case& c : cases) {
        log.events.clear();
        VzDbDimLin* d = c.make();
        ASSERT_NE(d, nullptr) << c.name;
        std::vector<int32_t> heard;
        for (const LoggedEvent& e : log.events)
            heard.push_back(e.id == VZ_EVENT_ENTPROP ? e.ints[0] : e.id);
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_EQ(d->IsTextCentred(), c.centred) << c.name;
        EXPECT_FALSE(d->IsChanged()) << c.name;
        EXPECT_EQ(d->DimStyle(), dimStyle) << c.name;
    }
    VzDbDimLin* d = model->AddDimLin({0, 0}, {10, 5}, {5, 8}, pi / 2, u"x");
    EXPECT_EQ(d->MeasuredValue(), 5);
    EXPECT_EQ(d->Angle(), pi / 2);
    EXPECT_EQ(d->TextOverride(), u"x");
}

// A host procedure that frees the dimension when it hears the angle: the creator answers null and the
// override is never set on freed memory.
TEST_F(DimLinTest, CreatorSurvivesAHostThatFreesTheDimension) {
    log.action = [](VzEventRecord& r) {
        if (r.id == VZ_EVENT_ENTPROP && r.block && r.entity)
            r.block->RemoveEntity(r.entity);
    };
    EXPECT_EQ(model->AddDimLin({0, 0}, {10, 5}, {5, 8}, pi / 2, u"x"), nullptr);
    log.action = nullptr;
}

}  // namespace
}  // namespace undo_test
