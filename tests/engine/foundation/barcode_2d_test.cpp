// The two-dimensional symbols end to end through the encoder: the module matrix traced into polygons,
// scaled and placed, painted into a picture and read back by zxing-cpp (and zbar for QR codes) to the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/barcode_readers.h"
#include "foundation/barcode/barcode.h"
#include "foundation/utf_convert.h"
#include "support/temp_folder.h"

namespace {

struct Symbol2DCase {
    int64_t type;
    std::u16string text;
    std::string utf8;  // what the readers must give back
};

TEST(Barcode2D, TracedSymbolsAreReadBackByIndependentReaders) {
    if (!HaveBarcodeReaders())
        GTEST_FAIL() << "zbarimg or the zxing-cpp python binding is missing (zbar-tools, python3-zxing-cpp)";
    const std::vector<Symbol2DCase> cases = {
        {kBarcodeQr, u"0123456789", "0123456789"},
        {kBarcodeQr, u"ZORVIX MESURE 12.5 M", "ZORVIX MESURE 12.5 M"},
        {kBarcodeQr, u"Fa\u00e7ade \u00e9t\u00e9, 3 fen\u00eatres", "Fa\xc3\xa7" "ade \xc3\xa9t\xc3\xa9, 3 fen\xc3\xaatres"},
        {kBarcodeMicroQr, u"12345", "12345"},
        {kBarcodeMicroQr, u"ZORVIX", "ZORVIX"},
        {kBarcodeDataMatrix, u"Zorvix 2026", "Zorvix 2026"},
        {kBarcodeDataMatrix, u"0123456789012345", "0123456789012345"},
        {kBarcodeDataMatrixRect, u"ABC123", "ABC123"},
    };
    TempFolder folder;
    std::vector<std::string> paths;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Symbol2DCase& c = cases[i];
        CGeBarcode code;
        ASSERT_TRUE(code.SetText(c.text));
        code.SetEcLevel(1);
        code.SetWidth(1.0);
        ASSERT_TRUE(code.Encode(c.type, nullptr, kBarcodeFullMode)) << i << " error " << code.errorCode;
        // Four units a module and a quiet zone of four modules, painted at a pixel a unit.
        const int64_t columns = code.barCount;
        ASSERT_GT(columns, 0) << i;
        code.SetWidth(static_cast<double>(columns) * 4.0 + 32.0);
        code.SetQuietZone(16.0);
        code.SetText(c.text);
        ASSERT_TRUE(code.Encode(c.type, nullptr, kBarcodeFullMode)) << i;
        EXPECT_NEAR(code.moduleWidth, 4.0, 1e-9) << i;
        const CGeLine box{0.0, 0.0, code.width, code.height};
        const std::string path = folder.Native("symbol" + std::to_string(i) + ".pgm");
        ASSERT_TRUE(WriteBarcodePgm(path, PaintBarcodePolygons(code.Polygons(), box, 1.0, 0)));
        paths.push_back(path);
    }
    const BarcodeReadings readings = ReadBarcodePictures(paths, folder.Native("read.py"));
    ASSERT_EQ(readings.zxing.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(readings.zxing[i], HexOfText(cases[i].utf8)) << "zxing, case " << i;
        if (cases[i].type == kBarcodeQr)
            EXPECT_EQ(readings.zbar[i], HexOfText(cases[i].utf8)) << "zbar, case " << i;
    }
}

}  // namespace
