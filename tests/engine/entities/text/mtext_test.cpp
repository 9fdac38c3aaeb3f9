// The multi-line text entity: file record and its older versions, setters with their reports and undo,
// property values and texts, grips, transforms, placement of the records, drawing, picking and explode.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/selection.h"
#include "database/text_style.h"
#include "fonts/font_registry.h"
#include "fonts/qy_font.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace undo_test {
namespace {

// Holds what undo has to bring back: the geometry record, the text and the style. Two snapshots of
// one entity, or of an entity and its copy, can then be compared in a single step.
struct MTextState {
    VzDbMText::GeomRecord geom{};
    std::u16string text;
    // Compared as a pointer, so equal states mean the very same style object, not just one with
    // the same settings.
    const VzDbTextStyle* style = nullptr;

    static MTextState Of(const VzDbMText& m) {
        MTextState s;
        m.GetGeom(&s.geom, sizeof s.geom);
        s.text = m.Text();
        s.style = m.Style();
        return s;
    }
    // The geometry is compared bit by bit, without a tolerance: 0.0 and -0.0 count as different,
    // and a value that is only nearly restored fails.
    bool operator==(const MTextState& o) const {
        return std::memcmp(&geom, &o.geom, sizeof geom) == 0 && text == o.text && style == o.style;
    }
};

class MTextTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // The property exchange is a single object shared by the whole engine, so values an earlier
    // test left in it are cleared first. The second style gives the tests something to switch to
    // from the default one.
    MTextTest() {
        EnginePropExchange().Reset();
        log.Listen({VZ_EVENT_ENTPROP, VZ_EVENT_ADDENTITY});
        other = drawing.TextStyles().Add(u"Other", u"simplex", false);
    }
    // Fonts loaded by one test would otherwise remain in the engine's registry and change how the
    // next test lays out its text.
    ~MTextTest() override {
        EnginePropExchange().Reset();
        EngineFonts().Reset();
    }

    // Adds a text at (1, 2) with rotation 0, height 2 and width factor 1; the expected numbers in
    // the tests build on these. The log is emptied afterwards, so that the announcement of the new
    // entity is not counted among the events of the change under test.
    VzDbMText* MText(std::u16string_view text = u"Door\\Pwide", int32_t align = 0, double wrap = 0.0) {
        VzDbMText* m = model->AddMText(text, CGePoint{1, 2}, wrap, align, 0.0, 2.0, 1.0);
        EXPECT_NE(m, nullptr);
        log.events.clear();
        return m;
    }

    void LoadBuiltinFontsOrFail() {
        const std::u16string folder = FromUtf8(std::string(kVzTestSourceDir) + "/data/fonts");
        if (LoadBuiltinFonts(EngineFonts(), folder) < 1)
            GTEST_FAIL() << "the built-in vector fonts are not available";
        // The styles already exist when the fonts arrive, so they have to look their fonts up
        // again.
        drawing.TextStyles().ReloadFonts();
    }

    EventLog log;
    VzDbTextStyle* other = nullptr;
};

TEST_F(MTextTest, RecordRoundTripsByteForByte) {
    VzDbMText* m = MText(u"Fen\\U+00EAtre {\\H2x;\\C1;B} \\S1/2; \U0001F600");
    m->SetStyle(other);
    // Each value differs from the one the text was created with, so a field that is lost or
    // swapped in the record shows up in the comparison.
    m->SetWrapWidth(12.5), m->SetAlign(7), m->SetRotation(0.75), m->SetOblique(-0.2);
    m->SetLineSpacing(1.5), m->SetCharSpacing(0.25), m->SetMirror(true), m->SetWidthFactor(0.8);
    m->elevation = 3;
    const WrittenRecord w = WriteRecord(*m);
    // The entity's own part: style id (8), position, height and rotation (4 doubles), alignment
    // and mirror flag (2 bytes), wrap width, line spacing, character spacing, width factor and
    // oblique (5 doubles), the text length (2), then two bytes per UTF-16 unit. An emoji takes two
    // units. The elevation set above has no place in this sum.
    EXPECT_EQ(w.bytes.size() - w.baseSize, 8u + 4 * 8 + 2 + 5 * 8 + 2 + 2 * m->Text().size());
    VzDbMText* copy = VzDbMText::Create(model);
    ASSERT_TRUE(ReadRecord(*copy, w.bytes));
    EXPECT_TRUE(MTextState::Of(*copy) == MTextState::Of(*m));
    // Writing the copy again also covers whatever the snapshot does not hold.
    EXPECT_EQ(WriteRecord(*copy).bytes, w.bytes);
    // An entity made with Create is deleted by the test itself, unlike those added through the
    // model.
    delete copy;
}

TEST_F(MTextTest, OlderRecordsAndDamagedOnesRead) {
    VzDbTextStyle* standard = drawing.TextStyles().FindDefaultStyle();
    // Version 40: three unused doubles after the style id; version 53: the elevation after the point;
    // version 54: no width factor and oblique.
    for (int32_t v : {40, 53, 54}) {
        RecordBytes b;
        PutOldCommonPart(b, v);
        if (v < 49)
            b.Put<int32_t>(static_cast<int32_t>(standard->GetId())).Put<int32_t>(0);
        else
            b.Put<uint64_t>(standard->GetId());
        // The value 9 occurs in no expectation below, so a reader that failed to skip these
        // doubles would put a visibly wrong position into the text.
        if (v < 41)
            b.Put<double>(9).Put<double>(9).Put<double>(9);
        b.Put<double>(4).Put<double>(5);
        if (v < 54)
            b.Put<double>(6.5);
        // Height, rotation, alignment and mirror flag, followed on the next line by wrap width,
        // line spacing and character spacing.
        b.Put<double>(2.5).Put<double>(0.5).Put<uint8_t>(4).Put<uint8_t>(1);
        b.Put<double>(20).Put<double>(1.25).Put<double>(0.5);
        // The length counts UTF-16 units and no terminator follows the text.
        b.Put<uint16_t>(2).Put<char16_t>(u'O').Put<char16_t>(u'K');
        VzDbMText* m = VzDbMText::Create(model);
        // These records carry neither value. Starting from 3 and 0.3 proves that reading sets the
        // defaults 1 and 0 and does not just leave the members alone.
        m->widthFactor = 3, m->oblique = 0.3;
        ASSERT_TRUE(ReadRecord(*m, b.data, v)) << v;
        EXPECT_EQ(m->position.x, 4) << v;
        EXPECT_EQ(m->position.y, 5) << v;
        EXPECT_EQ(m->elevation, v < 54 ? 6.5 : 0.0) << v;
        EXPECT_EQ(m->height, 2.5);
        EXPECT_EQ(m->rotation, 0.5);
        // The sine is kept beside the angle, so reading has to refresh it together with the
        // rotation.
        EXPECT_DOUBLE_EQ(m->rotSin, std::sin(0.5));
        EXPECT_EQ(m->alignment, 4);
        EXPECT_EQ(m->mirror, 1);
        EXPECT_EQ(m->wrapWidth, 20);
        EXPECT_EQ(m->lineSpacing, 1.25);
        EXPECT_EQ(m->charSpacing, 0.5);
        EXPECT_EQ(m->widthFactor, 1.0);
        EXPECT_EQ(m->oblique, 0.0);
        EXPECT_EQ(m->Text(), u"OK");
        delete m;
    }
    // A style id that names no style, a text longer than any the setter keeps, a cut record: refused.
    VzDbMText* m = MText(u"abc");
    WrittenRecord w = WriteRecord(*m);
    std::vector<uint8_t> badStyle = w.bytes;
    const uint64_t missing = 999999;
    // The style id is the first field after the common part, so it sits exactly at baseSize.
    std::memcpy(badStyle.data() + w.baseSize, &missing, sizeof missing);
    VzDbMText* r = VzDbMText::Create(model);
    bool error = false;
    EXPECT_FALSE(ReadRecord(*r, badStyle, 0, &error));
    EXPECT_TRUE(error);
    // The own part of "abc" is 90 bytes long, so the cuts fall at 0, 7, 14 and so on up to 84. A
    // step of 7 lands inside the eight-byte fields as well as between fields; the last cut keeps
    // the length but loses all the characters.
    for (size_t cut = w.baseSize; cut < w.bytes.size(); cut += 7) {
        VzDbMText* c = VzDbMText::Create(model);
        EXPECT_FALSE(ReadRecord(*c, std::vector<uint8_t>(w.bytes.begin(), w.bytes.begin() + cut))) << cut;
        delete c;
    }
    // The longest text the setter keeps is written and read back.
    m->SetText(std::u16string(VzMText::kMaxChars + 10, u'x'));
    w = WriteRecord(*m);
    ASSERT_TRUE(ReadRecord(*r, w.bytes));
    EXPECT_EQ(r->Text().size(), VzMText::kMaxChars);
    std::vector<uint8_t> tooLong = w.bytes;
    const uint16_t count = VzMText::kMaxChars + 1;
    // The text closes the record, so its length field is found by counting back from the end: two
    // bytes for each character and two for the length itself.
    std::memcpy(tooLong.data() + tooLong.size() - 2 * VzMText::kMaxChars - 2, &count, 2);
    // One more character is appended to match the raised length. The record is then complete, and
    // only the limit can be the reason for refusing it.
    tooLong.push_back('y'), tooLong.push_back(0);
    EXPECT_FALSE(ReadRecord(*r, tooLong));
    delete r;
}

TEST_F(MTextTest, EachChangeIsHeardOnceAndUndoesExactly) {
    using Op = std::function<void(VzDbMText&)>;
    // One operation on a fresh text, with the property ids it must report, in that order. An empty
    // list means the operation has to be refused or to have no effect.
    struct Case {
        const char* name;
        int32_t align;
        double wrap;
        Op op;
        std::vector<int32_t> events;
    };
    // Only values that really change are reported. Mirroring (1, 2) about the y axis gives (-1,
    // 2): x changes, y does not, and the angle turns to pi and by another pi, back to 0, so 5456
    // and 5460 are missing. About the 45 degree line the point becomes (2, 1) and the angle 3/2
    // pi, so both appear. Likewise a rotation of 2 pi equals the present 0 and stays silent.
    const Case cases[] = {
        {"text", 0, 0, [](VzDbMText& m) { m.SetText(u"Window \U0001F600"); }, {5452}},
        {"style", 0, 0, [&](VzDbMText& m) { m.SetStyle(other); }, {5451}},
        {"align", 0, 0, [](VzDbMText& m) { m.SetAlign(8); }, {5454}},
        {"position", 0, 0, [](VzDbMText& m) { m.SetPosition(CGePoint{5, 6}); }, {5455, 5456}},
        {"height by style", 0, 0, [](VzDbMText& m) { m.SetCharHeight(0); }, {5458}},
        {"width factor", 0, 0, [](VzDbMText& m) { m.SetWidthFactor(0.05); }, {5459}},
        {"rotation", 0, 0, [](VzDbMText& m) { m.SetRotation(-M_PI / 2); }, {5460}},
        {"oblique", 0, 0, [](VzDbMText& m) { m.SetOblique(VzDbMText::kMaxOblique); }, {5461}},
        {"wrap", 0, 0, [](VzDbMText& m) { m.SetWrapWidth(9); }, {5464}},
        {"line spacing", 0, 0, [](VzDbMText& m) { m.SetLineSpacing(4); }, {5465}},
        {"char spacing", 0, 0, [](VzDbMText& m) { m.SetCharSpacing(3); }, {5466}},
        {"mirror", 0, 0, [](VzDbMText& m) { m.SetMirror(true); }, {5467}},
        {"move", 0, 0, [](VzDbMText& m) { m.Move(CGePoint{1, -1}); }, {5455, 5456}},
        {"scale", 0, 10, [](VzDbMText& m) { m.Scale(CGePoint{0, 0}, 2, 3); }, {5455, 5456, 5458, 5464}},
        {"rotate", 0, 0, [](VzDbMText& m) { m.Rotate(CGePoint{1, 2}, 1.0); }, {5460}},
        {"mirror about the y axis", 0, 0, [](VzDbMText& m) { m.Mirror(0, 0, 0, 1); }, {5455, 5467}},
        {"mirror about a slanted line", 0, 0, [](VzDbMText& m) { m.Mirror(0, 0, 1, 1); }, {5455, 5456, 5460, 5467}},
        {"grip 0", 0, 0, [](VzDbMText& m) { m.MoveGrip(0, CGePoint{7, 7}); }, {5455, 5456}},
        {"rotation grip", 0, 0, [](VzDbMText& m) { m.MoveGrip(1, CGePoint{1, 9}); }, {5460}},
        {"wrap grip", 0, 10, [](VzDbMText& m) { m.MoveGrip(4, CGePoint{16, 0}); }, {5464}},
        {"line distance text", 0, 0, [](VzDbMText& m) { m.SetPropText(kPropMTextLineDistance, u"5"); }, {5465}},
        {"oblique put by the text's id", 0, 0, [](VzDbMText& m) {
             // PutProp takes its value from the shared exchange, so the value must be there before
             // the call. The change is reported under the multi-line text's own id, 5461, not
             // under the id it was put with.
             EnginePropExchange().doubleValue = 0.5;
             m.PutProp(kPropTextOblique, kVzPropDouble);
         }, {5461}},
        // Refused or unchanged: nothing is heard, nothing changes.
        {"same text", 0, 0, [](VzDbMText& m) { m.SetText(u"Door\\Pwide"); }, {}},
        {"align 9", 0, 0, [](VzDbMText& m) { m.SetAlign(9); }, {}},
        {"height -1", 0, 0, [](VzDbMText& m) { m.SetCharHeight(-1); }, {}},
        {"height NaN", 0, 0, [](VzDbMText& m) { m.SetCharHeight(std::nan("")); }, {}},
        {"width 0.01", 0, 0, [](VzDbMText& m) { m.SetWidthFactor(0.01); }, {}},
        {"oblique 1.3", 0, 0, [](VzDbMText& m) { m.SetOblique(1.3); }, {}},
        {"line spacing 0.2", 0, 0, [](VzDbMText& m) { m.SetLineSpacing(0.2); }, {}},
        {"line spacing 5", 0, 0, [](VzDbMText& m) { m.SetLineSpacing(5); }, {}},
        {"char spacing 3.5", 0, 0, [](VzDbMText& m) { m.SetCharSpacing(3.5); }, {}},
        {"wrap infinite", 0, 0, [](VzDbMText& m) { m.SetWrapWidth(INFINITY); }, {}},
        {"same rotation", 0, 0, [](VzDbMText& m) { m.SetRotation(2 * M_PI); }, {}},
        {"null style", 0, 0, [](VzDbMText& m) { m.SetStyle(nullptr); }, {}},
        {"move by nothing", 0, 0, [](VzDbMText& m) { m.Move(CGePoint{0, 0}); }, {}},
        {"no frame grips without a wrap width", 0, 0, [](VzDbMText& m) { m.MoveGrip(4, CGePoint{9, 9}); }, {}},
        {"right corner of a right-aligned text", 2, 10, [](VzDbMText& m) { m.MoveGrip(4, CGePoint{20, 2}); }, {}},
        {"left corner of a left-aligned text", 0, 10, [](VzDbMText& m) { m.MoveGrip(2, CGePoint{-20, 2}); }, {}},
    };
    for (const Case& c : cases) {
        VzDbMText* m = MText(u"Door\\Pwide", c.align, c.wrap);
        const MTextState before = MTextState::Of(*m);
        // The group joins everything one operation changes into one undo step. Scaling changes
        // four properties, yet a single Undo must take them all back.
        drawing.undo.BeginGroup();
        c.op(*m);
        drawing.undo.EndGroup();
        // Done before the log is read, so an event raised by refreshing the layout would count as
        // one too many.
        m->UpdateIfChanged();
        const MTextState after = MTextState::Of(*m);
        EXPECT_EQ(log.TakePropIds(), c.events) << c.name;
        // A refused operation leaves nothing to take back, so undo is not tried for it.
        if (c.events.empty()) {
            EXPECT_TRUE(after == before) << c.name;
            continue;
        }
        EXPECT_FALSE(after == before) << c.name;
        ASSERT_TRUE(drawing.undo.Undo(model)) << c.name;
        // Exact equality requires undo to put the old values back; turning the text by the
        // opposite angle could leave a rounding error.
        EXPECT_TRUE(MTextState::Of(*m) == before) << c.name;
        ASSERT_TRUE(drawing.undo.Redo(model)) << c.name;
        EXPECT_TRUE(MTextState::Of(*m) == after) << c.name;
        // Drops whatever undo and redo reported, so the next case starts with an empty log.
        log.events.clear();
    }
}

TEST_F(MTextTest, PropertyValuesTextsAndRows) {
    VzDbMText* m = MText(u"ab");
    VzPropExchange& x = EnginePropExchange();
    struct Put {
        int32_t id;
        double value;
        bool accepted;
    };
    // The rows run in order on the same text, so the last accepted value of each property is what
    // remains. A height of 0 is allowed and means the style's height. The accepted oblique,
    // 1.2217..., is 70 degrees in radians; 1.3 lies beyond it.
    const Put puts[] = {
        {kPropMTextHeight, -1, false}, {kPropMTextHeight, 0, true},           {kPropMTextWidthFactor, 0.01, false},
        {kPropMTextWidthFactor, 0, true}, {kPropMTextWidthFactor, 0.05, true}, {kPropMTextOblique, 1.3, false},
        {kPropMTextOblique, 1.2217304763960306, true}, {kPropMTextLineSpacing, 0.2, false},
        {kPropMTextLineSpacing, 5, false}, {kPropMTextWrapWidth, -1, false},   {kPropTextHeight, 3, true},
    };
    for (const Put& p : puts) {
        x.doubleValue = p.value;
        EXPECT_EQ(m->PutProp(p.id, kVzPropDouble), p.accepted) << p.id << " " << p.value;
    }
    // The 3 came in through the plain text's height id, which therefore reaches the same member.
    EXPECT_EQ(m->height, 3);
    EXPECT_EQ(m->widthFactor, 0.05);
    EXPECT_TRUE(m->GetProp(kPropTextHeight));
    EXPECT_EQ(x.doubleValue, 3);
    EXPECT_FALSE(m->GetProp(kPropTextOblique));  // the oblique alias is taken on put only
    EXPECT_TRUE(m->GetProp(kPropMTextOblique));
    EXPECT_DOUBLE_EQ(x.doubleValue, 1.2217304763960306);

    // Texts: "By Style" for a zero height; the line distance both ways.
    std::u16string out;
    m->SetCharHeight(0);
    ASSERT_TRUE(m->GetPropText(kPropMTextHeight, out));
    EXPECT_EQ(out, EngineLangTable().Lookup(u"PROP_BYSTYLE"));
    // The distance is line spacing * height / 0.6, so with the stored height at 0 the text begins
    // with 0.
    EXPECT_TRUE(m->GetPropText(kPropMTextLineDistance, out));
    EXPECT_EQ(out.substr(0, 1), u"0");
    m->SetCharHeight(2.5);
    EXPECT_TRUE(m->SetPropText(kPropMTextLineDistance, u"5"));
    // The inverse conversion: 5 / 2.5 * 0.6 gives a factor of 1.2. A distance of 50 would give 12,
    // above the range the line spacing setter accepts, and is refused.
    EXPECT_DOUBLE_EQ(m->lineSpacing, 5 / 2.5 * 0.6);
    EXPECT_FALSE(m->SetPropText(kPropMTextLineDistance, u"50"));  // a factor of 12
    EXPECT_TRUE(m->SetPropText(kPropMTextOblique, u"15"));
    // Angles are typed and shown in degrees but stored in radians; 15 becomes about 0.2618.
    EXPECT_DOUBLE_EQ(m->oblique, 15 * 0.017453292519943295);
    EXPECT_TRUE(m->GetPropText(kPropMTextOblique, out));
    EXPECT_EQ(out, u"15.0");
    // The record count comes from the layout, so the layout is brought up to date before it is
    // asked for.
    m->Update();
    EXPECT_TRUE(m->GetPropText(kPropMTextRecordCount, out));
    EXPECT_EQ(out, u"2");

    // Rows: 18 own rows after the common ones, the read-only ones marked.
    ASSERT_EQ(m->GetOwnPropRowCount(), 18);
    VzPropItem row;
    // Own rows are numbered after the common ones: base + 0 to base + 17 exist, and base + 18 has
    // to be refused.
    const int base = m->GetBasePropRowCount();
    ASSERT_TRUE(m->GetAnyPropRow(base + 2, row));
    EXPECT_EQ(row.id, kPropMTextRecordCount);
    EXPECT_TRUE(row.readOnly);
    ASSERT_TRUE(m->GetAnyPropRow(base + 17, row));
    EXPECT_EQ(row.id, kPropMTextMirror);
    EXPECT_EQ(row.editKind, VZ_EDIT_TOGGLE);
    EXPECT_FALSE(m->GetAnyPropRow(base + 18, row));
}

TEST_F(MTextTest, RecordsArePlacedByRotationAndInsertionPoint) {
    // Expected origin of each record: insertion point + R(rotation) (x, baseline + stack offset).
    for (double rotation : {0.0, 0.5, M_PI, 4.0}) {
        // Both ends and the middle of the accepted alignments 0 to 8.
        for (int32_t align : {0, 4, 8}) {
            VzDbMText* m = model->AddMText(u"ab\\Pc\\S1/2;", CGePoint{10, -3}, 0, align, rotation, 2, 1);
            ASSERT_NE(m, nullptr);
            // a, b, c, the two digits and the fraction bar; the paragraph break gives no record of
            // its own.
            ASSERT_EQ(m->records.size(), 6u);
            for (const VzMTextChar& r : m->records) {
                // The stack offset is added before rotating, because it shifts along the text's
                // own vertical and not the drawing's. At a rotation of pi, for example, the origin
                // becomes (10 - x, -3 - y).
                const double y = r.y + r.stackOffset;
                const CGePoint p = m->RecordOrigin(r);
                EXPECT_NEAR(p.x, 10 + std::cos(rotation) * r.x - std::sin(rotation) * y, 1e-9);
                EXPECT_NEAR(p.y, -3 + std::sin(rotation) * r.x + std::cos(rotation) * y, 1e-9);
            }
            // The extents hold every character's cell; the frame exists only with a wrap width.
            EXPECT_LE(m->extents.x1, m->extents.x2);
            CGePoint corners[4];
            EXPECT_FALSE(m->FrameCorners(corners));
            VzGrip g;
            EXPECT_TRUE(m->GetGrip(1, g));
            EXPECT_EQ(g.kind, 1);
            EXPECT_EQ(g.angle, m->rotation);
            // Grips from 2 upwards belong to the frame, so without a wrap width they do not exist,
            // while the rotation grip always does here.
            EXPECT_FALSE(m->GetGrip(2, g));
        }
    }
    // A centred text with wrap width 10: grip 4 at 15 across the text gives 30.
    VzDbMText* m = model->AddMText(u"abc", CGePoint{0, 0}, 10, 1, M_PI / 2, 1, 1);
    VzGrip g;
    // The text runs upwards, so half the wrap width of 10 lies at (0, 5). The tolerance is needed
    // because the cosine of pi / 2 is not exactly 0 in floating point.
    ASSERT_TRUE(m->GetGrip(5, g));
    EXPECT_NEAR(g.point.x, 0.0, 1e-12);
    EXPECT_NEAR(g.point.y, 5.0, 1e-12);
    // Only the 15 along the text counts; the -3 across it is ignored. The width is twice that
    // distance because the insertion point stays in the centre.
    EXPECT_TRUE(m->MoveGrip(4, CGePoint{-3, 15}));
    EXPECT_DOUBLE_EQ(m->wrapWidth, 30);
    // An empty text stands at its insertion point.
    VzDbMText* empty = model->AddMText(u"", CGePoint{7, 8}, 0, 0, 0, 1, 1);
    // With no records to enclose, the extents shrink to that one point.
    EXPECT_EQ(empty->extents.x1, 7);
    EXPECT_EQ(empty->extents.y2, 8);
}

TEST_F(MTextTest, ScaleMirrorAndCreatorRules) {
    VzDbMText* m = MText(u"ab", 0, 10);
    m->Scale(CGePoint{0, 0}, 2, 3);
    // Height and wrap width both follow the x factor: 2 * 2 = 4 and 10 * 2 = 20. The y factor 3
    // touches neither.
    EXPECT_EQ(m->height, 4);
    EXPECT_EQ(m->wrapWidth, 20);
    m->SetCharHeight(0);
    m->Scale(CGePoint{0, 0}, 2, 2);
    // A height of 0 cannot be scaled, so scaling turns it into an explicit height taken from the
    // style.
    EXPECT_EQ(m->height, 2 * m->Style()->height);
    // Mirroring about a horizontal line: the direction reflects and turns by pi, the flag toggles.
    m->SetRotation(0.3);
    m->Mirror(0, 0, 1, 0);
    EXPECT_EQ(m->mirror, 1);
    // -0.3 + pi is about 2.8416. The second mirroring gives -2.8416 + pi = 0.3 again, so mirroring
    // twice restores both angle and flag.
    EXPECT_NEAR(m->rotation, std::fmod(-0.3 + M_PI + 2 * M_PI, 2 * M_PI), 1e-12);
    m->Mirror(0, 0, 1, 0);
    EXPECT_EQ(m->mirror, 0);
    EXPECT_NEAR(m->rotation, 0.3, 1e-12);
    // The creator refuses values out of range and adds nothing.
    const size_t count = model->EntityCount();
    EXPECT_EQ(model->AddMText(u"x", CGePoint{0, 0}, -1, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(model->AddMText(u"x", CGePoint{0, 0}, 0, 9, 0, 1, 1), nullptr);
    EXPECT_EQ(model->AddMText(u"x", CGePoint{0, 0}, 0, 0, 0, -1, 1), nullptr);
    EXPECT_EQ(model->AddMText(u"x", CGePoint{0, 0}, 0, 0, 0, 1, 0.01), nullptr);
    EXPECT_EQ(model->AddMText(u"x", CGePoint{NAN, 0}, 0, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(model->EntityCount(), count);
    // A copy carries everything and its own style reference.
    VzDbMText* c = static_cast<VzDbMText*>(m->CopyToBlock(model));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(MTextState::Of(*c) == MTextState::Of(*m));
}

TEST_F(MTextTest, OutlinesPickAndExplodeFollowTheRecords) {
    LoadBuiltinFontsOrFail();
    VzDbMText* m = MText(u"ab\\P\\S1/2;{\\Lc}", 0, 0);
    m->Update();
    ASSERT_EQ(m->records.size(), 6u);
    VzDrawBuffer buffer;
    buffer.Allocate(20000, 1000);
    int16_t color = 0;
    for (size_t i = 0; i < m->records.size(); ++i) {
        // The buffer is emptied for each record, so the run count speaks for that record alone.
        buffer.Reset();
        ASSERT_TRUE(m->BuildLineOutline(i, buffer, &color)) << i;
        // The text contains no colour code, so every record takes the colour of its owner.
        EXPECT_EQ(color, VzMTextChar::kColorByOwner);
        EXPECT_GT(buffer.runCount, 0u) << i;
    }
    EXPECT_FALSE(m->BuildLineOutline(m->records.size(), buffer));
    // The bar is one segment as long as the larger part.
    const VzMTextChar& bar = m->records[4];
    ASSERT_EQ(bar.code, VzMTextChar::kFractionBar);
    buffer.Reset();
    m->BuildLineOutline(4, buffer);
    ASSERT_EQ(buffer.runCount, 1u);
    // The text is not rotated, so the difference in x is the full length of the bar.
    EXPECT_NEAR(buffer.points[1].x - buffer.points[0].x, bar.width, 1e-6);
    // Picking: a box on a stroke of the first letter hits, one beside the text misses.
    const CGeLine& e = m->extents;
    EXPECT_TRUE(m->HitTest(CGeLine{e.x1 - 1, e.y1 - 1, e.x2 + 1, e.y2 + 1}, 0, 0));
    EXPECT_FALSE(m->HitTest(CGeLine{e.x2 + 1, e.y2 + 1, e.x2 + 2, e.y2 + 2}, 1, 0));
    const CGePoint a = m->RecordOrigin(m->records[0]);
    bool hit = false;
    // The exact place of the stroke depends on the font, so a box 0.04 wide is moved across the
    // letter in steps of 0.05, at 0.5 above its origin, until it touches something.
    for (double dx = 0; dx < 1.5 && !hit; dx += 0.05)
        hit = m->HitTest(CGeLine{a.x + dx - 0.02, a.y + 0.5, a.x + dx + 0.02, a.y + 0.54}, 1, 0);
    EXPECT_TRUE(hit);
    // Explode: polylines for the characters' contours only (no bar, no underline).
    int count = 0;
    VzDbEntity* first = nullptr;
    // Emptied here so that the announcements counted below come from the explode alone.
    log.events.clear();
    ASSERT_TRUE(m->Explode(count, first));
    EXPECT_GT(count, 5);  // at least one contour each of a, b, 1, 2, c
    EXPECT_EQ(first->type, kEntTypePolyline);
    // Every polyline is announced, and the block's skip-announcement flag is left as it was.
    EXPECT_EQ(log.Of(VZ_EVENT_ADDENTITY).size(), static_cast<size_t>(count));
    EXPECT_FALSE(model->EditMark);
    VzDbMText* fraction = MText(u"\\S1/2;");
    int fcount = 0;
    ASSERT_TRUE(fraction->Explode(fcount, first));
    VzDbMText* digits = MText(u"12");
    int dcount = 0;
    ASSERT_TRUE(digits->Explode(dcount, first));
    // Fraction and plain digits give the same number of polylines, which shows that the bar adds
    // none.
    EXPECT_EQ(fcount, dcount);
}

TEST_F(MTextTest, AStyleWhoseFontIsMissingDrawsWithTheFallbackAndKeepsItsName) {
    LoadBuiltinFontsOrFail();
    VzDbTextStyle* lost = drawing.TextStyles().Add(u"Lost", u"NoSuchFont", false);
    ASSERT_NE(lost, nullptr);
    lost->LoadFont();
    // The font named inside the braces is missing as well, so the fallback is tested both for the
    // style's font and for one set within the text.
    VzDbMText* m = MText(u"ab{\\Fnot installed either;c}");
    ASSERT_TRUE(m->SetStyle(lost));
    m->Update();
    ASSERT_EQ(m->records.size(), 3u);
    VzDrawBuffer buffer;
    buffer.Allocate(20000, 1000);
    for (size_t i = 0; i < 3; ++i) {
        // A record without a font could not be drawn, so each one, including the c, must have
        // received the fallback.
        EXPECT_NE(m->records[i].font, nullptr);
        buffer.Reset();
        ASSERT_TRUE(m->BuildLineOutline(i, buffer));
        EXPECT_GT(buffer.runCount, 0u) << i;
    }
    // The record still names the style, and the style its font.
    VzDbMText* copy = VzDbMText::Create(model);
    ASSERT_TRUE(ReadRecord(*copy, WriteRecord(*m).bytes));
    EXPECT_EQ(copy->Style(), lost);
    // The fallback serves drawing only. If it replaced the stored name, the drawing would lose its
    // real font for good once saved.
    EXPECT_EQ(lost->fontName, u"NoSuchFont");
    EXPECT_EQ(copy->Text(), m->Text());
    delete copy;
}

TEST_F(MTextTest, InteriorPickLooksAtTheOutlineOnlyInsideACharactersCell) {
    VzDbTextStyle* face = drawing.TextStyles().Add(u"Face", u"DejaVu Sans", true);
    ASSERT_NE(face, nullptr);
    face->LoadFont();
    // The test needs real filled outlines from a system font; the built-in vector fonts consist of
    // strokes and have no interior to test.
    if (!face->Font() || !face->Font()->IsTrueType())
        GTEST_FAIL() << "no system face";
    VzDbMText* m = model->AddMText(u"O", CGePoint{0, 0}, 0, 0, 0.0, 10, 1);
    ASSERT_TRUE(m->SetStyle(face));
    m->Update();
    ASSERT_EQ(m->records.size(), 1u);
    const VzMTextChar& r = m->records[0];
    // With the insertion point at the origin and no rotation, record coordinates can be used
    // directly as drawing coordinates. The point lies in the middle of the cell, inside the ring
    // of the letter.
    const double cx = r.x + r.width / 2.0, cy = 5.0;
    struct Case {
        CGeLine box;
        int interior;
        bool hit;
    };
    // The hole and the stroke are each tried with the interior flag on and off, and the answer
    // must be the same: being inside the cell is not enough for a hit. The stroke box reaches from
    // 0.5 left of the cell to 15 percent of its width, so it crosses the outline.
    const Case cases[] = {
        {{cx - 0.1, cy - 0.1, cx + 0.1, cy + 0.1}, 1, false},           // in the hole of the O
        {{cx - 0.1, cy - 0.1, cx + 0.1, cy + 0.1}, 0, false},
        {{r.x - 0.5, cy - 0.1, r.x + 0.15 * r.width, cy + 0.1}, 1, true},  // across the left stroke
        {{r.x - 0.5, cy - 0.1, r.x + 0.15 * r.width, cy + 0.1}, 0, true},
        {{r.x - 3.0, cy - 0.1, r.x - 2.0, cy + 0.1}, 1, false},          // beside the cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(m->HitTest(c.box, 1, c.interior), c.hit) << c.box.x1 << " " << c.interior;
}

}  // namespace
}  // namespace undo_test
