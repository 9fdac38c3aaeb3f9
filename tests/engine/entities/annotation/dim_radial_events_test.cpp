// What a host procedure hears of the diametric and radial dimensions' changes, undo and redo of them, and
// their property values, rows and texts.

#include <functional>
#include <numbers>
#include <vector>

#include "../../database/edit_undo_check.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "dim_radial_test_support.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/object_id.h"

namespace undo_test {
namespace {

using std::numbers::pi;

// Runs the same kinds of check on diametric and radial dimensions, which share one class but
// answer to separate property ids. The first test takes a table of single edits, each on a fresh
// dimension with its three points on one line, and gives the edit, a state snapshot and the
// expected ids to the shared undo helper. The second reads values, window rows and texts of one
// dimension of each kind. Typed values pass through the engine-wide exchange record, which is
// filled before a put and read straight after a get.
TEST_F(DimRadialTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbDimRadial&)>;
    struct Case {
        const char* name;
        // Chooses the kind, and with it the ids to expect: coordinates are 6071 to 6078 for a
        // diametric dimension and 6086 to 6091 for a radial one, while style 6001 and text 6004
        // are common to both.
        bool diametric;
        Op op;
        // Lists just the coordinates whose value differs afterwards. The mirror about x = 5 takes
        // the centre from 0 to 10 and the text from 10 to 0 but leaves the radius point at 5, so
        // only 6071 and 6077 are heard. Scaling by 2 keeps every y at 0, which leaves 6073 and
        // 6077.
        std::vector<int32_t> events;
    };
    VzDbDimStyle* other = drawing.DimStyles().Add(u"Other");
    ASSERT_NE(other, nullptr);
    // Every case starts from centre (0, 0), radius point (5, 0), text point (10, 0).
    const Case cases[] = {
        {"centre: the text keeps its place", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetCenter({1, 0})); }, {6071}},
        {"radius point", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetRadiusPoint({0, 6})); },
         {6073, 6074, 6077, 6078}},
        {"text turns the dimension", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetTextPos({0, 8}, 0)); },
         {6073, 6074, 6077, 6078}},
        {"text slides", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetTextPos({12, 0.5}, -1)); }, {6077}},
        {"text slides inside", false, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetTextPos({2, -1}, -1)); }, {6090}},
        {"move", true, [](VzDbDimRadial& d) { d.Move({1, -1}); }, {6071, 6072, 6073, 6074, 6077, 6078}},
        {"move, radial", false, [](VzDbDimRadial& d) { d.Move({1, -1}); }, {6086, 6087, 6088, 6089, 6090, 6091}},
        {"rotate", false, [](VzDbDimRadial& d) { d.Rotate({0, 0}, pi / 2); }, {6088, 6089, 6090, 6091}},
        {"scale", true, [](VzDbDimRadial& d) { d.Scale({0, 0}, 2, 2); }, {6073, 6077}},
        {"mirror", true, [](VzDbDimRadial& d) { d.Mirror(5, 0, 5, 1); }, {6071, 6077}},
        {"far grip", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.MoveGrip(2, {0, -7})); }, {6073, 6074, 6077, 6078}},
        {"text grip", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.MoveGrip(3, {0, 8})); }, {6073, 6074, 6077, 6078}},
        {"text", true, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetTextOverride(u"x <>")); }, {6004}},
        {"style", false, [other](VzDbDimRadial& d) { EXPECT_TRUE(d.SetDimStyle(other)); }, {6001}},
        {"centre x put", true, [](VzDbDimRadial& d) {
             EnginePropExchange().doubleValue = 2;
             EXPECT_TRUE(d.PutProp(VZ_PROP_DIMDIA_CPX, kVzPropDouble));
         }, {6071}},
        // (10, 3) lies beyond the snap distance of the line: the text goes there and the dimension turns.
        {"text y as text", false, [](VzDbDimRadial& d) { EXPECT_TRUE(d.SetPropText(VZ_PROP_DIMRAD_TPY, u"3 m")); },
         {6088, 6089, 6091}},
        {"style handle put", false, [other](VzDbDimRadial& d) {
             EnginePropExchange().handle = other;
             EXPECT_TRUE(d.PutProp(VZ_PROP_DIM_DIMSTYLE, kVzPropHandle));
         }, {6001}},
        // Nothing changes, nothing is heard.
        {"same centre", true, [](VzDbDimRadial& d) { d.SetCenter({0, 0}); }, {}},
        {"same text", true, [](VzDbDimRadial& d) { EXPECT_FALSE(d.SetTextOverride(u"\t")); }, {}},
        {"NaN radius point", false, [](VzDbDimRadial& d) { EXPECT_FALSE(d.SetRadiusPoint({std::nan(""), 1})); }, {}},
        {"NaN text x as value", false, [](VzDbDimRadial& d) {
             // What PutProp returns is left open here; the case asks only that a NaN changes
             // nothing and is not announced.
             EnginePropExchange().doubleValue = std::nan("");
             d.PutProp(VZ_PROP_DIMRAD_TPX, kVzPropDouble);
         }, {}},
        {"radial ids refused by the diametric", true, [](VzDbDimRadial& d) {
             EXPECT_FALSE(d.SetPropText(VZ_PROP_DIMRAD_CPX, u"1"));
         }, {}},
        {"measured value refused", true, [](VzDbDimRadial& d) {
             EXPECT_FALSE(d.SetPropText(VZ_PROP_DIM_MEAS, u"1"));
         }, {}},
        {"move by nothing", true, [](VzDbDimRadial& d) { d.Move({0, 0}); }, {}},
    };
    for (const Case& c : cases) {
        // The text starts outside the circle, at twice the radius, and on the line through the
        // other two points. Text positions near that line slide along it, and those farther off
        // turn the dimension.
        VzDbDimRadial* d = Make(c.diametric, {0, 0}, {5, 0}, {10, 0});
        ExpectEditHeardAndUndone(
            drawing, model, log, [&] { return RadialState::Of(*d); }, [&] { c.op(*d); }, c.events, c.name);
    }
}

TEST_F(DimRadialTest, PropertyValuesRowsAndTexts) {
    VzDbDimRadial* dia = Make(true, {0, 0}, {5, 0}, {10, 0}, u"a<>");
    VzDbDimRadial* rad = Make(false, {0, 0}, {5, 0}, {10, 0});
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(dia->GetProp(VZ_PROP_DIM_DIMSTYLE));
    EXPECT_EQ(x.handle, dimStyle);
    EXPECT_EQ(x.text, dimStyle->GetName());
    // Lengths are written by the rules of the owning drawing, so the expected texts come from the
    // same formatter and not from fixed strings.
    const VzDrawing* owner = dia->GetDrawing();
    ASSERT_TRUE(dia->GetProp(VZ_PROP_DIM_MEAS));
    // The same points measure 10 on the diametric dimension, twice the radius of 5, and 5 on the
    // radial one.
    EXPECT_EQ(x.doubleValue, 10);
    EXPECT_EQ(x.text, FormatLengthText(owner, 10));
    ASSERT_TRUE(rad->GetProp(VZ_PROP_DIM_MEAS));
    EXPECT_EQ(x.doubleValue, 5);
    ASSERT_TRUE(dia->GetProp(VZ_PROP_DIM_TEXT));
    // The property gives the override as stored, with its <> mark not yet replaced by the
    // measurement.
    EXPECT_EQ(x.text, u"a<>");
    ASSERT_TRUE(rad->GetProp(VZ_PROP_DIMRAD_TPX));
    EXPECT_EQ(x.doubleValue, 10);
    EXPECT_FALSE(rad->GetProp(VZ_PROP_DIMDIA_TPX));
    EXPECT_FALSE(dia->GetProp(6079));

    struct RowCase {
        VzDbDimRadial* dim;
        int count;
        std::vector<int32_t> ids;
    };
    // The count includes the heading row, which the id list leaves out: 11 rows for 10 ids, and 10
    // rows for 9.
    for (const RowCase& c : {RowCase{dia, 11, {6001, 6071, 6072, 6073, 6074, 6077, 6078, 5051, 6003, 6004}},
                             RowCase{rad, 10, {6001, 6086, 6087, 6088, 6089, 6090, 6091, 6003, 6004}}}) {
        EXPECT_EQ(c.dim->GetOwnPropRowCount(), c.count);
        VzPropItem row;
        row.Init();
        ASSERT_TRUE(c.dim->GetPropRow(0, row));
        EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
        std::vector<int32_t> ids;
        for (int i = 1; i < c.count; ++i) {
            ASSERT_TRUE(c.dim->GetPropRow(i, row));
            ids.push_back(row.id);
            if (row.id == VZ_PROP_DIM_DIMSTYLE) {
                EXPECT_EQ(row.editKind, VZ_EDIT_LIST);
                // The style row offers one choice for each dimension style of the drawing, so
                // adding a style lengthens the list.
                EXPECT_EQ(row.choiceCount, drawing.DimStyles().Count());
            } else {
                EXPECT_EQ(row.editKind, VZ_EDIT_VALUE);
            }
            // Compares both ways: the measured value has to be read-only, and every other row has
            // to be editable.
            EXPECT_EQ(row.readOnly != 0, row.id == VZ_PROP_DIM_MEAS) << row.id;
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_FALSE(c.dim->GetPropRow(c.count, row));
    }

    std::u16string text;
    ASSERT_TRUE(dia->GetPropText(VZ_PROP_DIMDIA_RPX, text));
    EXPECT_EQ(text, FormatLengthText(owner, 5));
    ASSERT_TRUE(dia->GetPropText(VZ_PROP_DIM_DIMSTYLE, text));
    // As text the style is its serial number, whereas GetProp above puts the style's name in the
    // exchange text. SetPropText expects the serial too.
    EXPECT_EQ(text, UInt64ToText(dimStyle->Serial()));
    // The far point is a value, not a text of the property window.
    EXPECT_FALSE(dia->GetPropText(VZ_PROP_DIMDIA_FPX, text));
    EXPECT_FALSE(dia->SetPropText(VZ_PROP_DIMDIA_FPX, u"1"));
    // A text that is no number reads as 0.
    EXPECT_TRUE(rad->SetPropText(VZ_PROP_DIMRAD_CPX, u"abc"));
    EXPECT_EQ(rad->Center().x, 0);
    EXPECT_TRUE(rad->SetPropText(VZ_PROP_DIMRAD_CPX, u"2.5 m"));
    // The number at the front is taken and the unit after it does not stop the reading.
    EXPECT_EQ(rad->Center().x, 2.5);
    // The radius point stays at 5 while the centre goes to 2.5, so the radius becomes 5 - 2.5 =
    // 2.5, and it is current without a call to Update.
    EXPECT_EQ(rad->MeasuredValue(), 2.5);
    // The text is a readable number, but no style of the drawing has that serial, so the put is
    // refused.
    EXPECT_FALSE(dia->SetPropText(VZ_PROP_DIM_DIMSTYLE, u"999999"));
}

}  // namespace
}  // namespace undo_test
