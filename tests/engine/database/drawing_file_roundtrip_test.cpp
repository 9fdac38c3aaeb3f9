// Whole drawings written and read back: every entity class and table record kind, the header values,
// files and memory images, saving over an old file and the backup copy.

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "database/external_drawings.h"
#include "database/drawing_file.h"
#include "database/layer_states.h"
#include "database/xref_entity.h"
#include "drawing_file_fixture.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entity_samples.h"
#include "foundation/vz_stream.h"

namespace {

// Count of the live entities of each type in a block.
std::map<int16_t, int> TypeCounts(const VzDbBlock& b) {
    std::map<int16_t, int> counts;
    for (VzDbEntity* e = b.FirstEntity(); e; e = b.NextEntity(e))
        if (!e->IsErased())
            ++counts[e->type];
    return counts;
}

std::vector<std::u16string> Names(const VzDbSymbolTable& t) {
    std::vector<std::u16string> names;
    for (const VzDbTableRecord* r = t.First(); r; r = t.Next(r))
        names.push_back(r->GetName());
    return names;
}

// An entity whose writer fails after writing part of its record.
class FailingEntity : public VzDbEntity {
public:
    explicit FailingEntity(VzDbBlock* owner) : VzDbEntity(owner, 0, kEntTypeLine) {}
    bool Save(VzStream& s) const override {
        SaveBase(s);
        s.error = true;
        return false;
    }
};

// A box as four numbers, to compare boxes whole.
std::array<double, 4> Box(const CGeLine& b) { return {b.x1, b.y1, b.x2, b.y2}; }

std::u16string CurrentName(const VzDbSymbolTable& t) { return t.GetCurrent() ? t.GetCurrent()->GetName() : u""; }

}  // namespace

// The first save of a drawing is what every later save of it writes: a load keeps what it read and fills
// nothing in (the view rectangle a file leaves unset stays unset), and what only tells the entity's state in
// the session (waiting for its recompute, selected) is not written. So the drawing is saved as it is built,
// before anything has recomputed it, as well as recomputed and with its entity selected.
TEST_F(DrawingFileTest, EveryConstructibleEntityTypeRoundTripsByteForByte) {
    std::vector<int16_t> types = ConstructibleEntityTypes();
    ASSERT_FALSE(types.empty());
    // Samples of kinds only the reader makes (the keeper of records of unknown kinds) round-trip too.
    for (const auto& [type, maker] : EntitySampleMakers())
        if (std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    struct State {
        const char* name;
        std::function<void(VzDrawing&, VzDbEntity&)> prepare;
    };
    const std::vector<State> states = {
        {"as built", [](VzDrawing&, VzDbEntity&) {}},
        {"recomputed", [](VzDrawing& d, VzDbEntity&) { Settle(d); }},
        {"selected", [](VzDrawing& d, VzDbEntity& e) { EXPECT_TRUE(d.ModelSpace()->SelectEntity(&e, true)); }},
    };
    for (int16_t type : types) {
        for (const State& state : states) {
            SCOPED_TRACE(std::to_string(type) + " " + state.name);
            const auto maker = EntitySampleMakers().find(type);
            ASSERT_NE(maker, EntitySampleMakers().end())
                << "entity type " << type << " has no sample maker: add one to entity_samples.cpp";

            auto d = NewDrawing();
            AddSampleRecords(*d);
            VzDbEntity* e = maker->second(*d->ModelSpace());
            ASSERT_NE(e, nullptr);
            ASSERT_EQ(e->type, type);
            const uint64_t id = e->key;
            state.prepare(*d, *e);
            const auto first = Image(*d);

            auto back = FromImage(first);
            ASSERT_NE(back, nullptr);
            const VzDbEntity* read = back->ModelSpace()->FindEntityById(id);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->type, type);
            EXPECT_EQ(read->GetLayer() ? read->GetLayer()->GetName() : u"", u"Walls");
            EXPECT_EQ(read->color, 0x00123456u);
            EXPECT_EQ(TypeCounts(*back->ModelSpace()), TypeCounts(*d->ModelSpace()));
            EXPECT_EQ(Difference(Image(*back), first), "") << "save, load and save again differ";

            // The same through files.
            const auto [saved, savedAgain] = FileRoundTrip(*d);
            EXPECT_EQ(Difference(saved, savedAgain), "");
            EXPECT_EQ(Difference(saved, first), "");
        }
    }
}

TEST_F(DrawingFileTest, AllSamplesTogetherKeepTablesCurrentRecordsAndBlocks) {
    auto d = NewDrawing();
    AddSampleRecords(*d);
    SetSampleHeader(*d);
    for (const auto& [type, maker] : EntitySampleMakers())
        ASSERT_NE(maker(*d->ModelSpace()), nullptr) << type;
    // An erased entity is not written.
    VzDbLine* erased = d->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
    erased->SetErased(true);
    const auto first = Image(*d);

    auto back = FromImage(first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Difference(Image(*back), first), "");
    EXPECT_EQ(back->ModelSpace()->FindEntityById(erased->key), nullptr);

    for (int32_t kind : {kVzRecLayer, kVzRecLinetype, kVzRecTextStyle, kVzRecDimStyle, kVzRecPointStyle,
                         kVzRecImage, kVzRecMlineStyle, kVzRecFilling, kVzRecBlock}) {
        SCOPED_TRACE(kind);
        const VzDbSymbolTable& before = *d->TableOfKind(kind);
        const VzDbSymbolTable& after = *back->TableOfKind(kind);
        EXPECT_EQ(Names(after), Names(before));
        if (kind != kVzRecBlock && kind != kVzRecImage)
            EXPECT_EQ(CurrentName(after), CurrentName(before));
        for (const VzDbTableRecord* r = before.First(); r; r = before.Next(r)) {
            const VzDbTableRecord* same = after.FindRecordById(r->key);
            ASSERT_NE(same, nullptr) << ToUtf8(r->GetName());
            EXPECT_EQ(same->GetName(), r->GetName());
            EXPECT_EQ(same->GetDescription(), r->GetDescription());
            EXPECT_EQ(same->flags, r->flags);
            EXPECT_EQ(same->extraInts, r->extraInts);
        }
    }
    // The layer state and the block definition's content.
    ASSERT_NE(back->Layers().GetFirstState(), nullptr);
    EXPECT_EQ(back->Layers().GetFirstState()->GetName(), u"Plan view");
    const VzDbBlock* door = back->Blocks().FindBlock(u"Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->EntityCount(), 1u);
    EXPECT_EQ(door->basePoint.x, 1.0);
    // Next id: the largest id in the drawing.
    uint64_t largest = 0;
    for (int32_t kind : {kVzRecLayer, kVzRecLinetype, kVzRecTextStyle, kVzRecDimStyle, kVzRecPointStyle,
                         kVzRecImage, kVzRecMlineStyle, kVzRecFilling, kVzRecBlock})
        largest = std::max(largest, back->TableOfKind(kind)->MaxId());
    largest = std::max(largest, back->Blocks().MaxEntityId());
    EXPECT_EQ(back->nextId, largest);
    EXPECT_EQ(back->changed, 0);
}

// A copy of an image, handed over without its length, is read as far as its own structure goes: the
// reader stops at the trailer, so it reads exactly the image (the copy's block holds nothing more, so a read
// beyond it would show under the address sanitizer) and never what follows an image.
TEST_F(DrawingFileTest, CopyOfAnImageReadsWithoutItsLength) {
    auto d = NewDrawing();
    AddSampleRecords(*d);
    SetSampleHeader(*d);
    AddSampleLayouts(*d);
    for (const auto& [type, maker] : EntitySampleMakers())
        ASSERT_NE(maker(*d->ModelSpace()), nullptr) << type;
    const auto image = Image(*d);

    const std::vector<uint8_t> copy = image;
    auto back = NewDrawing();
    back->SetFileName(u"before.vzd");
    ASSERT_TRUE(back->LoadFromMemoryImage(copy.data()));
    EXPECT_EQ(Difference(Image(*back), image), "");
    EXPECT_EQ(back->GetFileName(), u"");
    EXPECT_EQ(TypeCounts(*back->ModelSpace()), TypeCounts(*d->ModelSpace()));

    std::vector<uint8_t> followed = image;
    followed.insert(followed.end(), 100, 0xFF);
    VzStream s;
    ASSERT_TRUE(StreamOpenMemoryImage(s, followed.data()));
    auto scratch = NewDrawing();
    scratch->Clear(true);
    EXPECT_TRUE(scratch->Read(s, nullptr, false));
    EXPECT_EQ(s.count, image.size());

    EXPECT_FALSE(back->LoadFromMemoryImage(nullptr));
    ExpectDefaultDrawing(*back);
}

TEST_F(DrawingFileTest, LayoutsAndTheirPagesRoundTripByteForByte) {
    auto d = NewDrawing();
    AddSampleRecords(*d);
    const auto [sheet, detail] = AddSampleLayouts(*d);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(detail, nullptr);
    const auto first = Image(*d);

    auto back = FromImage(first);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Difference(Image(*back), first), "") << "save, load and save again differ";
    EXPECT_EQ(back->Blocks().CountLayouts(false), 3u);
    for (const VzDbBlock* before : {sheet, detail}) {
        const VzDbBlock* after = back->Blocks().FindBlockById(before->key);
        ASSERT_NE(after, nullptr);
        SCOPED_TRACE(ToUtf8(before->page->GetName()));
        EXPECT_EQ(after->kind, kVzBlockLayout);
        EXPECT_EQ(after->GetName(), before->GetName());
        EXPECT_EQ(Box(after->viewRect), Box(before->viewRect));
        ASSERT_NE(after->page, nullptr);
        const VzLayoutPage& p = *after->page;
        const VzLayoutPage& q = *before->page;
        EXPECT_EQ(p.GetName(), q.GetName());
        EXPECT_EQ(p.layoutFlag, 1);
        EXPECT_EQ(p.unit, q.unit);
        EXPECT_EQ(p.paper.id, q.paper.id);
        EXPECT_EQ(p.paper.landscape, q.paper.landscape);
        EXPECT_EQ(p.paper.shortSide, q.paper.shortSide);
        EXPECT_EQ(p.paper.longSide, q.paper.longSide);
        EXPECT_EQ(p.originX, q.originX);
        EXPECT_EQ(p.originY, q.originY);
        EXPECT_EQ(p.tabOrder, q.tabOrder);
        EXPECT_EQ(Box(p.print.window), Box(q.print.window));
        EXPECT_EQ(p.print.scale, q.print.scale);
        EXPECT_EQ(p.print.options, q.print.options);
        EXPECT_EQ(p.print.option5, q.print.option5);
        EXPECT_EQ(p.print.option6, q.print.option6);
        EXPECT_EQ(p.print.count, q.print.count);
        EXPECT_EQ(TypeCounts(*after), TypeCounts(*before));
    }
    const VzDbBlock* readSheet = back->Blocks().FindLayout(u"Sheet A3");
    ASSERT_NE(readSheet, nullptr);
    EXPECT_EQ(back->activeLayout, readSheet);
    EXPECT_EQ(readSheet->page->unit, VzLayoutPage::kUnitInches);
    EXPECT_EQ(readSheet->page->paper.id, 4);
    EXPECT_EQ(readSheet->page->tabOrder, 7u);
    EXPECT_EQ(readSheet->EntityCount(), 1u);

    // The same through files.
    const auto [saved, savedAgain] = FileRoundTrip(*d);
    EXPECT_EQ(Difference(saved, savedAgain), "");
    EXPECT_EQ(Difference(saved, first), "");
}

// The layout's record alone: the page follows the entities; its sheet gives the extents, and the view
// rectangle when none was kept. Every shortened record fails without reading past its end.
TEST_F(DrawingFileTest, LayoutRecordTakesExtentsAndUnsetViewRectangleFromItsSheet) {
    auto d = NewDrawing();
    const auto [sheet, detail] = AddSampleLayouts(*d);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(detail, nullptr);
    sheet->SetViewRect(CGeLine{});

    for (const VzDbBlock* layout : {static_cast<const VzDbBlock*>(sheet), static_cast<const VzDbBlock*>(detail)}) {
        SCOPED_TRACE(ToUtf8(layout->page->GetName()));
        std::vector<uint8_t> buffer(1 << 14);
        VzStream w;
        ASSERT_TRUE(StreamOpenMemory(w, buffer.data(), buffer.size()));
        ASSERT_TRUE(layout->Save(w));
        const size_t size = static_cast<size_t>(w.count);
        StreamClose(w);

        auto other = NewDrawing();
        VzDbBlock* read = other->Blocks().AddBlockRecord();
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->page, nullptr);
        VzStream r;
        ASSERT_TRUE(StreamOpenMemory(r, buffer.data(), size));
        ASSERT_TRUE(read->Load(r));
        EXPECT_EQ(r.count, size);
        EXPECT_EQ(read->kind, kVzBlockLayout);
        ASSERT_NE(read->page, nullptr);
        EXPECT_EQ(read->page->GetName(), layout->page->GetName());
        EXPECT_EQ(Box(read->extents), Box(layout->page->GetPaperRect()));
        if (layout == sheet) {
            // Inches: the sheet A3 landscape from its origin, divided by 25.4.
            EXPECT_DOUBLE_EQ(read->extents.x2, (-12.5 + 420.0) / 25.4);
            EXPECT_DOUBLE_EQ(read->extents.y2, (1.0 / 3.0 + 297.0) / 25.4);
            EXPECT_EQ(Box(read->viewRect), Box(read->extents));
        } else {
            EXPECT_EQ(Box(read->viewRect), (std::array<double, 4>{-20.0, -10.0, 400.0, 150.0}));
        }

        for (size_t n = 1; n < size; ++n) {
            VzDbBlock* partial = other->Blocks().AddBlockRecord();
            VzStream p;
            ASSERT_TRUE(StreamOpenMemory(p, buffer.data(), n));
            EXPECT_FALSE(partial->Load(p)) << n;
        }
    }
}

TEST_F(DrawingFileTest, HeaderValuesReadBack) {
    auto d = NewDrawing();
    SetSampleHeader(*d);
    d->identifier = 0xFEDCBA9876543210ull;
    auto back = FromImage(Image(*d));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->identifier, 0xFEDCBA9876543210ull);
    EXPECT_EQ(back->GetDescription(), u"Sample drawing");
    EXPECT_EQ(back->userInts, d->userInts);
    EXPECT_EQ(back->userDoubles, d->userDoubles);
    for (int32_t i = 0; i < VzDrawing::kUserValueCount; ++i)
        EXPECT_EQ(back->GetUserText(i), d->GetUserText(i)) << i;
    ASSERT_EQ(back->XDataSize(), 37);
    EXPECT_EQ(std::memcmp(back->XData(), d->XData(), 37), 0);

    const VzUnitsRecord& u = back->units;
    EXPECT_EQ(u.modelCursorColor, 0x010203u);
    EXPECT_EQ(u.paperShadowColor, 0x161718u);
    EXPECT_EQ(u.clipRectColor, 0x191A1Bu);
    EXPECT_EQ(u.displayValue, 0.375);
    EXPECT_EQ(u.pointDisplayMode, 35);
    EXPECT_EQ(u.pointDisplaySize, 2.5);
    EXPECT_EQ(u.angularUnits, 3);
    EXPECT_EQ(u.angleBase, 1.25);
    EXPECT_EQ(u.anglesClockwise, 1);
    EXPECT_EQ(u.angularPrecision, 5);
    EXPECT_EQ(u.drawingUnits, 6);
    EXPECT_EQ(u.linearUnits, 4);
    EXPECT_EQ(u.linearPrecision, 7);
    EXPECT_EQ(u.mlineJustification, 2);
    EXPECT_EQ(u.mlineScale, 12.5);
    EXPECT_EQ(u.textCurveResolution, 7);
    EXPECT_EQ(u.circleResolution, 256);
    EXPECT_EQ(u.splineResolution, 33);
    EXPECT_EQ(u.explodeArcs, 0);
    EXPECT_EQ(u.explodeTextToSplines, 1);
    EXPECT_EQ(back->color, 0x80000004u);
    EXPECT_EQ(back->fillColor, 0x00ABCDEFu);
    EXPECT_EQ(back->lineWeight, 70);
    EXPECT_EQ(back->defaultLineWeight, 180);
    EXPECT_EQ(back->lwScale, 0.55);
    EXPECT_EQ(back->lwDisplay, 1);
    EXPECT_EQ(back->ltScale, 0.25);
    EXPECT_EQ(back->barcodeType, 21);
    EXPECT_EQ(back->solidBarcodes, 0);
    EXPECT_EQ(back->grid.originX, -3.5);
    EXPECT_EQ(back->grid.stepY, 2.0);
    EXPECT_EQ(back->grid.boldStepX, 6);
    EXPECT_EQ(back->grid.boldColor, 0x445566u);
    EXPECT_EQ(back->grid.boldDotted, 1);
    EXPECT_EQ(back->osnap.modes, kVzOsnapEnd | kVzOsnapMid | kVzOsnapQuad);
    EXPECT_EQ(back->osnap.on, 1);
    EXPECT_EQ(back->ptrack.increment, 0.5235987755982988);
    EXPECT_EQ(back->ptrack.relative, 1);
    EXPECT_EQ(back->ptrack.distanceStep, 0.25);
    ASSERT_EQ(back->ptrack.extraCount, 2);
    EXPECT_EQ(back->ptrack.extraAngles[1], 2.9);
    EXPECT_EQ(back->rectSnap.right, 30.0);
    EXPECT_EQ(back->rectSnap.layoutColor, 0xC0C0C0u);
    EXPECT_EQ(back->minPixelSize, 0.002);
    EXPECT_EQ(back->limits, d->limits);
    EXPECT_EQ(back->limitsOn, 1);
    EXPECT_EQ(back->blockRefGrips, 2);
    EXPECT_EQ(back->extentsWithOffLayers, 0);
    EXPECT_EQ(back->fillStylesShown, 1);
}

// The main program keeps its variable record in the description: every text a writer writes reads back.
TEST_F(DrawingFileTest, LongDescriptionAndUserTextsReopen) {
    auto d = NewDrawing();
    std::u16string longText(8000, u'x');
    longText[7999] = u'!';
    d->SetDescription(longText);
    d->SetUserText(9, std::u16string(65535, u'y'));
    auto back = FromImage(Image(*d));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetDescription(), longText);
    EXPECT_EQ(back->GetUserText(9).size(), 65535u);
}

TEST_F(DrawingFileTest, EmptyDescriptionInTheFileLeavesNone) {
    auto source = NewDrawing();
    const auto bytes = Image(*source);
    auto d = NewDrawing();
    d->SetDescription(u"left over");
    ASSERT_TRUE(d->LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(d->GetDescription().empty());
}

TEST_F(DrawingFileTest, MagicAndPreview) {
    auto d = NewDrawing();
    std::vector<uint8_t> preview(3000);
    for (size_t i = 0; i < preview.size(); ++i)
        preview[i] = static_cast<uint8_t>(i % 7);
    const std::u16string path = PathOf("preview.vzd");
    ASSERT_TRUE(d->SaveFile(path, preview.data(), preview.size(), nullptr, nullptr));
    const auto bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("VZD0160\0", 8));
    int32_t packed = 0;
    std::memcpy(&packed, bytes.data() + 8, 4);
    ASSERT_GT(packed, 0);
    ASSERT_LT(packed, 3000);
    // The preview is a zlib stream (RFC 1950) of the picture: checked with the system's own inflater.
    const std::u16string dump = PathOf("preview.z");
    WriteBytes(dump, std::vector<uint8_t>(bytes.begin() + 12, bytes.begin() + 12 + packed));
    const std::string cmd = std::string(VZ_TEST_SYSTEM_PYTHON) +
                            " -c \"import zlib,sys;d=zlib.decompress(open(sys.argv[1],'rb').read());"
                            "sys.exit(0 if d==bytes(i%7 for i in range(3000)) else 1)\" '" + ToUtf8(dump) + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // The reader skips the preview; the file reads back to the same image without it.
    auto back = NewDrawing();
    std::u16string error;
    ASSERT_TRUE(back->LoadFile(path, &error, nullptr, false));
    EXPECT_EQ(back->GetFileName(), path);

    // A picture that does not pack smaller is marked -1 and left out.
    std::vector<uint8_t> noise(64);
    uint32_t x = 12345;
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 24);
    ASSERT_TRUE(d->SaveFile(path, noise.data(), noise.size(), nullptr, nullptr));
    const auto noisy = ReadBytes(path);
    std::memcpy(&packed, noisy.data() + 8, 4);
    EXPECT_EQ(packed, -1);
    EXPECT_TRUE(back->LoadFile(path, &error, nullptr, false));
}

TEST_F(DrawingFileTest, SaveToMemoryMeasuresAndRefusesSmallBuffers) {
    auto d = NewDrawing();
    AddSampleRecords(*d);
    const int64_t needed = d->SaveToMemory(nullptr, 0);
    const size_t image = static_cast<size_t>(needed - 8);
    std::vector<uint8_t> exact(image);
    // A buffer of exactly the image's size is one byte short: the image is cut, the result the same.
    EXPECT_EQ(d->SaveToMemory(exact.data(), exact.size()), needed);
    std::vector<uint8_t> roomy(image + 1);
    EXPECT_EQ(d->SaveToMemory(roomy.data(), roomy.size()), needed);
    roomy.resize(image);
    EXPECT_NE(FromImage(roomy), nullptr);
}

TEST_F(DrawingFileTest, SavingReplacesTheFileWholeAndAFailedSaveKeepsTheOldOne) {
    auto d = NewDrawing();
    const std::u16string path = PathOf("plan.vzd");
    WriteBytes(path, {'o', 'l', 'd'});
    ASSERT_TRUE(d->SaveFile(path, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(ReadBytes(path), Image(*d));
    EXPECT_EQ(d->GetFileName(), path);
    EXPECT_EQ(d->changed, 0);
    // Nothing but the file is left in the folder (no temporary file).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // A record whose writer fails halfway fails the save: the old file stays.
    const auto old = ReadBytes(path);
    ASSERT_NE(d->ModelSpace()->AddEntity(new FailingEntity(d->ModelSpace())), nullptr);
    d->changed = 1;
    EXPECT_FALSE(d->SaveFile(path, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(d->changed, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);

    // A folder that does not exist, and an extension that is not the engine's.
    EXPECT_FALSE(NewDrawing()->SaveFile(PathOf("missing/plan.vzd"), nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(NewDrawing()->SaveFile(PathOf("plan.dxf"), nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(NewDrawing()->SaveFile(PathOf("plan"), nullptr, 0, nullptr, nullptr));
    // The extension is compared without regard to case.
    EXPECT_TRUE(NewDrawing()->SaveFile(PathOf("upper.VZD"), nullptr, 0, nullptr, nullptr));
}

// The rename over the target fails (the target is a folder that holds a file): reported, nothing changed,
// no temporary file left behind.
TEST_F(DrawingFileTest, AFailedRenameFailsTheSave) {
    std::filesystem::create_directories(folder / "taken.vzd");
    WriteBytes(PathOf("taken.vzd/inside"), {1, 2, 3});
    auto d = NewDrawing();
    d->changed = 1;
    EXPECT_FALSE(d->SaveFile(PathOf("taken.vzd"), nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(d->changed, 1);
    EXPECT_TRUE(d->GetFileName().empty());
    EXPECT_EQ(ReadBytes(PathOf("taken.vzd/inside")), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(DrawingFileTest, BackupCopyOnlyWhenSavingOverTheDrawingsOwnFile) {
    auto d = NewDrawing();
    const std::u16string path = PathOf("plan.vzd");
    const std::u16string backup = PathOf("plan.bak");
    // A first save under a new name makes no backup.
    ASSERT_TRUE(SaveDrawingWithBackup(*d, path, true, nullptr, 0));
    EXPECT_FALSE(std::filesystem::exists(ToUtf8(backup)));
    const auto first = ReadBytes(path);

    AddSampleRecords(*d);
    // Saving over its own file keeps the old content as the backup copy.
    ASSERT_TRUE(SaveDrawingWithBackup(*d, path, true, nullptr, 0));
    EXPECT_EQ(ReadBytes(backup), first);
    EXPECT_EQ(ReadBytes(path), Image(*d));

    // Without the backup switch the older copy stays as it was.
    d->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{2, 2});
    ASSERT_TRUE(SaveDrawingWithBackup(*d, path, false, nullptr, 0));
    EXPECT_EQ(ReadBytes(backup), first);
    const auto second = ReadBytes(path);
    d->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{3, 3});
    ASSERT_TRUE(SaveDrawingWithBackup(*d, path, true, nullptr, 0));
    EXPECT_EQ(Difference(ReadBytes(backup), second), "");
}

TEST_F(DrawingFileTest, HeaderOnlyLoadReplacesOnlyTheHeaderValues) {
    auto source = NewDrawing();
    SetSampleHeader(*source);
    source->identifier = 0xABCDEF;
    const std::u16string path = PathOf("header.vzd");
    ASSERT_TRUE(source->SaveFile(path, nullptr, 0, nullptr, nullptr));

    auto d = NewDrawing();
    d->SetFileName(u"mine.vzd");
    d->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{1, 0});
    std::u16string error;
    ASSERT_TRUE(d->LoadFile(path, &error, nullptr, true));
    EXPECT_EQ(d->identifier, 0xABCDEFu);
    EXPECT_EQ(d->GetDescription(), u"Sample drawing");
    EXPECT_EQ(d->userInts, source->userInts);
    EXPECT_EQ(d->XDataSize(), 37);
    EXPECT_EQ(d->GetFileName(), u"mine.vzd");
    EXPECT_EQ(d->ModelSpace()->EntityCount(), 1u);
    EXPECT_EQ(d->units.pointDisplayMode, 3);  // not a header-only value
    EXPECT_EQ(d->loading, 0);

    // A header that does not read whole changes nothing.
    auto bytes = ReadBytes(path);
    bytes.resize(30);
    WriteBytes(path, bytes);
    d->SetDescription(u"kept");
    EXPECT_FALSE(d->LoadFile(path, &error, nullptr, true));
    EXPECT_EQ(d->GetDescription(), u"kept");
    EXPECT_EQ(d->identifier, 0xABCDEFu);
    EXPECT_EQ(d->XDataSize(), 37);
}

TEST_F(DrawingFileTest, LoadFileSetsTheNameAndRunsWithEventsOff) {
    auto source = NewDrawing();
    AddSampleRecords(*source);
    const std::u16string path = PathOf("events.vzd");
    ASSERT_TRUE(source->SaveFile(path, nullptr, 0, nullptr, nullptr));

    auto d = NewDrawing();
    SetEventsEnabled(true);
    int fired = 0;
    for (int32_t id = 100; id < 400; ++id)
        SetEventProc(id, [](void* r) { ++*static_cast<int*>(static_cast<VzEventRecord*>(r)->userPtr); }, 0, &fired);
    d->changed = 1;
    std::u16string error = u"stale";
    ASSERT_TRUE(d->LoadFile(path, &error, nullptr, false));
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(EventsEnabled());
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(d->GetFileName(), path);
    EXPECT_EQ(d->changed, 0);
    EXPECT_EQ(d->loading, 0);
    EXPECT_NE(d->Layers().FindLayer(u"Walls"), nullptr);
}

TEST_F(DrawingFileTest, ActiveLayoutAndItsViewRectangleKeepFullPrecision) {
    auto d = NewDrawing();
    VzDbBlock* model = d->ModelSpace();
    model->viewRect = CGeLine{0.1, 0.2, 1.0 / 3.0, 2.0 / 3.0};
    d->activeLayout = model;
    const auto bytes = Image(*d);
    auto back = FromImage(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->activeLayout, back->ModelSpace());
    EXPECT_EQ(back->ModelSpace()->viewRect.x2, 1.0 / 3.0);
    EXPECT_EQ(Image(*back), bytes);
}

// A drawing made on Windows names its external drawing with a drive letter, backslashes and another
// letter case: the file is found beside the drawing that refers to it.
TEST_F(DrawingFileTest, ExternalDrawingOfAWindowsPathIsFoundBesideTheDrawing) {
    EngineXrefState().Reset();
    EngineBlockImportServices().loadDrawing = ReadDrawingFileService;
    auto site = NewDrawing();
    site->ModelSpace()->AddLine(CGePoint{0, 0}, CGePoint{5, 5});
    ASSERT_TRUE(site->SaveFile(PathOf("site plan.vzd"), nullptr, 0, nullptr, nullptr));

    {
        auto main = NewDrawing();
        VzDbXref* x = VzDbXref::Create(main->ModelSpace());
        ASSERT_NE(main->ModelSpace()->AddEntity(x), nullptr);
        x->SetFileName(u"C:\\Plans\\SITE PLAN.VZD");
        ASSERT_TRUE(main->SaveFile(PathOf("main.vzd"), nullptr, 0, nullptr, nullptr));
    }
    EngineXrefState().Reset();

    auto main = NewDrawing();
    std::u16string error;
    ASSERT_TRUE(main->LoadFile(PathOf("main.vzd"), &error, nullptr, false)) << ToUtf8(error);
    VzDbXref* x = nullptr;
    for (VzDbEntity* e = main->ModelSpace()->FirstEntity(); e; e = main->ModelSpace()->NextEntity(e))
        if (e->type == kEntTypeXref)
            x = static_cast<VzDbXref*>(e);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(ReloadXrefs(), 0u);
    ASSERT_NE(x->GetXrefDrw(), nullptr);
    const VzDrawing* loaded = x->GetXrefDrw()->GetDrawing();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ModelSpace()->EntityCount(), 1u);
    main.reset();
    EngineXrefState().Reset();
    EngineBlockImportServices().Reset();
}
