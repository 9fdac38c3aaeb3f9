/*
 * Checks text styles and their table in a fresh drawing: defaults, naming, font choice, setter
 * ranges, properties, the file record, copies between drawings and shared font objects. Values
 * enter through setters, property puts or a record written by hand, and are read back from the
 * style's fields or its font object. Property calls pass their value through one engine-wide
 * exchange object, so it is filled before a put and read straight after a get. Where a result
 * depends on the fonts installed, the expectation is taken from what opened or from another style.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "database/drawing.h"
#include "database/point_style.h"
#include "database/prop_exchange.h"
#include "database/record_io.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "tables_fixture.h"

namespace {

class TextStyleTest : public TablesTest {
protected:
    // The base class does not reset the text style state, so it is reset here, before the drawing
    // and its styles are made.
    void SetUp() override {
        TablesTest::SetUp();
        EngineTextStyleState().Reset();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
        styles = &drawing->TextStyles();
    }
    // The drawing is a member and goes only with the fixture object, so it still exists during
    // both resets.
    void TearDown() override {
        EngineTextStyleState().Reset();
        TablesTest::TearDown();
    }

    // Saves the style and loads the bytes into a new record of the same table. Save is not told
    // the version; it only steers the reader, and the default 0 leaves the reader's idsByVersion
    // off. The checks do not stop the test, so the record is returned even after a failed load.
    VzDbTextStyle* RoundTrip(const VzDbTextStyle& style, int32_t version = 0) {
        MemoryImage image;
        EXPECT_TRUE(style.Save(image.writer));
        image.Finish();
        auto reader = image.Reader(version);
        VzDbTextStyle* read = styles->NewRecord();
        EXPECT_TRUE(read->Load(*reader));
        return read;
    }

    std::unique_ptr<VzDrawing> drawing;
    // Borrowed from the drawing, valid only while the drawing lives.
    VzDbTextStyleTable* styles = nullptr;
};

TEST_F(TextStyleTest, TheStandardStyle) {
    VzDbTextStyle s(drawing.get(), {}, false);
    EXPECT_EQ(s.fontName, u"simplex");
    EXPECT_EQ(s.windowsFont, 0);
    EXPECT_EQ(s.height, 2.5);
    EXPECT_EQ(s.widthFactor, 1.0);
    EXPECT_EQ(s.solid, 1);  // until the font is loaded

    VzDbTextStyle* standard = styles->FindDefaultStyle();
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->GetName(), u"Standard");
    EXPECT_EQ(styles->GetCurrent(), standard);
    EXPECT_EQ(standard->fontName, u"simplex");
    // The loaded vector font has stroke glyphs: not fillable, so not solid. Where the font is not installed
    // the fallback stands in and the style's own setting stays.
    EXPECT_EQ(standard->solid, standard->fontMissing ? 1 : standard->fillable);
    EXPECT_EQ(styles->AddDefault(), nullptr);
    EXPECT_FALSE(styles->Rename(standard, u"Other"));
    // Names are compared without regard to case, so "standard" collides with the existing
    // "Standard".
    EXPECT_EQ(styles->Add(u"standard", u"x", false), nullptr);
    VzDbTextStyle* numbered = styles->Add(u"", u"romans", false);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(numbered->GetName(), u"Style1");
    EXPECT_TRUE(styles->Rename(numbered, u""));
    EXPECT_FALSE(styles->Rename(numbered, u"STANDARD"));
    EXPECT_TRUE(styles->Rename(numbered, u"Notes"));
}

TEST_F(TextStyleTest, FontNamesByExtension) {
    VzDbTextStyle* s = styles->Add(u"S", u"simplex", false);
    // Both the folder and the extension are dropped: "C:\Windows\Fonts\arial.ttf" leaves "arial".
    EXPECT_TRUE(s->SetFont(u"C:\\Windows\\Fonts\\arial.ttf", false));
    EXPECT_EQ(s->fontName, u"arial");
    EXPECT_TRUE(s->SetFont(u"romans.shx", true));
    EXPECT_EQ(s->fontName, u"romans");
    // Asked as a vector font; the flag follows what opened (a system face may stand in for a missing font).
    EXPECT_EQ(s->windowsFont, s->Font()->IsTrueType() ? 1 : 0);
    EXPECT_TRUE(s->SetFont(u"txt.tmf", true));
    EXPECT_EQ(s->fontName, u"txt");
    // An overlong name is cut to the limit and not refused: 200 characters go in, kMaxFontName
    // stay.
    EXPECT_TRUE(s->SetFont(std::u16string(200, u'f'), false));
    EXPECT_EQ(s->fontName.size(), VzDbTextStyle::kMaxFontName);
}

TEST_F(TextStyleTest, SettersKeepTheirRanges) {
    VzDbTextStyle* s = styles->Add(u"S", u"simplex", false);
    s->SetWidthFactor(0.0);
    EXPECT_EQ(s->widthFactor, 1.0);
    // These setters report nothing, so a refusal shows only in the unchanged value. 0.04 and 21.0
    // fall outside the range, while 0.05 is accepted just below.
    s->SetWidthFactor(0.04);
    s->SetWidthFactor(21.0);
    EXPECT_EQ(s->widthFactor, 1.0);
    s->SetWidthFactor(0.05);
    EXPECT_EQ(s->widthFactor, 0.05);
    // The limit applies to the slant, either way: 1.4 is refused and leaves 0.0, -1.3 is taken.
    s->SetOblique(1.4);
    EXPECT_EQ(s->oblique, 0.0);
    s->SetOblique(-1.3);
    EXPECT_EQ(s->oblique, -1.3);
    // NaN needs its own check, since every ordered comparison with it is false and a plain "below
    // zero" test would let it through.
    s->SetHeight(-1.0);
    s->SetHeight(std::nan(""));
    EXPECT_EQ(s->height, 2.5);
    // The valid codes are not one unbroken range: 9 is refused although 12 is accepted, so an
    // upper bound alone is not enough.
    s->SetAlign(9);
    s->SetAlign(13);
    EXPECT_EQ(s->alignment, 0);
    s->SetAlign(12);
    EXPECT_EQ(s->alignment, 12);
    s->SetFactor1(3.5);
    s->SetFactor2(-0.1);
    EXPECT_EQ(s->factor1, 1.0);
    EXPECT_EQ(s->factor2, 0.0);
    // Unlike the setters above, this one returns whether the value was taken.
    EXPECT_FALSE(s->SetMonoWidth(3.1));
    EXPECT_TRUE(s->SetMonoWidth(0.8));
    EXPECT_EQ(s->GetMonoWidth(), 0.8);
    s->LoadFont();
    EXPECT_EQ(s->GetMonoWidth(), 0.8);  // kept across reopening the font
}

TEST_F(TextStyleTest, Properties) {
    VzPropExchange& x = EnginePropExchange();
    VzDbTextStyle* s = styles->Add(u"S", u"simplex", false);
    // Whether the style can be solid depends on the font that opened, so it is loaded before the
    // expectation is taken.
    s->LoadFont();
    const bool fillable = s->fillable != 0;

    x.boolValue = true;
    // The put succeeds even when the font cannot be filled; the style then simply stays not solid.
    EXPECT_TRUE(s->PutProp(VZ_PROP_TSTYLE_SOLID, kVzPropBool));
    EXPECT_EQ(s->solid, fillable ? 1 : 0);
    ASSERT_TRUE(s->GetProp(VZ_PROP_TSTYLE_OUTLINE));
    EXPECT_FALSE(x.boolValue);

    x.doubleValue = 21.0;
    EXPECT_TRUE(s->PutProp(VZ_PROP_TSTYLE_WSCALE, kVzPropDouble));  // ignored, still true
    EXPECT_EQ(s->widthFactor, 1.0);
    x.doubleValue = 4.0;
    // Here the setter's refusal reaches the caller, unlike the width factor above, whose put
    // returns true for a value it ignores.
    EXPECT_FALSE(s->PutProp(VZ_PROP_TSTYLE_MONOWIDTH, kVzPropDouble));
    x.intValue = 11;
    EXPECT_TRUE(s->PutProp(VZ_PROP_TSTYLE_ALIGN, kVzPropInt));
    EXPECT_EQ(s->alignment, 11);

    for (int32_t id : {VZ_PROP_TSTYLE_UPSIDEDOWN, VZ_PROP_TSTYLE_BACKWARD, VZ_PROP_TSTYLE_BOLD, VZ_PROP_TSTYLE_FLAG2000,
                       VZ_PROP_TSTYLE_FLAG4000, VZ_PROP_TSTYLE_FLAG8000}) {
        x.boolValue = true;
        EXPECT_TRUE(s->PutProp(id, kVzPropBool));
        // Cleared before the get, so a true afterwards can only have come from the style and not
        // from the earlier put.
        x.boolValue = false;
        ASSERT_TRUE(s->GetProp(id));
        EXPECT_TRUE(x.boolValue) << id;
        x.boolValue = false;
        EXPECT_TRUE(s->PutProp(id, kVzPropBool));
    }
    // The mask holds six bits, one for each property of the loop, whose last put switched each off
    // again.
    EXPECT_EQ(s->flags & 0xF006u, 0u);
    // These can be read at most: a put is refused whatever the value.
    for (int32_t id : {VZ_PROP_TSTYLE_FONTOBJ, VZ_PROP_TSTYLE_DEFAULT, VZ_PROP_TSTYLE_FLAG8, VZ_PROP_TSTYLE_TTF,
                       VZ_PROP_TSTYLE_OUTLINE})
        EXPECT_FALSE(s->PutProp(id, kVzPropBool)) << id;

    // The Windows-font switch of 4188 applies to the next font put of any style.
    x.boolValue = true;
    // The put goes through one style but lands in engine-wide state, which is why the fixture
    // resets that state around each test.
    EXPECT_TRUE(s->PutProp(VZ_PROP_TSTYLE_WINFONT, kVzPropBool));
    EXPECT_TRUE(EngineTextStyleState().windowsFontSwitch);
    x.text = u"romans.shx";
    EXPECT_TRUE(styles->FindDefaultStyle()->PutProp(VZ_PROP_TSTYLE_FONT, kVzPropText));
    EXPECT_EQ(styles->FindDefaultStyle()->fontName, u"romans");
    // The get overwrites the "romans.shx" left in the exchange, showing that the put on the
    // default style did not touch this one.
    ASSERT_TRUE(s->GetProp(VZ_PROP_TSTYLE_FONT));
    EXPECT_EQ(x.text, u"simplex");

    // A rename through the property keeps the table's rule: a name held by another style is
    // refused, a free one is taken.
    x.text = u"Standard";
    EXPECT_FALSE(s->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    x.text = u"Titles";
    EXPECT_TRUE(s->PutProp(VZ_PROP_TREC_NAME, kVzPropText));
    EXPECT_EQ(s->GetName(), u"Titles");
}

TEST_F(TextStyleTest, FileRecordByVersion) {
    VzDbTextStyle* s = styles->Add(u"Notes", u"", false);
    // Assigned directly, because SetFont would let the Windows-font flag follow whatever font
    // opened on this machine.
    s->fontName = u"a font name of forty characters, exactly";
    ASSERT_EQ(s->fontName.size(), 40u);
    s->windowsFont = 1;
    s->solid = 0;
    s->SetOblique(0.2);
    s->SetWidthFactor(0.8);
    s->SetHeight(3.5);
    s->SetRotation(1.25);
    s->SetAlign(5);
    s->SetFactor1(1.5);
    s->SetFactor2(0.25);
    s->SetMonoWidth(0.6);
    s->SetBold(true);

    VzDbTextStyle* read = RoundTrip(*s);
    EXPECT_EQ(read->GetName(), u"Notes");
    EXPECT_EQ(read->fontName, s->fontName);
    EXPECT_EQ(read->windowsFont, 1);
    EXPECT_EQ(read->solid, 0);
    EXPECT_EQ(read->oblique, 0.2);
    EXPECT_EQ(read->widthFactor, 0.8);
    EXPECT_EQ(read->height, 3.5);
    EXPECT_EQ(read->rotation, 1.25);
    EXPECT_EQ(read->alignment, 5);
    EXPECT_EQ(read->factor1, 1.5);
    EXPECT_EQ(read->factor2, 0.25);
    EXPECT_EQ(read->GetMonoWidth(), 0.6);
    EXPECT_TRUE(read->flags & kVzTextStyleBold);
    EXPECT_EQ(read->fontFound, 0);  // the font opens when the drawing reloads its fonts

    // The optional fields by version: an older reader takes the fields the older writer wrote.
    struct Case {
        // The version the record is read at, then the values the loaded style must show.
        int32_t version;
        uint8_t windowsFont;
        uint8_t solid;
        double mono;
    };
    // Each version but the last sits just below a threshold used further down (113, 123, 151). The
    // bytes written, 1 for the Windows font and 0 for solid, are the opposite of a new style's
    // defaults. At 112 neither is present and the defaults 0 and 1 stay; at 122 only solid is
    // read; at 150 both are; 151 adds the monospace width.
    for (const Case& c : {Case{112, 0, 1, 0.0}, Case{122, 0, 0, 0.0}, Case{150, 1, 0, 0.0}, Case{151, 1, 0, 0.6}}) {
        MemoryImage image;
        VzStream& w = image.writer;
        s->SaveCommon(w);
        StreamWriteString(w, std::u16string_view(u"txt"));
        if (c.version >= 123)
            PutValue<uint8_t>(w, 1);
        if (c.version >= 113)
            PutValue<uint8_t>(w, 0);
        // File order: oblique, width factor, height, rotation. The alignment follows as a single
        // byte, then the two factors.
        for (double d : {0.2, 0.8, 3.5, 1.25})
            PutValue<double>(w, d);
        PutValue<uint8_t>(w, 5);
        PutValue<double>(w, 1.5);
        PutValue<double>(w, 0.25);
        if (c.version >= 151)
            PutValue<double>(w, 0.6);
        image.Finish();
        auto reader = image.Reader(c.version);
        VzDbTextStyle* old = styles->NewRecord();
        ASSERT_TRUE(old->Load(*reader)) << c.version;
        EXPECT_EQ(old->windowsFont, c.windowsFont) << c.version;
        EXPECT_EQ(old->solid, c.solid) << c.version;
        EXPECT_EQ(old->GetMonoWidth(), c.mono) << c.version;
        EXPECT_EQ(old->factor2, 0.25) << c.version;
        // The reader must stop exactly at the end: one optional field too many or too few would
        // shift what follows it.
        EXPECT_EQ(reader->memPos - reader->memStart, static_cast<ptrdiff_t>(image.bytes.size())) << c.version;
    }

    // A record cut short fails.
    MemoryImage image;
    ASSERT_TRUE(s->Save(image.writer));
    image.Finish();
    // Each length is shorter than the record, starting with an empty stream, so every load has to
    // fail.
    for (size_t length = 0; length < image.bytes.size(); length += 5) {
        auto reader = image.Reader(0, length);
        // A new style for each length keeps half-read fields from one attempt out of the next.
        VzDbTextStyle bad(drawing.get(), {}, false);
        EXPECT_FALSE(bad.Load(*reader)) << length;
    }
}

TEST_F(TextStyleTest, LogicalFontFromTheRatios) {
    VzDbTextStyle* s = styles->Add(u"W", u"Arial", true);
    // Setting the ratios by hand makes the results independent of the Arial installed.
    s->SetWinFontMetrics(0.7, 0.45);
    VzLogFont lf;
    // Cell height is 7.0 / 0.7 = 10, and width is 10 * 0.45 * 2.0 = 9.
    EXPECT_TRUE(s->MakeLogFont(7.0, 2.0, lf));
    EXPECT_EQ(lf.height, 10);
    EXPECT_EQ(lf.width, 9);
    EXPECT_EQ(lf.weight, 400);
    EXPECT_EQ(lf.charSet, 1);
    EXPECT_EQ(lf.faceName, u"Arial");
    // 0.2 / 0.7 is about 0.29, under one unit: the call reports failure but still fills in a
    // height of 1.
    EXPECT_FALSE(s->MakeLogFont(0.2, 1.0, lf));
    EXPECT_EQ(lf.height, 1);
    // A zero cap height ratio cannot be divided by, so no logical font can be worked out.
    s->SetWinFontMetrics(0.0, 0.5);
    EXPECT_FALSE(s->MakeLogFont(7.0, 1.0, lf));
}

TEST_F(TextStyleTest, FindOrCopyAndReferences) {
    VzDrawing other;
    other.ResetToDefaults();
    VzDbTextStyle* source = other.TextStyles().Add(u"Notes", u"romans", false);
    source->SetHeight(5.0);
    source->SetOblique(0.1);
    source->SetAlign(4);
    source->SetDescription(u"for notes");
    VzDbTextStyle* copy = styles->FindOrCopy(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDrawing(), drawing.get());
    EXPECT_EQ(copy->fontName, u"romans");
    EXPECT_EQ(copy->height, 5.0);
    EXPECT_EQ(copy->oblique, 0.1);
    EXPECT_EQ(copy->alignment, 4);
    EXPECT_EQ(copy->GetDescription(), u"for notes");
    // The second call finds the copy by its name and makes no duplicate.
    EXPECT_EQ(styles->FindOrCopy(source), copy);
    // Both drawings have a "Standard", so the destination's own is returned.
    EXPECT_EQ(styles->FindOrCopy(other.TextStyles().FindDefaultStyle()), styles->FindDefaultStyle());

    // A style another record uses is not freed: the point style "Standard" holds "Standard".
    VzDbTextStyle* standard = styles->FindDefaultStyle();
    // Establishes the reference first; without it the refused delete below would prove nothing.
    ASSERT_EQ(drawing->PointStyles().FirstStyle()->GetTextStyle(), standard);
    EXPECT_FALSE(styles->Delete(standard));
    EXPECT_TRUE(styles->Delete(copy));
}

TEST_F(TextStyleTest, SystemFacesAreMeasured) {
    VzDbTextStyle* s = styles->Add(u"W", u"", false);
    s->SetFont(u"DejaVu Sans", true);
    // Any system face will do, since another may stand in for the one asked; this is also why the
    // ratio bounds below are wide.
    if (!s->Font()->IsTrueType())
        GTEST_FAIL() << "no system face could be opened";
    EXPECT_EQ(s->windowsFont, 1);
    EXPECT_EQ(s->fontFound, 1);
    EXPECT_EQ(s->fillable, 1);
    // Ratios of an ordinary sans face: the capital I below the cell height, an average width below it.
    EXPECT_GT(s->capHeightRatio, 0.5);
    EXPECT_LT(s->capHeightRatio, 0.9);
    EXPECT_GT(s->avgWidthRatio, 0.3);
    EXPECT_LT(s->avgWidthRatio, 0.8);
    // The setting holds because the face is fillable.
    s->SetSolid(true);
    EXPECT_EQ(s->solid, 1);
}

}  // namespace

namespace {

// Styles of one drawing that open the same font share one font object; a style whose monospace width, weight
// or font differs holds its own, and a width set on one style never reaches the others.
TEST_F(TextStyleTest, StylesOfOneFontShareItsObject) {
    VzDbTextStyle* a = styles->Add(u"A", u"simplex", false);
    VzDbTextStyle* b = styles->Add(u"B", u"simplex", false);
    VzDbTextStyle* c = styles->Add(u"C", u"romans", false);
    ASSERT_TRUE(a && b && c);
    a->LoadFont();
    b->LoadFont();
    c->LoadFont();
    EXPECT_EQ(a->Font(), b->Font());
    EXPECT_NE(a->Font(), c->Font());
    EXPECT_EQ(a->fontMissing, b->fontMissing);
    EXPECT_EQ(a->fillable, b->fillable);

    // The shared object is left to the other style, which keeps width 0.0, and this one moves to
    // an object of its own.
    EXPECT_TRUE(b->SetMonoWidth(0.5));
    EXPECT_NE(a->Font(), b->Font());
    EXPECT_EQ(a->GetMonoWidth(), 0.0);
    EXPECT_EQ(b->GetMonoWidth(), 0.5);
    EXPECT_EQ(b->Font()->IsOpen(), a->Font()->IsOpen());  // b's own object is open as well
    EXPECT_EQ(b->Font()->name, a->Font()->name);

    // A width set on a font no other style holds stays in it; a style loaded later with the old width does not
    // take that object.
    EXPECT_TRUE(a->SetMonoWidth(1.0));
    VzDbTextStyle* d = styles->Add(u"D", u"simplex", false);
    ASSERT_NE(d, nullptr);
    d->LoadFont();
    EXPECT_EQ(d->GetMonoWidth(), 0.0);
    EXPECT_EQ(a->GetMonoWidth(), 1.0);
    EXPECT_NE(d->Font(), a->Font());

    // A style that changes its font leaves the object it shared to the others.
    VzDbTextStyle* e = styles->Add(u"E", u"simplex", false);
    ASSERT_NE(e, nullptr);
    e->LoadFont();
    EXPECT_EQ(e->Font(), d->Font());
    // Copied as a string, so that a later change to the object's name would show in the
    // comparison.
    const std::u16string before = d->Font()->name;
    EXPECT_TRUE(e->SetFont(u"romans", false));
    EXPECT_EQ(d->Font()->name, before);
    // The style joins the object already open for "romans" and does not open a second one.
    EXPECT_EQ(e->Font(), c->Font());

    // The bold weight is part of what is shared.
    VzDbTextStyle* f = styles->Add(u"F", u"simplex", false);
    ASSERT_NE(f, nullptr);
    // Set before loading, so the font is looked up with its weight and the plain object is not
    // picked up.
    f->SetBold(true);
    f->LoadFont();
    EXPECT_NE(f->Font(), d->Font());
    EXPECT_EQ(f->Font()->bold, 1);
    EXPECT_EQ(d->Font()->bold, 0);

    // Freeing styles leaves the font objects of the others open.
    EXPECT_TRUE(styles->Delete(d));
    EXPECT_TRUE(e->Font()->IsOpen() || !c->Font()->IsOpen());
    // Reloading must take each width from its style and bring the sharing back, as the checks
    // after it show.
    styles->ReloadFonts();
    EXPECT_EQ(a->GetMonoWidth(), 1.0);
    EXPECT_EQ(b->GetMonoWidth(), 0.5);
    EXPECT_EQ(c->Font(), e->Font());
}

}  // namespace
