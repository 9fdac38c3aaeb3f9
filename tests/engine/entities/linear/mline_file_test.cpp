// The multiline's record in the drawing file, records of older versions, damaged records, and the undo of
// its property puts.

#include <cstring>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "entities/linear/polyline.h"
#include "mline_test_support.h"
#include "record_test_bytes.h"

namespace undo_test {
namespace {

// Writes multilines to records, reads them back, and checks that damaged records are refused; a
// helper compares two multilines vertex by vertex. A record holds the style's key, the flags and
// settings, and then a count followed by the vertices, so the tests find a value by adding up the
// sizes before it. The later tests put properties through the engine-wide exchange inside one undo
// group, and check the rows and texts of the current vertex.
void ExpectSameVertices(const VzDbMline& a, const VzDbMline& b) {
    // A failed ASSERT leaves only this helper, not the calling test; it keeps the loop from
    // passing when one list is merely shorter.
    ASSERT_EQ(a.VertexCount(), b.VertexCount());
    for (const VzVertex *v = a.FirstVertex(), *w = b.FirstVertex(); v && w; v = v->Next(), w = w->Next()) {
        EXPECT_EQ(v->x, w->x);
        EXPECT_EQ(v->y, w->y);
        EXPECT_EQ(v->z, w->z);
        EXPECT_EQ(v->bulge, w->bulge);
    }
}

TEST_F(MlineTest, RecordReadsBackWhatIsWritten) {
    VzDbMlineStyle* style = Style({0.5, -0.25});
    VzDbMline* m = Mline(style, {{1, 2}, {3.5, -4}, {7, 1.0 / 3.0}}, true, 101);
    m->VertexAt(1)->bulge = 0.75;
    m->VertexAt(2)->z = -6;
    // An extra flag bit, set to check that the flags are stored as a whole and not just the closed
    // bit.
    m->mlineFlags |= 0x40;
    m->scale = 2.5;
    m->justification = 2;
    m->reserved = 9.25;
    const WrittenRecord w = WriteRecord(*m);
    // Style key 8, flags 4, one byte each for justification and fit, scale and reserved value 8
    // each, and the vertex count 4. Each vertex takes 32 bytes: x, y, z and bulge.
    ASSERT_EQ(w.bytes.size(), w.baseSize + 8 + 4 + 1 + 1 + 8 + 8 + 4 + 3 * 32);
    uint64_t id = 0;
    std::memcpy(&id, w.bytes.data() + w.baseSize, sizeof id);
    EXPECT_EQ(id, style->key);

    VzDbMline copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.GetStyle(), style);
    EXPECT_EQ(copy.mlineFlags, m->mlineFlags);
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_EQ(copy.fit, 101);
    EXPECT_EQ(copy.justification, 2);
    EXPECT_EQ(copy.scale, 2.5);
    EXPECT_EQ(copy.reserved, 9.25);
    ExpectSameVertices(copy, *m);
    EXPECT_TRUE(copy.IsChanged());
    // The original and the copy each hold a reference to the style.
    EXPECT_EQ(style->RefCount(), 2u);
}

TEST_F(MlineTest, Version57HasNoBulgesAndNoReservedValue) {
    VzDbMlineStyle* style = Style({1, -1});
    RecordBytes b;
    PutOldCommonPart(b, 57, 99);
    // In this version the scale is followed directly by the vertex count, with no reserved value
    // between them.
    b.Put<uint64_t>(style->key).Put<uint32_t>(1).Put<int8_t>(0).Put<int8_t>(0).Put<double>(3.0);
    b.Put<int32_t>(2);
    // Three doubles for each vertex. Read as four, the x of the second vertex would be taken for
    // the bulge of the first.
    b.Put<double>(1).Put<double>(2).Put<double>(3);
    b.Put<double>(4).Put<double>(5).Put<double>(6);
    VzDbMline m(model);
    ASSERT_TRUE(ReadRecord(m, b.data, 57));
    EXPECT_EQ(m.scale, 3.0);
    EXPECT_EQ(m.reserved, 0.0);
    ASSERT_EQ(m.VertexCount(), 2);
    EXPECT_EQ(m.VertexAt(1)->x, 4.0);
    EXPECT_EQ(m.VertexAt(1)->z, 6.0);
    EXPECT_EQ(m.VertexAt(1)->bulge, 0.0);
}

// Anything that cannot be read in full has to fail and report an error. The style is required as
// well: an unknown key fails the record, whereas an unknown arrow id only leaves a line without
// that arrow.
TEST_F(MlineTest, DamagedRecordsFail) {
    VzDbMlineStyle* style = Style({1, -1});
    VzDbMline* m = Mline(style, {{0, 0}, {1, 1}});
    const WrittenRecord w = WriteRecord(*m);
    // Offset of the vertex count: everything in the multiline's own part that comes before it.
    const size_t countAt = w.baseSize + 8 + 4 + 1 + 1 + 8 + 8;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        auto bytes = w.bytes;
        const uint64_t unknown = 987654;
        std::memcpy(bytes.data() + w.baseSize, &unknown, sizeof unknown);
        cases.push_back({"unknown style", bytes});
    }
    // 3 is one more than the two vertices present, -1 is no count at all, and 0x7FFFFFFF times 32
    // bytes is far more than the record holds and more than 32 bits can express.
    for (int32_t count : {3, -1, 0x7FFFFFFF}) {
        auto bytes = w.bytes;
        std::memcpy(bytes.data() + countAt, &count, sizeof count);
        cases.push_back({"count", bytes});
    }
    // Cuts into the last vertex, so the count is right but the data ends early.
    cases.push_back({"truncated", std::vector<uint8_t>(w.bytes.begin(), w.bytes.end() - 5)});
    for (const Case& c : cases) {
        VzDbMline copy(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, c.bytes, 0, &error)) << c.name;
        EXPECT_TRUE(error) << c.name;
    }

    // A multiline without a style is written with the standard style, which it takes when read.
    VzDbMline* bare = Mline(nullptr, {{0, 0}, {1, 1}});
    const WrittenRecord wb = WriteRecord(*bare);
    VzDbMline copy(model);
    ASSERT_TRUE(ReadRecord(copy, wb.bytes));
    EXPECT_EQ(copy.GetStyle(), drawing.MlineStyles().FindStandard());
}

// Seven property changes from six calls are heard in order and undone together, since they share
// one group.
TEST_F(MlineTest, PropertyPutsAreAnnouncedAndUndone) {
    VzDbMlineStyle* style = Style({1, -1});
    VzDbMlineStyle* other = Style({2, -2});
    VzDbMline* m = Mline(style, {{0, 0}, {10, 0}, {10, 10}}, false, 5);
    m->VertexAt(0)->bulge = 0.5;
    VzPropExchange& x = EnginePropExchange();

    drawing.undo.BeginGroup();
    // Going from fit 5 to 0 also clears the bulges. Only vertex 0 has one, so a single bulge event
    // comes, and it comes before that of the fit.
    x.intValue = 0;
    EXPECT_TRUE(m->PutProp(kPropMlineFit, kVzPropInt));
    x.handle = other;
    EXPECT_TRUE(m->PutProp(kPropMlineStyle, kVzPropHandle));
    x.doubleValue = 4.0;
    EXPECT_TRUE(m->PutProp(kPropMlineScale, kVzPropDouble));
    x.intValue = 2;
    EXPECT_TRUE(m->PutProp(kPropMlineJust, kVzPropInt));
    x.SetBool(true);
    EXPECT_TRUE(m->PutProp(kPropMlineClosed, kVzPropBool));
    EXPECT_TRUE(m->SetPropText(kPropVertexX, u"-3"));  // the current vertex: the last one added
    drawing.undo.EndGroup();
    EXPECT_EQ(PropEvents(), (std::vector<int32_t>{kPropVertexBulge, kPropMlineFit, kPropMlineStyle,
                                                  kPropMlineScale, kPropMlineJust, kPropMlineClosed,
                                                  kPropVertexX}));
    // Refused values change nothing.
    x.doubleValue = -1.0;
    EXPECT_FALSE(m->PutProp(kPropMlineScale, kVzPropDouble));
    x.intValue = 3;
    EXPECT_FALSE(m->PutProp(kPropMlineJust, kVzPropInt));
    // An entity of the same drawing, but not a multiline style.
    x.handle = m;
    EXPECT_FALSE(m->PutProp(kPropMlineStyle, kVzPropHandle));
    EXPECT_TRUE(PropEvents().empty());

    ASSERT_TRUE(drawing.undo.Undo(model));
    // The cleared bulge has to come back along with the fit, or the multiline would not be as it
    // was.
    EXPECT_EQ(m->fit, 5);
    EXPECT_EQ(m->VertexAt(0)->bulge, 0.5);
    EXPECT_EQ(m->GetStyle(), style);
    EXPECT_EQ(m->scale, 1.0);
    EXPECT_EQ(m->justification, 1);
    EXPECT_FALSE(m->IsClosed());
    EXPECT_EQ(m->VertexAt(2)->x, 10.0);
    ASSERT_TRUE(drawing.undo.Redo(model));
    EXPECT_EQ(m->fit, 0);
    EXPECT_EQ(m->VertexAt(0)->bulge, 0.0);
    EXPECT_EQ(m->GetStyle(), other);
    EXPECT_EQ(m->scale, 4.0);
    EXPECT_EQ(m->justification, 2);
    EXPECT_TRUE(m->IsClosed());
    EXPECT_EQ(m->VertexAt(2)->x, -3.0);
}

// The number of rows depends on the fit: 25 without one, 14 for 5 and 6, and 17 for 101. Row
// numbers start at 0, so the count itself is the first invalid row.
TEST_F(MlineTest, RowsAndSegmentTexts) {
    VzDbMline* m = Mline(Style({1, -1}), {{0, 0}, {3, 0}, {3, 4}}, true);
    struct Case {
        int32_t fit;
        int rows;
    };
    for (const Case& c : {Case{0, 25}, Case{5, 14}, Case{6, 14}, Case{101, 17}}) {
        m->SetFit(c.fit);
        EXPECT_EQ(m->GetOwnPropRowCount(), c.rows) << c.fit;
        VzPropItem row;
        EXPECT_TRUE(m->GetPropRow(c.rows - 1, row)) << c.fit;
        EXPECT_FALSE(m->GetPropRow(c.rows, row)) << c.fit;
    }
    // The loop ends with a fit of 101; the segment checks below are made without a fit.
    m->SetFit(0);
    std::u16string text;
    // The current vertex is the last one: its segment is the closing one back to vertex 0.
    ASSERT_TRUE(m->GetPropText(11, text));
    EXPECT_EQ(text, u"2 - 0");
    ASSERT_TRUE(m->GetPropText(kPropVertexSegLength, text));
    // Only the first digit is compared, so the number of decimals does not matter. The closing
    // segment from (3,4) to (0,0) has length 5.
    EXPECT_EQ(text.substr(0, 1), u"5");
    // Typing a segment length moves the closing segment's end, the first vertex.
    EXPECT_TRUE(m->SetPropText(kPropVertexSegLength, u"10"));
    // The current vertex stays and the far end moves along the same direction: from (3,4), 10
    // units toward the origin is a step of (-6,-8), which ends at (-3,-4).
    EXPECT_NEAR(m->FirstVertex()->x, -3.0, 1e-12);
    EXPECT_NEAR(m->FirstVertex()->y, -4.0, 1e-12);
}

}  // namespace
}  // namespace undo_test
