// What every dimension shares, seen through a minimal dimension class: the override setter with its
// events and undo, the measured text by the style, and the common properties and rows.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "entities/annotation/dim.h"
#include "entities/annotation/dim_text.h"
#include "foundation/object_id.h"

namespace undo_test {
namespace {

// A dimension that measures a fixed length and answers only the common properties.
class TestDim : public VzDbDim {
public:
    // Borrows the linear dimension's type, as this class has none of its own.
    explicit TestDim(VzDbBlock* owner) : VzDbDim(owner, kEntTypeDimLin) {}
    double length = 12.26;

    // The value is stored first because the text is formatted from it. Clearing kEntChanged marks
    // the dimension as up to date; a subclass that left it set would still count as changed.
    void Update() override {
        StoreMeasuredValue(length);
        FormatDimValue();
        flags &= ~kEntChanged;
    }
    // Ids below 5100 belong to the entity base and the rest to the shared dimension code. The
    // three overrides after this one split the ids at the same limit.
    bool GetProp(int32_t id) override { return id < 5100 ? GetBaseProp(id) : GetDimProp(id); }
    bool PutProp(int32_t id, int32_t kind) override { return id < 5100 ? PutBaseProp(id, kind) : PutDimProp(id, kind); }
    bool GetPropText(int32_t id, std::u16string& out) const override {
        return id < 5100 ? VzDbEntity::GetPropText(id, out) : GetDimPropText(id, out);
    }
    bool SetPropText(int32_t id, std::u16string_view text) override {
        return id < 5100 ? VzDbEntity::SetPropText(id, text) : SetDimPropText(id, text);
    }
    // An edit of the measured length, reported as geometry (ids 9001 and 9002 for the length and its half).
    void EditLength(double value) {
        // The values are captured on both sides of the edit, in the same order. The notifier
        // compares them pair by pair and sends the id of each pair that differs.
        const VzDimGeomValue before[2] = {{9001, length}, {9002, length / 2}};
        length = value;
        const VzDimGeomValue after[2] = {{9001, length}, {9002, length / 2}};
        NotifyGeometryChange(before, after);
    }
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override { return ReplayDimUndo(record, redo); }
    // The class hands over its single own row, and the shared code puts the common rows before and
    // after it.
    bool GetPropRow(int index, VzPropItem& row) const override { return GetDimPropRow(index, kOwn, 1, row); }

    static constexpr VzPropRowSpec kOwn[1] = {{7777, VZ_EDIT_VALUE, u"PROP_DIM_TPX", 0}};
};

// The property exchange is shared by the whole engine, so it is reset both before and after each
// test.
class DimCommonTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    DimCommonTest() {
        EnginePropExchange().Reset();
        style = static_cast<VzDbDimStyle*>(drawing.DimStyles().GetCurrent());
        log.Listen({VZ_EVENT_ENTPROP});
    }
    ~DimCommonTest() override { EnginePropExchange().Reset(); }

    TestDim* Dim() {
        // The dimension gets its style here, and the log is emptied after that, so neither the
        // creation nor the style is heard by the test.
        auto* d = static_cast<TestDim*>(model->AddEntity(new TestDim(model)));
        d->StoreDimStyle(style);
        log.events.clear();
        return d;
    }

    VzDbDimStyle* style = nullptr;
    EventLog log;
};

// Follows one value, 12.26, through the layers: precision 1 makes it 12.3, the style's template
// wraps it as L12.3mm, and the override then takes the template's place.
TEST_F(DimCommonTest, MeasuredTextFollowsTheStyleAndTheOverride) {
    ASSERT_NE(style, nullptr);
    TestDim* d = Dim();
    EXPECT_EQ(d->MeasuredText(), u"*");  // until the first update
    style->settings.linearPrecision = 1;
    style->settings.decimalSeparator = u'.';
    style->settings.linearFlags = 0;
    d->Update();
    EXPECT_EQ(d->MeasuredText(), u"12.3");
    style->SetTextTemplate(u"L<>mm");
    d->Update();
    EXPECT_EQ(d->MeasuredText(), u"L12.3mm");
    d->SetTextOverride(u"%%c<> approx.");
    d->Update();
    EXPECT_EQ(d->MeasuredText(), u"\u220512.3 approx.");
    // The code %%c is turned into the diameter sign when the override is set, while "<>" stays in
    // the stored text and is filled in at each update.
    EXPECT_EQ(d->TextOverride(), u"\u2205<> approx.");
}

TEST_F(DimCommonTest, OverrideChangesAreHeardOnceAndUndo) {
    TestDim* d = Dim();
    drawing.undo.BeginGroup();
    EXPECT_TRUE(d->SetTextOverride(u"%%C50"));
    drawing.undo.EndGroup();
    EXPECT_EQ(log.TakePropIds(), std::vector<int32_t>{VZ_PROP_DIM_TEXT});
    // The shown text is now out of date, and the flag asks for an update.
    EXPECT_TRUE(d->IsChanged());
    // The same text again: nothing is heard.
    EXPECT_FALSE(d->SetTextOverride(u"\u220550"));
    EXPECT_TRUE(log.TakePropIds().empty());
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_EQ(d->TextOverride(), u"");
    ASSERT_TRUE(drawing.undo.Redo(model));
    EXPECT_EQ(d->TextOverride(), u"\u220550");
}

TEST_F(DimCommonTest, GeometryChangesAreReportedValueByValue) {
    TestDim* d = Dim();
    d->EditLength(20);
    // Both ids are sent because the length and its half change together, to 20 and 10.
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{9001, 9002}));
    d->EditLength(20);
    EXPECT_TRUE(log.TakePropIds().empty());
    d->EditLength(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{9001, 9002}));
    // NaN to NaN changes nothing a host could see: it is not heard.
    d->EditLength(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(log.TakePropIds().empty());
    // While the block's NoNotify is set the edit still takes effect, but no event leaves.
    model->NoNotify = true;
    d->EditLength(3);
    model->NoNotify = false;
    EXPECT_TRUE(log.TakePropIds().empty());
}

TEST_F(DimCommonTest, OverrideKeepsWhatTheFileRecordHolds) {
    TestDim* d = Dim();
    // The last character takes two UTF-16 units, which makes the text one unit longer than the
    // limit. A plain cut would leave half of the pair at the end, so the whole pair is dropped and
    // the length ends one below the limit.
    std::u16string text(kMaxDimOverrideLength - 1, u'x');
    text += u"\U0001F600";
    d->SetTextOverride(text);
    EXPECT_EQ(d->TextOverride().size(), kMaxDimOverrideLength - 1);
}

TEST_F(DimCommonTest, CommonPropertiesAndTheirTexts) {
    TestDim* d = Dim();
    d->Update();
    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIM_DIMSTYLE));
    EXPECT_EQ(x.handle, style);
    // The exchange carries the style's handle together with its name, whereas the text form of the
    // same property below is the style's serial number.
    EXPECT_EQ(x.text, style->GetName());
    ASSERT_TRUE(d->GetProp(VZ_PROP_DIM_MEAS));
    EXPECT_EQ(x.doubleValue, 12.26);
    std::u16string text;
    ASSERT_TRUE(d->GetPropText(VZ_PROP_DIM_DIMSTYLE, text));
    EXPECT_EQ(text, UInt64ToText(style->Serial()));

    // The measured value cannot be put; a style handle must be a dimension style of this drawing.
    x.doubleValue = 3;
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIM_MEAS, kVzPropDouble));
    EXPECT_FALSE(d->SetPropText(VZ_PROP_DIM_MEAS, u"3"));
    // A handle to a real object of the same drawing, but of the wrong class. The two refusals
    // after it are a wrong value kind and a serial number that no style has.
    x.handle = drawing.TextStyles().GetCurrent();
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIM_DIMSTYLE, kVzPropHandle));
    EXPECT_FALSE(d->PutProp(VZ_PROP_DIM_DIMSTYLE, kVzPropDouble));
    EXPECT_FALSE(d->SetPropText(VZ_PROP_DIM_DIMSTYLE, u"999999"));
    EXPECT_TRUE(log.TakePropIds().empty());

    VzDbDimStyle* other = drawing.DimStyles().Add(u"Other");
    ASSERT_NE(other, nullptr);
    x.handle = other;
    EXPECT_TRUE(d->PutProp(VZ_PROP_DIM_DIMSTYLE, kVzPropHandle));
    EXPECT_TRUE(d->SetPropText(VZ_PROP_DIM_DIMSTYLE, UInt64ToText(style->Serial())));
    // A style can also be put by name, and the case of the letters does not matter: this finds
    // "Other".
    x.SetText(u"oTHER");
    EXPECT_TRUE(d->PutProp(VZ_PROP_DIM_DIMSTYLE, kVzPropText));
    EXPECT_EQ(d->DimStyle(), other);
    x.SetText(u"A<>B");
    EXPECT_TRUE(d->PutProp(VZ_PROP_DIM_TEXT, kVzPropText));
    EXPECT_TRUE(d->SetPropText(VZ_PROP_DIM_TEXT, u"C"));
    // Three style changes (to the other, back, and to the other again by name), then two override
    // changes. The refused puts added nothing.
    EXPECT_EQ(log.TakePropIds(), (std::vector<int32_t>{6001, 6001, 6001, 6004, 6004}));
    ASSERT_TRUE(d->GetPropText(VZ_PROP_DIM_TEXT, text));
    EXPECT_EQ(text, u"C");
}

// Reads the rows by index until one is refused. The expected order is a heading with id 0, the
// style, the class's own row, the measured value and the override.
TEST_F(DimCommonTest, RowsFrameTheClassRows) {
    TestDim* d = Dim();
    std::vector<int32_t> ids;
    VzPropItem row;
    // The bound ends the loop even if no index were ever refused.
    for (int i = 0; i < 10; ++i) {
        row.Init();
        if (!d->GetPropRow(i, row))
            break;
        ids.push_back(row.id);
        if (row.id == VZ_PROP_DIM_MEAS) {
            EXPECT_TRUE(row.readOnly);
        }
        if (row.id == VZ_PROP_DIM_DIMSTYLE) {
            // The style row offers the styles of the drawing by serial number, and here there is
            // just one.
            ASSERT_EQ(row.choices.size(), 1u);
            EXPECT_EQ(row.choices[0], static_cast<int64_t>(style->Serial()));
        }
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{0, VZ_PROP_DIM_DIMSTYLE, 7777, VZ_PROP_DIM_MEAS, VZ_PROP_DIM_TEXT}));
    EXPECT_FALSE(d->GetPropRow(-1, row));
}

}  // namespace
}  // namespace undo_test
