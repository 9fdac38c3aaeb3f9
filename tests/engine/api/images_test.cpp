// The image exports: creators of placed images, the pixel query and the record's pixel and palette
// functions, with their handle checks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "api/vizenta.h"
#include "api_fixture.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "entities/raster/image_ref.h"
#include "foundation/utf_convert.h"
#include "platform/test_responder.h"

namespace {

// Drives the exported image functions with handles made in the fixture's drawing, and checks both
// what the calls return and the state they leave in the C++ objects. Tests start from a record
// made by AddPicture over an in-memory picture; placed images are built on such records through
// the export creators and cast to VzDbImageRef so that their getters can be read. Refusals show as
// a 0 or null result, and in places also as cleared out values or an error code. A load that asks
// for a file name needs its dialog answer queued with VzTestResponder::Expect before the call.
class ImagesApiTest : public ApiTest {
protected:
    // Gives null when the picture cannot be created, so callers assert the result before using it.
    // Ownership of the picture moves into the drawing's image table, and tests never free the
    // record.
    VzDbImage* AddPicture(const char16_t* name, uint32_t w, uint32_t h, uint32_t bits) {
        auto p = std::make_unique<CQyDib>();
        if (!p->Create(w, h, bits, nullptr, false))
            return nullptr;
        return drawing->Images().AddOwnedPicture(name, std::move(p));
    }
};

TEST_F(ImagesApiTest, ThePixelQueryGivesThePositionAndColourOfAPixel) {
    VzDbImage* image = AddPicture(u"Small", 4, 2, 24);
    ASSERT_NE(image, nullptr);
    // The pixel is written through the record and read below through the placed image, which shows
    // that both work on the same picture.
    ASSERT_EQ(vzImageSetPixelRGB(image, 1, 0, 10, 20, 30), 1);
    auto* e = static_cast<VzDbImageRef*>(vzBlockAddImageRef(ms, image, 100, 200, 8, 4, 1));
    ASSERT_NE(e, nullptr);
    double x = 0, y = 0;
    int value = 0;
    ASSERT_EQ(vzImgRefGetPixel(e, 1, 0, &x, &y, &value), 1);
    // A 4 by 2 picture placed 8 by 4 has pixels 2 units wide and high, and the query gives the
    // pixel's centre: x = 100 + 1.5 * 2 = 103, y = 200 + 0.5 * 2 = 201. Row 0 is therefore the row
    // with the lowest y.
    EXPECT_DOUBLE_EQ(x, 103.0);
    EXPECT_DOUBLE_EQ(y, 201.0);
    // Red is in the lowest byte, then green, then blue: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(value, 10 + 256 * 20 + 65536 * 30);
    // Columns run from 0 to 3, so 4 is the first one outside. The failed query also clears the
    // value instead of leaving the colour read before.
    EXPECT_EQ(vzImgRefGetPixel(e, 4, 0, &x, &y, &value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(vzImgRefGetPixel(image, 0, 0, &x, &y, &value), 0);  // a record is not a placed image
    int r = -1, g = -1, b = -1;
    ASSERT_EQ(vzImageGetPixelRGB(image, 1, 0, &r, &g, &b), 1);
    EXPECT_EQ(r + g + b, 60);
    EXPECT_EQ(vzImageGetPixelI(image, 0, 0, &r), 0);  // not an 8-bit picture
    EXPECT_EQ(vzImageGetPalColor(image, 0, &r, &g, &b), 0);
    EXPECT_EQ(vzImageGetPixelRGB(e, 0, 0, &r, &g, &b), 0);  // an entity is not a record
    EXPECT_EQ(vzImageSetPixelRGB(image, 4, 0, 1, 2, 3), 0);
    EXPECT_EQ(vzImageSetPixelRGB(image, -1, 0, 1, 2, 3), 0);
}

TEST_F(ImagesApiTest, PaletteAndIndexedPixelsOfAnEightBitRecord) {
    VzDbImage* image = AddPicture(u"Grey", 3, 3, 8);
    ASSERT_NE(image, nullptr);
    int r = -1, g = -1, b = -1, index = -1;
    ASSERT_EQ(vzImageGetPalColor(image, 255, &r, &g, &b), 1);
    EXPECT_EQ(r, 255);
    // The palette has 256 entries, so 255 is the last index and 256 is refused.
    EXPECT_EQ(vzImageGetPalColor(image, 256, &r, &g, &b), 0);
    ASSERT_EQ(vzImageSetPalColor(image, 7, 0x1FF, 2, 3), 1);  // the low byte is stored
    ASSERT_EQ(vzImageGetPalColor(image, 7, &r, &g, &b), 1);
    // 0x1FF is 511 and its low byte is 0xFF, so red reads 255: a component that is too large is
    // cut, not refused.
    EXPECT_EQ(r, 255);
    ASSERT_EQ(vzImageSetPixelI(image, 2, 2, 7), 1);
    ASSERT_EQ(vzImageGetPixelI(image, 2, 2, &index), 1);
    EXPECT_EQ(index, 7);
    EXPECT_EQ(vzImageGetPixelI(image, 3, 0, &index), 0);
    // The pixel functions are split by depth: the RGB query refuses an 8-bit picture, just as the
    // indexed one refuses a 24-bit picture in the test above.
    EXPECT_EQ(vzImageGetPixelRGB(image, 0, 0, &r, &g, &b), 0);
    EXPECT_EQ(vzImageProc(image, 1), 0);  // reports 0 even when it ran
}

TEST_F(ImagesApiTest, CreatorsCheckTheirArguments) {
    VzDbImage* image = AddPicture(u"Photo", 40, 20, 24);
    ASSERT_NE(image, nullptr);
    // With both sizes 0 there is nothing to derive the other from, so no entity is made; a single
    // 0 is accepted below.
    EXPECT_EQ(vzBlockAddImageRef(ms, image, 0, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(vzBlockAddImageRef(ms, line, 0, 0, 10, 10, 1), nullptr);  // not an image record
    auto* e = static_cast<VzDbImageRef*>(vzBlockAddImageRef(ms, image, 0, 0, 0, 5, 1));
    ASSERT_NE(e, nullptr);
    // The height of 5 is given and the picture is 40 by 20, so the width becomes 5 * 40 / 20 = 10.
    EXPECT_DOUBLE_EQ(e->GetWidth(), 10.0);  // follows the 2:1 picture
    // The arguments -3 and 9 do not make the creator fail; the scale reads back as 1 and the
    // alignment as 0.
    auto* u = static_cast<VzDbImageRef*>(vzBlockAddImageRefUns(ms, image, 1, 2, -3, 9, 0));
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->IsUnscaled());
    EXPECT_DOUBLE_EQ(u->GetUnscaledScale(), 1.0);
    EXPECT_EQ(u->GetUnscaledAlign(), 0);
    // A place id of 0 is refused, while the same kind of call with id 12 succeeds.
    EXPECT_EQ(vzBlockAddImagePlace(ms, 0, 0, 0, 1, 1, 1), nullptr);
    auto* p = static_cast<VzDbImageRef*>(vzBlockAddImagePlace(ms, 12, 0, 0, 4, 2, 1));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetPlaceId(), 12);
    // The place starts at x = 0 and is 4 wide, so its centre is at 2: the given point is a corner,
    // not the centre.
    EXPECT_DOUBLE_EQ(p->GetCenter().x, 2.0);
    // No camera module: no camera picture to add.
    EXPECT_EQ(vzDrwAddImageCam(drawing.get(), u"Cam"), nullptr);
    EXPECT_EQ(vzImageLoadCamera(image), 0);
}

TEST_F(ImagesApiTest, CopyQuadGivesTheDestinationANewPictureAndLoadDibTakesOnlyKnownPictures) {
    VzDbImage* source = AddPicture(u"Source", 10, 10, 24);
    VzDbImage* dest = AddPicture(u"Dest", 2, 2, 24);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(dest, nullptr);
    // The four corners (0,0), (10,0), (10,10) and (0,10) span the whole source, and the 5 by 4
    // result replaces the destination's 2 by 2 picture.
    ASSERT_EQ(vzImageCopyQuad(dest, source, 5, 4, 0, 0, 10, 0, 10, 10, 0, 10), 1);
    ASSERT_NE(dest->GetPicture(), nullptr);
    EXPECT_EQ(dest->GetPicture()->Width(), 5);
    EXPECT_TRUE(dest->flags & IMG_CHANGED);
    EXPECT_EQ(vzImageCopyQuad(dest, source, 0, 4, 0, 0, 10, 0, 10, 10, 0, 10), 0);

    int foreign = 0;
    EXPECT_EQ(vzImageLoadDIB(dest, &foreign), 0);  // not a picture the engine knows
    ASSERT_EQ(vzImageLoadDIB(dest, source->GetPicture()), 1);
    EXPECT_EQ(dest->GetPicture()->Width(), 10);
    // The record gets a picture of its own with the same width, so the two records never share one
    // object.
    EXPECT_NE(dest->GetPicture(), source->GetPicture());
}

}  // namespace

namespace {

// vzImageLoad without a file name asks for one in the image open dialog.
TEST_F(ImagesApiTest, LoadWithoutANameAsksInTheImageDialog) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vz_image_dialog_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::u16string file = FromUtf8((folder / "photo.bmp").string());
    CQyDib picture;
    ASSERT_TRUE(picture.Create(6, 4, 24, nullptr, false));
    ASSERT_TRUE(picture.SaveFile(file));
    // The record starts 2 pixels wide and the file is 6 wide, so the width read at the end tells
    // whether the load took place.
    VzDbImage* image = AddPicture(u"Later", 2, 2, 24);
    ASSERT_NE(image, nullptr);

    // Cancelled: nothing loads.
    VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal& m) -> intptr_t {
        EXPECT_FALSE(m.file->save);
        EXPECT_EQ(m.file->defaultExt, u"bmp");
        EXPECT_NE(m.file->filter.find(u"*.bmp"), std::u16string::npos);
        return 0;
    });
    EXPECT_EQ(vzImageLoad(image, u"", nullptr), 0);

    // Chosen: the record takes the file's name and picture.
    VzTestResponder::Expect(VzModalKind::FileDialog, [&](VzModal& m) -> intptr_t {
        // The handler plays the user: it fills in the path first, and returning 1 then accepts the
        // dialog, where 0 cancels it.
        m.file->path = file;
        return 1;
    });
    EXPECT_EQ(vzImageLoad(image, nullptr, nullptr), 1);
    EXPECT_EQ(image->GetFileName(), file);
    ASSERT_NE(image->GetPicture(), nullptr);
    EXPECT_EQ(image->GetPicture()->Width(), 6);

    // A window argument that is no window sets error 1; the dialog still opens, over the active window.
    int notAWindow = 0;
    VzTestResponder::Expect(VzModalKind::FileDialog, [](VzModal&) -> intptr_t { return 0; });
    EXPECT_EQ(vzImageLoad(image, u"", &notAWindow), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The placed-image functions refuse an entity of another type with error code 0 and anything that is no
// entity with code 1; null out pointers are skipped.
TEST_F(ImagesApiTest, PlacedImageFunctionsSetTheErrorCodeByTheKindOfHandle) {
    VzDbImage* image = AddPicture(u"Codes", 4, 4, 24);
    ASSERT_NE(image, nullptr);
    auto* e = static_cast<VzDbImageRef*>(vzBlockAddImageRef(ms, image, 0, 0, 4, 4, 1));
    ASSERT_NE(e, nullptr);
    // One handle with the result and the error code that both functions below must give for it.
    struct Case {
        const char* what;
        HANDLE handle;
        BOOL expect;
        uint32_t code;
    };
    int foreign = 0;
    const Case cases[] = {
        {"a placed image", e, 1, 0},
        {"a line", line, 0, 0},
        {"an image record", image, 0, 1},
        {"the drawing", drawing.get(), 0, 1},
        {"an unknown address", &foreign, 0, 1},
        {"null", nullptr, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The code is set to 7, which no case expects, so a 0 or 1 read afterwards was written by
        // the call itself. It is set again before the second function for the same reason.
        SetErrorCode(7);
        EXPECT_EQ(vzImgRefGetPixel(c.handle, 1, 1, nullptr, nullptr, nullptr), c.expect);
        EXPECT_EQ(vzGetErrorCode(), c.code);
        SetErrorCode(7);
        EXPECT_EQ(vzImgRefResize(c.handle, 8, 8, 0), c.expect);
        EXPECT_EQ(vzGetErrorCode(), c.code);
    }
    double x = -1;
    EXPECT_EQ(vzImgRefGetPixel(e, 0, 0, &x, nullptr, nullptr), 1);
    // Column 99 is outside the 4-pixel picture. The position that the call before left in x is
    // reset to 0, even though the other out pointers are null.
    EXPECT_EQ(vzImgRefGetPixel(e, 99, 0, &x, nullptr, nullptr), 0);
    EXPECT_EQ(x, 0.0);
}

}  // namespace
