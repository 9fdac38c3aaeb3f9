// Placed images: a large photo held once through placing, transforms, copies, undo and redo; linked and
// embedded records through the drawing file; a missing linked photo; the size rules, resizing and its undo,
// and the unscaled rectangle.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cmath>
#include <memory>
#include <string>

#include "../../database/drawing_file_fixture.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/undo.h"
#include "entities/raster/image_ref.h"
#include "foundation/geometry/draw_buffer.h"

namespace {

// Bytes the process has taken from the heap (small blocks and mapped ones).
size_t HeapInUse() {
    // A large block may be served by its own memory mapping, which uordblks leaves out, so hblkhd
    // is added. With only the first counter a 150 MB pixel buffer could go unnoticed.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Fixture for placed images: the base class supplies drawings and a scratch folder, AddPicture
// supplies small pictures with known bytes, and TearDown clears what a test left in the image
// state.
class ImageRefTest : public DrawingFileTest {
protected:
    void TearDown() override {
        // This state is reached without a drawing, so it would carry over into the next test. It
        // is cleared before the base class takes down its own part.
        ImageRefState().Reset();
        DrawingFileTest::TearDown();
    }

    // A record holding a w x h picture of the depth whose bytes count up.
    static VzDbImage* AddPicture(VzDrawing& d, const char16_t* name, uint32_t w, uint32_t h, uint32_t bits) {
        auto p = std::make_unique<CQyDib>();
        // A failed Create gives a null record, which callers see as a failed placement or
        // assertion.
        if (!p->Create(w, h, bits, nullptr, false))
            return nullptr;
        // The cast keeps the low eight bits: byte 0 is 1, byte 1 is 14, byte 20 is 261 - 256 = 5.
        // As 13 is odd, the values repeat only after 256 bytes, so neighbouring bytes differ and a
        // shifted row shows up in a comparison.
        for (uint32_t i = 0; i < p->ImageSize(); ++i)
            p->Bits()[i] = static_cast<uint8_t>(i * 13 + 1);
        // The table takes over the picture here; the returned record is the only way left to reach
        // it.
        return d.Images().AddOwnedPicture(name, std::move(p));
    }
};

// Sharing is checked in three ways after each step: no reference has a working picture, the pixel
// buffer keeps its address, and the heap does not grow by anything near a second copy.
TEST_F(ImageRefTest, A50MegapixelPhotoIsHeldOnceThroughPlacingTransformsCopiesUndoAndRedo) {
    auto d = NewDrawing();
    const uint32_t w = 8660, h = 5774;  // 50 million pixels
    // Taken before the picture exists, so that the difference below covers the pixels as well as
    // the record.
    const size_t before = HeapInUse();
    auto picture = std::make_unique<CQyDib>();
    ASSERT_TRUE(picture->Create(w, h, 24, nullptr, false));
    VzDbImage* image = d->Images().AddOwnedPicture(u"Facade", std::move(picture));
    ASSERT_NE(image, nullptr);
    // 8660 x 5774 is 50,002,840 pixels, which at three bytes each makes 150,008,520 bytes.
    const size_t pixelBytes = image->GetPicture()->ImageSize();
    const size_t recordBytes = HeapInUse() - before;
    RecordProperty("record_heap_bytes", std::to_string(recordBytes));
    RecordProperty("pixel_bytes", std::to_string(pixelBytes));
    // The allocator's counters are only meaningful without a sanitizer's own allocator.
    if (recordBytes > pixelBytes / 2) {
        // A fifth above the pixel size leaves room for bookkeeping, while a second copy would
        // double the figure.
        EXPECT_LE(recordBytes, pixelBytes * 12 / 10);
    }
    // The address is kept, not the contents: if any later step reallocated or replaced the buffer,
    // it would change.
    const uint8_t* pixels = image->GetPicture()->Bits();

    VzDbBlock* model = d->ModelSpace();
    // The height is passed as 0 and follows from the width: 86.6 / 8660 is 0.01 per pixel, times
    // 5774 rows gives 57.74.
    VzDbImageRef* e = AddImageRefToBlock(model, image, {10, 20}, 86.6, 0.0, true);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->HasSquarePixels());
    EXPECT_NEAR(e->GetHeight(), 57.74, 1e-9);
    // The baseline for later steps is taken after placing, so it already includes the record and
    // the first reference.
    const size_t placed = HeapInUse();

    // Run after each step. The cast needs no type check because this test puts nothing but image
    // references into model space.
    const auto expectShared = [&](const char* when) {
        Settle(*d);
        for (VzDbEntity* x = model->FirstEntity(); x; x = model->NextEntity(x)) {
            auto* ref = static_cast<VzDbImageRef*>(x);
            EXPECT_FALSE(ref->HasWorkingPicture()) << when;
            EXPECT_EQ(ref->DrawPicture(), image->GetPicture()) << when;
        }
        EXPECT_EQ(image->GetPicture()->Bits(), pixels) << when;
        if (recordBytes > pixelBytes / 2) {
            // The allowance of a tenth is about 15 MB, enough for undo records and a copied entity
            // but far below the 150 MB of another picture.
            EXPECT_LT(HeapInUse(), placed + pixelBytes / 10) << when;
        }
    };
    expectShared("placed");
    // The edits below are the block's Sel functions, which work on the selection, so the reference
    // has to be selected first.
    ASSERT_TRUE(model->SelectEntity(e, true));
    const struct {
        const char* name;
        void (*edit)(VzDbBlock&);
    } edits[] = {
        {"move", [](VzDbBlock& b) { b.SelMove({3.5, -2.0}, false, false); }},
        {"rotate", [](VzDbBlock& b) { b.SelRotate({0, 0}, 0.7, false, false); }},
        {"scale", [](VzDbBlock& b) { b.SelScale({1, 1}, 2.5, false, false); }},
        {"copy", [](VzDbBlock& b) { b.SelMove({100, 0}, true, false); }},
    };
    for (const auto& edit : edits) {
        // One group for each edit makes one undo step of it, which is why four Undo calls further
        // down take back the four edits.
        d->undo.BeginGroup();
        edit.edit(*model);
        d->undo.EndGroup();
        expectShared(edit.name);
    }
    // The last edit copied the reference, so the original and its copy are both live.
    EXPECT_EQ(model->LiveEntityCount(), 2);
    // Undo runs backwards, so the first call takes back the copy and the last one the move. The
    // sharing must hold at each stop on the way.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(d->undo.Undo(model));
        expectShared("undo");
    }
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(d->undo.Redo(model));
        expectShared("redo");
    }
    // The same pointer is used after undo and redo. Of the four edits only the rotation touches
    // the angle, so 0.7 is what remains.
    EXPECT_NEAR(e->GetAngle(), 0.7, 1e-12);
}

// A working picture is a reference's private copy of the pixels. The test walks from options that
// leave the shared picture in use to one that needs a converted copy, and back again.
TEST_F(ImageRefTest, OnlyOptionsThatChangeThePictureMakeAWorkingPicture) {
    auto d = NewDrawing();
    VzDbImage* image = AddPicture(*d, u"Plan", 40, 30, 24);
    VzDbImageRef* e = AddImageRefToBlock(d->ModelSpace(), image, {0, 0}, 40, 30, true);
    ASSERT_NE(e, nullptr);
    // Rotation and this transparency setting are applied without altering pixels, so the update
    // must not create a copy.
    e->SetAngle(1.2);
    e->SetTransparent(2);
    e->UpdateIfChanged();
    EXPECT_FALSE(e->HasWorkingPicture());
    e->SetGrey(true);
    e->UpdateIfChanged();
    ASSERT_TRUE(e->HasWorkingPicture());
    // The 24-bit source becomes an 8-bit picture when shown in grey.
    EXPECT_EQ(e->DrawPicture()->BitCount(), 8u);
    // Kept to compare addresses: the same pointer after the move means the converted copy was
    // reused.
    const CQyDib* working = e->DrawPicture();
    e->Move({5, 5});  // the placement alone does not rebuild it
    e->UpdateIfChanged();
    EXPECT_EQ(e->DrawPicture(), working);
    // A change of the record's picture does.
    image->GetPicture()->SetPixel24(0, 0, 255, 255, 255);
    // The pixel was written straight into the shared picture, so the record is told first, then
    // the reference is marked, and only then does the update rebuild the grey copy.
    image->TouchPicture();
    e->MarkChanged();
    e->UpdateIfChanged();
    int grey = -1;
    ASSERT_TRUE(e->QueryPixel(0, 0, nullptr, nullptr, &grey));
    // White is used because it turns into 255 whatever weight each colour has, as long as the
    // weights add up to one.
    EXPECT_EQ(e->DrawPicture()->GetPixel8(0, 0), 255);
    e->SetGrey(false);
    e->UpdateIfChanged();
    // Without the grey option the private copy is dropped and drawing goes back to the record's
    // own picture.
    EXPECT_FALSE(e->HasWorkingPicture());
    EXPECT_EQ(e->DrawPicture(), image->GetPicture());
}

TEST_F(ImageRefTest, LinkedAndEmbeddedRecordsRoundTripByteForByteThroughAFile) {
    auto d = NewDrawing();
    // A linked photo beside the drawing.
    CQyDib bmp;
    // Seven pixels of 24 bits take 21 bytes, which a BMP file pads to 24, so the row padding takes
    // part in the round trip.
    ASSERT_TRUE(bmp.Create(7, 5, 24, nullptr, false));
    // A marker byte, looked for again after loading to show that the pixels came from the linked
    // file.
    bmp.Bits()[0] = 99;
    ASSERT_TRUE(bmp.WriteBmp(PathOf("site.bmp")));
    VzDbImage* linked = d->Images().AddFromFile(u"Site", PathOf("site.bmp"));
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(linked->GetPicture(), nullptr);
    VzDbImage* embedded = AddPicture(*d, u"Inside", 9, 6, 8);
    ASSERT_NE(embedded, nullptr);
    // Set before saving, so that the pixels go into the drawing file; this picture has no file of
    // its own to be read from.
    embedded->SetEmbed(true);
    ASSERT_NE(AddImageRefToBlock(d->ModelSpace(), linked, {0, 0}, 7, 5, true), nullptr);
    ASSERT_NE(AddImageRefToBlock(d->ModelSpace(), embedded, {10, 0}, 9, 0, false), nullptr);
    const std::u16string path = PathOf("plan.vzd");
    ASSERT_TRUE(d->SaveFile(path, nullptr, 0, nullptr, nullptr));
    const std::vector<uint8_t> first = ReadBytes(path);

    auto back = NewDrawing();
    ASSERT_TRUE(back->LoadFile(path, nullptr, nullptr, false));
    VzDbImage* inside = back->Images().FindImage(u"Inside");
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(inside->GetPicture(), nullptr);
    // Compares the whole buffer of the embedded picture with the original, which is still held by
    // the first drawing.
    EXPECT_EQ(0, std::memcmp(inside->GetPicture()->Bits(), embedded->GetPicture()->Bits(),
                             embedded->GetPicture()->ImageSize()));
    VzDbImage* site = back->Images().FindImage(u"Site");
    ASSERT_NE(site, nullptr);
    ASSERT_NE(site->GetPicture(), nullptr);
    EXPECT_EQ(site->GetPicture()->Bits()[0], 99);
    const std::u16string again = PathOf("again.vzd");
    ASSERT_TRUE(back->SaveFile(again, nullptr, 0, nullptr, nullptr));
    // Equal bytes mean that loading lost nothing and that records and entities are written in the
    // same order again.
    EXPECT_EQ(ReadBytes(again), first);
}

TEST_F(ImageRefTest, ADrawingWhoseLinkedPhotoIsMissingLoadsShowsTheFrameAndKeepsTheLink) {
    auto d = NewDrawing();
    CQyDib bmp;
    ASSERT_TRUE(bmp.Create(8, 4, 24, nullptr, false));
    ASSERT_TRUE(bmp.WriteBmp(PathOf("photo.bmp")));
    VzDbImage* image = d->Images().AddFromFile(u"Photo", PathOf("photo.bmp"));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(AddImageRefToBlock(d->ModelSpace(), image, {1, 2}, 8, 4, true), nullptr);
    const std::u16string path = PathOf("plan.vzd");
    ASSERT_TRUE(d->SaveFile(path, nullptr, 0, nullptr, nullptr));
    const std::vector<uint8_t> saved = ReadBytes(path);
    // Removed after the save and before the load, so the file holds a link to a photo that can no
    // longer be found.
    std::filesystem::remove(folder / "photo.bmp");

    auto back = NewDrawing();
    ASSERT_TRUE(back->LoadFile(path, nullptr, nullptr, false));
    VzDbImage* photo = back->Images().FindImage(u"Photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetPicture(), nullptr);
    // The record survives without a picture and still knows its path, which the later save depends
    // on.
    EXPECT_EQ(photo->GetFileName(), PathOf("photo.bmp"));
    auto* e = static_cast<VzDbImageRef*>(back->ModelSpace()->FirstEntity());
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->type, kEntTypeImageRef);
    EXPECT_EQ(e->DrawPicture(), nullptr);
    VzDrawBuffer buffer;
    buffer.Allocate(100, 10);
    e->Draw(buffer);
    // With no picture to show, only the four corners of the frame are drawn.
    ASSERT_EQ(buffer.pointCount, 4u);
    CGeLine box;
    buffer.GetExtents(box);
    // The frame starts at the placing point (1, 2) and is 8 x 4, so it reaches from x = 1 up to y
    // = 2 + 4 = 6.
    EXPECT_DOUBLE_EQ(box.x1, 1.0);
    EXPECT_DOUBLE_EQ(box.y2, 6.0);

    // Saved again, the drawing keeps the link: once the photo is back, it shows again. Only the record's
    // state flags (picture found, loaded) differ from the first save.
    const std::u16string again = PathOf("again.vzd");
    ASSERT_TRUE(back->SaveFile(again, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(ReadBytes(again).size(), saved.size());
    // The picture object still has its pixels, so the same photo can be written back to the same
    // path.
    ASSERT_TRUE(bmp.WriteBmp(PathOf("photo.bmp")));
    auto restored = NewDrawing();
    // Loads the file that was saved while the photo was missing, which shows that this save did
    // not lose the link.
    ASSERT_TRUE(restored->LoadFile(again, nullptr, nullptr, false));
    VzDbImage* found = restored->Images().FindImage(u"Photo");
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->GetPicture(), nullptr);
    EXPECT_EQ(found->GetPicture()->Width(), 8);
    auto* shown = static_cast<VzDbImageRef*>(restored->ModelSpace()->FirstEntity());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->DrawPicture(), found->GetPicture());
}

TEST_F(ImageRefTest, SizeRulesOfSquarePixels) {
    auto d = NewDrawing();
    VzDbImage* image = AddPicture(*d, u"Wide", 100, 50, 24);
    VzDbImageRef* e = AddImageRefToBlock(d->ModelSpace(), image, {0, 0}, 10, 10, true);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->HasSquarePixels());  // 10 x 10 does not follow the 2:1 picture
    // The width is kept and the height recomputed: 10 x 50 / 100 = 5. From then on a new width
    // carries the height along, so 20 gives 10.
    ASSERT_TRUE(e->SetSquarePixels(true));
    EXPECT_DOUBLE_EQ(e->GetWidth(), 10.0);
    EXPECT_DOUBLE_EQ(e->GetHeight(), 5.0);
    EXPECT_TRUE(e->SetWidth(20.0));
    EXPECT_DOUBLE_EQ(e->GetHeight(), 10.0);
    // A 2:1 picture of width 3 would need height 1.5, so 3 x 4 is refused while square pixels are
    // on; once they are off the same size is accepted.
    EXPECT_FALSE(e->SetSize(3.0, 4.0));
    EXPECT_FALSE(e->SetWidth(0.0));
    EXPECT_FALSE(e->SetWidth(std::nan("")));
    ASSERT_TRUE(e->SetSquarePixels(false));
    EXPECT_TRUE(e->SetSize(3.0, 4.0));
    // Each of these values lies outside its setter's range and must be refused. The third argument
    // of Resize is the resample method, and 6 is not one.
    EXPECT_FALSE(e->SetTransparent(3));
    EXPECT_FALSE(e->SetAlpha(256));
    EXPECT_FALSE(e->SetUnscaledAlign(5));
    EXPECT_FALSE(e->Resize(10, 10, 6, 0, 0));
}

TEST_F(ImageRefTest, AResizeIsOneUndoRecordAndSmallSizesGoBackToThePicturesOwn) {
    auto d = NewDrawing();
    VzDbImage* image = AddPicture(*d, u"Grey", 20, 10, 8);
    VzDbImageRef* e = AddImageRefToBlock(d->ModelSpace(), image, {0, 0}, 20, 10, true);
    ASSERT_NE(e, nullptr);
    d->undo.BeginGroup();
    ASSERT_TRUE(e->Resize(40, 20, 1, 0, 0));
    d->undo.EndGroup();
    // The two ends of the group take a record each, which leaves one for the resize although it
    // sets columns, rows and method together.
    EXPECT_EQ(d->undo.Records().Count(), 3u);
    e->UpdateIfChanged();
    ASSERT_TRUE(e->HasWorkingPicture());
    EXPECT_EQ(e->DrawPicture()->Width(), 40);
    EXPECT_EQ(e->PixelRows(), 20);
    ASSERT_TRUE(d->undo.Undo(d->ModelSpace()));
    // Undo restores the values; the working picture follows only with the update.
    e->UpdateIfChanged();
    // Zero columns stand for the picture's own size, so no resampled copy is needed.
    EXPECT_EQ(e->GetTargetColumns(), 0);
    EXPECT_FALSE(e->HasWorkingPicture());
    ASSERT_TRUE(d->undo.Redo(d->ModelSpace()));
    e->UpdateIfChanged();
    EXPECT_EQ(e->GetTargetColumns(), 40);
    EXPECT_EQ(e->GetResampleMethod(), 1);

    // Four columns are too few, so both targets fall back to 0, although 400 rows alone would be
    // fine. The call still succeeds, and method 0 is stored as 3.
    ASSERT_TRUE(e->Resize(4, 400, 0, 0, 0));
    EXPECT_EQ(e->GetTargetColumns(), 0);
    EXPECT_EQ(e->GetTargetRows(), 0);
    EXPECT_EQ(e->GetResampleMethod(), 3);
    ASSERT_TRUE(e->Resize(20, 10, 2, 0, 0));  // the picture's own size resamples nothing
    e->UpdateIfChanged();
    EXPECT_FALSE(e->HasWorkingPicture());
}

TEST_F(ImageRefTest, TheUnscaledRectangleFollowsTheViewScaleAndTheAlignment) {
    auto d = NewDrawing();
    VzDbImage* image = AddPicture(*d, u"Icon", 200, 100, 24);
    VzDbImageRef* e = AddUnscaledImageRefToBlock(d->ModelSpace(), image, {10, 20}, 1.0, 1, true);
    ASSERT_NE(e, nullptr);
    // The argument is drawing units per pixel: 200 x 0.5 = 100 and 100 x 0.5 = 50, added to the
    // point (10, 20), give the far corner (110, 70). Alignment 1 puts the point at the corner with
    // the smallest coordinates.
    const CGeLine r = e->GetUnscaledRect(0.5);
    EXPECT_DOUBLE_EQ(r.x1, 10.0);
    EXPECT_DOUBLE_EQ(r.y1, 20.0);
    EXPECT_DOUBLE_EQ(r.x2, 110.0);
    EXPECT_DOUBLE_EQ(r.y2, 70.0);
    // At half the scale the same 200 pixels cover 50 units, so the right edge moves to 60 while
    // the placing point stays.
    const CGeLine zoomed = e->GetUnscaledRect(0.25);
    EXPECT_DOUBLE_EQ(zoomed.x2, 60.0);
    // Copies stay unscaled with their scale and alignment.
    auto* copy = static_cast<VzDbImageRef*>(e->CopyToBlock(d->ModelSpace()));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsUnscaled());
    EXPECT_EQ(copy->GetUnscaledAlign(), 1);
    EXPECT_EQ(copy->GetImage(), image);
    // An unscaled image has no grip 1 to size it by. The temporary grip lives until the end of the
    // full expression, long enough for the call to use it.
    EXPECT_FALSE(copy->GetGrip(1, *std::make_unique<VzGrip>()));
}

}  // namespace
