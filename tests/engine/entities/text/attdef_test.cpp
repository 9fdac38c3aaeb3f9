// The attribute definition: tags and texts, its file record of every version, layout by alignment,
// drawing, picking, copies with default tags, attached attributes, the block's creators and finder.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../database/event_log.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/selection.h"
#include "database/text_style.h"
#include "entities/text/attdef.h"
#include "foundation/geometry/draw_buffer.h"
#include "support/cpu_time.h"

namespace undo_test {
namespace {

class AttdefTest : public ::testing::Test, public DrawingFixtureBase {
protected:
    // A definition of the model space in the current style, laid out.
    VzDbAttdef* Def(std::u16string_view tag, double x, double y, double h, int32_t align = 0, double rotation = 0) {
        VzDbAttdef* a = model->AddAttdef(0, tag, u"Prompt", u"Value", CGePoint{x, y}, align, h, 1.0, rotation, 0.0);
        if (!a)
            throw std::runtime_error("definition refused");
        a->Update();
        return a;
    }

    static VzDrawBuffer Drawn(VzDbAttdef& a, int detail = 3) {
        VzDrawBuffer b;
        b.Allocate(0, 0);
        b.segmentCount = detail;
        a.Draw(b);
        return b;
    }

    // The box of the points drawn, in the frame of the text: turned back about the insertion point.
    static CGeLine DrawnBoxInTextFrame(VzDbAttdef& a) {
        VzDrawBuffer b = Drawn(a);
        CGeLine box{1e300, 1e300, -1e300, -1e300};
        const double c = std::cos(-a.rotation), s = std::sin(-a.rotation);
        for (uint64_t i = 0; i < b.pointCount; ++i) {
            const double dx = b.points[i].x - a.position.x, dy = b.points[i].y - a.position.y;
            const double x = dx * c - dy * s, y = dx * s + dy * c;
            box.x1 = std::min(box.x1, x), box.y1 = std::min(box.y1, y);
            box.x2 = std::max(box.x2, x), box.y2 = std::max(box.y2, y);
        }
        return box;
    }
};

TEST_F(AttdefTest, NewDefinitionHasItsDefaults) {
    VzDbAttdef* a = model->NewAttdef(false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, kEntTypeAttdef);
    EXPECT_EQ(std::u16string(a->GetTypeName()), u"Attribute Definition");
    EXPECT_EQ(a->height, 2.5);
    EXPECT_EQ(a->widthFactor, 1.0);
    EXPECT_TRUE(a->Tag().empty());
    EXPECT_TRUE(a->Prompt().empty());
    EXPECT_TRUE(a->Value().empty());
    EXPECT_EQ(a->Style(), nullptr);
    EXPECT_EQ(a->GetGeomSize(), 104u);
    EXPECT_TRUE(model->flags & kVzBlockHasAttdefs);
}

TEST_F(AttdefTest, TagsAreUpperCaseWithUnderscoresAndTextsKeepWhatTheFileCanHold) {
    VzDbAttdef* a = model->NewAttdef(true);
    struct Case {
        std::u16string in, tag;
    };
    const Case cases[] = {
        {u"part no", u"PART_NO"}, {u"  x  ", u"__X__"}, {u"\u00e9t\u00e9 \u0436", u"\u00c9T\u00c9_\u0416"},
        {u"a\tb\r\nc", u"ABC"},   {u"", u""},           {u"\U0001F600 s", u"\U0001F600_S"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(a->SetTag(c.in));
        EXPECT_EQ(a->Tag(), c.tag);
    }
    EXPECT_TRUE(a->SetPrompt(u"Door\tnumber?"));
    EXPECT_EQ(a->Prompt(), u"Doornumber?");
    // A text the reader would refuse is cut to what it accepts, never inside a pair.
    std::u16string longValue(VzDbAttdef::kMaxChars - 1, u'v');
    longValue += u"\U0001F600tail";
    EXPECT_TRUE(a->SetValue(longValue));
    EXPECT_EQ(a->Value(), std::u16string(VzDbAttdef::kMaxChars - 1, u'v'));
}

TEST_F(AttdefTest, RecordRoundTripsAndCarriesTheAlignPointOnlyWhenUsed) {
    VzDbAttdef* plain = Def(u"door", 1, 2, 0.5);
    VzDbAttdef* fit = Def(u"fit", 1, 2, 0.5, VzDbAttdef::kAlignFit);
    fit->SetAlignPoint(CGePoint{5, 2});
    fit->SetAttFlags(-2);  // only the low 16 bits are written; they read back sign-extended
    fit->SetValue(u"\u00e9\U0001F600");
    const WrittenRecord wp = WriteRecord(*plain), wf = WriteRecord(*fit);
    EXPECT_EQ(wp.bytes.size() - wp.baseSize, 2u + 8 + 6 * 8 + 1 + 1 + (2 + 8) + (2 + 12) + (2 + 10));
    EXPECT_EQ(wf.bytes.size() - wf.baseSize, 2u + 8 + 6 * 8 + 1 + 16 + 1 + (2 + 6) + (2 + 12) + (2 + 6));
    for (VzDbAttdef* source : {plain, fit}) {
        const WrittenRecord w = WriteRecord(*source);
        VzDbAttdef copy(model);
        ASSERT_TRUE(ReadRecord(copy, w.bytes));
        EXPECT_EQ(WriteRecord(copy).bytes, w.bytes);
        EXPECT_EQ(copy.Tag(), source->Tag());
        EXPECT_EQ(copy.Value(), source->Value());
        EXPECT_EQ(copy.attFlags, source->attFlags);
        EXPECT_EQ(copy.Style(), source->Style());
    }
}

TEST_F(AttdefTest, OldRecordsAndAnUnknownStyleRead) {
    VzDbTextStyle* first = drawing.TextStyles().FirstStyle();
    ASSERT_NE(first, nullptr);
    for (int32_t v : {40, 53, 154}) {
        RecordBytes b;
        PutOldCommonPart(b, v);
        b.Put<int16_t>(0x7021);        // attribute flags
        b.Put<uint64_t>(0x55555555);   // no such style
        if (v < 41)
            b.Put<double>(9).Put<double>(9).Put<double>(9);
        b.Put<double>(3).Put<double>(4);
        if (v < 54)
            b.Put<double>(-7);  // elevation
        b.Put<double>(1.5).Put<double>(0.5).Put<double>(0.25).Put<double>(0.125);
        b.Put<uint8_t>(11).Put<double>(8).Put<double>(4).Put<uint8_t>(6);
        for (std::u16string s : {u"t a", u"p", u"v"}) {
            b.Put<uint16_t>(static_cast<uint16_t>(s.size()));
            for (char16_t c : s)
                b.Put<char16_t>(c);
        }
        if (v >= 100)
            continue;  // the common part of the newer versions is the writer's own (round trip above)
        VzDbAttdef a(model);
        ASSERT_TRUE(ReadRecord(a, b.data, v)) << v;
        EXPECT_EQ(a.Style(), first) << v;
        EXPECT_EQ(a.attFlags, 0x7021) << v;
        EXPECT_EQ(a.position.x, 3) << v;
        EXPECT_EQ(a.position.y, 4) << v;
        EXPECT_EQ(a.elevation, v < 54 ? -7.0 : 0.0) << v;
        EXPECT_EQ(a.height, 1.5) << v;
        EXPECT_EQ(a.oblique, 0.125) << v;
        EXPECT_EQ(a.align, 11) << v;
        EXPECT_EQ(a.alignPoint.x, 8) << v;
        EXPECT_EQ(a.textFlags, 6) << v;
        EXPECT_EQ(a.Tag(), u"T_A") << v;
        EXPECT_EQ(a.Prompt(), u"p") << v;
        EXPECT_EQ(a.Value(), u"v") << v;
    }
}

TEST_F(AttdefTest, DamagedRecordsFailAndLongStringsLeaveTheRestEmpty) {
    VzDbAttdef* a = Def(u"window", 0, 0, 1);
    const WrittenRecord w = WriteRecord(*a);
    for (size_t cut = w.baseSize; cut < w.bytes.size(); ++cut) {
        VzDbAttdef copy(model);
        bool error = false;
        EXPECT_FALSE(ReadRecord(copy, std::vector<uint8_t>(w.bytes.begin(), w.bytes.begin() + long(cut)), 0, &error))
            << cut;
        EXPECT_TRUE(error) << cut;
    }
    // A prompt of 2,047 characters: the read fails, the prompt and the value stay empty.
    a->SetPrompt(u"");
    std::vector<uint8_t> bytes = WriteRecord(*a).bytes;
    const size_t promptAt = bytes.size() - (2 + 10) - 2;  // the value "Value", then the empty prompt
    const uint16_t tooLong = 2047;
    std::memcpy(bytes.data() + promptAt, &tooLong, 2);
    bytes.insert(bytes.end(), 2 * 2047, 0x41);
    VzDbAttdef copy(model);
    bool error = false;
    EXPECT_FALSE(ReadRecord(copy, bytes, 0, &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(copy.Tag(), u"WINDOW");
    EXPECT_TRUE(copy.Prompt().empty());
    EXPECT_TRUE(copy.Value().empty());
}

TEST_F(AttdefTest, AlignmentsPlaceTheDrawnTextAboutTheInsertionPoint) {
    // The drawn outline in the text's own frame: columns left, centre, right of the insertion point,
    // rows from the baseline, the middle or the top; mirrored by the two flags; for every rotation.
    VzDbAttdef* a = Def(u"HEH", 10, 20, 2);
    for (double rotation : {0.0, 0.7, 3.5}) {
        for (int32_t align = 0; align <= 8; ++align) {
            for (uint8_t flags : {0, 2, 4, 6}) {
                a->SetAlign(align);
                a->SetRotation(rotation);
                a->SetBackward(flags & 2);
                a->SetUpsideDown(flags & 4);
                a->Update();
                const double t = a->textWidth;
                ASSERT_GT(t, 1.0);
                const CGeLine box = DrawnBoxInTextFrame(*a);
                const int column = align % 3, row = align / 3;
                const double sx = (flags & 2) ? -1 : 1, sy = (flags & 4) ? -1 : 1;
                // Along the baseline: the text spans [-column t / 2, t - column t / 2] (mirrored backward).
                const double x1 = -column * t / 2, x2 = t - column * t / 2;
                const std::string what = std::to_string(align) + " " + std::to_string(flags) + " " +
                                         std::to_string(rotation);
                EXPECT_NEAR(sx > 0 ? box.x1 : -box.x2, x1, 0.15) << what;
                EXPECT_NEAR(sx > 0 ? box.x2 : -box.x1, x2, 1e-9) << what;
                // Across it: the letters stand on the baseline (row 0), half or wholly below the point.
                const double base = -row * 1.0;  // h / 2 per row with h = 2
                EXPECT_NEAR(sy > 0 ? box.y1 : -box.y2, base, 1e-9) << what;
                EXPECT_NEAR(sy > 0 ? box.y2 : -box.y1, base + 2, 1e-9) << what;
            }
        }
    }
}

TEST_F(AttdefTest, AlignAndFitStartAtTheInsertionPointAndByStyleHeightOffsets) {
    VzDbAttdef* fit = Def(u"ABC", 3, 4, 2, VzDbAttdef::kAlignFit);
    fit->SetAlignPoint(CGePoint{3, 14});
    fit->Update();
    EXPECT_EQ(fit->origin.x, 3);
    EXPECT_EQ(fit->origin.y, 4);
    EXPECT_NEAR(fit->rotation, M_PI / 2, 1e-12);
    EXPECT_EQ(fit->height, 2);
    EXPECT_NEAR(fit->textWidth, 10, 1e-12);
    CGeLine box = DrawnBoxInTextFrame(*fit);
    EXPECT_NEAR(box.x1, 0, 0.3);
    EXPECT_NEAR(box.x2, 10, 1e-9);
    VzDbAttdef* aligned = Def(u"abc", 0, 0, 2, VzDbAttdef::kAlignAligned);  // stored as "ABC" too
    aligned->SetAlignPoint(CGePoint{fit->textWidth * 0 + 12, 0});
    const double before = aligned->widthFactor;
    aligned->Update();
    EXPECT_EQ(aligned->widthFactor, before);
    box = DrawnBoxInTextFrame(*aligned);
    EXPECT_NEAR(box.x2, 12, 1e-9);
    EXPECT_NEAR(box.y2 - box.y1, aligned->height, 1e-9);

    // Height 0 means the style's height: alignment 7 (top centre) hangs the text by it.
    VzDbTextStyle* style = aligned->Style();
    ASSERT_NE(style, nullptr);
    VzDbAttdef* byStyle = Def(u"Abc", 0, 0, 0, 7);
    EXPECT_EQ(byStyle->height, 0);
    EXPECT_EQ(byStyle->GetEffHeight(), style->height);
    EXPECT_EQ(byStyle->GetEffHeight(true), 0);
    EXPECT_NEAR(byStyle->origin.y, -style->height, 1e-12);
    EXPECT_NEAR(byStyle->extents.y2, 0, 1e-9);
}

TEST_F(AttdefTest, DrawsTheFirstHundredCharactersAndMeasuresThemAll) {
    const std::u16string tag(150, u'H');
    VzDbAttdef* a = Def(tag, 0, 0, 1);
    const VzDrawBuffer b = Drawn(*a);
    CGeLine drawn;
    b.GetExtents(drawn);
    VzDbAttdef* hundred = Def(std::u16string(100, u'H'), 0, 0, 1);
    EXPECT_NEAR(drawn.x2, hundred->extents.x2, 1e-9);
    EXPECT_GT(a->extents.x2, drawn.x2 * 1.45);
    EXPECT_NEAR(a->extents.x2, a->textWidth, 1e-9);
}

TEST_F(AttdefTest, CrossingPickFollowsTheOutlines) {
    VzDbAttdef* a = Def(u"I I", 0, 0, 10);
    const CGeLine& e = a->extents;
    EXPECT_TRUE(a->HitTest(CGeLine{e.x1 - 1, e.y1 - 1, e.x2 + 1, e.y2 + 1}, 0, 0));
    EXPECT_FALSE(a->HitTest(CGeLine{e.x1 + 1, e.y1 + 1, e.x2 + 1, e.y2 + 1}, 0, 0));
    const double mid = (e.x1 + e.x2) / 2;
    EXPECT_FALSE(a->HitTest(CGeLine{mid - 0.2, 4, mid + 0.2, 4.2}, 1, 0));  // the space between the strokes
    EXPECT_TRUE(a->HitTest(CGeLine{e.x1 - 0.5, 4, e.x2 + 0.5, 4.2}, 1, 0)); // across both strokes
}

TEST_F(AttdefTest, CopiesInTheSameBlockTakeTheFirstFreeDefaultTag) {
    VzDbAttdef* a = Def(u"TAG1", 0, 0, 1);
    Def(u"tag2", 0, 0, 1);
    auto* same = static_cast<VzDbAttdef*>(a->CopyToBlock(model));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->Tag(), u"TAG3");
    EXPECT_EQ(same->Prompt(), a->Prompt());
    EXPECT_EQ(same->Value(), a->Value());
    EXPECT_EQ(same->position.x, a->position.x);
    EXPECT_EQ(same->Style(), a->Style());

    VzDbBlock* other = drawing.Blocks().AddBlockRecord();
    ASSERT_NE(other, nullptr);
    auto* elsewhere = static_cast<VzDbAttdef*>(a->CopyToBlock(other));
    ASSERT_NE(elsewhere, nullptr);
    EXPECT_EQ(elsewhere->Tag(), u"TAG1");
    EXPECT_EQ(other->FindAttdefByTag(u"TAG1"), elsewhere);
}

TEST_F(AttdefTest, DefaultTagsRunOutAfterAThousand) {
    VzDbBlock* block = drawing.Blocks().AddBlockRecord();
    ASSERT_NE(block, nullptr);
    VzDbAttdef* first = nullptr;
    for (int n = 1; n <= 1000; ++n) {
        std::u16string tag = u"tag";
        for (char c : std::to_string(n))
            tag.push_back(static_cast<char16_t>(c));
        VzDbAttdef* a = block->AddAttdef(0, tag, u"", u"", CGePoint{}, 0, 1, 1, 0, 0);
        ASSERT_NE(a, nullptr);
        if (!first)
            first = a;
    }
    auto* copy = static_cast<VzDbAttdef*>(first->CopyToBlock(block));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->Tag().empty());
    // An erased definition frees its tag.
    first->SetErased(true);
    EXPECT_TRUE(copy->AssignDefaultTag());
    EXPECT_EQ(copy->Tag(), u"TAG1");
}

// A default tag is taken by a tag that reads the same without regard to case, and only by that.
TEST_F(AttdefTest, DefaultTagsAreTakenOnlyByTheSameTagInAnyCase) {
    struct Case {
        std::vector<std::u16string_view> present;
        const char16_t* copied;
    };
    const Case cases[] = {
        {{u"TAG01", u"TAG_1", u"XTAG1", u"TAG1X"}, u"TAG1"},
        {{u"tag1", u"Tag2", u"TAG4"}, u"TAG3"},
        {{u"TAG1", u"TAG1000", u"TAG10000", u"TAG2"}, u"TAG3"},
    };
    for (const Case& c : cases) {
        model->DestroyAllEntities();
        VzDbAttdef* first = nullptr;
        for (std::u16string_view tag : c.present) {
            VzDbAttdef* a = Def(tag, 0, 0, 1);
            if (!first)
                first = a;
        }
        auto* copy = static_cast<VzDbAttdef*>(first->CopyToBlock(model));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Tag(), c.copied);
    }
}

// The block keeps its definitions in list order through additions, reorders and deletions, so that the
// default tags still go by the first thousand definitions of the list.
TEST_F(AttdefTest, TheBlockListsItsDefinitionsInListOrder) {
    const auto listed = [this] {
        std::vector<VzDbEntity*> out;
        for (const auto& [stamp, e] : model->AttdefsInListOrder())
            out.push_back(e);
        return out;
    };
    VzDbAttdef* a = Def(u"A", 0, 0, 1);
    Line(0, 0, 1, 1);
    VzDbAttdef* b = Def(u"B", 0, 0, 1);
    EXPECT_EQ(listed(), (std::vector<VzDbEntity*>{a, b}));
    ASSERT_TRUE(model->MoveEntityToBottom(b));
    EXPECT_EQ(listed(), (std::vector<VzDbEntity*>{b, a}));
    VzDbAttdef* c = Def(u"C", 0, 0, 1);
    EXPECT_EQ(listed(), (std::vector<VzDbEntity*>{b, a, c}));
    ASSERT_TRUE(model->DestroyEntity(a));
    EXPECT_EQ(listed(), (std::vector<VzDbEntity*>{b, c}));
    b->SetErased(true);  // erased ones stay listed; the tag choice skips them
    EXPECT_EQ(listed(), (std::vector<VzDbEntity*>{b, c}));
}

// Copying a definition within its block reads only the block's definitions: copies in a block full of
// other entities (an array of them) cost about what they cost in an empty block. They used to walk the
// whole block for every copy, which made arrays of definitions quadratic.
TEST_F(AttdefTest, CopiesInABigBlockDoNotWalkItsOtherEntities) {
    const auto copiesTime = [this](int others) {
        model->DestroyAllEntities();
        for (int i = 0; i < others; ++i)
            model->AddLine(CGePoint{double(i), 0.0}, CGePoint{double(i), 1.0});
        VzDbAttdef* a = Def(u"TAG1", 0, 0, 1);
        VzDbEntity* last = nullptr;
        const double seconds = cpu_time::SecondsOf([&] {
            for (int i = 0; i < 300; ++i)
                last = a->CopyToBlock(model);
        });
        EXPECT_EQ(last ? static_cast<VzDbAttdef*>(last)->Tag() : u"", u"TAG301");
        return seconds;
    };
    // Walking the 100,000 lines once per copy made this about a hundred times slower. Processor time, the
    // best of interleaved turns.
    const cpu_time::Turns t = cpu_time::InTurns([&] { return copiesTime(0); }, [&] { return copiesTime(100000); });
    EXPECT_LT(t.large, 5 * t.small + 0.02) << t.small << " s alone, " << t.large << " s among lines";
}

TEST_F(AttdefTest, AnAttachedAttributeIsLaidOutAtItsPlaceAndTheDefinitionStays) {
    VzDbAttdef* a = Def(u"ROOM", 10, 20, 2, 1);  // bottom centre
    const VzDbAttdef::GeomRecord before = [&] {
        VzDbAttdef::GeomRecord r{};
        a->GetGeom(&r, sizeof r);
        return r;
    }();
    const CGeLine ownBox = a->extents;
    VzAttrib attribute(u"room", u"KITCHEN");
    attribute.displacement = CGePoint{5, -1};
    VzDbEntity someReference(model, 0, kEntTypeBlockRef);

    // A tag that differs in case is not attached (the definition keeps showing its tag).
    VzAttrib lower(u"x", u"v");
    lower.tag = u"room";
    a->AttachAttribute(&lower, &someReference);
    EXPECT_EQ(a->AttachedAttribute(), nullptr);

    a->AttachAttribute(&attribute, &someReference);
    ASSERT_EQ(a->AttachedAttribute(), &attribute);
    EXPECT_EQ(a->ShownText(), u"KITCHEN");
    a->Update();
    EXPECT_GT(attribute.width, before.textWidth);
    EXPECT_NEAR(attribute.origin.x, 15 - attribute.width / 2, 1e-9);
    EXPECT_NEAR(attribute.origin.y, 19, 1e-12);
    EXPECT_NEAR(attribute.alignPoint.x, 15 + attribute.width / 2, 1e-9);
    EXPECT_NEAR(attribute.box.x1, attribute.origin.x, 0.3);
    EXPECT_NEAR(attribute.box.y1, 19, 1e-9);
    EXPECT_GT(attribute.box.x2, ownBox.x2);
    const VzDrawBuffer b = Drawn(*a);
    CGeLine drawn;
    b.GetExtents(drawn);
    EXPECT_NEAR(drawn.x2, attribute.box.x2, 1e-9);

    VzDbAttdef::GeomRecord after{};
    a->GetGeom(&after, sizeof after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(a->extents.x1, ownBox.x1);
    EXPECT_EQ(a->extents.x2, ownBox.x2);
    a->AttachAttribute(nullptr, nullptr);
    EXPECT_EQ(a->ShownText(), u"ROOM");
}

TEST_F(AttdefTest, AnAttributeReadsItsGripAndLockFromTheDefinition) {
    VzDbAttdef* a = Def(u"door", 12, 7, 1);
    VzAttrib attribute(u"door", u"D1");
    attribute.definition = VzAttdefTie(a, static_cast<const VzDbEntity*>(a));
    attribute.displacement = CGePoint{1, -2};
    VzGrip g;
    ASSERT_TRUE(attribute.GetGrip(g));
    EXPECT_EQ(g.point.x, 13);
    EXPECT_EQ(g.point.y, 5);
    EXPECT_FALSE(attribute.IsPositionLocked());
    a->SetLockPosition(true);
    EXPECT_TRUE(attribute.IsPositionLocked());
    EXPECT_EQ(a->attFlags, VzDbAttdef::kAttLockPosition);
}

TEST_F(AttdefTest, CreatorRefusesADuplicateTagAndBadValues) {
    ASSERT_NE(model->AddAttdef(0, u"a", u"", u"", CGePoint{}, 0, 1, 1, 0, 0), nullptr);
    // The stored tag is "A": the lower-case text is no duplicate, the upper-case one is.
    EXPECT_NE(model->AddAttdef(0, u"a", u"", u"", CGePoint{}, 0, 1, 1, 0, 0), nullptr);
    const size_t count = model->Entities().Count();
    EXPECT_EQ(model->AddAttdef(0, u"A", u"", u"", CGePoint{}, 0, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(model->AddAttdef(0, u"b", u"", u"", CGePoint{}, 9, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(model->AddAttdef(0, u"b", u"", u"", CGePoint{}, 0, -51, 1, 0, 0), nullptr);
    EXPECT_EQ(model->AddAttdef(0, u"b", u"", u"", CGePoint{}, 0, 1, 0.01, 0, 0), nullptr);
    EXPECT_EQ(model->AddAttdef(0, u"b", u"", u"", CGePoint{}, 0, 1, 1, 0, 1.3), nullptr);
    EXPECT_EQ(model->AddAttdef(0, u"b", u"", u"", CGePoint{std::nan(""), 0}, 0, 1, 1, 0, 0), nullptr);
    EXPECT_EQ(model->Entities().Count(), count);
    EXPECT_EQ(model->FindAttdefByTag(u"A"), model->Entities().GetFirst());
    EXPECT_EQ(model->FindAttdefByTag(u"a"), nullptr);
}

TEST_F(AttdefTest, NewDefinitionTakesTheCurrentStyleSettings) {
    VzDbTextStyle* style = drawing.TextStyles().Add(u"Tall", u"simplex", false);
    ASSERT_NE(style, nullptr);
    style->SetHeight(4);
    style->SetWidthFactor(0.5);
    style->SetOblique(0.2);
    style->SetRotation(1);
    style->SetAlign(5);
    style->SetBackward(true);
    ASSERT_TRUE(drawing.TextStyles().SetCurrent(style));
    VzDbAttdef* a = model->NewAttdef(true);
    EXPECT_EQ(a->Style(), style);
    EXPECT_EQ(a->height, 4);
    EXPECT_EQ(a->widthFactor, 0.5);
    EXPECT_EQ(a->oblique, 0.2);
    EXPECT_EQ(a->rotation, 1);
    EXPECT_EQ(a->align, 5);
    EXPECT_TRUE(a->IsBackward());
    EXPECT_FALSE(a->IsUpsideDown());
    EXPECT_TRUE(drawing.undo.Records().IsEmpty());
}

TEST_F(AttdefTest, CountsItsStyleAsUsed) {
    VzDbTextStyle* style = drawing.TextStyles().Add(u"Tags", u"simplex", false);
    ASSERT_NE(style, nullptr);
    VzDbAttdef* a = Def(u"door", 0, 0, 1);
    ASSERT_TRUE(a->SetStyle(style));
    drawing.CountRecordUse();
    EXPECT_EQ(style->useCount, 1);
    a->SetErased(true);
    drawing.CountRecordUse();
    EXPECT_EQ(style->useCount, 0);
}

TEST_F(AttdefTest, AStyleWithAFontThatIsNotInstalledStillLaysOutAndKeepsItsName) {
    VzDbTextStyle* style = drawing.TextStyles().Add(u"Gone", u"no_such_font_anywhere", false);
    ASSERT_NE(style, nullptr);
    style->LoadFont();
    VzDbAttdef* a = Def(u"door", 2, 3, 1);
    ASSERT_TRUE(a->SetStyle(style));
    a->Update();
    // The registry's fallback font stands in: the definition is drawn and measured by its glyphs.
    ASSERT_NE(style->Font(), nullptr);
    EXPECT_GT(a->textWidth, 0);
    VzDrawBuffer b = Drawn(*a);
    EXPECT_GT(b.runCount, 0u);
    const WrittenRecord w = WriteRecord(*a);
    VzDbAttdef copy(model);
    ASSERT_TRUE(ReadRecord(copy, w.bytes));
    EXPECT_EQ(copy.Style(), style);
    EXPECT_EQ(style->fontName, u"no_such_font_anywhere");
}

TEST_F(AttdefTest, TransformsMoveTurnScaleAndFlip) {
    VzDbAttdef* a = Def(u"AB", 1, 0, 2);
    a->Rotate(CGePoint{0, 0}, M_PI / 2);
    EXPECT_NEAR(a->position.x, 0, 1e-12);
    EXPECT_NEAR(a->position.y, 1, 1e-12);
    EXPECT_NEAR(a->rotation, M_PI / 2, 1e-12);
    a->Scale(CGePoint{0, 0}, 3, -2);
    EXPECT_EQ(a->height, 4);
    EXPECT_NEAR(a->position.y, -2, 1e-12);
    a->Mirror(0, 0, 1, 0);
    EXPECT_NEAR(a->position.y, 2, 1e-12);
    EXPECT_NEAR(a->rotation, 3 * M_PI / 2, 1e-12);
    EXPECT_TRUE(a->IsUpsideDown());
    // A factor of 0 would turn the height into "by style": the definition stays as it is.
    a->Scale(CGePoint{0, 0}, 0, 5);
    EXPECT_EQ(a->height, 4);
    EXPECT_NEAR(a->position.y, 2, 1e-12);
    // The fit alignment carries its second point along.
    VzDbAttdef* fit = Def(u"FIT", 0, 0, 1, VzDbAttdef::kAlignFit);
    fit->SetAlignPoint(CGePoint{4, 0});
    fit->Move(CGePoint{1, 1});
    EXPECT_EQ(fit->alignPoint.x, 5);
    EXPECT_EQ(fit->alignPoint.y, 1);
}

}  // namespace
}  // namespace undo_test
