// The multiline's property rows: the row table of each fit kind, the read-only corner rows, the texts of
// the current vertex and its segment and what typing them does, and the values the rows refuse.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "database/prop_item.h"
#include "database/value_text.h"
#include "entities/linear/polyline.h"
#include "foundation/number_text.h"
#include "foundation/utf_convert.h"
#include "mline_test_support.h"

namespace undo_test {
namespace {

// What a test compares of a property row.
struct Row {
    int32_t id;
    int32_t editKind;
    uint32_t flags;  // read-only 1, rebuild 2
};

bool operator==(const Row& a, const Row& b) { return a.id == b.id && a.editKind == b.editKind && a.flags == b.flags; }
void PrintTo(const Row& r, std::ostream* os) { *os << "{" << r.id << ", " << r.editKind << ", " << r.flags << "}"; }

class MlinePropsTest : public MlineTest {
protected:
    std::u16string Text(VzDbMline& m, int32_t id) {
        std::u16string out = u"?";
        EXPECT_TRUE(m.GetPropText(id, out)) << id;
        return out;
    }
    std::u16string Length(double value) const { return FormatLengthText(&drawing, value); }
    void MakeCurrent(VzDbMline& m, int index) {
        ASSERT_TRUE(m.SetPropText(1, IntToText(index)));
        ASSERT_EQ(m.current, m.VertexAt(index));
    }
    static std::vector<Row> Rows(const VzDbMline& m) {
        std::vector<Row> rows;
        for (int i = 0; i < m.GetOwnPropRowCount(); ++i) {
            VzPropItem item;
            EXPECT_TRUE(m.GetPropRow(i, item)) << i;
            rows.push_back({item.id, item.editKind,
                            (item.readOnly ? uint32_t{VZ_ROW_READONLY} : 0) | (item.rebuildRows ? uint32_t{VZ_ROW_REBUILD} : 0)});
        }
        return rows;
    }
};

TEST_F(MlinePropsTest, RowTableOfEachFitKind) {
    VzDbMline* m = Mline(Style({1, -1}), {{0, 0}, {4, 0}, {4, 4}});
    MakeCurrent(*m, 1);
    constexpr int32_t H = VZ_EDIT_HEADING, V = VZ_EDIT_VALUE, L = VZ_EDIT_LIST, T = VZ_EDIT_TOGGLE;
    constexpr uint32_t R = VZ_ROW_READONLY;
    // Headings are read-only rows.
    const std::vector<Row> common = {{0, H, R},    {5351, L, 0}, {5352, T, 0}, {5353, V, 0},
                                     {5355, T, 0}, {5051, V, 0}, {5357, V, R}, {5358, V, R},
                                     {5356, L, VZ_ROW_REBUILD}, {5354, V, R}, {0, H, R}, {1, V, 0},
                                     {10001, V, 0}, {10002, V, 0}};
    std::vector<Row> bulge = common;
    bulge.insert(bulge.end(), {{10021, V, 0}, {0, H, R}, {11, V, R}, {10014, V, 0}, {10015, V, 0},
                               {10016, V, 0}, {10017, V, 0}, {10022, V, 0}, {10023, V, 0}, {10024, V, R},
                               {10025, V, R}});
    std::vector<Row> round = common;
    round.insert(round.end(), {{10007, V, 0}, {20, V, 0}, {21, V, 0}});
    struct Case {
        int32_t fit;
        std::vector<Row> rows;
    };
    for (const Case& c : {Case{0, bulge}, Case{5, common}, Case{6, common}, Case{101, round}, Case{7, {}}}) {
        SCOPED_TRACE(c.fit);
        m->fit = c.fit;  // 7 is no kind SetFit takes: set as a damaged record would leave it
        EXPECT_EQ(Rows(*m), c.rows);
        VzPropItem item;
        EXPECT_FALSE(m->GetPropRow(static_cast<int>(c.rows.size()), item));
    }

    // The choices: style serials, the three justification texts, no/yes, the four fit kinds. (These tests
    // run without a language table, so a key shows as itself.)
    m->fit = 0;
    VzPropItem item;
    ASSERT_TRUE(m->GetPropRow(1, item));
    std::vector<int64_t> serials;
    for (const VzDbMlineStyle* s = drawing.MlineStyles().FirstStyle(); s; s = drawing.MlineStyles().NextStyle(s))
        serials.push_back(static_cast<int64_t>(s->Serial()));
    std::sort(serials.begin(), serials.end());
    std::vector<int64_t> choices = item.choices;
    std::sort(choices.begin(), choices.end());
    EXPECT_EQ(choices, serials);
    ASSERT_TRUE(m->GetPropRow(2, item));
    EXPECT_EQ(item.choiceText[0], u"MLINE_TOP");
    EXPECT_EQ(item.choiceText[1], u"MLINE_ZERO");
    EXPECT_EQ(item.choiceText[2], u"MLINE_BOTTOM");
    ASSERT_TRUE(m->GetPropRow(4, item));
    EXPECT_EQ(item.choiceText[0], u"PROP_NO");
    EXPECT_EQ(item.choiceText[1], u"PROP_YES");
    ASSERT_TRUE(m->GetPropRow(8, item));
    EXPECT_EQ(item.choices, (std::vector<int64_t>{0, 5, 6, 101}));
    EXPECT_EQ(item.caption, u"PROP_PLINE_FIT");
}

// The corner rows of the round kind are read-only for fixed corners and at the ends of an open multiline.
TEST_F(MlinePropsTest, CornerRowsReadOnlyAtOpenEndsAndForFixedCorners) {
    VzDbMline* m = Mline(Style({1, -1}), {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false, 101);
    struct Case {
        const char* name;
        bool closed;
        int current;
        bool fixedCorners;
        bool readOnly;
    };
    const Case cases[] = {
        {"open, first vertex", false, 0, false, true},
        {"open, last vertex", false, 3, false, true},
        {"open, middle vertex", false, 1, false, false},
        {"closed, last vertex", true, 3, false, false},
        {"closed, fixed corners", true, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m->SetClosed(c.closed);
        m->mlineFlags = c.fixedCorners ? m->mlineFlags | kMlineFixedCorners : m->mlineFlags & ~kMlineFixedCorners;
        MakeCurrent(*m, c.current);
        const std::vector<Row> rows = Rows(*m);
        ASSERT_EQ(rows.size(), 17u);
        for (int i = 14; i < 17; ++i)
            EXPECT_EQ(rows[i].flags, c.readOnly ? VZ_ROW_READONLY : 0u) << i;
    }
}

// Without a segment (the last vertex of an open multiline) the segment rows show nothing and typing into
// them changes nothing; a closed multiline's last segment ends at vertex 0.
TEST_F(MlinePropsTest, SegmentRowsOfTheLastVertex) {
    VzDbMline* m = Mline(Style({1, -1}), {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    MakeCurrent(*m, 3);
    for (int32_t id : {11, 10014, 10015, 10016, 10017, 10022, 10023, 10024, 10025}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Text(*m, id), u"");
        EXPECT_TRUE(m->SetPropText(id, u"2"));
    }
    EXPECT_EQ(m->VertexAt(0)->x, 0.0);
    EXPECT_EQ(m->VertexAt(3)->bulge, 0.0);
    EXPECT_TRUE(PropEvents().empty());

    m->SetClosed(true);
    EXPECT_EQ(Text(*m, 11), u"3 - 0");
    EXPECT_EQ(Text(*m, 10014), Length(0));
    EXPECT_EQ(Text(*m, 10015), Length(-4));
    EXPECT_EQ(Text(*m, 10017), Length(4));

    // Row 1 takes only an index of a vertex.
    for (const char16_t* bad : {u"4", u"-1", u"99999999999"})
        EXPECT_TRUE(m->SetPropText(1, bad));
    EXPECT_EQ(m->current, m->VertexAt(3));
    EXPECT_EQ(Text(*m, 1), u"3");
}

// A square corner of radius 2: tangent 2 and bisector 2 (sqrt 2 - 1); typing either gives the radius back.
// A straight corner has no fillet: typing a tangent there gives radius 0, not a division by zero.
TEST_F(MlinePropsTest, CornerTangentAndBisector) {
    VzDbMline* m = Mline(Style({1, -1}), {{0, 0}, {4, 0}, {4, 4}}, false, 101);
    MakeCurrent(*m, 1);
    m->VertexAt(1)->bulge = 2.0;
    EXPECT_EQ(Text(*m, 20), Length(2.0));
    EXPECT_EQ(Text(*m, 21), Length(2.0 * (std::sqrt(2.0) - 1.0)));
    EXPECT_TRUE(m->SetPropText(20, u"3"));
    EXPECT_NEAR(m->VertexAt(1)->bulge, 3.0, 1e-12);
    EXPECT_TRUE(m->SetPropText(21, u"1"));
    EXPECT_NEAR(m->VertexAt(1)->bulge, 1.0 / (std::sqrt(2.0) - 1.0), 1e-12);
    EXPECT_TRUE(m->SetPropText(20, u"0"));
    EXPECT_EQ(m->VertexAt(1)->bulge, 0.0);
    EXPECT_EQ(Text(*m, 20), Length(0.0));

    m->VertexAt(2)->x = 8.0;
    m->VertexAt(2)->y = 0.0;
    m->VertexAt(1)->bulge = 2.0;
    EXPECT_TRUE(m->SetPropText(20, u"3"));
    EXPECT_EQ(m->VertexAt(1)->bulge, 0.0);
    EXPECT_EQ(Text(*m, 21), Length(0.0));
}

// A clockwise quarter arc from (0, 0) to (4, 0). The arc angle and the signed arc height, typed back as
// they read, keep the arc; a height picks its side by its sign; a full turn or 0 clears the bulge.
TEST_F(MlinePropsTest, ArcValuesReadAndTypedBack) {
    VzDbMline* m = Mline(Style({1, -1}), {{0, 0}, {4, 0}, {4, 4}});
    MakeCurrent(*m, 0);
    const double bulge = -std::tan(std::numbers::pi / 8.0);
    m->VertexAt(0)->bulge = bulge;
    const double radius = 2.0 / std::sin(std::numbers::pi / 4.0);
    EXPECT_EQ(Text(*m, 10025), Length(radius));
    EXPECT_EQ(Text(*m, 10024), Length(radius * std::numbers::pi / 2.0));
    EXPECT_EQ(Text(*m, 10023), Length(-(radius - radius * std::cos(std::numbers::pi / 4.0))));

    for (int32_t id : {10022, 10023}) {
        SCOPED_TRACE(id);
        const std::u16string text = Text(*m, id);
        m->VertexAt(0)->bulge = 0.7;
        EXPECT_TRUE(m->SetPropText(id, text));
        EXPECT_NEAR(m->VertexAt(0)->bulge, bulge, 1e-4);
    }

    struct Put {
        int32_t id;
        const char16_t* text;
        double bulge;
    };
    const Put puts[] = {
        {10023, u"-1", -0.5}, {10023, u"1", 0.5},  {10023, u"0", 0.0},
        {10022, u"360", 0.0}, {10022, u"-360", 0.0}, {10022, u"0", 0.0},
        {10022, u"90", std::tan(std::numbers::pi / 8.0)},
    };
    for (const Put& p : puts) {
        SCOPED_TRACE(std::to_string(p.id) + " " + ToUtf8(p.text));
        m->VertexAt(0)->bulge = 0.3;
        EXPECT_TRUE(m->SetPropText(p.id, p.text));
        EXPECT_NEAR(m->VertexAt(0)->bulge, p.bulge, 1e-12);
    }
}

// Typing a segment length moves the segment's end only for a length above 0; the start never moves.
TEST_F(MlinePropsTest, SegmentLengthMovesOnlyTheEnd) {
    VzDbMline* m = Mline(Style({1, -1}), {{1, 1}, {4, 5}, {9, 9}});
    MakeCurrent(*m, 0);
    for (const char16_t* refused : {u"-2", u"0"}) {
        SCOPED_TRACE(ToUtf8(refused));
        EXPECT_FALSE(m->SetPropText(10017, refused));
        EXPECT_EQ(m->VertexAt(0)->x, 1.0);
        EXPECT_EQ(m->VertexAt(0)->y, 1.0);
        EXPECT_EQ(m->VertexAt(1)->x, 4.0);
        EXPECT_EQ(m->VertexAt(1)->y, 5.0);
    }
    EXPECT_TRUE(PropEvents().empty());
    EXPECT_TRUE(m->SetPropText(10017, u"10"));
    EXPECT_NEAR(m->VertexAt(1)->x, 7.0, 1e-12);
    EXPECT_NEAR(m->VertexAt(1)->y, 9.0, 1e-12);
    EXPECT_TRUE(m->SetPropText(10016, u"90"));
    EXPECT_NEAR(m->VertexAt(1)->x, 1.0, 1e-12);
    EXPECT_NEAR(m->VertexAt(1)->y, 11.0, 1e-12);
    EXPECT_TRUE(m->SetPropText(10014, u"-2"));
    EXPECT_NEAR(m->VertexAt(1)->x, -1.0, 1e-12);
}

TEST_F(MlinePropsTest, ClosedFlagAreaAndRefusedValues) {
    VzDbMline* m = Mline(Style({1, -1}), {{0, 0}, {5, 0}, {5, 2.5}});
    VzPropExchange& x = EnginePropExchange();
    m->Update();
    m->flags &= ~kEntChanged;
    x.SetBool(false);
    EXPECT_TRUE(m->PutProp(kPropMlineClosed, kVzPropBool));
    EXPECT_FALSE(m->IsChanged());
    x.SetBool(true);
    EXPECT_TRUE(m->PutProp(kPropMlineClosed, kVzPropBool));
    EXPECT_TRUE(m->IsClosed());
    EXPECT_TRUE(m->IsChanged());
    EXPECT_EQ(Text(*m, kPropMlineClosed), u"1");
    // The area with five decimals, whatever the drawing's precision.
    m->area = 6.25;
    EXPECT_EQ(Text(*m, kPropMlineArea), u"6.25000");
    m->area = 1.0 / 3.0;
    EXPECT_EQ(Text(*m, kPropMlineArea), u"0.33333");

    // Refused values report it and change nothing.
    EXPECT_FALSE(m->SetPropText(kPropMlineJust, u"3"));
    EXPECT_FALSE(m->SetPropText(kPropMlineScale, u"0"));
    EXPECT_FALSE(m->SetPropText(kPropMlineStyle, u"987654"));
    EXPECT_EQ(m->justification, VzDbMline::kJustZero);
    EXPECT_EQ(m->scale, 1.0);
    const VzDbMlineStyle* other = Style({2, -2});
    EXPECT_TRUE(m->SetPropText(kPropMlineStyle, IntToText(static_cast<int32_t>(other->Serial()))));
    EXPECT_EQ(m->GetStyle(), other);
    EXPECT_EQ(Text(*m, kPropMlineStyle), IntToText(static_cast<int32_t>(other->Serial())));
}

}  // namespace
}  // namespace undo_test
