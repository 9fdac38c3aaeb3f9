// What a host procedure hears of the ellipse's changes, and undo and redo of them: each change of a
// setter, transform or grip is heard once per value it changes and undoes to the same file record.

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "ellipse_test_support.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// The ellipse's own part of its file record.
std::vector<uint8_t> OwnRecord(const VzDbEllipse& e) {
    // WriteRecord puts the common entity part first and gives its length as baseSize, so cutting
    // that off leaves the ellipse's own 57 bytes: seven doubles (56 bytes) and the sector byte.
    const WrittenRecord w = WriteRecord(e);
    return std::vector<uint8_t>(w.bytes.begin() + static_cast<long>(w.baseSize), w.bytes.end());
}

// Runs each operation on a fresh ellipse inside one undo group, compares the events heard with the
// expected list, then undoes and redoes the group. State and record bytes must match both times,
// so a value that an operation changes without recording it for undo shows up here.
TEST_F(EllipseTest, EachChangeIsHeardOnceAndUndoesToTheSameRecord) {
    using Op = std::function<void(VzDbEllipse&)>;
    struct Case {
        const char* name;
        bool arc;  // an elliptic sector from 1 sweeping 2, else the whole ellipse
        Op op;
        // Property numbers in the order they must be heard: 5261 and 5262 centre x and y, 5264 and
        // 5265 the radii, 5267 rotation, 5268 start angle, 5269 sweep, 5282 sector. An empty list
        // means the operation must leave the ellipse as it was.
        std::vector<int32_t> events;
    };
    // The expected lists follow from the start values: centre (1, 2), radii 4 and 2, rotation 0.
    // Moving the centre to (1, 7) keeps x, so only 5262 is heard; mirroring about the y axis turns
    // x from 1 to -1 and keeps y, so 5262 is missing there.
    const Case cases[] = {
        {"centre x", false, [](VzDbEllipse& e) { e.SetCenterX(2); }, {5261}},
        {"centre y", false, [](VzDbEllipse& e) { e.SetCenterY(-2); }, {5262}},
        {"centre", false, [](VzDbEllipse& e) { e.SetCenter(CGePoint{3, 4}); }, {5261, 5262}},
        {"centre, one coordinate", false, [](VzDbEllipse& e) { e.SetCenter(CGePoint{1, 7}); }, {5262}},
        {"first radius", false, [](VzDbEllipse& e) { e.SetRadius1(2.5); }, {5264}},
        {"second radius", false, [](VzDbEllipse& e) { e.SetRadius2(7); }, {5265}},
        {"ratio", false, [](VzDbEllipse& e) { e.SetRatio(0.25); }, {5265}},
        {"ratio 0 makes a circle", false, [](VzDbEllipse& e) { e.SetRatio(0); }, {5265}},
        {"rotation", false, [](VzDbEllipse& e) { e.SetRotation(-pi / 2); }, {5267}},
        {"start angle", true, [](VzDbEllipse& e) { e.SetStartAngle(3); }, {5268}},
        {"sweep", true, [](VzDbEllipse& e) { e.SetArcAngle(-1); }, {5269}},
        // A whole sweep drops the start angle and the sector too: undo needs them back.
        {"sweep made whole", true, [](VzDbEllipse& e) { e.SetArcAngle(2 * pi - 1e-7); }, {5268, 5269, 5282}},
        {"whole made an arc", false, [](VzDbEllipse& e) { e.SetArcAngle(1.5); }, {5269}},
        {"sector off", true, [](VzDbEllipse& e) { e.SetSector(false); }, {5282}},
        {"move", false, [](VzDbEllipse& e) { e.Move(CGePoint{1, -1}); }, {5261, 5262}},
        {"scale", false, [](VzDbEllipse& e) { e.Scale(CGePoint{0, 0}, 2, 2); }, {5261, 5262, 5264, 5265}},
        {"scale about the centre", false, [](VzDbEllipse& e) { e.Scale(CGePoint{1, 2}, -3, -3); }, {5264, 5265}},
        {"rotate", true, [](VzDbEllipse& e) { e.Rotate(CGePoint{0, 0}, pi / 3); }, {5261, 5262, 5267}},
        {"mirror an arc", true, [](VzDbEllipse& e) { e.Mirror(0, 0, 0, 1); }, {5261, 5267, 5268, 5269}},
        {"centre grip", false, [](VzDbEllipse& e) { e.MoveGrip(0, CGePoint{-4, 2}); }, {5261}},
        {"rotation grip", false, [](VzDbEllipse& e) { e.MoveGrip(1, CGePoint{1, 5}); }, {5267}},
        {"axis grip", false, [](VzDbEllipse& e) { e.MoveGrip(3, CGePoint{-5, 2}); }, {5264}},
        {"second axis grip", false, [](VzDbEllipse& e) { e.MoveGrip(5, CGePoint{1, 1.5}); }, {5265}},
        {"start grip on a whole ellipse", false, [](VzDbEllipse& e) { e.MoveGrip(6, CGePoint{1, 5}); },
         {5268, 5269}},
        {"end grip on a whole ellipse", false, [](VzDbEllipse& e) { e.MoveGrip(7, CGePoint{1, 5}); }, {5269}},
        {"end grip on an arc", true, [](VzDbEllipse& e) { e.MoveGrip(7, CGePoint{-5, 2}); }, {5269}},
        {"ratio put", false, [](VzDbEllipse& e) {
             // PutProp takes the value from the shared exchange slot, not from an argument, so the
             // slot has to be filled before the call.
             EnginePropExchange().doubleValue = 0.75;
             e.PutProp(kPropEllRatio, 5);
         }, {5265}},
        {"sweep text", true, [](VzDbEllipse& e) { e.SetPropText(kPropEllArcAngle, u"30"); }, {5269}},
        // Nothing changes, nothing is heard.
        {"same centre", false, [](VzDbEllipse& e) { e.SetCenter(CGePoint{1, 2}); }, {}},
        {"same radius", false, [](VzDbEllipse& e) { e.SetRadius1(4); }, {}},
        {"radius 0", false, [](VzDbEllipse& e) { e.SetRadius2(0); }, {}},
        {"radius NaN", false, [](VzDbEllipse& e) { e.SetRadius1(std::nan("")); }, {}},
        {"negative ratio", false, [](VzDbEllipse& e) { e.SetRatio(-0.5); }, {}},
        {"rotation a turn on", false, [](VzDbEllipse& e) { e.SetRotation(2 * pi); }, {}},
        {"whole sweep on a whole ellipse", false, [](VzDbEllipse& e) { e.SetArcAngle(2 * pi); }, {}},
        {"sector of a whole ellipse", false, [](VzDbEllipse& e) { e.SetSector(true); }, {}},
        {"move by nothing", false, [](VzDbEllipse& e) { e.Move(CGePoint{0, 0}); }, {}},
        {"scale by 1", false, [](VzDbEllipse& e) { e.Scale(CGePoint{5, 5}, 1, 1); }, {}},
        {"scale by 0", false, [](VzDbEllipse& e) { e.Scale(CGePoint{5, 5}, 0, 2); }, {}},
        {"rotate by 0", false, [](VzDbEllipse& e) { e.Rotate(CGePoint{5, 5}, 0); }, {}},
        {"grip onto the centre", false, [](VzDbEllipse& e) { e.MoveGrip(2, CGePoint{1, 2}); }, {}},
    };
    for (const Case& c : cases) {
        // A sweep of 0 stands for the whole ellipse, so cases that are not arcs pass 0 for both
        // angles.
        VzDbEllipse* e = Ellipse(1, 2, 4, 2, 0, c.arc ? 1 : 0, c.arc ? 2 : 0);
        if (c.arc)
            e->SetSector(true);
        // The ellipse must count as unchanged before the operation, or the IsChanged check below
        // would pick up the setup.
        e->Update();
        // SetSector in the setup is heard as 5282 and must not be counted as an event of the
        // operation.
        log.events.clear();
        const EllipseState before = EllipseState::Of(*e);
        const std::vector<uint8_t> record = OwnRecord(*e);
        // The group lets a single Undo take back an operation that changes several values, such as
        // the scale with its four.
        drawing.undo.BeginGroup();
        c.op(*e);
        drawing.undo.EndGroup();
        const EllipseState after = EllipseState::Of(*e);
        // Checked before Undo and Redo run, so that only the operation's own events are in the
        // log. The order of the events counts too.
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        EXPECT_EQ(e->IsChanged(), !c.events.empty()) << c.name;
        // Without a change there is nothing of this case to undo, so it ends once the state is
        // shown to be the same.
        if (c.events.empty()) {
            EXPECT_EQ(after, before) << c.name;
            continue;
        }
        // If the state were the same here, the undo checks below would pass without proving
        // anything.
        EXPECT_FALSE(after == before) << c.name;
        const std::vector<uint8_t> changed = OwnRecord(*e);
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_EQ(EllipseState::Of(*e), before) << c.name;
        EXPECT_EQ(OwnRecord(*e), record) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_EQ(EllipseState::Of(*e), after) << c.name;
        EXPECT_EQ(OwnRecord(*e), changed) << c.name;
        log.events.clear();
    }
}

// The event of a changed real value holds the old value in floats[0] and the new one in floats[1],
// here the second radius going from 1 to 0.5.
TEST_F(EllipseTest, EventsCarryOldAndNewValues) {
    VzDbEllipse* e = Ellipse(1, 2, 3, 1, 0, 1, 2);
    e->SetRadius2(0.5);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].entity, e);
    EXPECT_EQ(log.events[0].floats[0], 1);
    EXPECT_EQ(log.events[0].floats[1], 0.5);
}

// With NoNotify set on the block, the setters still change the ellipse and return true, but no
// event is heard, the ellipse is not marked as changed and no property record goes into the undo
// list.
TEST_F(EllipseTest, QuietBlockChangesSilently) {
    VzDbEllipse* e = Ellipse(1, 2, 4, 2);
    e->Update();
    model->NoNotify = true;
    drawing.undo.BeginGroup();
    EXPECT_TRUE(e->SetCenterX(5));
    EXPECT_TRUE(e->SetRadius1(5));
    EXPECT_TRUE(e->SetRatio(0.3));
    EXPECT_TRUE(e->SetRotation(1));
    // The sweep has to come before the sector: on a whole ellipse SetSector(true) changes nothing.
    EXPECT_TRUE(e->SetArcAngle(2));
    EXPECT_TRUE(e->SetSector(true));
    e->SetCenter(CGePoint{7, 7});
    e->Move(CGePoint{1, 1});
    e->Scale(CGePoint{0, 0}, 2, 2);
    e->Rotate(CGePoint{0, 0}, 1);
    e->Mirror(0, 0, 1, 0);
    e->MoveGrip(6, CGePoint{0, 0});
    drawing.undo.EndGroup();
    model->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(e->IsChanged());
    // Only the low 16 bits of a record's kind are compared, and only property records are ruled
    // out; other kinds may be in the list.
    for (int32_t kind : RecordKinds(drawing.undo))
        EXPECT_NE(kind & 0xFFFF, kUndoEntProp);
    // The closed flag follows the geometry even so: a sector is closed.
    EXPECT_TRUE(e->flags & kEntClosed);
    EXPECT_TRUE(e->SetSector(false));
    model->NoNotify = true;
    EXPECT_FALSE(e->flags & kEntClosed);
}

// The closed flag is set while the ellipse is whole or a sector and cleared for an open arc, and
// it must be right after each setter.
TEST_F(EllipseTest, ClosedFlagFollowsWholeOrSector) {
    VzDbEllipse* e = Ellipse(0, 0, 2, 1);
    EXPECT_TRUE(e->flags & kEntClosed);
    e->SetArcAngle(1);
    EXPECT_FALSE(e->flags & kEntClosed);
    e->SetSector(true);
    EXPECT_TRUE(e->flags & kEntClosed);
    e->SetSector(false);
    EXPECT_FALSE(e->flags & kEntClosed);
    // Nearly a turn makes the ellipse whole again: start angle, sector cleared, closed.
    e->SetStartAngle(2);
    // Start angle and sector are set first so that the whole sweep below has something to clear.
    e->SetSector(true);
    e->SetArcAngle(2 * pi - 1e-7);
    // A whole ellipse is stored with sweep 0, not 2 pi, so the sweep just short of a turn must
    // read back as exactly 0.
    EXPECT_EQ(EllipseState::Of(*e), (EllipseState{0, 0, 2, 1, 0, 0, 0, false, true}));
}

}  // namespace
}  // namespace undo_test
