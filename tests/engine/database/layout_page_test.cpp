/*
 * Checks the paper sheet table, the paper size that looks sheets up in it, the layout page built
 * around that size, and the blocks that publish their page as properties. The tests climb in that
 * order, so a wrong table row shows first in the table test and then in the ones that expect its
 * sides. Records are written to a MemoryImage, which gets Finish before a reader is taken from it.
 * Property values travel through the one object EnginePropExchange returns: it is filled before
 * PutProp and read after GetProp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/layout_page.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "foundation/lang_table.h"
#include "tables_fixture.h"

namespace {

class LayoutPageTest : public TablesTest {};

// Copies the looked-up text into a string, so that it can be joined with + and compared with what
// a page returns.
std::u16string Lang(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

// The sheets of a series from its first sheet by the standard's rule: the next sheet's long side is the
// short side, its short side half the long side rounded down to the millimetre.
void ExpectSeries(int32_t firstId, double shortSide, double longSide, int count) {
    // From 841 x 1189 the next sheet is 594 x 841 (1189 / 2 = 594.5, rounded down) and the one
    // after it 420 x 594. A missing row ends only this function, because ASSERT_NE returns from
    // the helper and the caller goes on with its next series.
    for (int i = 0; i < count; ++i) {
        const VzPaperRow* row = FindPaperRow(firstId + i);
        ASSERT_NE(row, nullptr) << firstId + i;
        EXPECT_EQ(row->shortSide, shortSide) << "sheet id " << firstId + i;
        EXPECT_EQ(row->longSide, longSide) << "sheet id " << firstId + i;
        // The new short side is computed before longSide is overwritten; in the other order it
        // would be half of the wrong side.
        const double nextShort = std::floor(longSide / 2.0);
        longSide = shortSide;
        shortSide = nextShort;
    }
}

}  // namespace

TEST_F(LayoutPageTest, StandardSheetsFollowTheStandards) {
    // ISO 216: A0 has an area of 1 m^2 and sides in the ratio sqrt 2; B0 has a short side of 1 m. ISO 269: C0
    // is the geometric mean of A0 and B0. The first sheets rounded to the millimetre, the rest by halving.
    ExpectSeries(1, std::round(1000.0 * std::pow(2.0, -0.25)), std::round(1000.0 * std::pow(2.0, 0.25)), 7);
    ExpectSeries(11, 1000.0, std::round(1000.0 * std::sqrt(2.0)), 7);
    // 2^-0.125 gives 917 and 2^0.375 gives 1297 for the first sheet. Seven sheets take the ids 21
    // to 27.
    ExpectSeries(21, std::round(1000.0 * std::pow(2.0, -0.125)), std::round(1000.0 * std::pow(2.0, 0.375)), 7);
    // The values of the standard itself for the sheets people know.
    EXPECT_EQ(FindPaperRow(1)->shortSide, 841.0);
    EXPECT_EQ(FindPaperRow(1)->longSide, 1189.0);
    EXPECT_EQ(FindPaperRow(5)->shortSide, 210.0);
    EXPECT_EQ(FindPaperRow(5)->longSide, 297.0);

    // The US sheets from their sizes in inches, to the nearest millimetre (Executive's 190.5 mm reads 190,
    // as its caption has it).
    const struct {
        int32_t id;
        double shortIn, longIn;
    } us[] = {{31, 8.5, 11}, {32, 11, 17}, {33, 17, 22}, {34, 22, 34}, {35, 34, 44},
              {36, 8.5, 11}, {37, 8.5, 14}, {38, 7.5, 10}, {39, 11, 17}};
    for (const auto& s : us) {
        const VzPaperRow* row = FindPaperRow(s.id);
        ASSERT_NE(row, nullptr);
        // The limit includes 0.5 itself: 7.5 inches are 190.5 mm against a stored 190. Letter's
        // 8.5 inches are 215.9 mm and round to 216.
        EXPECT_LE(std::fabs(row->shortSide - s.shortIn * 25.4), 0.5) << s.id;
        EXPECT_LE(std::fabs(row->longSide - s.longIn * 25.4), 0.5) << s.id;
    }
    // Three series of seven and the nine US sheets make 30, so the checks above cover the whole
    // table.
    EXPECT_EQ(StandardPaperSizes().size(), 30u);
    // Ids without a row give null. 8 lies in the gap between the first series, which ends at 7,
    // and the second, which starts at 11; 100 is an id SetById takes although the table has no row
    // for it.
    EXPECT_EQ(FindPaperRow(0), nullptr);
    EXPECT_EQ(FindPaperRow(100), nullptr);
    EXPECT_EQ(FindPaperRow(8), nullptr);
}

TEST_F(LayoutPageTest, SizeLookup) {
    const struct {
        // w and h are given as the sheet lies, so the orientation follows from them, while the
        // stored sides are sorted by length. Id 0 stands for sides that match no row; they are
        // then kept as given. A side of 1.0 is the smallest accepted here, and rejected sizes
        // expect A4 portrait.
        double w, h;
        bool ok;
        int32_t id;
        int32_t landscape;
        double shortSide, longSide;
    } cases[] = {
        {297, 210, true, 5, 1, 210, 297},
        {210, 297, true, 5, 0, 210, 297},
        {297.05, 210.05, true, 5, 1, 210, 297},  // within 0.1: the exact sides of the row
        {297.1, 210, true, 0, 1, 210, 297.1},    // 0.1 away is no longer A4
        {216, 279, true, 31, 0, 216, 279},       // ANSI A comes before Letter
        {279, 432, true, 32, 0, 279, 432},       // ANSI B comes before Ledger
        {500, 500, true, 0, 1, 500, 500},        // equal sides count as landscape
        {1189, 841, true, 1, 1, 841, 1189},
        {1.0, 100, true, 0, 0, 1.0, 100},
        {0.99, 100, false, 5, 0, 210, 297},
        {100, 0, false, 5, 0, 210, 297},
        {std::numeric_limits<double>::quiet_NaN(), 100, false, 5, 0, 210, 297},
        {std::numeric_limits<double>::infinity(), 100, false, 5, 0, 210, 297},
    };
    for (const auto& c : cases) {
        VzPaperSize p;
        EXPECT_EQ(p.SetBySize(c.w, c.h), c.ok) << c.w << " x " << c.h;
        EXPECT_EQ(p.id, c.id) << c.w << " x " << c.h;
        EXPECT_EQ(p.landscape, c.landscape) << c.w << " x " << c.h;
        EXPECT_EQ(p.shortSide, c.shortSide) << c.w << " x " << c.h;
        EXPECT_EQ(p.longSide, c.longSide) << c.w << " x " << c.h;
        EXPECT_EQ(p.unlimited, 0);
    }
}

// One object runs through all the steps, so each expectation depends on the state the calls before
// it left.
TEST_F(LayoutPageTest, SetByIdAndSet) {
    VzPaperSize p;
    EXPECT_FALSE(p.SetById(0));
    EXPECT_FALSE(p.SetById(-3));
    EXPECT_FALSE(p.SetById(8));
    EXPECT_EQ(p.id, 5);

    // Any non-zero flag is meant to be stored as 1, so the 7 reads back as 1.
    p.SetLandscape(7);
    EXPECT_EQ(p.landscape, 1);
    // Id 100 is the sheet without limits. It sets the id and the flag and leaves the A4 sides in
    // place, so longSide still reads 297.
    EXPECT_TRUE(p.SetById(100));
    EXPECT_EQ(p.id, 100);
    EXPECT_EQ(p.unlimited, 1);
    EXPECT_EQ(p.landscape, 1);  // orientation and sides stay
    EXPECT_EQ(p.longSide, 297.0);
    // An unlimited sheet does not use its stored sides for the rectangle: it gives 100 x 100 from
    // the origin, here 5 + 100 = 105 and 7 + 100 = 107.
    const CGeLine r = p.GetRect(5, 7);
    EXPECT_EQ(r.x1, 5.0);
    EXPECT_EQ(r.y1, 7.0);
    EXPECT_EQ(r.x2, 105.0);
    EXPECT_EQ(r.y2, 107.0);

    EXPECT_TRUE(p.SetById(3));  // A2, portrait, limited again
    EXPECT_EQ(p.unlimited, 0);
    EXPECT_EQ(p.landscape, 0);
    EXPECT_EQ(p.shortSide, 420.0);

    EXPECT_TRUE(p.Set(5, 1, 0, 0));  // no usable size: the id and the flag
    EXPECT_EQ(p.id, 5);
    EXPECT_TRUE(p.IsLandscape());
    // 420 x 297 matches row 4, which replaces the id 5 that was passed.
    EXPECT_TRUE(p.Set(5, 1, 420, 297));  // the sizes win over the id
    EXPECT_EQ(p.id, 4);
    EXPECT_TRUE(p.IsLandscape());
    EXPECT_TRUE(p.Set(5, 0, 297, 420));
    EXPECT_TRUE(p.IsPortrait());
    // There is no row 9 and no size to fall back on, so the call fails and the sheet from the call
    // before stays.
    EXPECT_FALSE(p.Set(9, 1, 0, 0));
    EXPECT_EQ(p.id, 4);
    // Id 100 is the exception to sizes winning over the id: the sheet becomes unlimited although
    // sides are given.
    EXPECT_TRUE(p.Set(100, 0, 1, 1));
    EXPECT_EQ(p.unlimited, 1);

    p.SetA4();
    EXPECT_EQ(p.id, 5);
    EXPECT_EQ(p.unlimited, 0);
    const CGeLine portrait = p.GetRect(0, 0);
    EXPECT_EQ(portrait.x2, 210.0);
    EXPECT_EQ(portrait.y2, 297.0);
    p.SetLandscape(1);
    // Landscape puts the long side along x: -10 + 297 = 287.
    const CGeLine landscape = p.GetRect(-10, 0);
    EXPECT_EQ(landscape.x1, -10.0);
    EXPECT_EQ(landscape.x2, 287.0);
    EXPECT_EQ(landscape.y2, 210.0);
}

// The constructor's flag chooses between model space and layout. A model page starts with unit 0,
// tab 0 and a translated name; a layout page starts with unit 4, tab 1 and no name of its own.
TEST_F(LayoutPageTest, PageDefaultsRectAndDescription) {
    VzLayoutPage model(false);
    EXPECT_EQ(model.unit, 0);
    EXPECT_EQ(model.tabOrder, 0u);
    EXPECT_EQ(model.GetName(), Lang(u"BLK_MODEL"));
    EXPECT_EQ(model.GetDescription(), u"");

    VzLayoutPage page(true);
    EXPECT_EQ(page.unit, 4);
    EXPECT_EQ(page.tabOrder, 1u);
    EXPECT_EQ(page.GetName(), u"");
    EXPECT_EQ(page.paper.id, 5);
    EXPECT_EQ(page.print.scale, 1.0);
    EXPECT_EQ(page.print.window.x2, 100.0);
    EXPECT_EQ(page.print.options[1], 1);

    // The origin is in millimetres whatever the unit. With unit 4 the rectangle is too: 10 + 210 =
    // 220 and 20 + 297 = 317. With unit 1 the same numbers are divided by 25.4.
    page.originX = 10;
    page.originY = 20;
    CGeLine r = page.GetPaperRect();
    EXPECT_EQ(r.x1, 10.0);
    EXPECT_EQ(r.y1, 20.0);
    EXPECT_EQ(r.x2, 220.0);
    EXPECT_EQ(r.y2, 317.0);
    EXPECT_EQ(page.SetUnits(1), 1);
    r = page.GetPaperRect();
    EXPECT_DOUBLE_EQ(r.x1, 10 / 25.4);
    EXPECT_DOUBLE_EQ(r.y1, 20 / 25.4);
    EXPECT_DOUBLE_EQ(r.x2, 220 / 25.4);
    EXPECT_DOUBLE_EQ(r.y2, 317 / 25.4);
    // SetUnits returns the unit now in force, which may differ from the one asked for: a layout
    // page turns 0 into 4.
    EXPECT_EQ(page.SetUnits(0), 4);
    EXPECT_EQ(page.SetUnits(1), 1);
    // Setting the layout flag again puts the unit back from 1 to 4.
    page.SetLayoutFlag(true);
    EXPECT_EQ(page.unit, 4);

    EXPECT_EQ(page.GetDescription(), Lang(u"PAPER_A4") + u", " + Lang(u"DG_PG_BOOK"));
    // Sides that match no row are described by numbers with one decimal, short side first even in
    // landscape, so 200 x 100 reads 100.0 x 200.0.
    page.paper.SetBySize(200, 100);
    EXPECT_EQ(page.GetDescription(), u"100.0 x 200.0 mm, " + Lang(u"DG_PG_ALBUM"));
    page.paper.SetBySize(100.4, 210.5);
    EXPECT_EQ(page.GetDescription(), u"100.4 x 210.5 mm, " + Lang(u"DG_PG_BOOK"));
    page.paper.SetById(100);
    EXPECT_EQ(page.GetDescription(), Lang(u"PAPER_UNLIMITED"));

    // Names are cut to 63 characters rather than refused.
    page.SetName(std::u16string(70, u'n'));
    EXPECT_EQ(page.GetName().size(), 63u);
}

// The values differ from a new page's defaults, so a field that Load passed over would show up as
// its default.
TEST_F(LayoutPageTest, RecordReadsBackWhatItWrites) {
    VzLayoutPage page(true);
    page.SetName(u"Plan sheet");
    page.SetUnits(1);
    page.paper.SetBySize(420, 297);
    page.originX = -5.5;
    page.originY = 12.25;
    page.print.window = CGeLine{1, 2, 30, 40};
    page.print.offsetX = 3;
    page.print.offsetY = 4;
    page.print.scale = 0.25;
    page.print.options = {1, 0, 1, 1};
    page.print.option5 = 1;
    page.print.option6 = 1;
    page.print.count = 3;
    page.tabOrder = 7;

    MemoryImage image;
    ASSERT_TRUE(page.Save(image.writer));
    image.Finish();

    VzLayoutPage read(true);
    ASSERT_TRUE(read.Load(*image.Reader()));
    EXPECT_EQ(read.GetName(), u"Plan sheet");
    EXPECT_EQ(read.unit, 1);
    EXPECT_EQ(read.paper.id, 4);
    EXPECT_TRUE(read.paper.IsLandscape());
    EXPECT_EQ(read.paper.shortSide, 297.0);
    EXPECT_EQ(read.originX, -5.5);
    EXPECT_EQ(read.originY, 12.25);
    EXPECT_EQ(read.print.window.x2, 30.0);
    EXPECT_EQ(read.print.offsetY, 4.0);
    EXPECT_EQ(read.print.scale, 0.25);
    EXPECT_EQ(read.print.options[0], 1);
    EXPECT_EQ(read.print.options[1], 0);
    EXPECT_EQ(read.print.options[2], 1);
    EXPECT_EQ(read.print.options[3], 0);  // not kept in the file
    EXPECT_EQ(read.print.option5, 1);
    EXPECT_EQ(read.print.option6, 1);
    EXPECT_EQ(read.print.count, 3);
    EXPECT_EQ(read.tabOrder, 7u);
    // The two parts of the ratio were not set above; they are derived from the scale, 0.25 giving
    // 1 : 4.
    EXPECT_EQ(read.print.scaleNumerator, 1.0);
    EXPECT_EQ(read.print.scaleDenominator, 4.0);

    // The paper part on its own.
    MemoryImage paperImage;
    ASSERT_TRUE(read.paper.Save(paperImage.writer));
    paperImage.Finish();
    // A two-byte id, two doubles for the sides and one byte for the orientation, 19 bytes in all.
    // The unlimited flag has no byte of its own; id 100 brings it back.
    EXPECT_EQ(paperImage.bytes.size(), 2u + 8 + 8 + 1);
    VzPaperSize paper;
    ASSERT_TRUE(paper.Load(*paperImage.Reader()));
    EXPECT_EQ(paper.id, 4);
    EXPECT_TRUE(paper.IsLandscape());
}

TEST_F(LayoutPageTest, OlderRecordsAndDamage) {
    // A record as version 99 wrote it: no tab order; as version 76: no name either.
    auto writeRecord = [](MemoryImage& image, bool withName, double scale, double windowX2) {
        // Nothing in the stream names a field, so order and widths here must match what Load reads
        // for these versions.
        VzStream& s = image.writer;
        if (withName)
            StreamWriteString(s, u"Old");
        PutValue<uint8_t>(s, 3);  // any unit but 1 is millimetres
        // Id 100 makes the sheet unlimited on loading, although sides of 210 x 297 follow.
        PutValue<int16_t>(s, 100);
        PutValue<double>(s, 210);
        PutValue<double>(s, 297);
        PutValue<uint8_t>(s, 0);
        PutValue<double>(s, 0);
        PutValue<double>(s, 0);
        PutValue<uint8_t>(s, 0);
        // The window is written as x1, y1, x2, y2 with its corners reversed: from 50, 60 to 10, 0
        // when windowX2 is 10.
        for (double v : {50.0, 60.0, windowX2, 0.0})
            PutValue<double>(s, v);
        PutValue<double>(s, 0);
        PutValue<double>(s, 0);
        PutValue<double>(s, scale);
        PutValue<uint8_t>(s, 0x7);
        PutValue<uint16_t>(s, 2);
        image.Finish();
    };
    MemoryImage v99;
    writeRecord(v99, true, 4.0, 10.0);
    VzLayoutPage page(true);
    // The reader carries the version, which tells Load not to expect a tab order; the page keeps
    // the 1 it was constructed with.
    ASSERT_TRUE(page.Load(*v99.Reader(99)));
    EXPECT_EQ(page.GetName(), u"Old");
    EXPECT_EQ(page.tabOrder, 1u);
    EXPECT_EQ(page.unit, 4);
    EXPECT_EQ(page.paper.unlimited, 1);
    // The print window is ordered.
    EXPECT_EQ(page.print.window.x1, 10.0);
    EXPECT_EQ(page.print.window.x2, 50.0);
    EXPECT_EQ(page.print.window.y1, 0.0);
    EXPECT_EQ(page.print.window.y2, 60.0);
    EXPECT_EQ(page.print.scaleNumerator, 4.0);
    EXPECT_EQ(page.print.scaleDenominator, 1.0);

    MemoryImage v76;
    writeRecord(v76, false, 0.0, 10.0);
    // The same page is loaded a second time, so the empty name shows that a record without a name
    // clears the former "Old".
    ASSERT_TRUE(page.Load(*v76.Reader(76)));
    EXPECT_EQ(page.GetName(), u"");
    // A scale of 0 gives 1 : 1, not a division by zero.
    EXPECT_EQ(page.print.scaleNumerator, 1.0);
    EXPECT_EQ(page.print.scaleDenominator, 1.0);

    // Every shortened record fails without reading past its end.
    MemoryImage full;
    VzLayoutPage source(true);
    source.SetName(u"x");
    ASSERT_TRUE(source.Save(full.writer));
    full.Finish();
    // Each prefix, from no bytes to one byte short, goes into a new page, so no success can come
    // from an earlier round.
    for (size_t n = 0; n < full.bytes.size(); ++n) {
        VzLayoutPage target(true);
        EXPECT_FALSE(target.Load(*full.Reader(0, n))) << n;
    }

    // Sides that are no sheet (a damaged file) give A4's.
    MemoryImage bad;
    PutValue<int16_t>(bad.writer, 0);
    PutValue<double>(bad.writer, -1.0);
    PutValue<double>(bad.writer, std::numeric_limits<double>::infinity());
    PutValue<uint8_t>(bad.writer, 9);
    bad.Finish();
    VzPaperSize paper;
    // Load still succeeds here: the sides are replaced and the orientation byte 9 becomes 1.
    ASSERT_TRUE(paper.Load(*bad.Reader()));
    EXPECT_EQ(paper.shortSide, 210.0);
    EXPECT_EQ(paper.longSide, 297.0);
    EXPECT_EQ(paper.landscape, 1);
}

TEST_F(LayoutPageTest, BlocksPublishTheirPage) {
    VzDrawing d;
    d.ResetToDefaults();
    VzDbBlock* layout = d.Blocks().AddLayout(u"");
    ASSERT_NE(layout, nullptr);
    // A new layout shows its sheet.
    EXPECT_EQ(layout->extents.x2, 210.0);
    EXPECT_EQ(layout->extents.y2, 297.0);
    EXPECT_EQ(layout->viewRect.y2, 297.0);

    // The id 0 and the flag 0 give way to the sides: 420 x 297 selects row 4 in landscape, and the
    // block's extents follow the new sheet.
    ASSERT_TRUE(layout->SetPaperSize(0, 0, 420, 297));
    EXPECT_EQ(layout->page->paper.id, 4);
    EXPECT_EQ(layout->extents.x2, 420.0);
    EXPECT_EQ(layout->extents.y2, 297.0);
    // Id 42 has no row and no sides come with it, so the call fails without touching the page.
    EXPECT_FALSE(layout->SetPaperSize(42, 0, 0, 0));
    EXPECT_EQ(layout->page->paper.id, 4);

    VzPropExchange& x = EnginePropExchange();
    ASSERT_TRUE(layout->GetProp(4854));
    EXPECT_EQ(x.intValue, 4);
    ASSERT_TRUE(layout->GetProp(4855));
    EXPECT_EQ(x.intValue, 1);
    // 4856 and 4857 give width and height as the sheet lies, so the long side comes first for this
    // landscape sheet.
    ASSERT_TRUE(layout->GetProp(4856));
    EXPECT_EQ(x.doubleValue, 420.0);
    ASSERT_TRUE(layout->GetProp(4857));
    EXPECT_EQ(x.doubleValue, 297.0);
    x.doubleValue = 12.5;
    ASSERT_TRUE(layout->PutProp(4852, kVzPropDouble));
    // 4853 accepts an integer but reads back as a double.
    x.intValue = -3;
    ASSERT_TRUE(layout->PutProp(4853, kVzPropInt));
    ASSERT_TRUE(layout->GetProp(4852));
    EXPECT_EQ(x.doubleValue, 12.5);
    ASSERT_TRUE(layout->GetProp(4853));
    EXPECT_EQ(x.doubleValue, -3.0);
    // The sheet id can be read but not put, and the origin takes numbers but no text.
    EXPECT_FALSE(layout->PutProp(4854, kVzPropInt));
    EXPECT_FALSE(layout->PutProp(4852, kVzPropText));

    // Layout-only ids fail on the model space and on block definitions.
    VzDbBlock* model = d.ModelSpace();
    VzDbBlock* definition = d.Blocks().FindOrAdd(u"Def", nullptr);
    ASSERT_NE(definition, nullptr);
    for (VzDbBlock* b : {model, definition}) {
        for (int32_t id = 4852; id <= 4857; ++id)
            EXPECT_FALSE(b->GetProp(id)) << id;
        x.doubleValue = 1;
        EXPECT_FALSE(b->PutProp(4852, kVzPropDouble));
    }
    // Id 5 is a valid sheet, so it is the kind of block that makes the call fail.
    EXPECT_FALSE(definition->SetPaperSize(5, 0, 0, 0));
}
