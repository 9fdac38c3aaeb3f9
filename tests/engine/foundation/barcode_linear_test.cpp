// The barcode encoder's linear symbologies: every symbol painted into a picture is read back by zbar and
// zxing-cpp to the encoded text; element widths compared with zint's encodings; the encoder's rules for
// padding, check characters, failures, inversion, bar reduction and placement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../support/barcode_readers.h"
#include "foundation/barcode/barcode.h"
#include "foundation/barcode/barcode_matrix.h"
#include "foundation/geometry/item_list.h"
#include "foundation/utf_convert.h"
#include "support/temp_folder.h"

namespace {

// The pointers are the list's own items in list order, not copies, so take them anew after each
// encoding. The cast is unchecked: the list must hold nothing but CItemPline items.
std::vector<const CItemPline*> PolygonsOf(const CQyList& list) {
    std::vector<const CItemPline*> out;
    for (CQyObject* item = list.GetFirst(); item; item = list.GetNext(item))
        out.push_back(static_cast<const CItemPline*>(item));
    return out;
}

// A CGeLine serves as a rectangle here: x1, y1 is the lower left corner and x2, y2 the upper right
// one, as the bar expectations below rely on.
CGeLine BoxOf(const CGePolyline& p) {
    CGeLine box;
    p.GetExtents(box);
    return box;
}

// Bar and space widths (in modules, from the left edge of the first bar) of an unrotated linear symbol.
std::vector<double> ElementWidths(const CGeBarcode& code) {
    // Needs the bars in order from left to right and at x of zero or more, since a negative
    // previousRight stands for "no bar yet". With a module of 1, bars at 0..2 and 3..4 give 2, 1,
    // 1: bar, space, bar.
    std::vector<double> out;
    double previousRight = -1.0;
    for (const CItemPline* p : PolygonsOf(code.Polygons())) {
        const CGeLine b = BoxOf(*p);
        if (previousRight >= 0.0)
            out.push_back((b.x1 - previousRight) / code.moduleWidth);
        out.push_back((b.x2 - b.x1) / code.moduleWidth);
        previousRight = b.x2;
    }
    return out;
}

// zint's modules of a one-row symbol (its hexadecimal dump) as run widths, starting with a bar.
std::vector<double> ZintWidths(int symbology, const std::string& data) {
    // The data stands between single quotes in a shell command, so it must not contain a single
    // quote itself. A failing zint leaves an empty dump and so no widths, which the callers' size
    // comparison catches.
    const std::string dump =
        RunBarcodeCommand("zint -b " + std::to_string(symbology) + " --dump -d '" + data + "' 2>/dev/null");
    std::string bits;
    for (char c : dump) {
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        // Only the digits 0-9 and A-F carry modules; spaces and line breaks of the dump are passed
        // over.
        if (v < 0)
            continue;
        // The highest bit is the leftmost module: the digit D (1101) stands for two dark modules,
        // a light one and a dark one.
        for (int i = 3; i >= 0; --i)
            bits += ((v >> i) & 1) ? '1' : '0';
    }
    // The dump comes in whole hexadecimal digits, so the last one may be filled up with zeros. A
    // symbol ends with a bar, so dropping the trailing zeros loses no element.
    while (!bits.empty() && bits.back() == '0')
        bits.pop_back();
    std::vector<double> runs;
    for (size_t i = 0; i < bits.size(); ++i) {
        // A change of bit opens a new run and an equal bit lengthens the last one: 1101 becomes 2,
        // 1, 1. The test for i == 0 comes first because there is no earlier bit to compare with.
        if (i == 0 || bits[i] != bits[i - 1])
            runs.push_back(1.0);
        else
            runs.back() += 1.0;
    }
    return runs;
}

// The expected text differs from the given one wherever the encoder pads, cuts or replaces
// characters: "123" as EAN-13 is read back as "1230000000000".
struct ReadCase {
    int64_t type;
    std::u16string text;
    std::string expected;  // what a reader gives back (UTF-8)
    bool check = false;    // Code 39 check character
};

// n is the length of the result in characters, not a number of copies: Repeat("ABC123", 100) joins
// 17 copies (102 characters) and cuts them to 100. s must not be empty, or the loop would not end.
std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    while (out.size() < n)
        out += s;
    return out.substr(0, n);
}

// Widens each byte to one UTF-16 unit, which gives the right text for ASCII only; accented text
// has to be written as a u"" literal.
std::u16string U16(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

}  // namespace

TEST(BarcodeLinear, EverySymbolIsReadBackByIndependentReaders) {
    if (!HaveBarcodeReaders())
        GTEST_FAIL() << "zbarimg or the zxing-cpp python binding is missing (zbar-tools, python3-zxing-cpp)";
    std::string printable;  // every character of Code 128 set B: 32..126 (DEL is not read back as text)
    for (int c = 32; c < 127; ++c)
        printable += static_cast<char>(c);
    // The 95 characters are split after 50 in the cases below. A shifted character takes two of
    // the 100 values a symbol holds, so a part of 50 fits whole whatever its characters are.
    std::string ascii93;  // Code 93 full ASCII, printable part
    for (int c = 32; c < 127; ++c)
        ascii93 += static_cast<char>(c);
    const std::string code39All = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    // The longest 2 of 5 case must stay last: its expected text is left empty here and filled in
    // through cases.back() after the table.
    std::vector<ReadCase> cases = {
        {kBarcodeCode39, u"1234567890", "1234567890"},
        {kBarcodeCode39, u"CODE39 TEST", "CODE39 TEST"},
        {kBarcodeCode39, U16(code39All), code39All},
        {kBarcodeCode39, u"ABC", "ABCX", true},
        {kBarcodeCode93, u"0123456789", "0123456789"},
        {kBarcodeCode93, u"Facade, mesure 12.5m", "Facade, mesure 12.5m"},
        {kBarcodeCode93, U16(ascii93.substr(0, 50)), ascii93.substr(0, 50)},
        {kBarcodeCode93, U16(ascii93.substr(50)), ascii93.substr(50)},
        {kBarcodeCode93, U16(Repeat("ABC123", 100)), Repeat("ABC123", 100)},        // 100 values: all
        {kBarcodeCode93, U16(Repeat("ABC123", 101)), Repeat("ABC123", 100)},        // one more: cut
        {kBarcodeCode93, U16(Repeat("ab", 60)), Repeat("ab", 50)},                  // shifted: 50 characters
        {kBarcodeCode128, u"1234567890", "1234567890"},
        {kBarcodeCode128, u"12345", "12345"},
        {kBarcodeCode128, u"Zorvix mesure", "Zorvix mesure"},
        {kBarcodeCode128, U16(printable), printable},
        {kBarcodeCode128, U16(Repeat("Ab1", 166)), Repeat("Ab1", 166)},            // longest set B text
        {kBarcodeCode128, U16(Repeat("Ab1", 167)), Repeat("Ab1", 166)},            // one past it: cut
        {kBarcodeCode128, U16(Repeat("1234567890", 332)), Repeat("1234567890", 332)},  // 166 pairs
        {kBarcodeCode128, U16(Repeat("1234567890", 334)), Repeat("1234567890", 332)},  // cut after 166 pairs
        {kBarcodeEan13, u"400638133393", "4006381333931"},
        {kBarcodeEan13, u"123", "1230000000000"},
        {kBarcodeEan13, u"9780201379624", "9780201379624"},
        {kBarcodeEan13, u"123456789012X", "1234567890128"},
        {kBarcodeEan8, u"9638507", "96385074"},
        {kBarcodeEan8, u"55123457", "55123457"},
        {kBarcodeEan8, u"1", "10000007"},
        {kBarcodeItf, u"1234567", "01234565"},
        {kBarcodeItf, u"123456", "123457"},
        {kBarcodeItf, U16(Repeat("0123456789", 29)), ""},  // the longest text: 29 digits
    };
    {  // its expected text: a leading zero, and the last digit replaced by the check digit

        // 29 digits are odd in number and 2 of 5 encodes pairs, hence the leading zero, which
        // makes 30.
        const std::string given = "0" + Repeat("0123456789", 29);
        int sum = 0;
        // The loop stops before the last digit, because that digit is the one replaced. Weight 3
        // falls on even positions, so the digit just before the check digit (position 28) gets it.
        for (size_t i = 0; i + 1 < given.size(); ++i)
            sum += (i % 2 == 0 ? 3 : 1) * (given[i] - '0');
        // The sum is 250 here, so 10 - 0 gives 10 and the outer modulo turns it into the digit 0;
        // without it the character after '9' would be appended.
        cases.back().expected = given.substr(0, given.size() - 1) + static_cast<char>('0' + (10 - sum % 10) % 10);
    }

    TempFolder folder;
    std::vector<std::string> paths;
    for (size_t i = 0; i < cases.size(); ++i) {
        const ReadCase& c = cases[i];
        CGeBarcode code;
        code.SetCheckChar(c.check);
        code.SetWideRatio(2.5);
        ASSERT_TRUE(code.SetText(c.text));
        // Sized so that the narrow bar is about 3 pixels at 1 pixel per unit, with a quiet zone of 10.
        code.SetWidth(1.0);
        // The first encoding only measures: at width 1 with no quiet zone, the reciprocal of the
        // module width is the symbol's length in modules. It need not be whole, as Code 39 has
        // wide elements of 2.5 modules and gaps of 1.1.
        code.SetQuietZone(0.0);
        ASSERT_TRUE(code.Encode(c.type, nullptr, kBarcodeFullMode)) << i;
        const double modules = 1.0 / code.moduleWidth;
        // Three units a module plus 30 units of quiet zone on both sides: the 95 modules of an
        // EAN-13 give a width of 345. The width set includes the quiet zones, so the module comes
        // out as exactly 3.
        code.SetWidth(modules * 3.0 + 60.0);
        code.SetQuietZone(30.0);
        code.SetHeight(80.0);
        // Encoding can rewrite the stored text, adding padding and a check digit, so the original
        // text is set again before the second encoding.
        code.SetText(c.text);
        ASSERT_TRUE(code.Encode(c.type, nullptr, kBarcodeFullMode)) << i;
        EXPECT_NEAR(code.moduleWidth, 3.0, 1e-9) << i;
        const CGeLine box{0.0, -5.0, code.width, 80.0};
        const std::string path = folder.Native("code" + std::to_string(i) + ".pgm");
        ASSERT_TRUE(WriteBarcodePgm(path, PaintBarcodePolygons(code.Polygons(), box, 1.0, 10)));
        paths.push_back(path);
    }
    // All pictures go to the readers in one call, and the answers are matched to the cases by
    // index; the order of paths must therefore stay that of cases.
    const BarcodeReadings readings = ReadBarcodePictures(paths, folder.Native("read.py"));
    ASSERT_EQ(readings.zbar.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // zbar keeps at most 256 characters of a symbol: the longest Code 128 digit texts are zxing's alone.
        if (cases[i].expected.size() <= 256)
            EXPECT_EQ(readings.zbar[i], HexOfText(cases[i].expected)) << "zbar, case " << i;
        EXPECT_EQ(readings.zxing[i], HexOfText(cases[i].expected)) << "zxing, case " << i;
    }
}

TEST(BarcodeLinear, ElementWidthsMatchZint) {
    if (RunBarcodeCommand("command -v zint").empty())
        GTEST_FAIL() << "zint is missing (package zint)";
    // The ratio is a field because 2 of 5 needs wide elements of 3 modules to agree with zint,
    // whereas the widths of Code 93, Code 128 and EAN do not depend on it.
    struct ZintCase {
        int64_t type;
        std::u16string text;
        int zintType;
        std::string zintData;
        double ratio;
    };
    // The 2 of 5 text already ends in its right check digit (the weighted sum of 1234567 is 60, so
    // 0). The encoder's replacement changes nothing, and zint can be given the same digits. EAN-8
    // shares zint's number 13 with EAN-13 and is told apart by its seven digits.
    const std::vector<ZintCase> cases = {
        {kBarcodeCode93, u"CODE93", 25, "CODE93", 2.5},
        {kBarcodeCode93, u"a,b!", 25, "a,b!", 2.5},
        {kBarcodeCode128, u"ABCDEFxyz", 60, "ABCDEFxyz", 2.5},
        {kBarcodeCode128, u"12345678", 20, "12345678", 2.5},
        {kBarcodeEan13, u"400638133393", 13, "400638133393", 2.5},
        {kBarcodeEan8, u"9638507", 13, "9638507", 2.5},
        {kBarcodeItf, u"12345670", 3, "12345670", 3.0},
    };
    for (const ZintCase& c : cases) {
        CGeBarcode code;
        code.SetWideRatio(c.ratio);
        code.SetWidth(100.0);
        code.SetText(c.text);
        ASSERT_TRUE(code.Encode(c.type, nullptr, kBarcodeFullMode));
        const std::vector<double> mine = ElementWidths(code);
        const std::vector<double> theirs = ZintWidths(c.zintType, c.zintData);
        // Both lists are indexed with the same k below, so a difference in length has to end the
        // test here.
        ASSERT_EQ(mine.size(), theirs.size()) << c.zintData;
        for (size_t k = 0; k < mine.size(); ++k)
            EXPECT_NEAR(mine[k], theirs[k], 1e-6) << c.zintData << " element " << k;
    }
    // Code 39 (zint draws wide elements 2 modules wide and a 1-module gap between characters, where this
    // encoder leaves 1.1): every element but the gaps is equal.
    CGeBarcode code;
    code.SetWideRatio(2.0);
    code.SetWidth(100.0);
    code.SetText(u"AB1-Z");
    ASSERT_TRUE(code.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    const std::vector<double> mine = ElementWidths(code);
    const std::vector<double> theirs = ZintWidths(8, "AB1-Z");
    ASSERT_EQ(mine.size(), theirs.size());
    for (size_t k = 0; k < mine.size(); ++k) {
        // A Code 39 character has five bars and four spaces, elements 0 to 8, so the gap after it
        // is element 9, then 19, 29 and so on.
        const bool gap = k % 10 == 9;
        EXPECT_NEAR(mine[k], theirs[k] + (gap ? 0.1 : 0.0), 1e-6) << "element " << k;
    }
}

TEST(BarcodeLinear, EanPaddingAndCheckDigit) {
    CGeBarcode code;
    code.SetText(u"123");
    ASSERT_TRUE(code.Encode(kBarcodeEan13, nullptr, kBarcodeFullMode));
    // Short texts are filled with zeros on the right up to 12 digits: 1 + 3 x 2 + 3 = 10, so the
    // check digit is 0 as well.
    EXPECT_EQ(code.Text(), u"1230000000000");
    code.SetText(u"123456789012?");
    ASSERT_TRUE(code.Encode(kBarcodeEan13, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.Text(), u"1234567890128");
    // Of 17 digits only the first 12 count. Their weighted sum is 92, which gives the check digit
    // 8, the same symbol as the 13-character text with '?' in the last place.
    code.SetText(u"12345678901234567");
    ASSERT_TRUE(code.Encode(kBarcodeEan13, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.Text(), u"1234567890128");
    // Two bars for each of the 12 digits after the first, which has no bars of its own, and two
    // for each of the three guards: 24 + 6. EAN-8 below has 8 x 2 + 6 = 22.
    EXPECT_EQ(code.barCount, 30);
    code.SetText(u"12A");
    EXPECT_FALSE(code.Encode(kBarcodeEan13, nullptr, kBarcodeFullMode));
    // A character the symbology cannot hold makes Encode return false but leaves errorCode at 0,
    // so a caller must look at the return value and not at the code alone.
    EXPECT_EQ(code.errorCode, 0);
    EXPECT_EQ(code.Polygons().Count(), 13u);  // the failure figure
    code.SetText(u"9638507");
    ASSERT_TRUE(code.Encode(kBarcodeEan8, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.Text(), u"96385074");
    EXPECT_EQ(code.barCount, 22);
}

TEST(BarcodeLinear, EanGuardBarsReachIntoTheTextBand) {
    CGeBarcode code;
    // 95 modules and two quiet zones of 11 make the module exactly 1 unit, so positions below can
    // be counted in modules.
    code.SetWidth(95.0 + 22.0);
    code.SetQuietZone(11.0);
    code.SetHeight(50.0);
    code.SetTextBandHeight(6.0);
    code.SetText(u"400638133393");
    ASSERT_TRUE(code.Encode(kBarcodeEan13, nullptr, kBarcodeFullMode));
    const auto bars = PolygonsOf(code.Polygons());
    ASSERT_EQ(bars.size(), 30u);
    // Bars 0, 1 (start), 14, 15 (centre), 28, 29 (end) are the guard bars.
    for (size_t k = 0; k < bars.size(); ++k) {
        const bool guard = k <= 1 || k == 14 || k == 15 || k >= 28;
        // The text band lies below y = 0. Only the guard bars are lengthened into it, by its full
        // height of 6; the tops of all bars stay level at 50.
        EXPECT_DOUBLE_EQ(BoxOf(*bars[k]).y1, guard ? -6.0 : 0.0) << k;
        EXPECT_DOUBLE_EQ(BoxOf(*bars[k]).y2, 50.0);
    }
    double anchors[5];
    ASSERT_TRUE(code.GetEanTextAnchors(anchors));
    // X = 1: start guard ends at 11 + 3, centre guard bars from 11 + 46 to 11 + 49, end guard starts at
    // 11 + 92.
    EXPECT_DOUBLE_EQ(anchors[0], 9.0);
    // Every anchor lies two modules from a guard: 11 - 2 and 14 + 2 around the start guard, 57 - 2
    // and 60 + 2 around the centre one, 103 - 2 before the end guard.
    EXPECT_DOUBLE_EQ(anchors[1], 16.0);
    EXPECT_DOUBLE_EQ(anchors[2], 55.0);
    EXPECT_DOUBLE_EQ(anchors[3], 62.0);
    EXPECT_DOUBLE_EQ(anchors[4], 101.0);
    code.SetInvert(true);
    code.SetText(u"400638133393");
    ASSERT_TRUE(code.Encode(kBarcodeEan13, nullptr, kBarcodeFullMode));
    // An inverted symbol has no lengthened guards: every polygon ends at y = 0 although the text
    // band is still set.
    for (const CItemPline* p : PolygonsOf(code.Polygons()))
        EXPECT_DOUBLE_EQ(BoxOf(*p).y1, 0.0);
    EXPECT_FALSE(CGeBarcode().GetEanTextAnchors(anchors));
}

TEST(BarcodeLinear, InterleavedTwoOfFiveLengthsAndCheckDigit) {
    CGeBarcode code;
    code.SetText(u"1234567");
    ASSERT_TRUE(code.Encode(kBarcodeItf, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.Text(), u"01234565");
    // One digit is too short, 30 digits are one more than the longest text, and a letter cannot be
    // encoded. Each failure puts the figure of 13 polygons in place of bars.
    for (const std::u16string bad : {u"1", u"123456789012345678901234567890", u"12a4"}) {
        code.SetText(bad);
        EXPECT_FALSE(code.Encode(kBarcodeItf, nullptr, kBarcodeFullMode));
        EXPECT_EQ(code.errorCode, 0);
        EXPECT_EQ(code.Polygons().Count(), 13u);
    }
    // Invert has no effect on interleaved 2 of 5.
    CGeBarcode a, b;
    a.SetText(u"123456");
    b.SetText(u"123456");
    b.SetInvert(true);
    ASSERT_TRUE(a.Encode(kBarcodeItf, nullptr, kBarcodeFullMode));
    ASSERT_TRUE(b.Encode(kBarcodeItf, nullptr, kBarcodeFullMode));
    EXPECT_EQ(ElementWidths(a), ElementWidths(b));
}

TEST(BarcodeLinear, Code39CharactersAndCheckCharacter) {
    CGeBarcode code;
    code.SetText(u"abc");
    EXPECT_FALSE(code.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.errorCode, 0);
    EXPECT_EQ(code.Polygons().Count(), 13u);
    code.SetText(u"ABC");
    code.SetCheckChar(true);
    ASSERT_TRUE(code.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    // The check character is the sum of the values modulo 43: A, B and C are 10, 11 and 12, and
    // their sum 33 is the value of X.
    EXPECT_EQ(code.checkChar, u'X');
    EXPECT_EQ(code.barCount, 6 * 5);  // start, A, B, C, X, stop: five bars each
}

TEST(BarcodeLinear, Code128SetsAndCodeA) {
    CGeBarcode code;
    code.SetWidth(100.0);
    code.SetText(u"12345");
    ASSERT_TRUE(code.Encode(kBarcodeCode128, nullptr, kBarcodeFullMode));
    // Start C, 12, 34, CODE A, 5, check, stop: 6 characters of 11 modules and 13.
    EXPECT_DOUBLE_EQ(code.moduleWidth, 100.0 / (6 * 11 + 13));
    // Every Code 128 character has three bars, and the stop character has four.
    EXPECT_EQ(code.barCount, 6 * 3 + 4);
    // Four digits followed by a letter are not packed in pairs: the whole text stays in set B, so
    // this symbol is 90 modules long where "12345" takes 79.
    code.SetText(u"1234a");
    ASSERT_TRUE(code.Encode(kBarcodeCode128, nullptr, kBarcodeFullMode));
    EXPECT_DOUBLE_EQ(code.moduleWidth, 100.0 / (7 * 11 + 13));  // start B, five characters, check
    code.SetText(u"caf\u00e9");
    EXPECT_FALSE(code.Encode(kBarcodeCode128, nullptr, kBarcodeFullMode));
}

TEST(BarcodeLinear, Code93CommaTakesTwoValues) {
    CGeBarcode code;
    code.SetWidth(100.0);
    code.SetText(u",");
    ASSERT_TRUE(code.Encode(kBarcodeCode93, nullptr, kBarcodeFullMode));
    // Start, (/), L, C, K, stop: 6 x 9 modules and the termination bar.
    EXPECT_DOUBLE_EQ(code.moduleWidth, 100.0 / 55.0);
    code.SetText(u"\u00e9");
    EXPECT_FALSE(code.Encode(kBarcodeCode93, nullptr, kBarcodeFullMode));
}

TEST(BarcodeLinear, RepeatedEncodingCountsOneSymbol) {
    CGeBarcode code;
    code.SetText(u"HELLO");
    ASSERT_TRUE(code.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    const int64_t bars = code.barCount;
    // The second run must start its count and its list afresh: HELLO with start and stop is 7 x 5
    // = 35 bars, and bars added to the earlier ones would give 70.
    ASSERT_TRUE(code.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.barCount, bars);
    EXPECT_EQ(static_cast<int64_t>(code.Polygons().Count()), bars);
}

TEST(BarcodeLinear, InvertDrawsTheSpacesAndQuietZones) {
    CGeBarcode plain, inverted;
    for (CGeBarcode* c : {&plain, &inverted}) {
        c->SetWidth(200.0);
        c->SetQuietZone(10.0);
        c->SetHeight(20.0);
        c->SetText(u"AB");
    }
    inverted.SetInvert(true);
    ASSERT_TRUE(plain.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    ASSERT_TRUE(inverted.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    // The box is exactly the symbol with its quiet zones, painted without a margin. Any pixel
    // outside the symbol would be light in both pictures and spoil the count of differing pixels.
    const CGeLine box{0.0, 0.0, 200.0, 20.0};
    const BarcodePicture a = PaintBarcodePolygons(plain.Polygons(), box, 4.0, 0);
    const BarcodePicture b = PaintBarcodePolygons(inverted.Polygons(), box, 4.0, 0);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] != b.pixels[i];
    EXPECT_EQ(differing, a.pixels.size());  // every pixel swapped
    // n bars have n - 1 spaces between them, and the two quiet zones are drawn too: n + 1
    // polygons, here 21 against 20.
    EXPECT_EQ(inverted.Polygons().Count(), plain.Polygons().Count() + 1);
}

TEST(BarcodeLinear, BarReductionIsAtMostAThirdOfTheModule) {
    CGeBarcode code;
    code.SetWidth(46.0);  // Code 128 "12": start C, 12, check: 3 x 11 + 13 = 46 modules
    code.SetText(u"12");
    // The offset of 5 is far above the limit, so a third of the module of 1 is taken from every
    // side, top and bottom included. A bar one module wide keeps a third of its width.
    code.SetOffset(5.0);
    ASSERT_TRUE(code.Encode(kBarcodeCode128, nullptr, kBarcodeFullMode));
    ASSERT_DOUBLE_EQ(code.moduleWidth, 1.0);
    CGeBarcode wide;
    wide.SetWidth(46.0);
    wide.SetText(u"12");
    ASSERT_TRUE(wide.Encode(kBarcodeCode128, nullptr, kBarcodeFullMode));
    const auto shrunk = PolygonsOf(code.Polygons());
    const auto full = PolygonsOf(wide.Polygons());
    ASSERT_EQ(shrunk.size(), full.size());
    for (size_t k = 0; k < full.size(); ++k) {
        EXPECT_NEAR(BoxOf(*shrunk[k]).x1, BoxOf(*full[k]).x1 + 1.0 / 3.0, 1e-9);
        EXPECT_NEAR(BoxOf(*shrunk[k]).x2, BoxOf(*full[k]).x2 - 1.0 / 3.0, 1e-9);
        EXPECT_NEAR(BoxOf(*shrunk[k]).y2, 1.0 - 1.0 / 3.0, 1e-9);
        EXPECT_NEAR(BoxOf(*shrunk[k]).y1, 1.0 / 3.0, 1e-9);
    }
}

TEST(BarcodeLinear, BlankTextAndRefusedType) {
    CGeBarcode code;
    code.SetText(u"AB");
    ASSERT_TRUE(code.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    // The two failures differ: a blank text leaves the previous symbol's polygons as they were,
    // while a refused type empties the list.
    const size_t before = code.Polygons().Count();
    code.SetText(u"   ");
    EXPECT_FALSE(code.Encode(kBarcodeCode39, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.errorCode, kBarcodeErrBlank);
    EXPECT_EQ(code.Polygons().Count(), before);
    code.SetText(u"AB");
    EXPECT_FALSE(code.Encode(5, nullptr, kBarcodeFullMode));
    EXPECT_EQ(code.errorCode, kBarcodeErrType);
    EXPECT_TRUE(code.Polygons().IsEmpty());
    // An empty text is refused by the setter itself, and the text set before stays in force.
    EXPECT_FALSE(code.SetText(u""));
    EXPECT_EQ(code.Text(), u"AB");
}

TEST(BarcodeLinear, FailureIntoCallersListKeepsItsPolygons) {
    PolygonList list;
    // This polygon stands for what a caller already has in the list. The 13 polygons of the
    // failure figure must come after it, giving 14, and code's own list stays empty.
    AddTwoPointPolygon(list, CGePoint{0, 0}, CGePoint{1, 1});
    CGeBarcode code;
    code.SetOrigin({10.0, 20.0});
    code.SetWidth(200.0);
    code.SetHeight(100.0);
    code.SetText(u"abc");
    EXPECT_FALSE(code.Encode(kBarcodeCode39, &list, kBarcodeFullMode));
    ASSERT_EQ(list.Count(), 14u);
    EXPECT_TRUE(code.Polygons().IsEmpty());
    const auto items = PolygonsOf(list);
    EXPECT_EQ(items[0]->Count(), 2u);
    // The figure fills the rectangle: right bar from x = 93 x 2 to 200, its top at 100.
    const CGeLine right = BoxOf(*items[2]);
    EXPECT_DOUBLE_EQ(right.x1, 10.0 + 186.0);
    EXPECT_DOUBLE_EQ(right.x2, 10.0 + 200.0);
    EXPECT_DOUBLE_EQ(right.y2, 20.0 + 100.0);
    // The letter E: 12 points.
    EXPECT_EQ(items[5]->Count(), 12u);
}

TEST(BarcodeLinear, RotationTurnsAboutTheOrigin) {
    CGeBarcode code;
    code.SetOrigin({5.0, 7.0});
    code.SetWidth(46.0);
    code.SetHeight(10.0);
    // A full turn too much: the setter brings the angle back into one turn, so a quarter turn is
    // stored.
    code.SetRotation(M_PI / 2.0 + 2.0 * M_PI);
    EXPECT_NEAR(code.rotation, M_PI / 2.0, 1e-12);
    code.SetText(u"12");
    ASSERT_TRUE(code.Encode(kBarcodeCode128, nullptr, kBarcodeFullMode));
    // The first bar (start C: 2 modules) runs from x 0..2, y 0..10 before rotation: after it, x -10..0 and
    // y 0..2 about the origin.
    const CGeLine first = BoxOf(*PolygonsOf(code.Polygons())[0]);
    // A quarter turn takes (x, y) to (-y, x), so the bar's height of 10 now lies along negative x;
    // the origin (5, 7) is added after turning.
    EXPECT_NEAR(first.x1, 5.0 - 10.0, 1e-9);
    EXPECT_NEAR(first.x2, 5.0, 1e-9);
    EXPECT_NEAR(first.y1, 7.0, 1e-9);
    EXPECT_NEAR(first.y2, 7.0 + 2.0, 1e-9);
}

TEST(BarcodeLinear, SettersRefuseOutOfRangeValues) {
    CGeBarcode code;
    // The lower limit is exclusive: 1e-4 itself is refused and 2e-4 is taken.
    EXPECT_FALSE(code.SetWidth(1e-4));
    EXPECT_TRUE(code.SetWidth(2e-4));
    EXPECT_FALSE(code.SetHeight(0.0));
    EXPECT_FALSE(code.SetQuietZone(-1.0));
    EXPECT_FALSE(code.SetOffset(-0.1));
    EXPECT_FALSE(code.SetTextBandHeight(-0.1));
    EXPECT_FALSE(code.SetWideRatio(1.9));
    EXPECT_FALSE(code.SetWideRatio(3.1));
    EXPECT_TRUE(code.SetWideRatio(3.0));
    EXPECT_FALSE(code.SetType(5));
    // Choosing a linear type leaves the version alone, whereas choosing QR sets it back to 0; a
    // version must therefore be set after the type.
    code.version = 4;
    EXPECT_TRUE(code.SetType(kBarcodeCode39));
    EXPECT_EQ(code.version, 4);
    EXPECT_TRUE(code.SetType(kBarcodeQr));
    EXPECT_EQ(code.version, 0);
}

TEST(BarcodeLinear, InformationTexts) {
    CGeBarcode code;
    EXPECT_EQ(code.GetSizeText(), u"0");
    code.SetType(kBarcodeQr);
    // The text getters work from the public fields without any encoding. A QR code of version v
    // has 17 + 4v modules a side, so version 2 gives 25; Micro QR has 9 + 2v, so version 3 gives
    // 15.
    code.version = 2;
    EXPECT_EQ(code.GetSizeText(), u"25 x 25 (2)");
    code.dataMode = 2;
    EXPECT_EQ(code.GetModeText(), u"Alphanumeric");
    code.mask = 5;
    EXPECT_EQ(code.GetMaskText(), u"5  (i*j)mod2+(i*j)mod3");
    code.SetType(kBarcodeMicroQr);
    code.version = 3;
    EXPECT_EQ(code.GetSizeText(), u"15 x 15 (3)");
    code.mask = 5;
    // Micro QR has only the masks 0 to 3, so 5 has no text.
    EXPECT_EQ(code.GetMaskText(), u"");
    code.SetType(kBarcodeDataMatrixRect);
    code.version = 1;
    // For Data Matrix the size comes from rows and from barCount, which holds the number of
    // columns; the rows are named first.
    code.barCount = 18;
    code.rows = 8;
    EXPECT_EQ(code.GetSizeText(), u"8 x 18");
    code.dataMode = 3;
    EXPECT_EQ(code.GetModeText(), u"C40");
    code.dataMode = 9;
    EXPECT_EQ(code.GetModeText(), u"undefined");
}

TEST(BarcodeLinear, NextMaskStepsTheRequest) {
    CGeBarcode code;
    EXPECT_FALSE(code.NextMask(true));
    code.SetType(kBarcodeQr);
    code.mask = 7;
    // With no request yet, the step starts from the mask in use: 7 wraps to 0. The next step
    // starts from the request, which is why it gives 1 although mask was set to 7.
    EXPECT_TRUE(code.NextMask(true));
    EXPECT_EQ(code.requestedMask, 0);
    EXPECT_TRUE(code.NextMask(true));
    EXPECT_EQ(code.requestedMask, 1);
    // Passing false withdraws the request (-1) and reports a change; a second time there is
    // nothing to withdraw, so the answer is false.
    EXPECT_TRUE(code.NextMask(false));
    EXPECT_EQ(code.requestedMask, -1);
    EXPECT_FALSE(code.NextMask(false));
}

TEST(BarcodeMatrixTrace, OutlinesCoverExactlyTheDarkModules) {
    // A ring with a hole, a module touching it only at a corner, and a lone module.
    const char* rows[] = {
        "111001",
        "101000",
        "111000",
        "000100",
        "000000",
        "100000",
    };
    VzBarcodeMatrix m;
    m.columns = 6;
    m.rows = 6;
    for (const char* r : rows)
        for (int j = 0; j < 6; ++j)
            m.dark.push_back(r[j] == '1');
    for (bool invert : {false, true}) {
        CGeBarcode code;
        code.SetInvert(invert);
        // TraceMatrix is called here without Encode, so the list it writes to is chosen by hand.
        code.output = &code.Polygons();
        code.mark = nullptr;
        ASSERT_TRUE(code.TraceMatrix(m));
        // Row i lies between y = -i - 1 and -i, so the 6 x 6 matrix covers y from -6 to 0. The box
        // adds one module on each side, to see the border as well.
        const CGeLine box{-1.0, -7.0, 7.0, 1.0};
        const BarcodePicture pic = PaintBarcodePolygons(code.Polygons(), box, 10.0, 0);
        for (int i = -1; i <= 6; ++i) {
            for (int j = -1; j <= 6; ++j) {
                const bool inside = i >= 0 && j >= 0 && i < 6 && j < 6;
                const bool darkModule = inside ? m.Dark(j, i) : false;
                // Inverted, the light modules are drawn and so is a border one module wide around
                // the matrix. Dark is asked only for cells inside.
                const bool expected = invert ? (inside ? !darkModule : (i >= -1 && j >= -1 && i <= 6 && j <= 6))
                                             : darkModule;
                // The middle of a module's 10 x 10 pixels, away from its edges: column 2 of row 1
                // is looked up at pixel (35, 25).
                const int px = (j + 1) * 10 + 5, py = (i + 1) * 10 + 5;
                EXPECT_EQ(pic.Dark(px, py), expected) << "invert " << invert << " row " << i << " col " << j;
            }
        }
        // Outlines of dark areas clockwise, holes counter-clockwise; no collinear vertices left.
        size_t clockwise = 0, counter = 0;
        for (const CItemPline* p : PolygonsOf(code.Polygons())) {
            (p->IsClockwise() ? clockwise : counter)++;
            // Horizontal and vertical edges alternate in such an outline, so an odd number of
            // points would mean that one was left in the middle of a straight edge.
            EXPECT_EQ(p->Count() % 2, 0u);
        }
        EXPECT_GE(clockwise, 1u);
        if (!invert) {
            EXPECT_EQ(counter, 1u);  // the hole of the ring
            // The lone module of the bottom row is traced last and is a plain square of four
            // corners.
            EXPECT_EQ(PolygonsOf(code.Polygons()).back()->Count(), 4u);
        }
    }
}

TEST(BarcodeMatrixTrace, OneSquarePerDarkModuleWhenAsked) {
    VzBarcodeMatrix m;
    m.columns = 3;
    m.rows = 2;
    // Cells are stored row by row: 1 1 0, then 0 1 1. The touching modules are not merged, so four
    // dark cells give four polygons.
    m.dark = {1, 1, 0, 0, 1, 1};
    CGeBarcode code;
    code.oneSquarePerModule = 1;
    ASSERT_TRUE(code.TraceMatrix(m));
    ASSERT_EQ(code.Polygons().Count(), 4u);
    // The module of row 1, column 2 covers x 2..3 and y -2..-1.
    const CGeLine last = BoxOf(*PolygonsOf(code.Polygons()).back());
    EXPECT_EQ(last.x1, 2.0);
    EXPECT_EQ(last.x2, 3.0);
    EXPECT_EQ(last.y1, -2.0);
    EXPECT_EQ(last.y2, -1.0);
    // A matrix whose cells do not fill it is refused.
    VzBarcodeMatrix damaged;
    damaged.columns = 4;
    damaged.rows = 4;
    // Five cells where 4 x 4 needs 16: the trace is refused with kBarcodeErrOutline.
    damaged.dark.assign(5, 1);
    CGeBarcode other;
    EXPECT_FALSE(other.TraceMatrix(damaged));
    EXPECT_EQ(other.errorCode, kBarcodeErrOutline);
}
