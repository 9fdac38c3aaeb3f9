// The barcode entity: every linear symbology drawn by the entity and read back by zbar and zxing-cpp, its
// layout of bars and human-readable text, setters and their ranges, transforms, grips, properties, file
// record, explode and undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../../../support/barcode_readers.h"
#include "../../database/db_entity_fixture.h"
#include "support/temp_folder.h"
#include "database/key_state.h"
#include "database/prop_exchange.h"
#include "database/undo.h"
#include "entities/barcode/barcode_entity.h"
#include "entities/linear/polyline.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/vz_stream.h"
#include "../linear/record_test_bytes.h"

namespace {

using std::numbers::pi;

// Draws barcode entities and compares what comes out with known symbols, sizes and texts. Add
// places a barcode centred on the origin. A test then changes it through its setters, brings it up
// to date and looks either at Polygons(), which holds the bars without the text, or at Drawn(),
// which sends bars and text through a draw buffer. The key state and the property exchange are
// global, so they are reset around each test. Setters only show in the polygons after an update,
// which Drawn makes itself.
class BarcodeEntityTest : public DbEntityTest {
protected:
    void SetUp() override {
        DbEntityTest::SetUp();
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
    }
    // The corner grip test leaves ctrl set and the property tests leave values in the exchange;
    // without this reset they would reach whatever runs next in the same process.
    void TearDown() override {
        EngineKeyState().Reset();
        EnginePropExchange().Reset();
        DbEntityTest::TearDown();
    }

    // The point given is the centre: the default 120 x 40 covers (-60, -20) to (60, 20). The check
    // is an EXPECT because a gtest ASSERT cannot stand in a function that returns a value.
    VzDbBarcode* Add(int32_t type, std::u16string_view code, double w = 120.0, double h = 40.0, double angle = 0.0) {
        VzDbBarcode* b = ms->AddBarcode(CGePoint{0.0, 0.0}, w, h, angle, type, code);
        EXPECT_NE(b, nullptr);
        return b;
    }

    // The entity's drawing as polygons, the way the view receives it.
    static std::unique_ptr<PolygonList> Drawn(VzDbBarcode& b) {
        VzDrawBuffer buffer;
        buffer.Allocate(0, 0);
        // Callers change the code, size or text just before drawing, so the layout is renewed
        // first; otherwise the old bars could be drawn.
        b.UpdateIfChanged();
        b.Draw(buffer);
        // The caller owns the list, and the items taken from it are valid only while it is held.
        auto list = std::make_unique<PolygonList>();
        buffer.ToPolygonList(*list);
        return list;
    }

    static CGeLine BoxOf(const CGePolyline& p) {
        CGeLine box;
        p.GetExtents(box);
        return box;
    }
};

TEST_F(BarcodeEntityTest, EveryLinearSymbologyDrawnByTheEntityIsReadBack) {
    // Missing readers make the test fail instead of being skipped, so a machine without them
    // cannot pass for one where the symbols were read.
    if (!HaveBarcodeReaders())
        GTEST_FAIL() << "zbarimg or the zxing-cpp python binding is missing (zbar-tools, python3-zxing-cpp)";
    struct Case {
        int32_t type;
        std::u16string code;
        std::string expected;
    };
    // The expected text differs from the code where the symbology completes it. EAN-13 weighs the
    // twelve digits 1, 3, 1, 3 and so on: 20 + 3 x 23 = 89, so the check digit is 1. EAN-8 sums to
    // 86 and gets a 4. ITF codes digits in pairs, so seven digits get a leading zero.
    const std::vector<Case> cases = {
        {kBarcodeCode39, u"FACADE-12", "FACADE-12"},
        {kBarcodeCode93, u"Mur nord, 3.5m", "Mur nord, 3.5m"},
        {kBarcodeCode128, u"Zorvix 2026", "Zorvix 2026"},
        {kBarcodeCode128, u"0123456789", "0123456789"},
        {kBarcodeEan13, u"400638133393", "4006381333931"},
        {kBarcodeEan8, u"9638507", "96385074"},
        {kBarcodeItf, u"1234567", "01234565"},
    };
    TempFolder folder;
    std::vector<std::string> paths;
    for (size_t i = 0; i < cases.size(); ++i) {
        VzDbBarcode* b = Add(cases[i].type, cases[i].code, 300.0, 60.0);
        b->SetShowText(true);  // hidden: the readers get the bars alone
        const auto drawn = Drawn(*b);
        ASSERT_FALSE(drawn->IsEmpty()) << i;
        const std::string path = folder.Native("entity" + std::to_string(i) + ".pgm");
        ASSERT_TRUE(WriteBarcodePgm(path, PaintBarcodePolygons(*drawn, b->extents, 2.0, 20)));
        paths.push_back(path);
    }
    // One call reads the whole batch, and the readings are matched to the cases by index, so paths
    // must keep the order of cases.
    const BarcodeReadings readings = ReadBarcodePictures(paths, folder.Native("read.py"));
    ASSERT_EQ(readings.zbar.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(readings.zbar[i], HexOfText(cases[i].expected)) << "zbar, case " << i;
        EXPECT_EQ(readings.zxing[i], HexOfText(cases[i].expected)) << "zxing, case " << i;
    }
}

TEST_F(BarcodeEntityTest, BarsStandAboveTheTextBand) {
    VzDbBarcode* b = Add(kBarcodeCode39, u"AB", 50.0, 10.0);
    b->SetQuietZone(0.0);
    // With this centre the 50 x 10 rectangle runs from (0, 0) to (50, 10), and heights can be read
    // directly as y values.
    b->SetCenter(CGePoint{25.0, 5.0});
    b->UpdateIfChanged();
    // Ratio 0.2: text 2 high, gap 0.3: bars from 2.3 to 10.
    for (CQyObject* item = b->Polygons().GetFirst(); item; item = b->Polygons().GetNext(item)) {
        const CGeLine box = BoxOf(*static_cast<CItemPline*>(item));
        EXPECT_NEAR(box.y1, 2.3, 1e-9);
        EXPECT_NEAR(box.y2, 10.0, 1e-9);
    }
    // True hides the text, as in the reader test. The band and its gap go back to the bars, which
    // now start at 0 instead of 2.3.
    b->SetShowText(true);
    b->UpdateIfChanged();
    const CGeLine box = BoxOf(*static_cast<CItemPline*>(b->Polygons().GetFirst()));
    EXPECT_NEAR(box.y1, 0.0, 1e-9);
    EXPECT_NEAR(box.y2, 10.0, 1e-9);
}

TEST_F(BarcodeEntityTest, EanTextStandsInItsCellsUnderTheBars) {
    // An EAN-13 symbol is 95 modules wide; with a quiet zone of 9 on both sides that makes 113, so
    // a width of 113 gives modules of exactly 1 unit.
    VzDbBarcode* b = Add(kBarcodeEan13, u"400638133393", 113.0, 40.0);
    b->SetQuietZone(9.0);
    b->UpdateIfChanged();
    EXPECT_EQ(b->Text(), u"4006381333931");
    const CGePoint* a = b->TextAnchors();
    // X = 1, rectangle from x = -56.5: the leading digit ends 2 modules left of the bars.
    EXPECT_NEAR(a[0].x, -56.5 + 7.0, 1e-9);
    // The bars begin at -56.5 + 9 = -47.5. The first anchor, at -49.5, is outside them; the
    // second, at -42.5, is five modules inside.
    EXPECT_NEAR(a[1].x, -56.5 + 9.0 + 5.0, 1e-9);
    const auto list = Drawn(*b);
    const PolygonList& drawn = *list;
    // Text polygons lie below the bars (y under -20 + 8 + 1.2); some of them left of the first bar.
    size_t below = 0, leftOfBars = 0;
    for (CQyObject* item = drawn.GetFirst(); item; item = drawn.GetNext(item)) {
        const CGeLine box = BoxOf(*static_cast<CItemPline*>(item));
        // The text band is 0.2 x 40 = 8 high and ends at -12; the bars start 1.2 higher, at -10.8.
        // A polygon that ends at or below -12 therefore belongs to the text.
        if (box.y2 <= -20.0 + 8.0 + 1e-9) {
            ++below;
            leftOfBars += box.x2 <= -56.5 + 9.0;
        }
    }
    // Thirteen digits with at least one polygon each give more than 12.
    EXPECT_GT(below, 12u);
    EXPECT_GT(leftOfBars, 0u);
    // With VZ_SCREENSHOT_DIR set, the symbols with their texts as pictures to look at.
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR")) {
        WriteBarcodePgm(std::string(dir) + "/barcode_ean13.pgm", PaintBarcodePolygons(drawn, b->extents, 6.0, 20));
        VzDbBarcode* c = Add(kBarcodeCode128, u"Facade nord", 120.0, 30.0);
        c->SetTextAlign(0);
        const auto other = Drawn(*c);
        WriteBarcodePgm(std::string(dir) + "/barcode_code128.pgm", PaintBarcodePolygons(*other, c->extents, 6.0, 20));
    }
}

TEST_F(BarcodeEntityTest, CodeTextIsCleanedAndCut) {
    VzDbBarcode* b = Add(kBarcodeCode128, u"1234567");
    // Too long a code is cut, not refused: of 5000 characters 4080 stay, the length that the
    // record test below writes and reads back.
    b->SetCode(std::u16string(5000, u'A'));
    EXPECT_EQ(b->Text().size(), 4080u);
    // Control characters are dropped without a replacement, so a code of nothing else ends up
    // empty and "A", tab, "B" closes up to "AB".
    b->SetCode(u"\t\n\r");
    EXPECT_TRUE(b->Text().empty());
    b->SetCode(u"A\tB");
    EXPECT_EQ(b->Text(), u"AB");
}

TEST_F(BarcodeEntityTest, SizeCouplingOfTwoDimensionalSymbols) {
    VzDbBarcode* qr = Add(kBarcodeQr, u"1234567", 1.0, 1.0);
    qr->UpdateIfChanged();
    // Listening starts after the first update, so only what SetWidth fires is counted.
    Listen(135);
    drawing->undo.BeginGroup();
    // A QR symbol stays square, so the height follows the width to 2. Both changes together fire
    // the event once.
    ASSERT_TRUE(qr->SetWidth(2.0));
    drawing->undo.EndGroup();
    EXPECT_DOUBLE_EQ(qr->Width(), 2.0);
    EXPECT_DOUBLE_EQ(qr->Height(), 2.0);
    EXPECT_EQ(CountFired(135), 1u);
    VzDbBarcode* lin = Add(kBarcodeCode39, u"AB", 5.0, 1.0);
    // A linear symbol has independent sides: the new height leaves the width at 5.
    ASSERT_TRUE(lin->SetHeight(3.0));
    EXPECT_DOUBLE_EQ(lin->Width(), 5.0);
    EXPECT_FALSE(lin->SetWidth(1e-5));
}

TEST_F(BarcodeEntityTest, RotationIsNormalised) {
    VzDbBarcode* b = Add(kBarcodeCode39, u"AB");
    // 7.0 is more than a full turn of about 6.283, so about 0.717 remains.
    b->SetRotation(7.0);
    EXPECT_NEAR(b->Rotation(), 7.0 - 2.0 * pi, 1e-15);
    b->SetRotation(0.0);
    Listen(135);
    // A full turn normalises to 0, the angle already set, so nothing changes and no event may
    // fire.
    b->SetRotation(2.0 * pi);
    EXPECT_EQ(b->Rotation(), 0.0);
    EXPECT_EQ(CountFired(135), 0u);
}

TEST_F(BarcodeEntityTest, ScaleRotateAndMirror) {
    VzDbBarcode* b = Add(kBarcodeCode39, u"AB", 4.0, 2.0);
    b->SetCenter(CGePoint{1.0, 1.0});
    b->SetRotation(0.5);
    // The centre takes both factors, from (1, 1) to (2, -3). The size takes only the magnitude of
    // the x factor: 4 x 2 becomes 8 x 4, so the proportions survive uneven scaling.
    b->Scale(CGePoint{0.0, 0.0}, 2.0, -3.0);
    EXPECT_DOUBLE_EQ(b->Center().x, 2.0);
    EXPECT_DOUBLE_EQ(b->Center().y, -3.0);
    EXPECT_DOUBLE_EQ(b->Width(), 8.0);
    EXPECT_DOUBLE_EQ(b->Height(), 4.0);
    EXPECT_DOUBLE_EQ(b->Rotation(), 0.5);
    // A zero factor leaves the entity as it was: the width stays 8, and the centre x checked below
    // is still 2, not 0.
    b->Scale(CGePoint{0.0, 0.0}, 0.0, 2.0);
    EXPECT_DOUBLE_EQ(b->Width(), 8.0);
    // Mirroring about the diagonal would take the centre (2, -3) to (-3, 2), but a barcode ignores
    // it, since a mirrored symbol would be a different pattern of bars.
    b->Mirror(0.0, 0.0, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(b->Center().x, 2.0);
    EXPECT_DOUBLE_EQ(b->Rotation(), 0.5);
    // A quarter turn about the origin takes (x, y) to (-y, x), so (2, -3) goes to (3, 2).
    b->Rotate(CGePoint{0.0, 0.0}, pi / 2.0);
    EXPECT_NEAR(b->Center().x, 3.0, 1e-12);
    EXPECT_NEAR(b->Center().y, 2.0, 1e-12);
    EXPECT_NEAR(b->Rotation(), 0.5 + pi / 2.0, 1e-12);
}

TEST_F(BarcodeEntityTest, CornerGripKeepsTwoDimensionalSymbolsSquare) {
    VzDbBarcode* dm = Add(kBarcodeDataMatrix, u"ABC", 10.0, 10.0);
    dm->SetCenter(CGePoint{5.0, 5.0});
    // Grip 2, the lower-left corner, dragged to (-2, 3): the upper-right corner (10, 10) stays.
    ASSERT_TRUE(dm->MoveGrip(2, CGePoint{-2.0, 3.0}));
    // The drag spans 10 - (-2) = 12 by 10 - 3 = 7, and the square takes the larger side.
    EXPECT_DOUBLE_EQ(dm->Width(), dm->Height());
    EXPECT_DOUBLE_EQ(dm->Width(), 12.0);
    VzDbBarcode* c128 = Add(kBarcodeCode128, u"12", 10.0, 10.0);
    c128->SetCenter(CGePoint{5.0, 5.0});
    ASSERT_TRUE(c128->MoveGrip(2, CGePoint{-2.0, 3.0}));
    // The linear symbol takes the spans as they are, 12 x 7, and its centre is the middle of (-2,
    // 3) and (10, 10).
    EXPECT_DOUBLE_EQ(c128->Width(), 12.0);
    EXPECT_DOUBLE_EQ(c128->Height(), 7.0);
    EXPECT_DOUBLE_EQ(c128->Center().x, 4.0);
    EXPECT_DOUBLE_EQ(c128->Center().y, 6.5);
    // With ctrl held the proportions are kept. A free drag to (-20, 9) would give 30 x 1; here the
    // ratio must remain 12 / 7.
    EngineKeyState().ctrl = true;
    ASSERT_TRUE(c128->MoveGrip(2, CGePoint{-20.0, 9.0}));
    EXPECT_NEAR(c128->Width() / c128->Height(), 12.0 / 7.0, 1e-12);
    VzGrip grip;
    EXPECT_TRUE(c128->GetGrip(9, grip));
    EXPECT_FALSE(c128->GetGrip(10, grip));
}

TEST_F(BarcodeEntityTest, TypePropertyIsTheIndexInTheTypeTable) {
    VzDbBarcode* b = Add(kBarcodeCode128, u"12");
    std::u16string text;
    ASSERT_TRUE(b->GetPropText(VZ_PROP_BARC_TYPE, text));
    EXPECT_EQ(text, u"2");
    ASSERT_TRUE(b->SetPropText(VZ_PROP_BARC_TYPE, u"4"));
    EXPECT_EQ(b->typeCode, kBarcodeEan13);
    // An index that names no type is answered with true yet changes nothing, so the type has to be
    // read back to tell.
    ASSERT_TRUE(b->SetPropText(VZ_PROP_BARC_TYPE, u"12"));
    EXPECT_EQ(b->typeCode, kBarcodeEan13);
    EXPECT_EQ(b->GetOwnPropRowCount(), 20);
    EXPECT_FALSE(b->SetType(5));
    // Written directly because SetType refuses this code. With an unknown type the entity offers
    // no property rows of its own.
    b->typeCode = 5;  // as a damaged record may leave it
    EXPECT_EQ(b->GetOwnPropRowCount(), 0);
}

TEST_F(BarcodeEntityTest, TextSettingRanges) {
    VzDbBarcode* b = Add(kBarcodeCode39, u"AB");
    // The limits themselves are allowed: 0.5 for the height, 0.2 and 3.0 for the width factor.
    EXPECT_FALSE(b->SetTextHeight(0.6));
    EXPECT_TRUE(b->SetTextHeight(0.5));
    EXPECT_TRUE(b->SetTextWidthFactor(0.2));
    EXPECT_TRUE(b->SetTextWidthFactor(3.0));
    EXPECT_FALSE(b->SetTextWidthFactor(0.19));
    EXPECT_FALSE(b->SetTextAlign(3));
    EXPECT_FALSE(b->SetWideRatio(3.5));
    EXPECT_FALSE(b->SetQuietZone(-1.0));
    // A put of a refused value still answers true.
    EnginePropExchange().doubleValue = 0.7;
    EXPECT_TRUE(b->PutProp(VZ_PROP_BARC_TEXTHEIGHT, 0));
    EXPECT_DOUBLE_EQ(b->TextHeightRatio(), 0.5);
    EXPECT_FALSE(b->PutProp(VZ_PROP_BARC_NBARS, 0));
}

TEST_F(BarcodeEntityTest, EmptyCodeDrawsNothingAndIsNotPicked) {
    auto* b = static_cast<VzDbBarcode*>(ms->AddEntity(VzDbBarcode::Create(ms)));
    ASSERT_NE(b, nullptr);
    b->SetPlacement(CGePoint{0, 0}, 10.0, 4.0, 0.0);
    b->Update();
    EXPECT_TRUE(Drawn(*b)->IsEmpty());
    // The rectangle is -5..5 by -2..2. A crossing box in its middle touches nothing drawn and
    // misses, while a window box around the whole rectangle still picks the entity, so an empty
    // barcode can be selected.
    EXPECT_FALSE(b->HitTest(CGeLine{-1.0, -1.0, 1.0, 1.0}, 1, 1));
    EXPECT_TRUE(b->HitTest(CGeLine{-6.0, -3.0, 6.0, 3.0}, 0, 0));
    b->SetCode(u"AB");
    b->Update();
    EXPECT_FALSE(Drawn(*b)->IsEmpty());
}

TEST_F(BarcodeEntityTest, FailedEncodingDrawsTheFailureFigure) {
    // Plain Code 39 has no lower-case letters, so the encoding fails and the polygons hold a fixed
    // figure instead of bars.
    VzDbBarcode* b = Add(kBarcodeCode39, u"abc", 100.0, 50.0);
    b->SetShowText(true);
    b->UpdateIfChanged();
    EXPECT_EQ(b->Polygons().Count(), 13u);
}

TEST_F(BarcodeEntityTest, RecordWithTheLongestCodeReadsBackWhole) {
    VzDbBarcode* b = Add(kBarcodeCode128, u"1");
    b->SetCode(std::u16string(4080, u'7'));
    const WrittenRecord record = WriteRecord(*b);
    // This entity is created but not added to the drawing, so the test owns it and deletes it.
    std::unique_ptr<VzDbBarcode> read(VzDbBarcode::Create(ms));
    ASSERT_TRUE(ReadRecord(*read, record.bytes));
    EXPECT_EQ(read->Text(), b->Text());
    // A record cut short is refused.
    std::vector<uint8_t> cut(record.bytes.begin(), record.bytes.end() - 3);
    std::unique_ptr<VzDbBarcode> damaged(VzDbBarcode::Create(ms));
    EXPECT_FALSE(ReadRecord(*damaged, cut));
}

TEST_F(BarcodeEntityTest, DamagedRecordValuesAreBroughtIntoRange) {
    VzDbBarcode* b = Add(kBarcodeCode128, u"12");
    // A zero width and an impossible wide ratio as a damaged file may hold them.
    VzBarcodeGeom geom{1.0, 2.0, 0.0, 5.0, 0.0};
    // SetGeom and the field are used because SetWidth and SetWideRatio refuse values out of range.
    // After the round trip the zero width is 1 and the ratio 2.5, while the valid height of 5 is
    // kept.
    ASSERT_TRUE(b->SetGeom(&geom, sizeof geom));
    b->wideRatio = 9.0;
    const WrittenRecord record = WriteRecord(*b);
    std::unique_ptr<VzDbBarcode> read(VzDbBarcode::Create(ms));
    ASSERT_TRUE(ReadRecord(*read, record.bytes));
    EXPECT_DOUBLE_EQ(read->Width(), 1.0);
    EXPECT_DOUBLE_EQ(read->Height(), 5.0);
    EXPECT_DOUBLE_EQ(read->wideRatio, 2.5);
}

TEST_F(BarcodeEntityTest, CheckCharacterSwitchReEncodes) {
    VzDbBarcode* b = Add(kBarcodeCode39, u"ABC");
    b->UpdateIfChanged();
    const size_t bars = b->Polygons().Count();
    EnginePropExchange().boolValue = true;
    ASSERT_TRUE(b->PutProp(VZ_PROP_BARC_CHECKSUM, 0));
    b->UpdateIfChanged();
    // A Code 39 character has five bars, so "ABC" with its start and stop characters goes from 25
    // polygons to 30. The check character is (10 + 11 + 12) mod 43 = 33, which is X.
    EXPECT_EQ(b->Polygons().Count(), bars + 5) << "the check character's bars";
    EXPECT_EQ(b->checkChar, u'X');
}

TEST_F(BarcodeEntityTest, ExplodeMakesOnePolylinePerPolygon) {
    VzDbBarcode* b = Add(kBarcodeCode93, u"ABC");
    b->UpdateIfChanged();
    const size_t polygons = b->Polygons().Count();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(b->Explode(count, first));
    // Only the bars become polylines: the count matches Polygons(), which leaves out the text.
    EXPECT_EQ(static_cast<size_t>(count), polygons);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type, kEntTypePolyline);
    EXPECT_TRUE(static_cast<VzDbPolyline*>(first)->IsClosed());
    EXPECT_TRUE(first->flags & kEntClosed);
    EXPECT_EQ(first->color, b->color);
}

TEST_F(BarcodeEntityTest, UndoGivesBackTheCodeAndPlacement) {
    VzDbBarcode* b = Add(kBarcodeCode128, u"1234567");
    // The barcode is added before the group opens, so one undo takes back the three changes
    // together but not the barcode itself, and b can still be read.
    drawing->undo.BeginGroup();
    b->SetCode(u"ABC");
    b->SetCenter(CGePoint{3.0, 4.0});
    b->SetType(kBarcodeCode39);
    drawing->undo.EndGroup();
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(b->Text(), u"1234567");
    EXPECT_EQ(b->Center().x, 0.0);
    EXPECT_EQ(b->typeCode, kBarcodeCode128);
    ASSERT_TRUE(drawing->undo.Redo(ms));
    EXPECT_EQ(b->Text(), u"ABC");
    EXPECT_EQ(b->Center().y, 4.0);
    EXPECT_EQ(b->typeCode, kBarcodeCode39);
}

}  // namespace
