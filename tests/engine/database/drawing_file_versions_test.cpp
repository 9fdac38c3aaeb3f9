// Drawings of older file versions, built here field by field from the record layouts (no files of those
// versions exist), read through the version branches of the reader.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "database/block.h"
#include "database/drawing_file.h"
#include "drawing_file_fixture.h"
#include "foundation/vz_stream.h"

namespace {

// Little-endian bytes of a drawing file of one version.
class OldFile {
public:
    explicit OldFile(int32_t version) : v(version) {
        char magic[9];
        std::snprintf(magic, sizeof magic, "VZD%04d", static_cast<int>(version));
        bytes.assign(magic, magic + 8);
    }
    template <class T>
    void Put(T value) {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void U8(uint8_t x) { Put(x); }
    void I16(int16_t x) { Put(x); }
    void I32(int32_t x) { Put(x); }
    void F32(float x) { Put(x); }
    void F64(double x) { Put(x); }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    void Str(std::u16string_view text) {
        I16(static_cast<int16_t>(text.size()));
        for (char16_t c : text)
            Put(c);
    }
    // Object ids: one int32 before version 40, two int32 (the first is the id) up to 48, then 8 bytes.
    void Id(uint64_t id) {
        if (v < 40) {
            I32(static_cast<int32_t>(id));
        } else if (v < 49) {
            I32(static_cast<int32_t>(id));
            I32(0);
        } else {
            Put(id);
        }
    }
    // The common part of every table record.
    void Common(uint64_t id, std::u16string_view name, uint32_t flags = 0, int32_t order = 0) {
        Id(id);
        Str(name);
        Str(u"");
        I32(static_cast<int32_t>(flags));
        if (v >= 106)
            I32(order);
        if (v >= 45) {
            for (int i = 0; i < 5; ++i)
                I32(i + 1);
            for (int i = 0; i < 5; ++i)
                F64(0.5 * i);
        }
    }

    int32_t v;
    std::vector<uint8_t> bytes;
};

constexpr uint64_t kLayerId = 5;
constexpr uint64_t kModelId = 40;
constexpr uint64_t kLayoutId = 41;
constexpr uint64_t kGoneLayoutId = 42;
// From version 100 on a layout carries its page record in its block record.
constexpr uint64_t kPageLayoutId = 43;
// The highest id of the file: the third block exists only in the files with old layouts, the fourth only
// in the newer ones.
uint64_t HighestId(int32_t v) { return v <= kVzDrawingFileLastOld ? kGoneLayoutId : kPageLayoutId; }

void WriteHeader(OldFile& f) {
    const int32_t v = f.v;
    if (v >= 34)
        f.Str(u"1A2B3C");
    if (v >= 46) {
        f.Str(u"old description");
        for (int i = 0; i < 10; ++i)
            f.I32(100 + i);
        for (int i = 0; i < 10; ++i)
            f.F64(i + 0.5);
        for (int i = 0; i < 10; ++i)
            f.Str(i == 3 ? u"three" : u"");
    } else {
        f.I32(100);
    }
    f.I32(3);  // extra data
    f.U8(7), f.U8(8), f.U8(9);
    if (v >= 47) {
        for (uint32_t c : {0x111111u, 0x222222u, 0x333333u, 0x444444u, 0x555555u, 0x666666u})
            f.I32(static_cast<int32_t>(c));
        f.I32(-1);  // reserved
        f.I32(0x777777);
    }
    if (v >= 102)
        f.I32(0x888888), f.I32(0x999999);
    if (v >= 108)
        f.F32(0.75f);
    if (v >= 48) {
        f.I16(34);
        f.F32(1.5f);
        f.U8(2);
        f.F64(-1.0);  // angle base: raised by a full turn
        f.U8(1);
        f.U8(6);
    }
    f.I32(0x80000003);  // colour
    f.I32(0x00FF00);    // fill colour
    f.I16(25);          // line weight
    f.I16(180);         // default line weight
    if (v >= 100)
        f.F64(0.5), f.U8(1);
    else
        f.I16(99), f.U8(9);
    f.F32(2.0f);  // linetype scale
    if (v >= 100)
        f.U8(22);
    if (v >= 132)
        f.U8(0);
    if (v >= 110)
        f.U8(0xEE);
    f.U8(5);  // drawing units
    if (v >= 50)
        f.U8(3), f.U8(6);
    if (v < 48)
        f.I16(35), f.F32(2.5f);
    if (v < 47)
        f.Zeros(230);
    if (v >= 56)
        f.U8(1);
    if (v >= 57)
        f.U8(0), f.F32(3.0f);
    if (v >= 104)
        f.I16(4), f.I16(64), f.I16(12);
    if (v >= 116)
        f.U8(0), f.U8(0);
    if (v >= 120)
        f.U8(1);
    if (v >= 121)
        f.U8(1);
    if (v >= 117 && v <= 156) {
        f.U8(1), f.U8(1), f.I32(2), f.I32(3), f.U8(4), f.I32(5), f.I32(6);
        if (v >= 156)
            f.I32(7);
        f.U8(8);
        if (v >= 119)
            f.U8(9), f.U8(9), f.U8(9);
    }
    if (v >= 115) {
        f.U8(1), f.U8(1);
        f.F64(1.0), f.F64(2.0);
        f.F64(0.25), f.F64(-3.0);  // a step not above 0 keeps the default
        f.I16(8), f.I16(200);      // a bold step above 100 keeps the default
        f.I32(0x010101), f.I32(0x020202);
        f.U8(1), f.U8(0);
    }
    if (v >= 137) {
        f.I32(0x6);
        f.U8(1);
        f.U8(1);
        f.F64(0.2);
        f.U8(0);  // relative angles
        f.U8(1);
        f.F64(0.0);  // a step of 0 switches the distance step off
        f.U8(1);
        f.U8(3), f.F64(0.3), f.F64(0.3), f.F64(0.1);  // the repeated angle is dropped
    }
    if (v >= 142) {
        f.U8(1), f.U8(0);
        f.F64(10), f.F64(20), f.F64(-10), f.F64(5);
        f.I32(0x0A0A0A), f.I32(0x0B0B0B);
    }
    if (v >= 122) {
        f.F64(0.01);
        f.F64(10), f.F64(0), f.F64(0), f.F64(5);  // stored with each axis sorted
        f.U8(1);
    }
    if (v >= 125)
        f.U8(1), f.U8(2), f.U8(3);
    if (v >= 130)
        f.F64(50.0);
    if (v >= 134)
        f.U8(1);
    if (v >= 141)
        f.U8(0), f.F64(0), f.F64(0);
    if (v >= 143)
        f.U8(0);
    if (v >= 145)
        f.U8(0);
    if (v >= 160)
        f.U8(1);
}

void WriteTables(OldFile& f) {
    const int32_t v = f.v;
    f.I32(0);  // linetypes
    f.Id(0);
    f.I32(1);  // one layer
    f.Common(kLayerId, u"Walls", 0, 70);
    f.I32(0x80000001), f.I32(0x80000001);
    f.Id(0);  // no linetype
    f.I16(-3), f.F64(1.0), f.F64(2.0);
    f.Id(kLayerId);
    if (v < 100) {
        // Old layer states: two items, each with a group.
        f.I32(2);
        f.I32(1);
        f.Str(u"old state"), f.I32(3), f.I32(2), f.Id(1), f.Id(2);
        f.I32(2);
        f.Str(u"other"), f.I32(0);
        f.Str(u"tail"), f.U8(0), f.U8(0);
    }
    f.I32(0);  // layer states
    f.I32(0);  // text styles
    f.Id(0);
    if (v < 41) {
        f.I32(1);
        f.Id(9), f.Str(u"old"), f.Str(u""), f.I32(0x3000);
        f.Id(1), f.F64(1);
        f.Id(2), f.F64(1), f.F64(2);
        f.I16(1), f.F64(1);
        f.Id(0);
    }
    if (v >= 100)
        f.I32(0), f.Id(0);
    if (v >= 42)
        f.I32(0), f.Id(0);
    if (v >= 57)
        f.I32(0), f.Id(0);
    f.I32(0);  // images
    if (v >= 106 && v != 152)
        f.I32(0), f.Id(0);
}

// The page record of a layout (before version 77: no name; before 100: no tab order): a custom sheet of
// 100 x 200 mm, landscape, from (5, 6).
void WriteLayoutPage(OldFile& f) {
    if (f.v >= 77)
        f.Str(u"Plan");
    f.U8(4);
    f.I16(0), f.F64(100), f.F64(200), f.U8(1);
    f.F64(5), f.F64(6);
    f.U8(0);
    f.F64(0), f.F64(0), f.F64(10), f.F64(10);
    f.F64(0), f.F64(0), f.F64(1);
    f.U8(0);
    f.I16(1);
    if (f.v >= 100)
        f.I16(3);
}

// A block without entities; from version 100 on its view rectangle is (1, 2, 3, 4), or unset (zeros).
void WriteBlock(OldFile& f, uint64_t id, std::u16string_view name, uint8_t kind, bool viewRectSet = true) {
    const int32_t v = f.v;
    f.Common(id, name);
    f.U8(kind);
    f.F64(0), f.F64(0), f.F64(0);
    f.U8(0);
    if (v >= 100) {
        const double scale = viewRectSet ? 1.0 : 0.0;
        f.F64(1 * scale), f.F64(2 * scale), f.F64(3 * scale), f.F64(4 * scale);
    } else if (v >= 36 && v <= 53 && kind != kVzBlockLayout) {
        f.Zeros(6 * 8);
    }
    if (v >= 127)
        f.U8(0);
    f.I32(0);  // entities
    if (v >= 100 && kind == kVzBlockLayout)
        WriteLayoutPage(f);
    if (v >= 125)
        f.I32(0);
}

void WriteOldPage(OldFile& f, uint64_t pageId, uint64_t blockId, bool layout) {
    const int32_t v = f.v;
    f.Id(pageId);
    f.Str(u"page"), f.Str(u""), f.I32(0x40000000);
    if (v >= 45) {
        for (int i = 0; i < 5; ++i)
            f.I32(i);
        for (int i = 0; i < 5; ++i)
            f.F64(i);
        f.I32(3), f.U8(1), f.U8(2), f.U8(3);
    }
    f.Id(blockId);
    if (v < 54) {
        f.U8(11);
        f.Zeros(12 * 8);
    }
    f.F64(30), f.F64(40), f.F64(10), f.F64(20);  // the view rectangle, sorted when read
    f.U8(0), f.Zeros(4 * 8);
    if (v < 36) {
        f.U8(0), f.Zeros(16), f.U8(0), f.Zeros(40);
    } else {
        f.U8(0), f.U8(0);
        f.Zeros((v < 54 ? 9 : 6) * 8);
    }
    f.U8(0), f.U8(0), f.I32(0), f.Zeros(4), f.F64(0), f.U8(0);
    f.U8(2), f.F64(1), f.F64(2);
    if (v >= 33 && layout)
        WriteLayoutPage(f);
}

void WriteBlocks(OldFile& f) {
    const int32_t v = f.v;
    const bool oldLayouts = v <= kVzDrawingFileLastOld;
    f.I32(0);
    f.I32(3);
    WriteBlock(f, kModelId, u"*Model_Space", kVzBlockModel);
    // Old versions: the layouts' pages follow the block records. Newer ones: an empty block definition,
    // and a layout whose page record is part of its block record.
    WriteBlock(f, kLayoutId, oldLayouts ? u"*Paper_Space" : u"Door", oldLayouts ? kVzBlockLayout : kVzBlockDefinition);
    if (oldLayouts)
        WriteBlock(f, kGoneLayoutId, u"*Paper_Space0", kVzBlockLayout);
    else
        WriteBlock(f, kPageLayoutId, u"*Paper_Space", kVzBlockLayout, false);
    if (v >= 100) {
        f.Id(kModelId);
        f.F32(4), f.F32(3), f.F32(2), f.F32(1);
    }
    if (oldLayouts) {
        // Pages for the model space and one layout; the third block has none and goes.
        f.I32(2);
        WriteOldPage(f, 900, kModelId, false);
        WriteOldPage(f, 901, kLayoutId, true);
        f.Id(901);
    }
}

void WriteTrailer(OldFile& f) {
    const int32_t v = f.v;
    if (v >= 101)
        f.I32(0);
    if (v >= 101 && v < 133) {
        f.U8(0);
        if (v >= 103)
            f.U8(0);
        f.Zeros(5 * 8);
        if (v >= 105)
            f.F64(0);
        f.I32(1), f.I32(0), f.Zeros(5 * 8);
    }
    if (v < 155) {
        if (v >= 129)
            f.U8(0), f.I16(1), f.F64(0), f.I32(0);
        if (v >= 135)
            f.I16(0), f.F64(0);
        if (v >= 136) {
            f.Str(u"view"), f.Str(u"");
            f.I16(1), f.I16(0), f.I16(0);
            if (v >= 147)
                f.F64(0);
            f.F64(0), f.I16(1), f.F64(0), f.I32(0);
            if (v >= 138)
                f.U8(0);
            if (v >= 140)
                f.U8(0), f.U8(0);
        }
    }
    if (v >= 155)
        f.U8(0);
}

std::vector<uint8_t> OldDrawing(int32_t v) {
    OldFile f(v);
    f.I32(0);  // no preview
    WriteHeader(f);
    WriteTables(f);
    WriteBlocks(f);
    WriteTrailer(f);
    return f.bytes;
}

class DrawingFileVersionTest : public DrawingFileTest, public ::testing::WithParamInterface<int32_t> {};

}  // namespace

TEST_P(DrawingFileVersionTest, ReadsWithTheVersionsDefaults) {
    const int32_t v = GetParam();
    const auto bytes = OldDrawing(v);
    const std::u16string path = PathOf("old.vzd");
    WriteBytes(path, bytes);
    auto d = NewDrawing();
    d->units.clipRectColor = 0xABCDEF;  // "unchanged" where the version lacks the field
    std::u16string error;
    ASSERT_TRUE(d->LoadFile(path, &error, nullptr, false)) << ToUtf8(error);
    // Read without its length (as a host's copy in memory is), the reader follows the version's structure to
    // its trailer and stops there: it reads exactly the file's bytes (the block holds nothing more).
    {
        VzStream s;
        ASSERT_TRUE(StreamOpenMemoryImage(s, bytes.data()));
        s.idsByVersion = true;  // ids as a file of the version holds them
        auto unsized = NewDrawing();
        unsized->Clear(true);
        EXPECT_TRUE(unsized->Read(s, nullptr, false));
        EXPECT_EQ(s.count, bytes.size());
    }
    // A cut is refused, and nothing of the file stays.
    for (size_t n : {bytes.size() - 1, bytes.size() / 2, size_t{12}}) {
        const std::u16string cutPath = PathOf("cut.vzd");
        WriteBytes(cutPath, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n)));
        auto cut = NewDrawing();
        EXPECT_FALSE(cut->LoadFile(cutPath, &error, nullptr, false)) << n;
        EXPECT_EQ(cut->Layers().FindLayer(u"Walls"), nullptr);
    }

    // Identifier: parsed from version 100, else a new one.
    if (v >= 100)
        EXPECT_EQ(d->identifier, 0x1A2B3Cu);
    else
        EXPECT_NE(d->identifier, 0x1A2B3Cu);
    EXPECT_EQ(d->GetDescription(), v >= 46 ? u"old description" : u"");
    EXPECT_EQ(d->userInts[0], 100);
    EXPECT_EQ(d->userInts[9], v >= 46 ? 109 : 0);
    EXPECT_EQ(d->GetUserText(3), v >= 46 ? u"three" : u"");
    ASSERT_EQ(d->XDataSize(), 3);
    EXPECT_EQ(d->XData()[2], 9);

    const VzUnitsRecord& u = d->units;
    EXPECT_EQ(u.modelCursorColor, v >= 47 ? 0x111111u : 0xFFFFFFu);
    EXPECT_EQ(u.paperSheetColor, v >= 47 ? 0x666666u : 0xFFFFFFu);
    EXPECT_EQ(u.paperBackColor, v >= 47 ? 0x777777u : 0xA9A9A9u);
    EXPECT_EQ(u.clipRectColor, v >= 102 ? 0x999999u : v < 47 ? 0xFFu : 0xABCDEFu);
    EXPECT_EQ(u.displayValue, v >= 108 ? 0.75 : v < 47 ? 0.2 : 0.2);
    if (v >= 48) {
        EXPECT_EQ(u.pointDisplayMode, 34);
        EXPECT_EQ(u.pointDisplaySize, 1.5);
        EXPECT_EQ(u.angularUnits, 2);
        EXPECT_DOUBLE_EQ(u.angleBase, 6.283185307179586 - 1.0);
        EXPECT_EQ(u.angularPrecision, 6);
    } else {
        // The old point display values give mode and size (the size is not 0).
        EXPECT_EQ(u.pointDisplayMode, 35);
        EXPECT_EQ(u.pointDisplaySize, 2.5);
        EXPECT_EQ(u.angleBase, 0.0);
        EXPECT_EQ(u.angularPrecision, 2);
    }
    EXPECT_EQ(d->color, 0x80000003u);
    EXPECT_EQ(d->lineWeight, 25);
    EXPECT_EQ(d->defaultLineWeight, 180);
    EXPECT_EQ(d->lwScale, v >= 100 ? 0.5 : 0.2);
    EXPECT_EQ(d->ltScale, 2.0);
    EXPECT_EQ(d->barcodeType, v >= 100 ? 22 : 0);
    EXPECT_EQ(d->solidBarcodes, v >= 132 ? 0 : 1);
    EXPECT_EQ(u.drawingUnits, 5);
    EXPECT_EQ(u.linearUnits, v >= 50 ? 3 : 2);
    EXPECT_EQ(u.linearPrecision, v >= 50 ? 6 : 3);
    EXPECT_EQ(u.layoutWindowForAll, v >= 56 ? 1 : 0);
    EXPECT_EQ(u.mlineScale, v >= 57 ? 3.0 : 1.0);
    EXPECT_EQ(u.circleResolution, v >= 104 ? 64 : 128);
    EXPECT_EQ(u.explodeSimplePlines, v >= 120 ? 1 : 0);

    EXPECT_EQ(d->grid.show, v >= 115 ? 1 : 0);
    EXPECT_EQ(d->grid.stepX, v >= 115 ? 0.25 : 1.0);
    EXPECT_EQ(d->grid.stepY, 1.0);
    EXPECT_EQ(d->grid.boldStepX, v >= 115 ? 8 : 10);
    EXPECT_EQ(d->grid.boldStepY, 10);
    EXPECT_EQ(d->osnap.modes, v >= 137 ? 0x6 : 0);
    EXPECT_EQ(d->ptrack.on, v >= 137 ? 1 : 0);
    EXPECT_EQ(d->ptrack.increment, v >= 137 ? 0.2 : 0.7853981633974483);
    EXPECT_EQ(d->ptrack.relative, v >= 137 ? 1 : 0);
    EXPECT_EQ(d->ptrack.distanceOn, 0);
    EXPECT_EQ(d->ptrack.extraCount, v >= 137 ? 2 : 0);
    if (v >= 137) {
        EXPECT_EQ(d->ptrack.extraAngles[0], 0.1);
        EXPECT_EQ(d->ptrack.extraAngles[1], 0.3);
    }
    EXPECT_EQ(d->rectSnap.left, v >= 142 ? -10.0 : 0.0);
    EXPECT_EQ(d->rectSnap.top, v >= 142 ? 20.0 : 100.0);
    EXPECT_EQ(d->minPixelSize, v >= 122 ? 0.01 : 0.0001);
    if (v >= 122) {
        EXPECT_EQ(d->limits, (std::array<double, 4>{0, 0, 10, 5}));
    } else {
        EXPECT_EQ(d->limits, (std::array<double, 4>{0, 0, 0, 0}));
    }
    EXPECT_EQ(d->blockRefGrips, v >= 134 ? 1 : 0);
    EXPECT_EQ(d->extentsWithOffLayers, v >= 145 ? 0 : 1);
    EXPECT_EQ(d->fillStylesShown, v >= 160 ? 1 : 0);

    // Tables: the layer, and the default records of the tables the version lacks.
    const VzDbLayer* walls = d->Layers().FindLayer(u"Walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->key, kLayerId);
    EXPECT_EQ(walls->Order(), v >= 106 ? 70 : 10);
    EXPECT_EQ(walls->color, 0x80000001u);
    EXPECT_EQ(d->Layers().GetCurrent(), walls);
    EXPECT_EQ(d->PointStyles().Count(), v >= 100 ? 0u : 1u);
    EXPECT_EQ(d->DimStyles().Count(), v >= 42 ? 0u : 1u);
    EXPECT_EQ(d->MlineStyles().Count(), v >= 57 ? 0u : 1u);
    const bool fillDefaults = v < 106 || v == 152;
    EXPECT_EQ(d->Fillings().Count(), fillDefaults ? 2u : 0u);
    // Records made by the reader take ids above every id of the file, each its own.
    std::vector<uint64_t> made;
    for (const VzDbSymbolTable* t : {static_cast<const VzDbSymbolTable*>(&d->PointStyles()),
                                     static_cast<const VzDbSymbolTable*>(&d->DimStyles()),
                                     static_cast<const VzDbSymbolTable*>(&d->MlineStyles()),
                                     static_cast<const VzDbSymbolTable*>(&d->Fillings())})
        for (const VzDbTableRecord* r = t->First(); r; r = t->Next(r)) {
            EXPECT_GT(r->key, HighestId(v));
            EXPECT_EQ(std::count(made.begin(), made.end(), r->key), 0);
            made.push_back(r->key);
        }
    for (uint64_t id : made)
        EXPECT_LE(id, d->nextId);
    EXPECT_GE(d->nextId, kModelId);

    // Blocks: the model space first; before version 65 the pages decide which layouts stay.
    ASSERT_NE(d->ModelSpace(), nullptr);
    EXPECT_EQ(d->ModelSpace()->key, kModelId);
    const VzDbBlock* layout = d->Blocks().FindBlockById(kLayoutId);
    if (v <= kVzDrawingFileLastOld) {
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->kind, kVzBlockLayout);
        EXPECT_EQ(d->Blocks().FindBlockById(kGoneLayoutId), nullptr);
        EXPECT_EQ(d->activeLayout, layout);
        EXPECT_EQ(layout->viewRect.x1, 10.0);
        EXPECT_EQ(layout->viewRect.y2, 40.0);
        EXPECT_FALSE(layout->IsDeleted());
        ASSERT_NE(layout->page, nullptr);
        EXPECT_EQ(layout->page->tabOrder, 1u);
        if (v >= 33) {
            EXPECT_EQ(layout->page->paper.shortSide, 100.0);
            EXPECT_EQ(layout->page->originX, 5.0);
        }
    } else {
        // The empty block definition is gone after the load; the layout stays with the page of its record.
        EXPECT_EQ(layout, nullptr);
        EXPECT_EQ(d->Blocks().Count(), 2u);
        const VzDbBlock* paged = d->Blocks().FindBlockById(kPageLayoutId);
        ASSERT_NE(paged, nullptr);
        EXPECT_EQ(paged->kind, kVzBlockLayout);
        ASSERT_NE(paged->page, nullptr);
        EXPECT_EQ(paged->page->GetName(), u"Plan");
        EXPECT_EQ(paged->page->tabOrder, 3u);
        EXPECT_EQ(paged->page->paper.longSide, 200.0);
        EXPECT_TRUE(paged->page->paper.IsLandscape());
        // The unset view rectangle becomes the sheet: landscape, 200 along x, from (5, 6).
        EXPECT_EQ(paged->viewRect.x1, 5.0);
        EXPECT_EQ(paged->viewRect.y1, 6.0);
        EXPECT_EQ(paged->viewRect.x2, 205.0);
        EXPECT_EQ(paged->viewRect.y2, 106.0);
        EXPECT_EQ(d->activeLayout, d->ModelSpace());
        // The active layout's rectangle from the floats, which differ from the block's own.
        EXPECT_EQ(d->ModelSpace()->viewRect.x1, 2.0);
        EXPECT_EQ(d->ModelSpace()->viewRect.y2, 3.0);
    }

    // What was read saves as version 160 and reads back the same.
    const auto image = Image(*d);
    auto again = FromImage(image);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Difference(Image(*again), image), "");
}

INSTANTIATE_TEST_SUITE_P(Versions, DrawingFileVersionTest,
                         ::testing::Values(31, 33, 35, 39, 40, 41, 45, 46, 47, 48, 49, 50, 51, 53, 54, 56, 57, 63, 64,
                                           100, 101, 102, 103, 104, 105, 106, 108, 109, 110, 115, 116, 117, 119,
                                           120, 121, 122, 125, 127, 129, 130, 132, 133, 134, 135, 136, 137, 138,
                                           140, 141, 142, 143, 145, 147, 152, 155, 156, 159, 160));
