// The 6.x entity records read field by field, for every version branch.

#include "tmv_read_fixture.h"

namespace tmv_test {
namespace {

// Checks the reader's entity records without the engine: a record is written for a given version,
// loaded through LoadBytes6 and compared with the object made from it. A record read too short or
// too long would shift whatever follows, so several tests put an entity with a known id last and
// expect no bytes left over. Versions are often taken in pairs on both sides of a layout change,
// such as 640 and 641. The last test turns to records that cannot be read and to what remains of
// the drawing then.
TEST(TmvReadEntitiesTest, EveryKindReadsInStepAtEveryVersion) {
    for (int v = 613; v <= 650; ++v) {
        std::vector<std::string> records = EveryKind6(v, 10, 1);
        Ent6 last;
        last.id = 99;
        records.push_back(Line6(v, last, 0, {1, 2, 3}, {4, 5, 6}));
        Drawing6 d = WithEntities(v, records);
        d.extra1 = "first";
        d.extra2 = "second";
        CTmvDrawing tmv;
        // Starts at 1, so the 0 expected below can only come from a load that read every byte.
        size_t left = 1;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv, &left)) << v;
        EXPECT_EQ(left, 0u) << v;
        // Twenty records from EveryKind6 and the line added after them, which is therefore at
        // index 20.
        ASSERT_EQ(FirstLayerEntities(tmv).size(), 21u) << v;
        const auto& line = EntityAs<CEntLine>(tmv, 20);
        EXPECT_EQ(line.id, 99u) << v;
        EXPECT_EQ(line.p2.z, 6.0) << v;
        // The first block exists from 614 on and the second from 624 on; the texts are 5 and 6
        // bytes long.
        EXPECT_EQ(tmv.extraData1.size(), v >= 614 ? 5u : 0u) << v;
        EXPECT_EQ(tmv.extraData2.size(), v >= 624 ? 6u : 0u) << v;
    }
}

TEST(TmvReadEntitiesTest, HeaderFieldsByVersion) {
    Ent6 h;
    h.id = 5;
    h.layerId = 1;
    h.fillColor = 3;
    // Needs more than one byte: up to 642 only the low byte comes through, 0x0112 & 0xFF = 0x12,
    // and 643 gives the whole value.
    h.flags = 0x0112;
    h.lineWeight = 35;
    h.key = 77;
    h.ext = "XD";
    h.ltScale = 2.0f;
    // Before 622 the fill colour reads as 7 whatever the entity was given, and before 641 there is
    // no extended data. Line weight, key and linetype scale have to hold at every version listed.
    const struct {
        int v;
        int16_t fill;
        uint16_t flags;
        size_t ext;
    } kCases[] = {{621, 7, 0x12, 0}, {622, 3, 0x12, 0}, {640, 3, 0x12, 0}, {641, 3, 0x12, 2},
                  {642, 3, 0x12, 2}, {643, 3, 0x112, 2}};
    for (const auto& c : kCases) {
        CTmvDrawing tmv;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(WithEntities(c.v, {Point6(c.v, h, {1, 2, 3})})), tmv)) << c.v;
        const CEntity& e = *FirstLayerEntities(tmv).at(0);
        EXPECT_EQ(e.fillColor, c.fill) << c.v;
        EXPECT_EQ(e.flags, c.flags) << c.v;
        EXPECT_EQ(e.extData.size(), c.ext) << c.v;
        EXPECT_EQ(e.lineWeight, 35);
        EXPECT_EQ(e.key, 77u);
        EXPECT_EQ(e.ltScale, 2.0f);
    }
}

TEST(TmvReadEntitiesTest, AttributeTagsAlignmentAndShortPrefix) {
    Attrib6 a;
    // Comes back as NUMÉRO_DE_PIÈCE: spaces turn into underscores, and the accented letters are
    // raised too, which a conversion of ASCII letters alone would miss.
    a.tag = u"numéro de pièce";
    a.value = u"12";
    a.hAlign = 2;
    a.vAlign = 1;
    a.id = 44;
    Insert6 ins;
    ins.attributes = {a};
    // The attribute's own id is read from 634 on; at 633 the 44 is lost and 0 remains.
    for (int v : {633, 634}) {
        CTmvDrawing tmv;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(WithEntities(v, {AttDef6(v, Ent6{}, a), Insert6Record(v, Ent6{}, ins)})),
                               tmv))
            << v;
        const auto& def = EntityAs<CEntAttrib>(tmv, 0);
        EXPECT_EQ(def.tag, u"NUMÉRO_DE_PIÈCE");
        EXPECT_EQ(def.align, 2);
        // Both alignments are folded into align, where horizontal 2 with vertical 1 gives 2, and
        // vAlign is left at 0.
        EXPECT_EQ(def.vAlign, 0);
        const auto& insert = EntityAs<CEntInsBlock>(tmv, 1);
        ASSERT_EQ(insert.attributes.size(), 1u);
        EXPECT_EQ(insert.attributes[0]->id, v >= 634 ? 44u : 0u);
        EXPECT_EQ(insert.attributes[0]->value, u"12");
        EXPECT_FALSE(insert.attributes[0]->isDefinition);
    }
}

TEST(TmvReadEntitiesTest, AlignmentTable) {
    // Vertical 0 and 1 share the row that starts at 0, vertical 2 starts at 3 and vertical 3 at 6,
    // and the horizontal place is added: {1, 3} gives 6 + 1 = 7. Horizontal 4 and vertical 5 lie
    // beyond the table and give 0, even beside a valid partner.
    const struct {
        uint8_t h, v;
        int align;
    } kCases[] = {{0, 0, 0}, {2, 1, 2}, {1, 3, 7}, {0, 2, 3}, {2, 2, 5}, {4, 2, 0}, {4, 3, 0}, {1, 5, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(TmvTextAlign(c.h, c.v), c.align) << int(c.h) << "/" << int(c.v);
}

TEST(TmvReadEntitiesTest, InsertLayoutsByVersion) {
    Insert6 ins;
    ins.blockId = 3;
    ins.attributes = {Attrib6{}};
    // The pairs straddle 615, 633 and 639. Attributes are read from 633 on, and the viewport with
    // id 8 behind the insert shows that each layout ended at the right byte.
    for (int v : {614, 615, 632, 633, 638, 639}) {
        Ent6 last;
        last.id = 8;
        CTmvDrawing tmv;
        size_t left = 1;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(WithEntities(v, {Insert6Record(v, Ent6{}, ins), Vport6(v, last)})), tmv,
                               &left))
            << v;
        EXPECT_EQ(left, 0u);
        ASSERT_EQ(FirstLayerEntities(tmv).size(), 2u) << v;
        EXPECT_EQ(EntityAs<CEntInsBlock>(tmv, 0).attributes.size(), v >= 633 ? 1u : 0u) << v;
        EXPECT_EQ(FirstLayerEntities(tmv)[1]->id, 8u) << v;
    }
    // An obsolete block name that is not empty fails the record, and with it the layer.
    ins.obsoleteName = "OLD";
    CTmvDrawing tmv;
    ASSERT_TRUE(LoadBytes6(WriteDrawing6(WithEntities(620, {Insert6Record(620, Ent6{}, ins)})), tmv));
    EXPECT_TRUE(tmv.linetypes.records.empty() && tmv.textStyles.records.empty());
}

TEST(TmvReadEntitiesTest, ImagePrefixesAndScales) {
    Image6 plain, holder, ecw, absolute;
    plain.path = "C:\\photos\\mur.jpg";
    // The beginning of the path decides the kind of image. This word marks a placeholder, and for
    // the ecw mark below everything up to the bar is removed from the path.
    holder.path = "plchldr";
    ecw.path = "ecw$tmv|D:\\ortho\\plan.ecw";
    absolute.path = "a.png";
    // A vertical scale of -1 is no scale but a sign that the size is absolute: scaleX then reads 0
    // and ActualWidth gives 10.
    absolute.scaleY = -1;
    CTmvDrawing tmv;
    ASSERT_TRUE(LoadBytes6(WriteDrawing6(WithEntities(650, {Image6Record(650, Ent6{}, plain), Image6Record(650, Ent6{}, holder),
                                                            Image6Record(650, Ent6{}, ecw), Image6Record(650, Ent6{}, absolute)})),
                           tmv));
    EXPECT_EQ(EntityAs<CEntImage>(tmv, 0).imageFlags, 0);
    EXPECT_EQ(EntityAs<CEntImage>(tmv, 1).imageFlags, CEntImage::kPlaceholder);
    EXPECT_EQ(EntityAs<CEntImage>(tmv, 2).imageFlags, CEntImage::kEcw);
    EXPECT_EQ(EntityAs<CEntImage>(tmv, 2).path, "D:\\ortho\\plan.ecw");
    const auto& abs = EntityAs<CEntImage>(tmv, 3);
    EXPECT_EQ(abs.imageFlags, CEntImage::kAbsoluteSize);
    EXPECT_EQ(abs.scaleX, 0.0);
    EXPECT_EQ(abs.ActualWidth(), 10.0);
}

TEST(TmvReadEntitiesTest, MTextLayoutsAndPolylineHandles) {
    MText6 m;
    m.text = u"a";
    m.wrapWidth = 40;
    m.align = 4;
    m.lineSpacing = 1.25;
    Pline6 bez;
    bez.fitType = 8;
    bez.vertices = {{0, 0}, {1, 1}};
    // Wrap width and line spacing are read at all four versions, the alignment only from 640 on,
    // with 0 before. The polyline would come out wrong if the text before it ended at the wrong
    // byte.
    for (int v : {626, 627, 639, 640}) {
        CTmvDrawing tmv;
        size_t left = 1;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(WithEntities(v, {MText6Record(v, Ent6{}, m), Polyline6(v, Ent6{}, bez)})),
                               tmv, &left));
        EXPECT_EQ(left, 0u) << v;
        ASSERT_EQ(FirstLayerEntities(tmv).size(), 2u) << v;
        const auto& mt = EntityAs<CEntMText>(tmv, 0);
        EXPECT_EQ(mt.wrapWidth, 40.0) << v;
        EXPECT_EQ(mt.align, v >= 640 ? 4 : 0) << v;
        EXPECT_EQ(mt.lineSpacing, 1.25) << v;
        EXPECT_EQ(EntityAs<CEntPolyline>(tmv, 1).vertices.size(), 2u);
    }
}

TEST(TmvReadEntitiesTest, UnconvertedKindsReadInStepAcrossTheirBranches) {
    // Eight records per version, the point with id 123 last: a wrong length in one of the seven
    // before it would show in that id, in the count or in the bytes left.
    for (int v : {613, 624, 625, 627, 628, 630, 631, 641, 642, 643, 644, 648, 649}) {
        Ent6 last;
        last.id = 123;
        CTmvDrawing tmv;
        size_t left = 1;
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(WithEntities(
                                   v, {Hatch6(v, Ent6{}, 2, 3, 4, 2, 7), Leader6(v, Ent6{}, u"note longue", 3),
                                       Shape6(v, Ent6{}), Dim6(v, Ent6{}, "3.5"), Face6(v, Ent6{}, 4),
                                       Mline6(v, Ent6{}, 3), Custom6(v, Ent6{}, ""), Point6(v, last, {1, 1, 1})})),
                               tmv, &left))
            << v;
        EXPECT_EQ(left, 0u) << v;
        ASSERT_EQ(FirstLayerEntities(tmv).size(), 8u) << v;
        EXPECT_EQ(FirstLayerEntities(tmv)[7]->id, 123u) << v;
    }
}

TEST(TmvReadEntitiesTest, ARecordThatFailsEndsTheLoadWithWhatPrecedesIt) {
    Ent6 first;
    first.id = 1;
    const struct {
        const char* what;
        std::string record;
    } kCases[] = {
        {"face of 5 corners", Face6(650, Ent6{}, 5)},
        {"dimension text of 32 bytes", Dim6(650, Ent6{}, std::string(32, 'x'))},
        {"kind 16", std::string(1, '\x10')},
        {"kind 0", std::string(1, '\0')},
        {"hatch of a negative count", Hatch6(650, Ent6{}, -1, 0, 0, 0)},
    };
    for (const auto& c : kCases) {
        Drawing6 d = WithEntities(650, {Point6(650, first, {}), c.record});
        // Linetypes come after the layers in the file, so this record would be read if the load
        // went on. It gives the check for an empty table below its meaning.
        d.linetypes = {Linetype6{}};
        CTmvDrawing tmv;
        // A record that cannot be read does not fail the whole load: reading stops there and the
        // result is still true.
        ASSERT_TRUE(LoadBytes6(WriteDrawing6(d), tmv)) << c.what;
        EXPECT_EQ(tmv.pages.records.size(), 1u) << c.what;
        // The point with id 1 has to remain; whether the failed record is kept half read is left
        // open.
        EXPECT_GE(FirstLayerEntities(tmv).size(), 1u) << c.what;
        EXPECT_TRUE(tmv.linetypes.records.empty()) << c.what;
    }
}

}  // namespace
}  // namespace tmv_test
