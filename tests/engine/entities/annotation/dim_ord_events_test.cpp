// What a host procedure hears of the ordinate dimension's changes, undo and redo of them, its record in
// the drawing file, and its property values, rows and texts.

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "dim_record_checks.h"
#include "../../database/edit_undo_check.h"
#include "../linear/record_test_bytes.h"
#include "database/drawing.h"
#include "database/prop_item.h"
#include "entities/annotation/dim_text.h"
#include "dim_ord_test_support.h"
#include "foundation/object_id.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Checks ordinate dimensions of the fixture's model space through the calls a host can make. The
// first test is a table: each case gets a fresh dimension, makes one edit, and hands the edit, a
// state snapshot and the expected property ids to a shared helper that covers events and undo. The
// later tests look at the text override, the first update, the saved record, the raw geometry
// block and the property window. Values travel through one engine-wide exchange record, so a put
// has to fill it before the call, and a get has to be read before the next get overwrites it.
TEST_F(DimOrdTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbDimOrd&)>;
    struct Case {
        const char* name;
        Op op;
        std::vector<int32_t> events;
    };
    // A second style is needed because setting the one a new dimension already has counts as no
    // change. It is added before the table so that the lambdas can capture its pointer.
    VzDbDimStyle* other = drawing.DimStyles().Add(u"Other");
    ASSERT_NE(other, nullptr);
    // Each case starts from an x-datum at DP (10, 0) with its leader end snapped at (10, 8).
    const Case cases[] = {
        {"point, x", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetDefPoint({12, 0})); }, {6102, 6104}},
        {"point, y", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetDefPoint({10, 3})); }, {6103}},
        {"leader end off the snap", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetTextPos({15, 9}, -1)); }, {6104, 6105}},
        {"leader end x", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetLeaderEndX(4)); }, {6104}},
        {"leader end y", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetLeaderEndY(-4)); }, {6105}},
        {"axis", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetAxis(false)); }, {6101}},
        {"text", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetTextOverride(u"<> mm")); }, {6004}},
        {"style", [other](VzDbDimOrd& d) { EXPECT_TRUE(d.SetDimStyle(other)); }, {6001}},
        {"move", [](VzDbDimOrd& d) { d.Move({1, -1}); }, {6102, 6103, 6104, 6105}},
        // A half turn keeps the leader end on the point's line (x within rounding) and snapped.
        {"rotate", [](VzDbDimOrd& d) { d.Rotate({10, 0}, pi); }, {6104, 6105}},
        {"scale", [](VzDbDimOrd& d) { d.Scale({0, 0}, 2, 1); }, {6102, 6104}},
        {"mirror", [](VzDbDimOrd& d) { d.Mirror(0, 4, 1, 4); }, {6103, 6105}},
        {"point grip", [](VzDbDimOrd& d) { EXPECT_TRUE(d.MoveGrip(0, {11, 1})); }, {6102, 6103, 6104}},
        {"leader end grip", [](VzDbDimOrd& d) { EXPECT_TRUE(d.MoveGrip(1, {30, 8})); }, {6104}},
        {"axis put", [](VzDbDimOrd& d) {
             // PutProp receives only the id and the value kind; the value itself is taken from the
             // exchange field of that kind, here boolValue for kVzPropBool.
             EnginePropExchange().boolValue = false;
             EXPECT_TRUE(d.PutProp(VZ_PROP_DIMORD_XDATUM, kVzPropBool));
         }, {6101}},
        {"point y put", [](VzDbDimOrd& d) {
             EnginePropExchange().doubleValue = -2;
             EXPECT_TRUE(d.PutProp(VZ_PROP_DIMORD_DPY, kVzPropDouble));
         }, {6103}},
        {"leader end text", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetPropText(VZ_PROP_DIMORD_TPX, u"20.5")); }, {6104}},
        {"style serial text", [other](VzDbDimOrd& d) {
             // In text form a style is named by its serial number, not by its name.
             EXPECT_TRUE(d.SetPropText(VZ_PROP_DIM_DIMSTYLE, UInt64ToText(other->Serial())));
         }, {6001}},
        // Nothing changes, nothing is heard.
        {"same axis", [](VzDbDimOrd& d) { EXPECT_TRUE(d.SetAxis(true)); }, {}},
        {"same point", [](VzDbDimOrd& d) { EXPECT_FALSE(d.SetDefPoint({10, 0})); }, {}},
        {"same text", [](VzDbDimOrd& d) { EXPECT_FALSE(d.SetTextOverride(u"ab")); }, {}},
        {"snapped again", [](VzDbDimOrd& d) { EXPECT_FALSE(d.SetTextPos({10.5, 8}, -1)); }, {}},
        {"same style", [this](VzDbDimOrd& d) { EXPECT_FALSE(d.SetDimStyle(dimStyle)); }, {}},
        {"measured value put", [](VzDbDimOrd& d) { EXPECT_FALSE(d.PutProp(VZ_PROP_DIM_MEAS, kVzPropDouble)); }, {}},
        {"not a style handle", [this](VzDbDimOrd& d) {
             EnginePropExchange().handle = textStyle;
             EXPECT_FALSE(d.PutProp(VZ_PROP_DIM_DIMSTYLE, kVzPropHandle));
         }, {}},
        {"move by nothing", [](VzDbDimOrd& d) { d.Move({0, 0}); }, {}},
    };
    for (const Case& c : cases) {
        // A new dimension for each case keeps one edit from changing the start of the next. The
        // leader end is given 0.5 off the line x = 10, which is near enough to be pulled onto it.
        // The assert below makes sure of that, since the cases count on the snapped start:
        // "snapped again" asks for (10.5, 8) and expects no change.
        VzDbDimOrd* d = DimOrd({10, 0}, {10.5, 8}, true);
        ASSERT_TRUE(d->IsSnapped());
        // State and edit are passed as callbacks so that the helper chooses when to run them.
        // DimOrdState compares its doubles with ==, so undo has to bring back equal values, not
        // merely close ones.
        ExpectEditHeardAndUndone(
            drawing, model, log, [&] { return DimOrdState::Of(*d); }, [&] { c.op(*d); }, c.events, c.name);
    }
}

// The setter stores the cleaned text, so TextOverride gives back the result and not the input.
// Both the diameter code's replacement and the length limit are applied there.
TEST_F(DimOrdTest, TextOverrideIsCleanedAndCut) {
    VzDbDimOrd* d = DimOrd({0, 0}, {5, 5}, true);
    struct Case {
        std::u16string_view in, out;
    };
    // Only %%c, in either case, is replaced, by U+2205; %%d and a bare %% stay as typed. In "%%%c"
    // the first percent sign is kept and the remaining "%%c" becomes the sign.
    const Case cases[] = {{u"%%c50", u"\u220550"}, {u"%%C5", u"\u22055"}, {u"%%d", u"%%d"}, {u"%%%c", u"%\u2205"},
                          {u"%%", u"%%"}};
    for (const Case& c : cases) {
        d->SetTextOverride(c.in);
        EXPECT_EQ(d->TextOverride(), c.out);
    }
    // The emoji takes two UTF-16 units, so this text is one unit over the limit. A plain cut at
    // kMaxDimOverrideLength would keep half of the pair, so the whole pair has to go, leaving one
    // unit less than the limit.
    std::u16string longText(kMaxDimOverrideLength - 1, u'x');
    longText += u"\U0001F600";
    d->SetTextOverride(longText);
    EXPECT_EQ(d->TextOverride().size(), kMaxDimOverrideLength - 1);
    // The override is what is drawn.
    d->SetTextOverride(u"approx.");
    d->Update();
    EXPECT_EQ(d->MeasuredText(), u"approx.");
}

TEST_F(DimOrdTest, NewDimensionShowsAStarUntilItsUpdate) {
    // Made directly and not by the fixture's DimOrd, which would update the dimension and clear
    // the log before either could be looked at.
    VzDbDimOrd* d = model->AddDimOrd({1, 2}, {3, 4}, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->MeasuredText(), u"*");
    EXPECT_EQ(d->DimStyle(), dimStyle);
    EXPECT_EQ(log.TakePropIds(), std::vector<int32_t>{});  // made quietly, then announced
    d->Update();
    EXPECT_NE(d->MeasuredText(), u"*");
    // An x-datum measures the x of its point, so (1, 2) gives 1; a y-datum would give 2.
    EXPECT_EQ(d->MeasuredValue(), 1);
}

TEST_F(DimOrdTest, RecordRoundTripOlderRecordsAndDamage) {
    // The text mixes a replaced code, the measurement mark and a character of two UTF-16 units, so
    // that the round trip covers more than plain letters.
    VzDbDimOrd* d = DimOrd({12.5, -3}, {20, 7}, true, u"%%c <> \U0001F600");
    EXPECT_EQ(d->type, kEntTypeDimOrd);
    EXPECT_EQ(std::u16string(d->GetTypeName()), u"Ordinate Dimension");
    EXPECT_TRUE(d->flags & kEntDimOwn);
    EXPECT_EQ(d->GetGeomSize(), 32u);
    const WrittenRecord w = WriteRecord(*d);
    // The dimension's own part starts after the common entity bytes: style id at 0, flags at 8,
    // four doubles from 12 to 43 in the order point x, point y, leader end x, leader end y, then
    // the override from 44. These offsets are the file format; moving one makes saved drawings
    // unreadable.
    const uint8_t* p = w.bytes.data() + w.baseSize;
    uint64_t styleId = 0;
    std::memcpy(&styleId, p, 8);
    EXPECT_EQ(styleId, dimStyle->key);
    uint32_t flagsWord = 0;
    std::memcpy(&flagsWord, p + 8, 4);
    EXPECT_EQ(flagsWord, VzDbDimOrd::kFlagXDatum);
    double values[4];
    std::memcpy(values, p + 12, sizeof values);
    EXPECT_EQ(values[0], 12.5);
    EXPECT_EQ(values[1], -3);
    EXPECT_EQ(values[2], 20);
    EXPECT_EQ(values[3], 7);
    VzDbDimOrd copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(DimOrdState::Of(copy), DimOrdState::Of(*d));
    // Loading works out the value again but leaves the text as a star, as on a new dimension,
    // until Update is called.
    EXPECT_EQ(copy.MeasuredValue(), 12.5);
    EXPECT_EQ(copy.MeasuredText(), u"*");
    EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);

    // Before version 54 the elevation follows the leader end.
    for (int32_t version : {53, 54}) {
        RecordBytes b;
        PutOldCommonPart(b, version, 900, 4.5);
        b.Put<uint64_t>(dimStyle->key).Put<uint32_t>(3);
        b.Put<double>(1).Put<double>(2).Put<double>(1).Put<double>(4);
        if (version < 54)
            b.Put<double>(12);
        b.Put<uint16_t>(2).Put<char16_t>(u'h').Put<char16_t>(u'i');
        VzDbDimOrd o(model);
        VzStream s;
        ASSERT_TRUE(StreamOpenMemory(s, b.data.data(), b.data.size()));
        // The bytes are opened bare, so the version has to be set by hand before Load, which picks
        // the layout by it.
        s.version = version;
        s.idsByVersion = true;
        ASSERT_TRUE(o.Load(s)) << version;
        // The count shows that the loader took exactly the bytes of its version. Skipping or
        // inventing the 8-byte elevation would shift the override's length and text.
        EXPECT_EQ(s.count, b.data.size()) << version;
        EXPECT_EQ(DimOrdState::Of(o), (DimOrdState{1, 2, 1, 4, 3, u"hi", dimStyle})) << version;
        // In version 53 the trailing 12 wins over the 4.5 of the common part; in version 54 there
        // is no trailing value and 4.5 stands.
        EXPECT_EQ(o.elevation, version < 54 ? 12 : 4.5) << version;
    }

    // 44 is the offset of the override in the dimension's own part: 8 bytes of style id, 4 of
    // flags and 32 of coordinates.
    ExpectUnknownStyleAndLongOverrideRefused<VzDbDimOrd>(model, w, 44);
    bool error = false;
    // Cut short anywhere.
    for (size_t cut : {size_t{4}, size_t{30}, w.bytes.size() - w.baseSize - 1}) {
        // A cut at 4 ends within the style id, one at 30 within the leader end's x (bytes 28 to
        // 35), and the last one drops just the final byte of the record.
        std::vector<uint8_t> bytes(w.bytes.begin(), w.bytes.begin() + static_cast<long>(w.baseSize + cut));
        VzDbDimOrd e(model);
        EXPECT_FALSE(ReadRecord(e, bytes, 0, &error)) << cut;
    }
    // A coordinate that is not a number reads as 0.
    std::vector<uint8_t> damaged = w.bytes;
    const double inf = INFINITY;
    // Offset 12 is the point's x. The load still succeeds, so one bad coordinate doesn't cost the
    // whole entity.
    std::memcpy(damaged.data() + w.baseSize + 12, &inf, 8);
    VzDbDimOrd f(model);
    ASSERT_TRUE(ReadRecord(f, damaged));
    EXPECT_EQ(f.DefPoint().x, 0);
}

TEST_F(DimOrdTest, GeometryRecordAndCopies) {
    VzDbDimOrd* d = DimOrd({1, 2}, {5, 9}, false, u"x");
    std::vector<uint8_t> geom(d->GetGeomSize());
    ASSERT_TRUE(d->GetGeom(geom.data(), geom.size()));
    // A block of the wrong size is refused, here one byte short of the 32.
    EXPECT_FALSE(d->SetGeom(geom.data(), geom.size() - 1));
    // The move puts the dimension elsewhere, so the values checked below can only come from the
    // saved block.
    d->Move({5, 5});
    ASSERT_TRUE(d->SetGeom(geom.data(), geom.size()));
    EXPECT_EQ(d->DefPoint().x, 1);
    EXPECT_EQ(d->LeaderEnd().y, 9);
    VzDbEntity* copy = d->CopyToBlock(model);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->type, kEntTypeDimOrd);
    const auto& c = static_cast<const VzDbDimOrd&>(*copy);
    EXPECT_EQ(DimOrdState::Of(c), DimOrdState::Of(*d));
    EXPECT_EQ(c.MeasuredValue(), d->MeasuredValue());
    EXPECT_EQ(d->CopyToBlock(nullptr), nullptr);
}

TEST_F(DimOrdTest, PropertyValuesRowsAndTexts) {
    VzDbDimOrd* d = DimOrd({12.5, 3}, {20, 30}, true, u"");
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIM_DIMSTYLE));
    EXPECT_EQ(x.handle, dimStyle);
    EXPECT_EQ(x.text, dimStyle->GetName());
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIM_MEAS));
    EXPECT_EQ(x.doubleValue, 12.5);
    EXPECT_EQ(x.text, u"12.5");
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIMORD_XDATUM));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIMORD_TPY));
    EXPECT_EQ(x.doubleValue, 30);
    // 6106 is one past the leader end's y, 6105, the last of the ordinate ids.
    EXPECT_FALSE(d->GetProp(6106));
    std::u16string text;
    ASSERT_TRUE(d->GetPropText(VZ_PROP_DIMORD_DPX, text));
    EXPECT_EQ(text, u"12.5");
    EXPECT_FALSE(d->GetPropText(VZ_PROP_DIMORD_XDATUM, text));  // the axis has no text form
    EXPECT_FALSE(d->SetPropText(VZ_PROP_DIMORD_XDATUM, u"0"));
    EXPECT_FALSE(d->SetPropText(VZ_PROP_DIM_MEAS, u"4"));
    // The elevation from text is stored without a change record.
    ASSERT_TRUE(d->SetPropText(kPropEntElevation, u"7.25"));
    EXPECT_EQ(d->elevation, 7.25);
    EXPECT_TRUE(log.TakePropIds().empty());

    EXPECT_EQ(d->GetOwnPropRowCount(), 8);
    VzPropItem row;
    row.Init();
    std::vector<int32_t> ids;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(d->GetPropRow(i, row));
        ids.push_back(row.id);
    }
    // Row 0 carries no property id. The axis, 6101, can be read and put as a property but has no
    // row here.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 6001, 6102, 6103, 6104, 6105, 6003, 6004}));
    // Row 6 is the measured value, 6003, which follows from the point and so can't be edited.
    ASSERT_TRUE(d->GetPropRow(6, row));
    EXPECT_TRUE(row.readOnly);
    EXPECT_FALSE(d->GetPropRow(8, row));
    // The whole window (general rows first) shows the elevation once.
    int elevationRows = 0;
    for (int i = 0; i < d->GetPropRowCount(); ++i) {
        ASSERT_TRUE(d->GetAnyPropRow(i, row)) << i;
        elevationRows += row.id == kPropEntElevation ? 1 : 0;
    }
    EXPECT_EQ(elevationRows, 1);
    EXPECT_FALSE(d->GetAnyPropRow(d->GetPropRowCount(), row));
}

}  // namespace
}  // namespace undo_test
