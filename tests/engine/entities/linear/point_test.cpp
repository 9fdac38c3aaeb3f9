// The point entity: defaults, file records (current and old versions, damaged ones), events and undo of
// its setters, transforms and grips, node snap, picking and the label drawn in a real vector font.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/block_table.h"
#include "database/point_style.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "entities/linear/point.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/utf_convert.h"
#include "record_test_bytes.h"
#include "test_paths.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Everything of a point that its setters, transforms and grips can change.
struct PointState {
    VzPointGeom g;
    std::u16string text;
    const VzDbPntStyle* style;
    static PointState Of(const VzDbPoint& p) { return PointState{p.geom, p.GetText(), p.GetStyle()}; }
    bool operator==(const PointState& o) const {
        // The geometry is compared byte by byte, so undo has to restore the very same bits: 0.0
        // and -0.0 would count as different here, although == calls them equal.
        return std::memcmp(&g, &o.g, sizeof g) == 0 && text == o.text && style == o.style;
    }
};

// The base brings the drawing and its model block, and this class adds the event log. Tests make a
// point with Plain, change it, then compare PointState snapshots and the logged events. The
// property exchange and the geometry state are shared by the whole program, hence the resets.
class PointTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    PointTest() {
        EnginePropExchange().Reset();
        ResetGeometryState();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
    }
    // A destructor body runs before the base is torn down, so the exchange lets go of its text and
    // handle while the drawing they came from still exists.
    ~PointTest() override { EnginePropExchange().Reset(); }

    // A point style of the drawing, with a block and a text style when asked.
    VzDbPntStyle* Style(std::u16string_view name, bool withBlock, VzDbTextStyle* textStyle) {
        bool found = false;
        // All styles made with a block share the one named Mark: the first call adds it and later
        // calls find it.
        VzDbBlock* block = withBlock ? drawing.Blocks().FindOrAdd(u"Mark", &found) : nullptr;
        return drawing.PointStyles().Add(name, block, 1.0, textStyle, 2.0, 1.0);
    }

    // Gives a point without a style, with mode 3 and size 1.5. The log is cleared last, so
    // whatever a test finds in it afterwards comes from its own calls.
    VzDbPoint* Plain(double x, double y) {
        VzDbPoint* p = model->AddPoint2(CGePoint{x, y}, 3, 1.5);
        p->Update();
        log.events.clear();
        return p;
    }

    // Returns the property ids in the order they were reported and empties the whole log, events
    // of other kinds included. A second call therefore sees only what happened in between.
    std::vector<int32_t> PropEvents() {
        std::vector<int32_t> ids;
        for (const LoggedEvent& e : log.events)
            if (e.id == VZ_EVENT_ENTPROP)
                ids.push_back(e.ints[0]);
        log.events.clear();
        return ids;
    }

    EventLog log;
};

TEST_F(PointTest, NewPointTakesTheDrawingsPointSettings) {
    // 34 is 32 + 2: the checks below expect shape 2 with the circle switched on.
    drawing.units.pointDisplayMode = 34;
    drawing.units.pointDisplaySize = -2;
    VzDbPoint* p = VzDbPoint::Create(model);
    EXPECT_EQ(p->GetMode(), 34);
    EXPECT_EQ(p->GetShape(), 2);
    EXPECT_TRUE(p->IsCircle());
    EXPECT_EQ(p->GetSize(), -2);
    EXPECT_EQ(p->GetStyle(), nullptr);
    EXPECT_EQ(p->geom.textDx, 1.0);
    EXPECT_EQ(p->geom.textDy, 1.0);
    EXPECT_TRUE(p->GetText().empty());
    // 48 bytes are six doubles: x, y, the block angle, the two text offsets and the text angle.
    EXPECT_EQ(p->GetGeomSize(), 48u);
    EXPECT_EQ(std::u16string(p->GetTypeName()), u"Point");
    // A point from Create belongs to the caller, so the test deletes it. Points made through the
    // block's creators are not deleted by the tests.
    delete p;
}

TEST_F(PointTest, CreatorsAnnounceOnceAndTakeTheCurrentStyle) {
    VzDbPntStyle* style = Style(u"Survey", false, nullptr);
    ASSERT_TRUE(drawing.PointStyles().SetCurrent(style));
    drawing.undo.BeginGroup();
    // AddPoint picks up the current style. AddPoint2 is given a mode and a size instead and leaves
    // the style empty, even though a current one is set.
    VzDbPoint* styled = model->AddPoint(CGePoint{1, 2});
    VzDbPoint* plain = model->AddPoint2(CGePoint{3, 4}, 0x123, 0.5);
    drawing.undo.EndGroup();
    EXPECT_EQ(styled->GetStyle(), style);
    EXPECT_EQ(styled->Position().x, 1);
    EXPECT_EQ(plain->GetStyle(), nullptr);
    EXPECT_EQ(plain->GetMode(), 0x123);
    EXPECT_EQ(plain->GetSize(), 0.5);
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), 2u);
    EXPECT_TRUE(log.Of(VZ_EVENT_ENTPROP).empty());  // set up quietly
    // Only the styled point counts as a user; being the current style of the drawing adds nothing
    // to the count.
    EXPECT_EQ(style->RefCount(), 1u);
    // NewPoint with the flag reports the style as events stand, without an undo record of its own.
    log.events.clear();
    VzDbPoint* bare = model->NewPoint(true);
    ASSERT_EQ(log.Of(VZ_EVENT_ENTPROP).size(), 1u);
    EXPECT_EQ(log.Of(VZ_EVENT_ENTPROP)[0].newValue, static_cast<int64_t>(style->key));
    EXPECT_EQ(bare->GetStyle(), style);
    EXPECT_EQ(model->NewPoint(false)->GetStyle(), nullptr);
}

TEST_F(PointTest, RecordSizesAndReadBack) {
    VzDbPntStyle* style = Style(u"Survey", true, nullptr);
    struct Case {
        bool styled;
        std::u16string text;
        // Bytes after the common entity part. A styled record has x and y (16), the style id (8),
        // four doubles (32) and the label count (2), which makes 58; the two characters of "A1"
        // add 2 bytes each, giving 62.
        size_t size;
    } cases[] = {{false, u"", 34}, {true, u"A1", 62}, {true, u"", 58}};
    for (const Case& c : cases) {
        // A third has no finite binary form, so a coordinate that lost precision on its way
        // through the record would fail the exact comparison.
        VzDbPoint* p = Plain(-2.5, 1e7 / 3.0);
        if (c.styled) {
            p->SetStyle(style);
            p->SetText(c.text);
            p->SetBlockAngle(1.25);
            p->SetTextOffset(-3, 0.5);
            p->SetTextAngle(2.5);
        }
        const WrittenRecord w = WriteRecord(*p);
        ASSERT_EQ(w.bytes.size() - w.baseSize, c.size) << c.size;
        // The copy reads into the same drawing, so the stored style id leads back to the same
        // style object and the pointers in PointState can match.
        VzDbPoint copy(model);
        ASSERT_TRUE(ReadRecord(copy, w.bytes)) << c.size;
        EXPECT_TRUE(PointState::Of(copy) == PointState::Of(*p)) << c.size;
        // PointState does not hold mode and size, so they are checked separately for the points
        // without a style.
        if (!c.styled) {
            EXPECT_EQ(copy.GetMode(), 3);
            EXPECT_EQ(copy.GetSize(), 1.5);
        }
    }
}

// Records of older versions, put together from their layout.
TEST_F(PointTest, OldRecordsAreRead) {
    // The drawing has a style before any is added. That gives the null check in the loop its
    // meaning: an old record must not fall back to this one.
    VzDbPntStyle* first = drawing.PointStyles().FirstStyle();
    ASSERT_NE(first, nullptr);
    struct Case {
        int32_t version;
        bool oldMarker;  // bit 24 of the common flags: a size and a mode follow (41..73)
    } cases[] = {{35, false}, {40, false}, {41, true}, {53, false}, {60, true}, {73, false}};
    for (const Case& c : cases) {
        RecordBytes b;
        PutOldCommonPart(b, c.version, 700);
        // The flags word is stored with its low byte first, so its byte 3 holds bits 24 to 31 and
        // the value 0x01 there sets bit 24.
        if (c.oldMarker)
            b.data[32 + 3] = 0x01;  // the flags word follows ids, colour and linetype scale
        if (c.version < 40)
            b.Put<int32_t>(9);  // an object id, dropped (two 32-bit values from version 40)
        else if (c.version < 41)
            b.Put<int32_t>(9).Put<int32_t>(0);
        b.Put<double>(4.5).Put<double>(-6);
        if (c.version < 54)
            b.Put<double>(12.0);  // the elevation
        // Before version 41 the position and elevation are followed by four doubles and a label,
        // stored as a 16-bit count and then that many 16-bit characters: 2, 'o', 'k'.
        if (c.version < 41) {
            b.Put<double>(1).Put<double>(2).Put<double>(3).Put<double>(4);
            b.Put<uint16_t>(2).Put<char16_t>(u'o').Put<char16_t>(u'k');
        } else if (c.oldMarker) {
            b.Put<double>(3.0).Put<uint16_t>(7);
        }
        VzDbPoint p(model);
        // Taken before reading, because the mode the point was created with has to survive. The 7
        // stored by the records with the marker must not replace it.
        const int32_t mode = p.GetMode();
        ASSERT_TRUE(ReadRecord(p, b.data, c.version)) << c.version;
        EXPECT_EQ(p.Position().x, 4.5) << c.version;
        EXPECT_EQ(p.Position().y, -6) << c.version;
        // From version 54 on the record has no elevation, and the point ends up at 0.
        EXPECT_EQ(p.elevation, c.version < 54 ? 12.0 : 0.0) << c.version;
        EXPECT_EQ(p.GetStyle(), nullptr) << c.version;  // no styles before 74, even with a style table
        EXPECT_EQ(p.GetMode(), mode) << c.version;
    }
    // Version 74: a style id the drawing does not know takes the first style.
    RecordBytes b;
    PutOldCommonPart(b, 74, 701);
    b.Put<double>(1).Put<double>(2).Put<uint64_t>(987654);
    // The first of these four doubles is the block angle, which is checked at the end as 0.5.
    b.Put<double>(0.5).Put<double>(1).Put<double>(1).Put<double>(0);
    b.Put<uint16_t>(1).Put<char16_t>(u'Q');
    VzDbPoint p(model);
    ASSERT_TRUE(ReadRecord(p, b.data, 74));
    EXPECT_EQ(p.GetStyle(), first);
    EXPECT_EQ(p.GetText(), u"Q");
    EXPECT_EQ(p.geom.blockAngle, 0.5);
}

TEST_F(PointTest, DamagedRecordsFailWithoutReadingPastTheInput) {
    VzDbPntStyle* style = Style(u"Survey", false, nullptr);
    VzDbPoint* p = Plain(1, 2);
    p->SetStyle(style);
    p->SetText(u"Label");
    const WrittenRecord w = WriteRecord(*p);
    // Every cut of the record fails.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        VzDbPoint copy(model);
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(ReadRecord(copy, bytes)) << cut;
    }
    // A label count above 255 is refused.
    std::vector<uint8_t> bytes = w.bytes;
    // The label count follows x, y, the style id and four doubles, 56 bytes into the point's own
    // data.
    const size_t countAt = w.baseSize + 8 + 8 + 8 + 32;
    bytes[countAt] = 0x00;
    bytes[countAt + 1] = 0x01;  // 256
    // 256 characters need 512 bytes. With 600 more bytes in place the input is long enough, so the
    // failure can only come from the count itself.
    bytes.resize(bytes.size() + 600, 'x');
    VzDbPoint copy(model);
    bool error = false;
    EXPECT_FALSE(ReadRecord(copy, bytes, 0, &error));
    EXPECT_TRUE(error);
}

// Each setter: one event with the property id, the changed flag, undo back to exactly the state before and
// redo to the state after.
TEST_F(PointTest, SettersReportOnceAndUndoExactly) {
    VzDbPntStyle* style = Style(u"Survey", false, nullptr);
    VzDbPntStyle* other = Style(u"Other", false, nullptr);
    struct Case {
        int32_t id;
        // Returns what the setter returns: true when the value changed, false when it was already
        // there.
        std::function<bool(VzDbPoint&)> set;
    } cases[] = {
        {VZ_PROP_PNT_X, [](VzDbPoint& p) { return p.SetX(7.25); }},
        {VZ_PROP_PNT_Y, [](VzDbPoint& p) { return p.SetY(-1.0 / 3.0); }},
        {VZ_PROP_PNT_BLKANG, [](VzDbPoint& p) { return p.SetBlockAngle(-pi / 2); }},
        {VZ_PROP_PNT_TDX, [](VzDbPoint& p) { return p.SetTextDX(0.1); }},
        {VZ_PROP_PNT_TDY, [](VzDbPoint& p) { return p.SetTextDY(-0.2); }},
        {VZ_PROP_PNT_TANG, [](VzDbPoint& p) { return p.SetTextAngle(7.0); }},
        {VZ_PROP_PNT_TEXT, [](VzDbPoint& p) { return p.SetText(u"Target \u00c4"); }},
        {VZ_PROP_PNT_STYLE, [other](VzDbPoint& p) { return p.SetStyle(other); }},
        {VZ_PROP_PNT_STYLE, [](VzDbPoint& p) { return p.SetStyle(nullptr); }},
    };
    for (const Case& c : cases) {
        VzDbPoint* p = Plain(1, 2);
        // Each case starts with a style and a text, so that taking the style away, as the last
        // case does, is a real change.
        p->SetStyle(style);
        p->SetText(u"T");
        // Settles the point after its preparation, so the changed flag and the event checked below
        // come from the tested setter.
        p->Update();
        log.events.clear();
        const PointState before = PointState::Of(*p);
        drawing.undo.BeginGroup();
        ASSERT_TRUE(c.set(*p)) << c.id;
        // For angles this works only if the value is brought into range before it is compared: 7.0
        // is kept as 7 - 2pi, about 0.717, and a second 7.0 has to match that.
        EXPECT_FALSE(c.set(*p)) << c.id;  // the same value again changes nothing
        drawing.undo.EndGroup();
        // The list covers both calls above, so the repeated one must not have reported anything
        // either.
        EXPECT_EQ(PropEvents(), std::vector<int32_t>{c.id});
        EXPECT_TRUE(p->IsChanged()) << c.id;
        const PointState after = PointState::Of(*p);
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.id;
        EXPECT_TRUE(PointState::Of(*p) == before) << c.id;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.id;
        EXPECT_TRUE(PointState::Of(*p) == after) << c.id;
    }
    // Angles are kept in [0, 2pi).
    VzDbPoint* p = Plain(0, 0);
    p->SetBlockAngle(-pi / 2);
    EXPECT_DOUBLE_EQ(p->geom.blockAngle, 1.5 * pi);
    // The range is open at its upper end: a full turn becomes exactly 0, not 2pi.
    p->SetTextAngle(2 * pi);
    EXPECT_EQ(p->geom.textAngle, 0.0);
    // Style events carry the object ids; removing the style gives the count back.
    log.events.clear();
    p->SetStyle(style);
    p->SetStyle(nullptr);
    const auto events = log.Of(VZ_EVENT_ENTPROP);
    ASSERT_EQ(events.size(), 2u);
    // Style events hold the style's key as the old or new value, and 0 stands for no style.
    EXPECT_EQ(events[1].oldValue, static_cast<int64_t>(style->key));
    EXPECT_EQ(events[1].newValue, 0);
}

TEST_F(PointTest, QuietBlockStoresSilently) {
    VzDbPoint* p = Plain(1, 1);
    p->Update();
    // While the block's flag is set, setters and transforms still store their values and the
    // setters still return true, but no event is sent and the point is not marked as changed.
    model->NoNotify = true;
    EXPECT_TRUE(p->SetX(2));
    EXPECT_TRUE(p->SetText(u"x"));
    p->Move(CGePoint{1, 1});
    p->Rotate(CGePoint{0, 0}, 1);
    model->NoNotify = false;
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(p->IsChanged());
}

// Transforms move only the position: events for the coordinates that changed, exact undo.
TEST_F(PointTest, TransformsMoveThePositionOnly) {
    struct Case {
        const char* name;
        std::function<void(VzDbPoint&)> apply;
        // Worked by hand from the start point (1, 0). Scaling by -1 about (2, 0) gives x = 2 + (1
        // - 2) * -1 = 3, while y stays 0 whatever its factor. Mirroring on the line through (0, 0)
        // and (1, 1) swaps x and y. A factor of 0 is refused and leaves the point where it was.
        CGePoint expected;
        // Moving along x alone reports 5102, and 5103 joins it when y changes too. A coordinate
        // that keeps its value is not reported.
        std::vector<int32_t> events;
    } cases[] = {
        {"rotate", [](VzDbPoint& p) { p.Rotate(CGePoint{0, 0}, pi / 2); }, {0, 1}, {5102, 5103}},
        {"move x", [](VzDbPoint& p) { p.Move(CGePoint{2, 0}); }, {3, 0}, {5102}},
        {"scale", [](VzDbPoint& p) { p.Scale(CGePoint{2, 0}, -1, 3); }, {3, 0}, {5102}},
        {"scale 0", [](VzDbPoint& p) { p.Scale(CGePoint{0, 0}, 0, 3); }, {1, 0}, {}},
        {"mirror", [](VzDbPoint& p) { p.Mirror(0, 0, 1, 1); }, {0, 1}, {5102, 5103}},
    };
    for (const Case& c : cases) {
        VzDbPoint* p = Plain(1, 0);
        // Angles and offsets get values other than their defaults, so a transform that turned or
        // scaled them as well would be noticed.
        p->SetBlockAngle(0.5);
        p->SetTextAngle(0.25);
        p->SetTextOffset(2, 3);
        log.events.clear();
        const PointState before = PointState::Of(*p);
        drawing.undo.BeginGroup();
        c.apply(*p);
        drawing.undo.EndGroup();
        // A tolerance is needed because the cosine of pi / 2 comes out as about 6e-17 in doubles,
        // not as 0.
        EXPECT_NEAR(p->Position().x, c.expected.x, 1e-12) << c.name;
        EXPECT_NEAR(p->Position().y, c.expected.y, 1e-12) << c.name;
        EXPECT_EQ(p->geom.blockAngle, 0.5) << c.name;
        EXPECT_EQ(p->geom.textAngle, 0.25) << c.name;
        EXPECT_EQ(p->geom.textDx, 2) << c.name;
        EXPECT_EQ(PropEvents(), c.events) << c.name;
        // The refused scaling changed nothing, so this case has no step to take back.
        if (c.events.empty())
            continue;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        EXPECT_TRUE(PointState::Of(*p) == before) << c.name;
    }
}

TEST_F(PointTest, GripsFollowTheStylesBlockAndTextStyle) {
    VzDbTextStyle* ts = drawing.TextStyles().FirstStyle();
    ASSERT_NE(ts, nullptr);
    struct Case {
        bool block;
        bool textStyle;
        // One grip for the position, one more for a block and two more for a text style: 1 + 1 + 2
        // = 4 with both.
        int grips;
    } cases[] = {{false, false, 1}, {true, false, 2}, {false, true, 3}, {true, true, 4}};
    int n = 0;
    for (const Case& c : cases) {
        VzDbPoint* p = Plain(1, 1);
        // The counter makes the names S0 to S3, so each case gets a style of its own.
        p->SetStyle(Style(u"S" + std::u16string(1, u'0' + n++), c.block, c.textStyle ? ts : nullptr));
        p->SetText(u"Lbl");
        VzGrip g;
        int count = 0;
        // GetGrip returns false for the first index past the end, which ends the count.
        while (p->GetGrip(count, g))
            ++count;
        EXPECT_EQ(count, c.grips);
        // The count is itself the first index that does not exist, so moving that grip must be
        // refused.
        EXPECT_FALSE(p->MoveGrip(c.grips, CGePoint{5, 5}));
    }
    // Block and label: grip 1 turns the block, 2 moves the label, 3 turns it; undo restores exactly.
    VzDbPoint* p = Plain(1, 1);
    p->SetStyle(Style(u"Both", true, ts));
    p->SetText(u"Lbl");
    VzGrip g;
    ASSERT_TRUE(p->GetGrip(3, g));
    EXPECT_EQ(g.kind, 1);
    EXPECT_EQ(g.point.x, 2);  // position + text offset
    const PointState before = PointState::Of(*p);
    drawing.undo.BeginGroup();
    EXPECT_TRUE(p->MoveGrip(1, CGePoint{1, 3}));
    // The offset is measured from the position, still (1, 1): (4 - 1, -1 - 1) = (3, -2).
    EXPECT_TRUE(p->MoveGrip(2, CGePoint{4, -1}));
    // Has to follow the move of the label, because the angle is taken from the label's place: from
    // (4, -1) to (4, 5) is straight up, pi / 2.
    EXPECT_TRUE(p->MoveGrip(3, CGePoint{4, 5}));
    // Moved last. The label's offset is relative to the position, so it stays (3, -2) while the
    // position goes to (-1, -1).
    EXPECT_TRUE(p->MoveGrip(0, CGePoint{-1, -1}));
    drawing.undo.EndGroup();
    EXPECT_DOUBLE_EQ(p->geom.blockAngle, pi / 2);
    EXPECT_EQ(p->geom.textDx, 3);
    EXPECT_EQ(p->geom.textDy, -2);
    EXPECT_DOUBLE_EQ(p->geom.textAngle, pi / 2);
    EXPECT_EQ(p->Position().x, -1);
    const PointState after = PointState::Of(*p);
    // The four grip moves lie in one group, so a single undo takes all of them back.
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(PointState::Of(*p) == before);
    ASSERT_TRUE(drawing.undo.Redo(model));
    EXPECT_TRUE(PointState::Of(*p) == after);
}

TEST_F(PointTest, SnapAndPickByPosition) {
    VzDbPoint* p = Plain(3, 4);
    VzSnapRequest r;
    r.cursor = CGePoint{0, 0};
    // A point answers neither the end nor the near mode, only the node mode asked for next.
    r.modes = kSnapEnd | kSnapNear;
    EXPECT_FALSE(p->Snap(r));
    r.modes = kSnapNode;
    ASSERT_TRUE(p->Snap(r));
    EXPECT_EQ(r.kind, kSnapNode);
    EXPECT_EQ(r.distance, 5);
    EXPECT_TRUE(p->HitTest(CGeLine{2, 3, 4, 5}, 0, 0));
    EXPECT_FALSE(p->HitTest(CGeLine{3.5, 3, 4, 5}, 1, 0));
    EXPECT_EQ(p->extents.x1, 3);
    // Without a style there is no label, so the extents shrink to the position itself.
    EXPECT_EQ(p->extentsSize, 0);
}

TEST_F(PointTest, PropertyTextsFollowTheStyle) {
    VzDbPoint* p = Plain(1, 2);
    std::u16string out;
    // The block angle belongs to styled points, so a point without a style does not know this
    // property.
    EXPECT_FALSE(p->GetPropText(VZ_PROP_PNT_BLKANG, out));
    EXPECT_TRUE(p->SetPropText(VZ_PROP_PNT_SQUARE, u"1"));
    EXPECT_TRUE(p->IsSquare());
    EXPECT_TRUE(p->GetPropText(VZ_PROP_PNT_SQUARE, out));
    EXPECT_EQ(out, u"1");
    // The square set above survives: this property changes the shape to 4 and does not overwrite
    // the whole mode.
    EXPECT_TRUE(p->SetPropText(VZ_PROP_PNT_MODE, u"36"));
    EXPECT_EQ(p->GetShape(), 4);
    EXPECT_TRUE(p->IsSquare());
    VzPropItem row;
    ASSERT_TRUE(p->GetPropRow(5, row));
    EXPECT_EQ(row.id, VZ_PROP_PNT_MODE);
    EXPECT_EQ(row.choiceCount, 5u);
    EXPECT_FALSE(p->GetPropRow(10, row));

    VzDbPntStyle* style = Style(u"Survey", false, nullptr);
    EXPECT_FALSE(p->SetPropText(VZ_PROP_PNT_STYLE, u"0"));  // the style row belongs to styled points
    VzPropExchange& x = EnginePropExchange();
    // PutProp takes its value from the shared exchange, which must be filled first; its second
    // argument tells whether the text or the handle counts. The style is found although the case
    // of the letters differs.
    x.SetText(u"SURVEY");
    EXPECT_TRUE(p->PutProp(VZ_PROP_PNT_STYLE, kVzPropText));
    EXPECT_EQ(p->GetStyle(), style);
    x.SetText(u"Missing");
    EXPECT_FALSE(p->PutProp(VZ_PROP_PNT_STYLE, kVzPropText));
    // A handle to an object of another kind is refused, and the point keeps its style.
    x.handle = drawing.Layers().First();  // not a point style
    EXPECT_FALSE(p->PutProp(VZ_PROP_PNT_STYLE, kVzPropHandle));
    // With a style set the properties change places: the square is refused now, while text and
    // style are accepted.
    EXPECT_FALSE(p->SetPropText(VZ_PROP_PNT_SQUARE, u"0"));
    EXPECT_TRUE(p->SetPropText(VZ_PROP_PNT_TEXT, u"Target"));
    EXPECT_EQ(p->GetText(), u"Target");
    ASSERT_TRUE(p->GetPropRow(4, row));
    EXPECT_EQ(row.id, VZ_PROP_PNT_STYLE);
    EXPECT_TRUE(p->SetPropText(VZ_PROP_PNT_STYLE, u"0"));  // no style has serial 0: handled, no change
    EXPECT_EQ(p->GetStyle(), style);
    // An empty handle is a valid value, unlike the layer above: it takes the style away.
    x.handle = nullptr;
    EXPECT_TRUE(p->PutProp(VZ_PROP_PNT_STYLE, kVzPropHandle));
    EXPECT_EQ(p->GetStyle(), nullptr);
}

TEST_F(PointTest, LongLabelsAreCutToWhatTheFileHolds) {
    VzDbPoint* p = Plain(0, 0);
    // The reader refuses a label count above 255, so the setter shortens the text before such a
    // record can be written.
    p->SetText(std::u16string(300, u'a'));
    EXPECT_EQ(p->GetText().size(), VzDbPoint::kMaxText);
}

TEST_F(PointTest, CopiesKeepEverythingAndCountTheStyle) {
    VzDbPntStyle* style = Style(u"Survey", false, nullptr);
    VzDbPoint* p = Plain(1, 2);
    p->SetStyle(style);
    p->SetText(u"Copy me");
    p->SetTextAngle(1);
    auto* copy = static_cast<VzDbPoint*>(p->CopyToBlock(model));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(PointState::Of(*copy) == PointState::Of(*p));
    EXPECT_EQ(copy->GetMode(), p->GetMode());
    // The original and its copy each count as a user of the style.
    EXPECT_EQ(style->RefCount(), 2u);
    int count = 0;
    VzDbEntity* first = nullptr;
    EXPECT_FALSE(p->Explode(count, first));
    EXPECT_FALSE(p->Offset(1, count, first));
}

// The label path the main program uses for its target point: a style with a text style of a vector font.
TEST_F(PointTest, LabelIsDrawnPickedAndCountedInTheExtents) {
    namespace fs = std::filesystem;
    const std::string folder = std::string(kVzTestSourceDir) + "/data/fonts";
    if (!fs::exists(folder + "/simplex.vzf"))
        GTEST_FAIL() << "the built-in vector fonts are not generated";
    VzFontRegistry& reg = EngineFonts();
    // The font registry is shared by the whole program, so its folder is remembered here and put
    // back at the end.
    const std::u16string savedFolder = reg.fontFolder;
    reg.fontFolder = FromUtf8(folder);
    ASSERT_GE(LoadBuiltinFonts(reg, reg.fontFolder), 1);
    VzDbTextStyle* ts = drawing.TextStyles().Add(u"Labels", u"simplex", false);
    ASSERT_NE(ts, nullptr);
    ts->LoadFont();

    VzDbPoint* p = Plain(10, 20);
    p->SetStyle(Style(u"Target", false, ts));
    p->SetText(u"T 1");
    p->Update();
    // The label starts at the text offset (1, 1) and is 2 high: the extents grow up and to the right.
    EXPECT_EQ(p->extents.x1, 10);
    EXPECT_EQ(p->extents.y1, 20);
    EXPECT_GT(p->extents.x2, 12);
    // The letters stand on y = 21 and are 2 high, so the top is expected near 23, between these
    // two limits.
    EXPECT_GT(p->extents.y2, 22.5);
    EXPECT_LT(p->extents.y2, 24);
    EXPECT_GT(p->extentsSize, 0);

    VzDrawBuffer buffer;
    buffer.Allocate(5000, 500);
    buffer.segmentCount = 4;
    p->Draw(buffer);
    EXPECT_GT(buffer.runCount, 1u);
    EXPECT_TRUE(buffer.noPattern);
    CGeLine box;
    buffer.GetExtents(box);
    // Only the label is drawn: a stroke at the position (10, 20) would pull the box below these
    // limits, which leave 0.1 of play around (11, 21).
    EXPECT_GE(box.x1, 10.9);
    EXPECT_GE(box.y1, 20.9);

    // A crossing box over the label's first letter picks it; one beside it does not.
    const CGeLine overLabel{11.0, 21.0, 11.0 + 0.8, 23.1};
    EXPECT_TRUE(p->HitTest(overLabel, 1, 0));
    // The same box without crossing has to hold the whole point, and both the position and the
    // rest of the label lie outside it.
    EXPECT_FALSE(p->HitTest(overLabel, 0, 0));
    EXPECT_FALSE(p->HitTest(CGeLine{10.2, 20.2, 10.6, 20.6}, 1, 0));

    // Without text nothing is drawn, and the grips of the label's text style stay.
    p->SetText(u"");
    buffer.Reset();
    p->Draw(buffer);
    EXPECT_EQ(buffer.runCount, 0u);
    // Without a block the label's grip moves up to index 1. It depends on the text style, not on
    // whether there is any text.
    EXPECT_TRUE(p->MoveGrip(1, CGePoint{0, 0}));

    reg.Reset();
    reg.fontFolder = savedFolder;
    // Comes after the reset and the restored folder, so that the drawing's text styles do not go
    // on using fonts the registry has given up.
    drawing.TextStyles().ReloadFonts();
}

}  // namespace
}  // namespace undo_test
