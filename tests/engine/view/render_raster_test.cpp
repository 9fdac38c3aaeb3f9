// Picture entities in the render pass: placed images (place, rotation, block references, transparency,
// frame, selection, unscaled placements, missing pictures, host-drawn placeholders), big tiled rasters
// (also while drag-panning with pictures as frames), ECW images and camera views.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/image_table.h"
#include "database/qy_bri.h"
#include "database/qy_dib.h"
#include "database/selection_settings.h"
#include "entities/blockref/block_ref.h"
#include "entities/raster/big_raster.h"
#include "entities/raster/camera_view.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_reader.h"
#include "entities/raster/image_ref.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "view/view_settings.h"
#include "view/view_window.h"
#include "windowless_view.h"

namespace render_raster_test {

// COLORREF keeps red in the low byte and blue in the third, so 0x0000FF is red and 0xFF0000 is
// blue. The background is a grey that equals none of the picture colours nor the frame colour, so
// a probe that reads kBack means nothing was painted there.
constexpr COLORREF kBack = 0x202020;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kFrame = 0xFF00FF;
constexpr int kSize = 200;

// A picture of columns x rows pixels (24 bits, top row first) coloured by `color(column, row)`.
std::vector<uint8_t> Pixels(int columns, int rows, const std::function<COLORREF(int, int)>& color) {
    // A row can be longer than 3 x columns bytes because bitmap rows are padded, so row r begins
    // at r x stride. The padding bytes keep the zero the vector gives them.
    const size_t stride = size_t(CQyDib::RowStride(uint64_t(columns), 24));
    std::vector<uint8_t> bytes(stride * size_t(rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const COLORREF v = color(c, r);
            uint8_t* p = bytes.data() + size_t(r) * stride + 3 * size_t(c);
            p[0] = uint8_t(v >> 16), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v);  // blue, green, red
        }
    return bytes;
}

// Two by two: red top left, green top right, blue bottom left, yellow bottom right.
COLORREF Quadrant(int c, int r) { return r == 0 ? (c == 0 ? kRed : kGreen) : (c == 0 ? kBlue : kYellow); }

// Saves the picture as <VZ_SCREENSHOT_DIR>/<name>.png when the variable is set.
void SavePicture(const VzBitmap& picture, const std::string& name) {
    if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR"); folder && *folder)
        picture.SavePng(FromUtf8(std::string(folder) + "/" + name + ".png"));
}

// A window-less view of 200 x 200 pixels at one drawing unit per pixel, centred on (100, 100).
class RasterFixture : public ::testing::Test {
public:
    // Members here are public because the case lambdas reach them through a RasterFixture
    // reference, which protected access would refuse inside a derived test class. The engine's
    // settings are process-wide, so they are put back before the view is shown, whatever an
    // earlier test left in them.
    void SetUp() override {
        EngineSelSettings().Reset();
        EngineViewGlobals().Reset();
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        ASSERT_TRUE(ShowWindowless(view_, model_, kSize));
        view_.Settings().foregroundColor = 0xFFFFFF;
        view_.Settings().basePointMarker = false;  // the origin marker would sit in the pictures
        view_.SetBackgroundColor(kBack);
    }
    // The event state and the camera picture are reset here because tests install callbacks in
    // them; a callback left behind could be called by the next test's render and reach data that
    // no longer exists.
    void TearDown() override {
        EngineSelSettings().Reset();
        EngineEventState().Reset();
        EngineViewGlobals().Reset();
        EngineCameraPicture().Reset();
    }
    // Makes a new bitmap for every render and fills it with the background before the view draws,
    // so a probe cannot read a pixel left from an earlier render.
    void Render() {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_.RenderView(dc, VzWindow::kRenderMain);
    }
    // Takes drawing coordinates and goes through the view's present zoom, so it has to be asked
    // before the zoom is changed again. At the scale set up here one unit is one pixel, with y
    // upward in the drawing and downward in the bitmap.
    COLORREF At(double x, double y) const {
        const VzPixelPoint p = view_.DrawingToPixel(x, y);
        return picture_.PixelColor(p.x, p.y);
    }
    VzDbImage* Record(int columns, int rows, const std::function<COLORREF(int, int)>& color) {
        const std::vector<uint8_t> bytes = Pixels(columns, rows, color);
        return drawing_.Images().AddFromPixels(u"", columns, rows, 24, bytes.data(), true);
    }
    // The two-by-two picture placed in `block` from `corner`, 80 x 80 units, framed in kFrame.
    VzDbImageRef* Quadrants(VzDbBlock* block, CGePoint corner) {
        // Two by two pixels stretched over 80 x 80 units make quadrants of 40 units, with centres
        // 20 and 60 units from the corner. For corner (40, 40) that gives red at (60, 100).
        VzDbImage* record = Record(2, 2, Quadrant);
        // ASSERT macros can stand only in functions returning void, so failures are recorded with
        // EXPECT and the null case is tested by hand.
        EXPECT_NE(record, nullptr);
        VzDbImageRef* ref = AddImageRefToBlock(block, record, corner, 80, 80, true);
        EXPECT_NE(ref, nullptr);
        if (ref)
            ref->color = kFrame;
        return ref;
    }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    VzBitmap picture_;
};

struct Probe {
    double x, y;
    COLORREF color;
};

TEST_F(RasterFixture, ImagePixelsLandInPlace) {
    // The picture covers (40, 40) - (120, 120): quadrant centres (60, 100), (100, 100), (60, 60), (100, 60).
    struct Case {
        const char* what;
        std::function<void(RasterFixture&)> place;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"as placed",
         [](RasterFixture& f) { f.Quadrants(f.model_, {40, 40}); },
         {{60, 100, kRed}, {100, 100, kGreen}, {60, 60, kBlue}, {100, 60, kYellow}, {30, 30, kBack}, {130, 80, kBack}}},
        {"turned a quarter turn about its centre",
         [](RasterFixture& f) { ASSERT_TRUE(f.Quadrants(f.model_, {40, 40})->SetAngle(M_PI / 2)); },
         {{60, 60, kRed}, {60, 100, kGreen}, {100, 100, kYellow}, {100, 60, kBlue}}},
        {"through a block reference turned a quarter turn",
         [](RasterFixture& f) {
             // A quarter turn takes a block point (x, y) to (-y, x), and the insertion adds (120,
             // 40). The picture's (0, 0) - (80, 80) so lands on (40, 40) - (120, 120), and the red
             // centre (20, 60) goes to (60, 60).
             bool found = false;
             VzDbBlock* block = f.drawing_.Blocks().FindOrAdd(u"Photo", &found);
             f.Quadrants(block, {0, 0});
             ASSERT_NE(f.model_->AddBlockRef(block, {120, 40}, 1, 1, M_PI / 2), nullptr);
         },
         {{60, 60, kRed}, {60, 100, kGreen}, {100, 100, kYellow}, {100, 60, kBlue}, {20, 80, kBack}}},
        {"through a mirroring block reference",
         [](RasterFixture& f) {
             // The x scale of -1 takes (x, y) to (120 - x, 40 + y): the red centre (20, 60)
             // arrives at (100, 100), so left and right change places while top and bottom stay.
             bool found = false;
             VzDbBlock* block = f.drawing_.Blocks().FindOrAdd(u"Photo", &found);
             f.Quadrants(block, {0, 0});
             ASSERT_NE(f.model_->AddBlockRef(block, {120, 40}, -1, 1, 0), nullptr);
         },
         {{100, 100, kRed}, {60, 100, kGreen}, {100, 60, kBlue}, {60, 60, kYellow}}},
        {"one colour transparent",
         [](RasterFixture& f) {
             VzDbImageRef* r = f.Quadrants(f.model_, {40, 40});
             ASSERT_TRUE(r->SetTransparent(1));
             ASSERT_TRUE(r->SetTransparentColor(int32_t(kRed)));
         },
         {{60, 100, kBack}, {100, 100, kGreen}, {60, 60, kBlue}}},
        {"alpha blended at 128",  // (255 x 128 + 32 x 127 + 127) / 255 = 144, (32 x 127 + 127) / 255 = 16
         [](RasterFixture& f) {
             // In COLORREF order 144 is 0x90 and 16 is 0x10: a red pixel becomes 0x101090 and a
             // green one 0x109010, with the blended background showing in the two other channels.
             VzDbImageRef* r = f.Quadrants(f.model_, {40, 40});
             ASSERT_TRUE(r->SetTransparent(2));
             ASSERT_TRUE(r->SetAlpha(128));
         },
         {{60, 100, 0x101090}, {100, 100, 0x109010}}},
        {"frame shown over the left edge",
         [](RasterFixture& f) { f.Quadrants(f.model_, {40, 40}); },
         {{40, 70, kFrame}, {120, 70, kFrame}, {70, 40, kFrame}}},
        {"frame off: the edge shows pixels",
         [](RasterFixture& f) { ASSERT_TRUE(f.Quadrants(f.model_, {40, 40})->SetBorder(false)); },
         {{40, 70, kBlue}, {119, 70, kYellow}, {120, 70, kBack}, {70, 120, kRed}, {70, 41, kBlue}, {70, 40, kBack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop calls SetUp and TearDown itself to give each case an empty drawing. The
        // framework also calls them around the whole test, so both run twice in a row at the ends
        // and have to bear that.
        SetUp();
        c.place(*this);
        Render();
        // The case without a frame pins the exact pixel range. Eighty units give the columns x =
        // 40 to 119, and because bitmap rows run downward the rows are y = 120 down to 41, so x =
        // 120 and y = 40 stay background. A frame, by contrast, is drawn on both 40 and 120.
        for (const Probe& p : c.probes)
            EXPECT_EQ(At(p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
        TearDown();
    }
}

TEST_F(RasterFixture, FarZoomedInOnePicturePixelFillsTheView) {
    Quadrants(model_, {40, 40});  // its outline far outside the view
    // At 1e-9 units per pixel the 80-unit picture would be 8e10 pixels wide, beyond a 32-bit
    // coordinate, so its corners cannot simply be turned into whole pixels. The view is centred on
    // the red quadrant and shows at most 0.2 of its 40 units.
    for (double upp : {1e-3, 1e-6, 1e-9}) {
        SCOPED_TRACE(upp);
        view_.ZoomCenterScale(60, 100, upp);
        Render();
        for (int y : {0, 100, kSize - 1})
            for (int x : {0, 100, kSize - 1})
                ASSERT_EQ(picture_.PixelColor(x, y), kRed) << x << ", " << y;
    }
}

// A view that draws single entities as the selection's drag preview does.
class PreviewView : public VzWindow {
public:
    using VzWindow::DrawEntity;
};

TEST_F(RasterFixture, DragPreviewShowsOnlyOutlines) {
    // Both entities are given real pixels, the image a record and the camera a live picture, so an
    // empty interior below comes from the preview drawing and not from a lack of content.
    VzDbImageRef* image = Quadrants(model_, {40, 40});
    ASSERT_TRUE(image->SetBorder(false));  // a preview shows the outline anyway
    auto* camera = static_cast<VzDbCamera*>(model_->AddEntity(VzDbCamera::Create(model_)));
    ASSERT_TRUE(camera->SetRect(130, 20, 190, 60));
    camera->UpdateIfChanged();
    CQyDib live;
    const std::vector<uint8_t> bytes = Pixels(4, 4, [](int, int) { return kGreen; });
    ASSERT_TRUE(live.Create(4, 4, 24, bytes.data(), true));
    // The callback captures nothing, so it reaches the local picture through a static pointer.
    // That picture ends with the test body; TearDown's reset of the camera picture takes the
    // callback away before another test renders.
    static const CQyDib* s_live = nullptr;
    s_live = &live;
    EngineCameraPicture().picture = [](bool) { return s_live; };

    PreviewView preview;
    ASSERT_TRUE(preview.SetClientSize(kSize, kSize, false));
    ASSERT_TRUE(preview.SetBlock(model_, false));
    // The size, centre and scale have to equal those of view_, because At converts its probe
    // points through view_ and not through this window.
    preview.ZoomCenterScale(100, 100, 1.0);
    picture_ = VzBitmap(kSize, kSize);
    VzDC dc(picture_);
    dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
    preview.DrawEntity(dc, *image, true, nullptr);
    preview.DrawEntity(dc, *camera, true, nullptr);
    EXPECT_EQ(At(60, 100), kBack);
    EXPECT_EQ(At(160, 40), kBack);
    EXPECT_NE(At(40, 70), kBack);
    EXPECT_NE(At(130, 40), kBack);
}

TEST_F(RasterFixture, SelectedImageKeepsItsPixelsUnderPlaceholderLinesAndItsFrame) {
    VzDbImageRef* ref = Quadrants(model_, {40, 40});
    ref->SetSelectedFlag(true);
    Render();
    SavePicture(picture_, "raster_selected_image");
    // Lines every 20 pixels from the lower-left corner: x = 60, 80, 100 and y = 60, 80, 100.
    EXPECT_EQ(At(70, 70), kBlue);
    EXPECT_EQ(At(110, 110), kGreen);
    // The left column holds blue below y = 80 and red above, so a pixel at x = 60 that is neither
    // belongs to the line. Of the 71 samples from 45 to 115 more than 30 must be marked, which
    // also admits a broken line.
    int marked = 0;
    for (double y = 45; y < 116; y += 1)
        marked += At(60, y) != kRed && At(60, y) != kBlue;
    EXPECT_GT(marked, 30) << "the placeholder line at x = 60 goes over the pixels";
    // Without the selection shown (an off-screen render), it looks as it does unselected.
    view_.showSelection_ = false;
    Render();
    EXPECT_EQ(At(60, 70), kBlue);
    EXPECT_EQ(At(40, 70), kFrame);
}

TEST_F(RasterFixture, ImageInASelectedBlockReferenceTakesTheSelectedLook) {
    bool found = false;
    VzDbBlock* block = drawing_.Blocks().FindOrAdd(u"Photo", &found);
    Quadrants(block, {0, 0});
    VzDbBlockRef* ref = model_->AddBlockRef(block, {40, 40}, 1, 1, 0);
    ASSERT_NE(ref, nullptr);
    Render();
    EXPECT_EQ(At(60, 70), kBlue);
    // The flag is set on the reference and not on the image, so the selected look has to be handed
    // down while the block is drawn. The render before it is the control: no line at x = 60 yet.
    ref->SetSelectedFlag(true);
    Render();
    EXPECT_EQ(At(70, 70), kBlue);
    int marked = 0;
    for (double y = 45; y < 116; y += 1)
        marked += At(60, y) != kRed && At(60, y) != kBlue;
    EXPECT_GT(marked, 30);
}

TEST_F(RasterFixture, UnscaledImageKeepsItsScreenSizeAtAnyZoom) {
    VzDbImageRef* ref = Quadrants(model_, {40, 40});  // centre (80, 80)
    ASSERT_TRUE(ref->SetUnscaled(true));
    ASSERT_TRUE(ref->SetUnscaledScale(10));   // 20 x 20 pixels
    ASSERT_TRUE(ref->SetUnscaledAlign(1));    // the centre point is its lower-left corner
    for (double upp : {1.0, 2.0}) {
        SCOPED_TRACE(upp);
        view_.ZoomCenterScale(100, 100, upp);
        // The frame is switched on further down, so the second pass has to switch it off again.
        ASSERT_TRUE(ref->SetBorder(false));
        Render();
        // It is a quarter of the picture's side in drawing units: 20 pixels are 20 units at scale
        // 1 and 40 at scale 2, so q is 5 and then 10. From the corner at (80, 80), q and 3q lead
        // to quadrant centres, 4q is the far edge, and 5q lies outside.
        const double q = 5 * upp;  // a quadrant's centre from the corner
        EXPECT_EQ(At(80 + q, 80 + 3 * q), kRed);
        EXPECT_EQ(At(80 + 3 * q, 80 + 3 * q), kGreen);
        EXPECT_EQ(At(80 + q, 80 + q), kBlue);
        EXPECT_EQ(At(80 + 3 * q, 80 + q), kYellow);
        EXPECT_EQ(At(80 + 5 * q, 80 + q), kBack);
        EXPECT_EQ(At(80 - q, 80 + q), kBack);
        // Its frame is the rectangle of the same screen size.
        ASSERT_TRUE(ref->SetBorder(true));
        Render();
        EXPECT_EQ(At(80 + 4 * q, 80 + q), kFrame);
        EXPECT_EQ(At(80 + q, 80 + 4 * q), kFrame);
        EXPECT_EQ(At(80 + q, 80 + 3 * q), kRed);
    }
}

TEST_F(RasterFixture, MissingPictureDrawsOnlyItsFrame) {
    VzDbImage* record = drawing_.Images().AddFromFile(u"Gone", u"/no/such/folder/gone.bmp");
    ASSERT_NE(record, nullptr);
    VzDbImageRef* ref = AddImageRefToBlock(model_, record, {40, 40}, 80, 80, true);
    ASSERT_NE(ref, nullptr);
    ref->color = kFrame;
    Render();
    EXPECT_EQ(At(40, 70), kFrame);
    EXPECT_EQ(At(120, 100), kFrame);
    // No crossed box and nothing inside.
    for (double d : {50.0, 60.0, 80.0, 100.0, 110.0}) {
        // The points (d, d) and (d, 160 - d) run along the two diagonals of the square from 40 to
        // 120, where a crossed box would show.
        EXPECT_EQ(At(d, d), kBack) << d;
        EXPECT_EQ(At(d, 160 - d), kBack) << d;
    }
}

struct DrawImageHeard {
    int calls = 0;
    VzDbEntity* entity = nullptr;
    std::array<int32_t, 6> ints{};
    std::array<double, 6> floats{};
};
// The event procedure receives nothing but the event, so it leaves what it saw here. The test
// clears this before the render it counts.
DrawImageHeard g_drawImage;

// The first two ints are the lower-left corner in pixels. As rows grow downward, the square goes
// from 9 rows above the corner to the corner's own row, 10 x 10 pixels: drawing point (45, 55)
// falls inside it and (80, 80) does not. The arrays are copied so that they can be compared after
// the render.
void OnDrawImage(void* event) {
    auto* r = static_cast<VzEventRecord*>(event);
    ++g_drawImage.calls;
    g_drawImage.entity = r->entity;
    g_drawImage.ints = r->ints;
    g_drawImage.floats = r->floats;
    // The host paints its picture itself.
    static_cast<VzDC*>(r->dc)->FillSolidRect(VzRect{r->ints[0], r->ints[1] - 9, r->ints[0] + 10, r->ints[1] + 1},
                                             kGreen);
}

TEST_F(RasterFixture, HostImagePlaceholderIsDrawnByTheHost) {
    VzDbImageRef* ref = AddImagePlaceToBlock(model_, 77, {40, 50}, 80, 60, false);
    ASSERT_NE(ref, nullptr);
    Render();  // without a host procedure nothing is drawn
    EXPECT_EQ(At(80, 80), kBack);
    EXPECT_EQ(At(45, 55), kBack);

    g_drawImage = DrawImageHeard{};
    ASSERT_NE(vzEventSetProc(VZ_EVENT_DRAWIMAGE, &OnDrawImage, 0, nullptr), nullptr);
    Render();
    ASSERT_EQ(g_drawImage.calls, 1);
    EXPECT_EQ(g_drawImage.entity, ref);
    const VzPixelPoint corner = view_.DrawingToPixel(40, 50);
    EXPECT_EQ(g_drawImage.ints[0], corner.x);
    EXPECT_EQ(g_drawImage.ints[1], corner.y);
    EXPECT_EQ(g_drawImage.ints[2], kSize);
    EXPECT_EQ(g_drawImage.ints[3], kSize);
    EXPECT_EQ(g_drawImage.ints[5], 77);
    EXPECT_DOUBLE_EQ(g_drawImage.floats[0], 80.0);
    EXPECT_DOUBLE_EQ(g_drawImage.floats[1], 60.0);
    EXPECT_EQ(At(45, 55), kGreen);
    EXPECT_EQ(At(80, 80), kBack);
}

TEST_F(RasterFixture, PhotoLikePictureTurnedAndSelected) {
    // A smooth colour field with a grid of darker lines, turned by 30 degrees: a picture to look at.
    VzDbImage* record = Record(160, 100, [](int c, int r) {
        const bool line = c % 20 == 0 || r % 20 == 0;
        const int red = line ? 40 : 80 + c, green = line ? 40 : 60 + r, blue = line ? 40 : 200 - c / 2;
        return COLORREF(red | (green << 8) | (blue << 16));
    });
    ASSERT_NE(record, nullptr);
    VzDbImageRef* ref = AddImageRefToBlock(model_, record, {20, 50}, 160, 100, true);
    ASSERT_NE(ref, nullptr);
    ASSERT_TRUE(ref->SetAngle(M_PI / 6));
    Render();
    SavePicture(picture_, "raster_photo_turned");
    // Picture pixel (90, 50) (from the top left; its centre 10.5 right of and 0.5 below the placement's
    // centre) turned by 30 degrees about (100, 100) lands at (109.34, 104.82): that pixel or a neighbour.
    const COLORREF seen = At(109.34, 104.82);
    // A tolerance of 1 covers the neighbouring pixel, because one column or row changes a channel
    // by one at most. Column 90 and row 50 are also 10 pixels away from the nearest dark grid
    // lines.
    EXPECT_NEAR(int(seen & 0xFF), 80 + 90, 1);
    EXPECT_NEAR(int((seen >> 8) & 0xFF), 60 + 50, 1);
    EXPECT_NEAR(int(seen >> 16), 200 - 45, 1);
    // Turned back by 30 degrees about the centre, (20, 55) lies about 92 units to the left,
    // outside the half width of 80.
    EXPECT_EQ(At(20, 55), kBack) << "the box corner outside the turned outline stays empty";
    ref->SetSelectedFlag(true);
    Render();
    SavePicture(picture_, "raster_photo_turned_selected");
}

// ---- big rasters ----

// 1600 x 1600 raster pixels of 0.1 units over (20, 20) - (180, 180): red left of x = 100, green right of it;
// four tiles of 1350 pixels.
class BigRasterFixture : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("vz_render_raster_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // With 1600 pixels to a side and 1350 to a tile, two tiles are needed each way. Black is
        // the transparent colour, which neither the red nor the green half contains.
        CQyBri raster;
        raster.transparentColor = 0x000000;
        auto all = [](int, int64_t, const CGeLine*, void*) { return true; };
        // Tiles reach past the raster: their pixels there are left transparent.
        auto color = [](double x, double y, uint8_t* r, uint8_t* g, uint8_t* b, void*) {
            *r = x < 100 ? 255 : 0, *g = x < 100 ? 0 : 255, *b = 0;
            return x < 180 && y < 180;
        };
        ASSERT_TRUE(raster.RenderFromCallback({20, 20, 180, 180}, 0.1, all, color, nullptr));
        // The raster is saved and then added to the block by its path, so the entity under test
        // holds what was read from the file and not the raster built above.
        path_ = FromUtf8((dir_ / "halves.bri").string());
        ASSERT_TRUE(raster.Save(path_));
        bri_ = model_->FindOrAddBri(path_);
        ASSERT_NE(bri_, nullptr);
        ASSERT_TRUE(bri_->IsLoaded());
        bri_->color = kFrame;
    }
    void TearDown() override {
        RasterFixture::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::u16string path_;
    VzDbBRI* bri_ = nullptr;
};

TEST_F(BigRasterFixture, TilesDrawInPlaceAndSelectionAddsFrameAndLines) {
    Render();
    SavePicture(picture_, "raster_big_raster");
    EXPECT_EQ(At(60, 150), kRed);
    EXPECT_EQ(At(150, 30), kGreen);
    EXPECT_EQ(At(99, 100), kRed);
    EXPECT_EQ(At(101, 100), kGreen);
    EXPECT_EQ(At(10, 100), kBack);
    EXPECT_EQ(At(190, 100), kBack);
    EXPECT_EQ(At(100, 190), kBack);
    EXPECT_EQ(At(20, 70), kRed) << "no frame unless asked";

    // Drawn opaque, the tiles' parts past the raster are still left out.
    bri_->Raster().transparent = false;
    Render();
    EXPECT_EQ(At(150, 30), kGreen);
    EXPECT_EQ(At(190, 100), kBack);
    EXPECT_EQ(At(100, 190), kBack);
    EXPECT_EQ(At(179.4, 179.4), kGreen);

    bri_->SetBorder(true);
    Render();
    EXPECT_EQ(At(20, 70), kFrame);
    EXPECT_EQ(At(30, 70), kRed);

    bri_->SetBorder(false);
    bri_->SetSelectedFlag(true);
    Render();
    // The lines are counted from the raster's corner at 20, which puts the first at x = 40; x = 50
    // lies between two lines and still shows the tiles.
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_NE(At(40, 50), kRed) << "placeholder line over the tiles";
}

TEST_F(BigRasterFixture, UnloadedRasterShowsFrameAndDiagonals) {
    bri_->FreeTiles();
    ASSERT_FALSE(bri_->IsLoaded());
    Render();
    // No border was asked for, yet the frame appears when the tiles are gone. The diagonals of
    // (20, 20) - (180, 180) are x = y and x + y = 200: they pass (60, 60) and (60, 140) and miss
    // (60, 100).
    EXPECT_EQ(At(20, 70), kFrame);
    EXPECT_EQ(At(60, 60), kFrame);
    EXPECT_EQ(At(60, 140), kFrame);
    EXPECT_EQ(At(60, 100), kBack);
}

// ---- ECW images ----

// A fake reader library: a file of 100 x 100 cells at one unit each from (50, 150) down, coloured by
// quadrant as Quadrant.
struct FakeEcwView {
    // The requested cells run from column c0, row r0 to c1, r1, both ends included; w and h are
    // the output size, and line counts the rows handed out so far.
    uint32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0, w = 0, h = 0, line = 0;
};
// Not constant, because one test lowers the height while it opens its image and then puts it back.
VzEcwFileInfoRecord g_ecwInfo{100, 100, 3, 10, 0, 1.0, -1.0, 50.0, 150.0, nullptr, nullptr};
int g_ecwReads = 0;

int32_t EcwOpen(const char16_t*, void** view, void*) {
    *view = new FakeEcwView;
    return 0;
}
int32_t EcwClose(void* view, int32_t) {
    delete static_cast<FakeEcwView*>(view);
    return 0;
}
int32_t EcwInfo(void*, const VzEcwFileInfoRecord** info) {
    *info = &g_ecwInfo;
    return 0;
}
// Stores the request and restarts the line count. One call stands for one read of pixels, whatever
// the number of lines, and that is what g_ecwReads counts.
int32_t EcwSetView(void* view, uint32_t, const uint32_t*, uint32_t l, uint32_t t, uint32_t r, uint32_t b, uint32_t w,
                   uint32_t h) {
    *static_cast<FakeEcwView*>(view) = FakeEcwView{l, t, r, b, w, h, 0};
    ++g_ecwReads;
    return 0;
}
int32_t EcwReadLine(void* view, uint8_t* line) {
    auto* v = static_cast<FakeEcwView*>(view);
    if (v->line >= v->h)
        return 1;
    const uint32_t row = v->r0 + v->line * (v->r1 - v->r0 + 1) / v->h;
    for (uint32_t i = 0; i < v->w; ++i) {
        const uint32_t col = v->c0 + i * (v->c1 - v->c0 + 1) / v->w;
        const COLORREF c = Quadrant(col < 50 ? 0 : 1, row < 50 ? 0 : 1);
        line[3 * i] = uint8_t(c >> 16), line[3 * i + 1] = uint8_t(c >> 8), line[3 * i + 2] = uint8_t(c);
    }
    ++v->line;
    return 0;
}

class EcwFixture : public RasterFixture {
protected:
    void SetUp() override {
        RasterFixture::SetUp();
        SetEcwReaderEntryPoints(VzEcwEntryPoints{EcwOpen, EcwClose, EcwInfo, EcwSetView, EcwReadLine});
        g_ecwReads = 0;
    }
    // drawing_ is a member and would be destroyed only after TearDown, when the entry points are
    // gone, so it is emptied here first.
    void TearDown() override {
        RasterFixture::TearDown();
        drawing_.ResetToDefaults();  // its images close their views while the reader is there
        ClearEcwReaderEntryPoints();
    }
    VzDbEcw* Ecw(VzDbBlock* block) {
        auto* e = static_cast<VzDbEcw*>(block->AddEntity(VzDbEcw::Create(block)));
        EXPECT_NE(e, nullptr);
        if (!e)
            return nullptr;
        EXPECT_TRUE(e->Open(u"site.ecw", nullptr));
        e->color = kFrame;
        e->UpdateIfChanged();
        return e;
    }
};

TEST_F(EcwFixture, OpenImageDrawsTheCellsInViewWithItsFrame) {
    Ecw(model_);
    Render();
    SavePicture(picture_, "raster_ecw");
    EXPECT_EQ(g_ecwReads, 1);
    EXPECT_EQ(At(75, 125), kRed);
    EXPECT_EQ(At(125, 125), kGreen);
    EXPECT_EQ(At(75, 75), kBlue);
    EXPECT_EQ(At(125, 75), kYellow);
    EXPECT_EQ(At(50, 100), kFrame);
    EXPECT_EQ(At(40, 100), kBack);
}

TEST_F(EcwFixture, ImageOnePixelHighOnScreenReadsNoPixelsAndShowsPlaceholderLines) {
    // The size is taken while the image is opened, so the height can be put back before the
    // render. Other tests share the same record and need 100 again.
    g_ecwInfo.height = 1;  // 100 x 1 units from (50, 149)
    Ecw(model_);
    g_ecwInfo.height = 100;
    Render();
    EXPECT_EQ(g_ecwReads, 0);
    EXPECT_EQ(At(100, 149), kFrame);
    EXPECT_EQ(At(100, 140), kBack);
}

TEST_F(EcwFixture, TurnedByABlockReferenceItIsNotDrawnAtAll) {
    bool found = false;
    VzDbBlock* block = drawing_.Blocks().FindOrAdd(u"Map", &found);
    Ecw(block);
    // The turn of 0.3 moves the image's centre from (100, 100) to about (66, 125), still in the
    // view, so an empty picture means that it was skipped.
    ASSERT_NE(model_->AddBlockRef(block, {0, 0}, 1, 1, 0.3), nullptr);
    Render();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(picture_.PixelColor(x, y), kBack) << x << ", " << y;
    EXPECT_EQ(g_ecwReads, 0);
}

TEST_F(EcwFixture, WithoutAnOpenViewFrameAndDiagonals) {
    // A drawing read back without the reader keeps the image's place but has no view of its file.
    Ecw(model_);
    const int64_t size = drawing_.SaveToMemory(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    ASSERT_EQ(drawing_.SaveToMemory(bytes.data(), bytes.size()), size);
    drawing_.ResetToDefaults();
    // The entry points go before the load, so the image read back cannot open its file; and after
    // the reset, so that the first image could still close its view.
    ClearEcwReaderEntryPoints();
    VzDrawing back;
    back.ResetToDefaults();
    ASSERT_TRUE(back.LoadFromMemory(bytes.data(), bytes.size() - 8));
    ASSERT_TRUE(view_.SetBlock(back.ModelSpace(), false));
    view_.ZoomCenterScale(100, 100, 1.0);
    Render();
    EXPECT_EQ(At(50, 100), kFrame);
    EXPECT_EQ(At(75, 75), kFrame);
    EXPECT_EQ(At(75, 125), kFrame);
    EXPECT_EQ(At(75, 100), kBack);
    view_.SetBlock(model_, false);
}

// ---- camera views ----

CQyDib g_live, g_placeholder;
bool g_connected = false;
// When told to open the device it gives no picture while disconnected; otherwise the placeholder
// stands in. The disconnected render is expected to come out in the placeholder's blue.
const CQyDib* StubCamera(bool openDevice) {
    if (openDevice)
        return g_connected ? &g_live : nullptr;
    return g_connected ? &g_live : &g_placeholder;
}

void MakeSolid(CQyDib& picture, COLORREF color) {
    const std::vector<uint8_t> bytes = Pixels(8, 6, [color](int, int) { return color; });
    ASSERT_TRUE(picture.Create(8, 6, 24, bytes.data(), true));
}

TEST_F(RasterFixture, CameraDrawsNothingWithoutItsBindingAndItsPictureWithIt) {
    auto* camera = static_cast<VzDbCamera*>(model_->AddEntity(VzDbCamera::Create(model_)));
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->SetRect(40, 40, 160, 120));
    camera->color = kFrame;
    camera->UpdateIfChanged();
    Render();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(picture_.PixelColor(x, y), kBack) << x << ", " << y;

    MakeSolid(g_live, kGreen);
    MakeSolid(g_placeholder, kBlue);
    EngineCameraPicture().picture = &StubCamera;
    for (bool connected : {false, true}) {
        SCOPED_TRACE(connected);
        g_connected = connected;
        Render();
        EXPECT_EQ(At(100, 80), connected ? kGreen : kBlue);
        EXPECT_EQ(At(40, 80), kFrame);
        EXPECT_EQ(At(100, 120), kFrame);
        EXPECT_EQ(At(30, 80), kBack);
    }
}

// ---- in a window: drag-panning and the camera timer ----

class RasterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        EngineViewGlobals().Reset();
        drawing_.ResetToDefaults();
        host_ = TestMakeHostWidget(kSize, kSize);
        ASSERT_NE(host_, nullptr);
        view_ = new VzWindow;
        ASSERT_TRUE(view_->Open(host_, 0, 0, 0, kSize, kSize));
        ASSERT_TRUE(view_->SetBlock(drawing_.ModelSpace(), false));
        view_->ZoomCenterScale(100, 100, 1.0);
        view_->SetBackgroundColor(kBack);
    }
    // TearDown also runs when SetUp has stopped early, hence the null checks. The capture is
    // released first to end a pan that a failed test left running, and the view is deleted before
    // the host window it was opened in.
    void TearDown() override {
        ReleaseCapture();
        EngineViewGlobals().Reset();
        EngineCameraPicture().Reset();
        VzWindow::SetCameraPeriod(0);
        if (view_)
            VzWindow::Delete(view_);
        if (host_)
            TestDestroyHostWidget(host_);
    }
    void Render() {
        picture_ = VzBitmap(kSize, kSize);
        VzDC dc(picture_);
        dc.FillSolidRect(VzRect{0, 0, kSize, kSize}, kBack);
        view_->RenderView(dc, VzWindow::kRenderMain);
    }
    COLORREF At(double x, double y) const {
        const VzPixelPoint p = view_->DrawingToPixel(x, y);
        return picture_.PixelColor(p.x, p.y);
    }
    void StartPanning() {
        ASSERT_TRUE(TestMouse(view_->Window(), WM_MBUTTONDOWN, 100, 100, MK_MBUTTON));
        ASSERT_TRUE(view_->IsPanning());
    }

    VzDrawing drawing_;
    HWND host_ = nullptr;
    VzWindow* view_ = nullptr;
    VzBitmap picture_;
};

TEST_F(RasterWindow, WhilePanningWithFramesOnlyPicturesShowFramesAndPlaceholderLines) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vz_render_raster_pan_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    CQyBri raster;
    auto all = [](int, int64_t, const CGeLine*, void*) { return true; };
    auto red = [](double x, double y, uint8_t* r, uint8_t* g, uint8_t* b, void*) {
        *r = 255, *g = 0, *b = 0;
        return x < 180 && y < 100;
    };
    ASSERT_TRUE(raster.RenderFromCallback({20, 20, 180, 100}, 0.1, all, red, nullptr));
    const std::u16string path = FromUtf8((dir / "red.bri").string());
    ASSERT_TRUE(raster.Save(path));
    VzDbBRI* bri = drawing_.ModelSpace()->FindOrAddBri(path);
    ASSERT_NE(bri, nullptr);
    bri->color = kFrame;
    VzDbImage* record = drawing_.Images().AddFromPixels(u"", 2, 2, 24, Pixels(2, 2, Quadrant).data(), true);
    VzDbImageRef* image = AddImageRefToBlock(drawing_.ModelSpace(), record, {40, 120}, 60, 60, false);
    ASSERT_NE(image, nullptr);
    image->color = kFrame;

    // Frames only while panning is asked, but the view does not pan: pixels.
    EngineViewGlobals().panImageFrames = true;
    Render();
    EXPECT_EQ(At(30, 30), kRed);
    EXPECT_EQ(At(50, 170), kRed);

    // Panning without the switch: pixels as well.
    EngineViewGlobals().panImageFrames = false;
    StartPanning();
    Render();
    EXPECT_EQ(At(30, 30), kRed);

    // Panning with it: frames and 20-pixel placeholder lines, no pixels.
    EngineViewGlobals().panImageFrames = true;
    Render();
    SavePicture(picture_, "raster_panning_frames");
    // Neither picture had its border switched on, so the frames found below belong to this mode.
    // The probes at (30, 30) and (50, 170) lie between the placeholder lines, which start 20
    // pixels in from each lower-left corner: x = 40 for the raster, x = 60 for the image.
    EXPECT_EQ(At(30, 30), kBack);
    EXPECT_EQ(At(20, 50), kFrame) << "the raster's frame";
    EXPECT_EQ(At(40, 50), kFrame) << "a placeholder line 20 pixels in";
    EXPECT_EQ(At(50, 170), kBack);
    EXPECT_EQ(At(40, 150), kFrame) << "the image's outline";
    EXPECT_EQ(At(60, 150), kFrame) << "the image's placeholder line";
    ReleaseCapture();
    std::filesystem::remove_all(dir);
}

TEST_F(RasterWindow, ConnectedCameraRestartsTheRefreshTimer) {
    auto* camera = static_cast<VzDbCamera*>(drawing_.ModelSpace()->AddEntity(VzDbCamera::Create(drawing_.ModelSpace())));
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->SetRect(40, 40, 160, 120));
    camera->UpdateIfChanged();
    MakeSolid(g_live, kGreen);
    MakeSolid(g_placeholder, kBlue);
    EngineCameraPicture().picture = &StubCamera;
    ASSERT_TRUE(VzWindow::SetCameraPeriod(500));
    // A timer needs both a connected camera and a period above zero; the first two cases drop one
    // of them each. The picture is expected in every case.
    struct Case {
        bool connected;
        int32_t period;
        bool timer;
    };
    for (const Case c : {Case{false, 500, false}, Case{true, 0, false}, Case{true, 500, true}}) {
        SCOPED_TRACE(std::to_string(c.connected) + " " + std::to_string(c.period));
        g_connected = c.connected;
        ASSERT_TRUE(VzWindow::SetCameraPeriod(c.period));
        // KillTimer succeeds only when the timer exists. This first call clears one left by an
        // earlier render, so the result of the second tells whether this render started it.
        KillTimer(view_->Window(), VzWindow::kTimerCamera);
        Render();
        EXPECT_EQ(At(100, 80), c.connected ? kGreen : kBlue);
        EXPECT_EQ(KillTimer(view_->Window(), VzWindow::kTimerCamera), c.timer);
    }
}

}  // namespace render_raster_test
