// The host's barcode calls: the barcode entity creator and a barcode's dark modules added to a
// multi-polygon (read back by zbar and zxing-cpp after painting them), with the paint barcode settings.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../support/barcode_readers.h"
#include "support/temp_folder.h"
#include "api/paint_objects.h"
#include "api/vizenta.h"
#include "api_fixture.h"
#include "entities/barcode/barcode_entity.h"
#include "foundation/geometry/polygon_list.h"
#include "service/paint_settings.h"

namespace barcode_api_test {

using namespace vzapi;

class BarcodeApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        EnginePaintSettings().Reset();
    }
    void TearDown() override {
        EnginePaintSettings().Reset();
        ApiTest::TearDown();
    }
};

TEST_F(BarcodeApiTest, BlockAddBarcodeMakesOneAnnouncedBarcode) {
    drawing->undo.BeginGroup();
    HANDLE h = vzBlockAddBarcode(ms, 6, 10.0, 20.0, 60.0, 15.0, u"Zorvix");
    drawing->undo.EndGroup();
    ASSERT_NE(h, nullptr);
    auto* b = static_cast<VzDbBarcode*>(h);
    EXPECT_EQ(b->type, kEntTypeBarcode);
    EXPECT_EQ(vzPropGetInt(h, vzapi::VZ_PROP_BARC_TYPE), 6);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_BARC_XCEN), 10.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_BARC_HEIGHT), 15.0);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(h, vzapi::VZ_PROP_BARC_QZONE), 15.0 * 0.125);
    EXPECT_EQ(Text(vzPropGetStr(h, vzapi::VZ_PROP_BARC_CODE)), u"Zorvix");
    EXPECT_FALSE(b->Polygons().IsEmpty());
    EXPECT_NE(b->TextStyle(), nullptr);
    EXPECT_EQ(AddRecords(b), 1u);
    // A code outside the barcode type table, a null block: nothing.
    EXPECT_EQ(vzBlockAddBarcode(ms, 5, 0, 0, 10, 10, u"A"), nullptr);
    EXPECT_EQ(vzBlockAddBarcode(nullptr, 6, 0, 0, 10, 10, u"A"), nullptr);
    // Sizes not above 1e-5 keep the defaults; a two-dimensional symbol is square.
    HANDLE qr = vzBlockAddBarcode(ms, 21, 0, 0, 8.0, 0.0, u"A");
    ASSERT_NE(qr, nullptr);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(qr, vzapi::VZ_PROP_BARC_HEIGHT), 8.0);
}

TEST_F(BarcodeApiTest, MultiPolygonBarcodeIsPlacedByTheSettingsAndReadBack) {
    HANDLE m = vzPaint_CreateMpgon();
    ASSERT_NE(m, nullptr);
    // Lower-left corner at (10, 20): bars from x = 10 + 5 to 110 - 5, y 20 .. 50.
    ASSERT_TRUE(vzPropPutFloat(nullptr, VZ_PROP_G_PBARC_QZONE, 5.0));
    ASSERT_EQ(vzPaint_MpgonAddBarcode(m, 6, 10.0, 20.0, 100.0, 30.0, u"Mesure 42"), 1);
    EXPECT_NEAR(vzPropGetFloat(m, VZ_PROP_MPGON_XMIN), 15.0, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(m, VZ_PROP_MPGON_XMAX), 105.0, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(m, VZ_PROP_MPGON_YMIN), 20.0, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(m, VZ_PROP_MPGON_YMAX), 50.0, 1e-9);

    // The same by its centre, turned a quarter: the symbol stands upright around (60, 35).
    HANDLE turned = vzPaint_CreateMpgon();
    ASSERT_TRUE(vzPropPutBool(nullptr, VZ_PROP_G_PBARC_CENTER, 1));
    ASSERT_TRUE(vzPropPutFloat(nullptr, VZ_PROP_G_PBARC_ANGLE, std::acos(-1.0) / 2.0));
    ASSERT_EQ(vzPaint_MpgonAddBarcode(turned, 6, 60.0, 35.0, 100.0, 30.0, u"Mesure 42"), 1);
    EXPECT_NEAR(vzPropGetFloat(turned, VZ_PROP_MPGON_YMIN), 35.0 - 45.0, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(turned, VZ_PROP_MPGON_XMIN), 60.0 - 15.0, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(turned, VZ_PROP_MPGON_XMAX), 60.0 + 15.0, 1e-9);

    EXPECT_TRUE(HaveBarcodeReaders()) << "zbarimg or the zxing-cpp python binding is missing";
    if (HaveBarcodeReaders()) {
        TempFolder folder;
        std::vector<std::string> paths;
        for (HANDLE h : {m, turned}) {
            const CMpgon* mpgon = MpgonFromHandle(h);
            CGeLine box;
            PolygonListExtents(mpgon->polygons, box);
            paths.push_back(folder.Native("mpgon" + std::to_string(paths.size()) + ".pgm"));
            ASSERT_TRUE(WriteBarcodePgm(paths.back(), PaintBarcodePolygons(mpgon->polygons, box, 4.0, 30)));
        }
        const BarcodeReadings r = ReadBarcodePictures(paths, folder.Native("read.py"));
        ASSERT_EQ(r.zbar.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(r.zbar[i], HexOfText("Mesure 42")) << i;
            EXPECT_EQ(r.zxing[i], HexOfText("Mesure 42")) << i;
        }
    }

    // A text the symbology refuses: 0, and the multi-polygon gets the failure figure after what it held.
    const size_t before = MpgonFromHandle(m)->polygons.Count();
    EXPECT_EQ(vzPaint_MpgonAddBarcode(m, 0, 0.0, 0.0, 100.0, 50.0, u"abc"), 0);
    EXPECT_EQ(MpgonFromHandle(m)->polygons.Count(), before + 13);
    // A refused type code: 0, nothing added.
    EXPECT_EQ(vzPaint_MpgonAddBarcode(m, 5, 0.0, 0.0, 100.0, 50.0, u"ABC"), 0);
    EXPECT_EQ(MpgonFromHandle(m)->polygons.Count(), before + 13);
    EXPECT_EQ(vzPaint_MpgonAddBarcode(nullptr, 6, 0.0, 0.0, 100.0, 50.0, u"ABC"), 0);
    vzPaint_DeleteMpgon(m);
    vzPaint_DeleteMpgon(turned);
}

TEST_F(BarcodeApiTest, BarcodeTextDrawsOnlyDuringAPaint) {
    HANDLE m = vzPaint_CreateMpgon();
    ASSERT_EQ(vzPaint_MpgonAddBarcode(m, 7, 0.0, 0.0, 100.0, 30.0, u"400638133393"), 1);
    EXPECT_EQ(vzPaint_DrawTextBC(nullptr, m, 0.0, 3.0, 0, u"4006381333931"), 0);
    vzPaint_DeleteMpgon(m);
}

}  // namespace barcode_api_test
