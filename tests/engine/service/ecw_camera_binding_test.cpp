// The ECW reader and camera grabber bindings: the "not loaded" answers with the libraries absent, and the
// bound paths through stand-in libraries copied into the engine folder.

#include <dlfcn.h>

#include <cstring>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/prop_exchange.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_reader.h"
#include "platform/test_responder.h"
#include "service/camera_grabber.h"
#include "service/ecw_library.h"
#include "service_fixture.h"
#include "test_paths.h"

namespace vz_service_test {
namespace {

class RasterBindingTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }
    void TearDown() override {
        drawing.reset();  // closes the images' views while the library is still there
        ServiceTest::TearDown();
    }
    // Copies the stand-in into the engine folder and attaches the engine there again.
    void UseStandIn(const char* path, const char* name) {
        fs::copy_file(path, engine / name, fs::copy_options::overwrite_existing);
        EngineAttachAt(U(engine));
    }
    // A steering function of the camera stand-in (the library the engine loaded: same file, same handle).
    template <class F>
    F Steer(const char* name) {
        void* handle = ::dlopen((engine / "libqrngrabber.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(handle, nullptr);
        F f = handle ? reinterpret_cast<F>(::dlsym(handle, name)) : nullptr;
        if (handle)
            ::dlclose(handle);
        return f;
    }
    HANDLE Model() { return drawing->ModelSpace(); }

    std::unique_ptr<VzDrawing> drawing;
};

// ---- with the libraries absent ----

TEST_F(RasterBindingTest, AbsentLibrariesAnswerNotLoaded) {
    EXPECT_FALSE(IsEcwReaderAvailable());
    EXPECT_EQ(vzBlockAddEcw(Model(), u"/nowhere/a.ecw"), nullptr);

    EXPECT_EQ(vzQRN_InitLibrary(nullptr, 0), 0);
    EXPECT_EQ(vzQRN_InitLibrary(u"x", 0), 0);
    EXPECT_EQ(vzQRN_CloseLibrary(), 0);
    EXPECT_EQ(vzCameraConnect(u""), 0);
    EXPECT_EQ(vzCameraConnect(nullptr), 0);
    EXPECT_EQ(vzCameraConnect(u"<Dialog>"), 0);
    EXPECT_EQ(vzCameraDisconnect(), 0);
    EXPECT_EQ(vzCameraShot(), 0);
    EXPECT_EQ(CameraObject(), nullptr);
    EXPECT_EQ(CameraDeviceCount(), -1);
    EXPECT_EQ(CameraDeviceName(0), u"");

    // Every camera global property reads as cleared; the refresh delay cannot be put.
    for (int id = 80; id <= 91; ++id) {
        SCOPED_TRACE(id);
        if (id == 81)
            continue;  // the device index is a plain setting
        EXPECT_EQ(vzPropGetInt(nullptr, id), 0);
        EXPECT_EQ(vzPropGetHandle(nullptr, id), nullptr);
    }
    EXPECT_EQ(vzPropPutInt(nullptr, 85, 40), 0);

    // The creators still make a camera view: the entity does not need the camera.
    EXPECT_NE(vzBlockAddCamview(Model(), 0, 0, 10, 10), nullptr);
    EXPECT_EQ(vzBlockAddCamview(Model(), 0, 0, 0, 10), nullptr);
}

TEST_F(RasterBindingTest, ErrorsAreShownOnlyWhenAskedFor) {
    VzModal seen;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
        seen = m;
        return IDOK;
    });
    EXPECT_EQ(vzQRN_InitLibrary(nullptr, 1), 0);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(seen.text, u"Can not load QRN library");
    EXPECT_EQ(seen.caption, u"CLibQRN");
    EXPECT_EQ(seen.type & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(RasterBindingTest, PlaceholderIsTheEnginesOwnPicture) {
    const CQyDib& p = CameraPlaceholderPicture();
    ASSERT_TRUE(p.IsValid());
    EXPECT_EQ(p.Width(), 320);
    EXPECT_EQ(p.Rows(), 240u);
    EXPECT_EQ(p.BitCount(), 24u);
    // The fallback pattern: byte i is (37 i) mod 256.
    CQyDib pattern;
    MakePatternPicture(pattern);
    ASSERT_TRUE(pattern.IsValid());
    EXPECT_EQ(pattern.Bits()[0], 0);
    EXPECT_EQ(pattern.Bits()[1], 37);
    EXPECT_EQ(pattern.Bits()[2], 74);
    // Damaged packed blocks are refused.
    const uint8_t shortBlock[] = {10, 0, 0, 0, 200, 0, 0, 0, 0x78, 0x9c};
    CQyDib q;
    EXPECT_FALSE(LoadPackedPicture(q, shortBlock, sizeof shortBlock));
    EXPECT_FALSE(LoadPackedPicture(q, shortBlock, 4));
    EXPECT_FALSE(LoadPackedPicture(q, nullptr, 100));
}

// ---- the ECW reader through its stand-in ----

TEST_F(RasterBindingTest, EcwStandInServesItsPicture) {
    UseStandIn(kVzTestEcwStandIn, "libNCSEcw.so");
    ASSERT_TRUE(EngineGlobals().ecwLibrary.IsAvailable());
    ASSERT_TRUE(IsEcwReaderAvailable());
    WriteBytes(engine / "map.ecw", "STANDIN 400 300 3");
    WriteBytes(engine / "bad.ecw", "NOT AN ECW FILE");

    EXPECT_EQ(vzBlockAddEcw(Model(), U(engine / "bad.ecw").c_str()), nullptr);
    EXPECT_EQ(vzBlockAddEcw(Model(), U(engine / "missing.ecw").c_str()), nullptr);
    EXPECT_EQ(vzBlockAddEcw(Model(), nullptr), nullptr);
    auto* image = static_cast<VzDbEcw*>(vzBlockAddEcw(Model(), U(engine / "map.ecw").c_str()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(drawing->ModelSpace()->LastEntity(), image);
    EXPECT_TRUE(image->IsOpen());
    // Upper-left origin (100, 200), cells of 0.5 going down: the image lies below its origin.
    EXPECT_EQ(image->X0(), 100);
    EXPECT_EQ(image->Y0(), 50);
    EXPECT_EQ(image->GetWidth(), 200);
    EXPECT_EQ(image->GetHeight(), 150);
    EXPECT_EQ(vzPropGetInt(image, VZ_PROP_ECW_WPIX), 400);
    EXPECT_EQ(vzPropGetInt(image, VZ_PROP_ECW_NBANDS), 3);
    EXPECT_EQ(vzPropGetBool(image, VZ_PROP_ECW_OPEN), 1);
    EXPECT_EQ(image->Info().datum, u"RAW");

    // The whole picture read at a quarter of its size, then a region at its own size.
    const size_t row = (100 * 3 + 3) / 4 * 4;
    std::vector<uint8_t> pixels(row * 75);
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(ReadEcwRegion(image->View(), VzEcwRegion{0, 0, 399, 299, 100, 75}, row, pixels.data(),
                              pixels.size(), w, h));
    EXPECT_EQ(w, 100u);
    EXPECT_EQ(h, 75u);
    // The top line (cell row 0) is the last row of the bottom-up picture; column 10 shows cell 40.
    const uint8_t* top = pixels.data() + 74 * row;
    EXPECT_EQ(top[30], 40);
    EXPECT_EQ(top[31], 0);
    EXPECT_EQ(pixels[1], 296 % 256);  // cell row 296 (the bottom line), green byte
    std::vector<uint8_t> small(12 * 2);
    ASSERT_TRUE(ReadEcwRegion(image->View(), VzEcwRegion{10, 20, 13, 21, 50, 50}, 12, small.data(), small.size(), w,
                              h));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(small[12], 10);
    EXPECT_EQ(small[13], 20);

    // A saved image whose file has gone loads with its saved rectangle and saves unchanged.
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    std::vector<uint8_t> saved(static_cast<size_t>(size));
    ASSERT_GT(drawing->SaveToMemory(saved.data(), saved.size()), 0);
    fs::remove(engine / "map.ecw");
    VzDrawing other;
    ASSERT_TRUE(other.LoadFromMemory(saved.data(), saved.size()));
    auto* back = static_cast<VzDbEcw*>(other.ModelSpace()->LastEntity());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->IsOpen());
    EXPECT_EQ(back->Y0(), 50);
    std::vector<uint8_t> again(saved.size());
    ASSERT_GT(other.SaveToMemory(again.data(), again.size()), 0);
    EXPECT_EQ(again, saved);

    // Unloading the library closes the images' views and leaves the images in place; the reader refuses
    // them from then on, also once a library is loaded again (the old view is not the new library's).
    EngineDetach();
    EXPECT_FALSE(IsEcwReaderAvailable());
    EXPECT_FALSE(ReadEcwRegion(image->View(), VzEcwRegion{0, 0, 1, 1, 2, 2}, 8, small.data(), small.size(), w, h));
    UseStandIn(kVzTestEcwStandIn, "libNCSEcw.so");
    ASSERT_TRUE(IsEcwReaderAvailable());
    EXPECT_FALSE(ReadEcwRegion(image->View(), VzEcwRegion{0, 0, 1, 1, 2, 2}, 8, small.data(), small.size(), w, h));
    VzEcwFileInfo stale;
    EXPECT_FALSE(GetEcwFileInfo(image->View(), stale));
    CloseEcwView(image->View());  // not one of the new library's views: nothing reaches the library
    EngineDetach();
}

// ---- the camera through its stand-in ----

TEST_F(RasterBindingTest, CameraStandInConnectsAndDeliversFrames) {
    UseStandIn(kVzTestCameraStandIn, "libqrngrabber.so");
    EXPECT_EQ(vzQRN_InitLibrary(std::u16string(255, u'x').c_str(), 0), 0);  // too long an initialisation text
    EXPECT_EQ(vzQRN_InitLibrary(u"fail", 0), 0);
    EXPECT_EQ(CameraObject(), nullptr);
    ASSERT_EQ(vzQRN_InitLibrary(std::u16string(254, u'x').c_str(), 0), 1);
    ASSERT_NE(CameraObject(), nullptr);
    EXPECT_EQ(vzQRN_InitLibrary(nullptr, 0), 1);  // already initialised
    const auto openGrabbers = Steer<int (*)()>("StandIn_OpenGrabbers");
    const auto frames = Steer<int (*)()>("StandIn_Frames");
    const auto setNoImage = Steer<void (*)(int)>("StandIn_SetNoImage");
    const auto setFormat = Steer<void (*)(int, int, int)>("StandIn_SetFormat");
    ASSERT_TRUE(openGrabbers && frames && setNoImage && setFormat);

    // Devices through the global properties.
    EXPECT_EQ(vzPropGetInt(nullptr, 80), 2);
    EXPECT_EQ(vzPropPutInt(nullptr, 81, 1), 1);
    EXPECT_EQ(std::u16string(vzPropGetStr(nullptr, 82)), u"Cam B");
    EXPECT_EQ(vzPropGetBool(nullptr, 83), 0);
    EXPECT_EQ(vzPropGetInt(nullptr, 85), 1000);
    EXPECT_EQ(vzPropPutInt(nullptr, 85, 20), 0);
    EXPECT_EQ(vzPropPutInt(nullptr, 85, 0), 1);
    EXPECT_EQ(vzPropPutInt(nullptr, 85, 40), 1);
    EXPECT_EQ(vzPropGetInt(nullptr, 85), 40);
    // Without a device the camera view shows the placeholder.
    EXPECT_EQ(&CameraObject()->GetPicture(), &CameraPlaceholderPicture());

    // A cancelled dialog and an unknown name open nothing and leave no grabber behind.
    EXPECT_EQ(vzCameraConnect(u"<Dialog>"), 0);
    EXPECT_EQ(vzCameraConnect(u"Cam Z"), 0);
    EXPECT_EQ(openGrabbers(), 0);

    // An empty name opens the first device and takes a first frame.
    ASSERT_EQ(vzCameraConnect(u""), 1);
    EXPECT_EQ(vzCameraConnect(u"Cam B"), 0);  // one device at a time
    const CLibQRN& camera = *CameraObject();
    EXPECT_EQ(camera.DeviceName(), u"Cam A");
    EXPECT_EQ(camera.UniqueName().substr(0, 2), u"uA");
    EXPECT_EQ(camera.UniqueName().size(), CLibQRN::kMaxName);  // an unterminated name is cut, not overrun
    EXPECT_EQ(camera.DisplayName(), u"Display A");
    EXPECT_EQ(std::u16string(vzPropGetStr(nullptr, 84)), u"Cam A");
    EXPECT_EQ(vzPropGetInt(nullptr, 86), 64);
    EXPECT_EQ(vzPropGetInt(nullptr, 87), 48);
    EXPECT_EQ(vzPropGetInt(nullptr, 88), 24);
    EXPECT_EQ(vzPropGetInt(nullptr, 89), 3);
    EXPECT_EQ(vzPropGetInt(nullptr, 91), 64 * 3 * 48);
    const CQyDib& picture = camera.GetPicture();
    EXPECT_EQ(&picture, &camera.CameraPicture());
    EXPECT_EQ(vzPropGetHandle(nullptr, 90), picture.Bits());
    EXPECT_EQ(frames(), 1);
    // The library's last row (bytes from 47 x 192, frame 1) is the picture's first stored row.
    EXPECT_EQ(picture.Bits()[0], static_cast<uint8_t>(47 * 192 + 1));
    EXPECT_EQ(picture.Bits()[47 * 192], 1);

    ASSERT_EQ(vzCameraShot(), 1);
    EXPECT_EQ(picture.Bits()[47 * 192], 2);
    // A frame the library does not give keeps the picture as it was.
    setNoImage(1);
    EXPECT_EQ(vzCameraShot(), 0);
    EXPECT_EQ(picture.Bits()[47 * 192], 2);
    setNoImage(0);

    EXPECT_EQ(vzCameraDisconnect(), 1);
    EXPECT_EQ(vzCameraDisconnect(), 0);
    EXPECT_EQ(vzCameraShot(), 0);
    EXPECT_EQ(openGrabbers(), 0);
    EXPECT_EQ(vzPropGetInt(nullptr, 86), 0);

    // By unique name.
    ASSERT_EQ(vzCameraConnect(u"uB"), 1);
    EXPECT_EQ(CameraObject()->DeviceName(), u"Cam B");
    EXPECT_EQ(vzCameraDisconnect(), 1);

    // A format no picture can hold is not kept open: no frame could be stored.
    setFormat(64, 48, 12);
    EXPECT_EQ(vzCameraConnect(u"Cam A"), 0);
    EXPECT_EQ(openGrabbers(), 0);
    setFormat(1, 48, 24);
    EXPECT_EQ(vzCameraConnect(u"Cam A"), 0);
    setFormat(64, 48, 24);

    // Closing the library disconnects and deletes the camera object.
    ASSERT_EQ(vzCameraConnect(u"Cam A"), 1);
    EXPECT_EQ(vzQRN_CloseLibrary(), 1);
    EXPECT_EQ(CameraObject(), nullptr);
    EXPECT_EQ(vzQRN_CloseLibrary(), 0);
    EXPECT_EQ(vzCameraShot(), 0);
    EXPECT_EQ(vzPropGetInt(nullptr, 80), 0);
}

}  // namespace
}  // namespace vz_service_test
