// The global properties: a property request with a null handle. Each id reads and writes the register of
// its own kind (the icon, ruler-picture, raster-file and insertion-block ids look at the kind they are
// given). A write outside a range returns 0 and keeps the value; a read of a known id returns 1.
//
// The paint settings (131..169) have their own handler (props_global_paint.cpp). The camera reads (80..91) answer with the registers cleared while the camera library is not
// initialised, and the device reads while no device is open.

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "api/api_frame.h"
#include "api/api_paint_image.h"
#include "api/global_props.h"
#include "dialogs/block_dialogs.h"
#include "api/prop_dispatch.h"
#include "api/vizenta_ids.h"
#include "database/block.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/selection_settings.h"
#include "dialogs/dialog_icons.h"
#include "fonts/text_outline.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/dib_draw.h"
#include "service/camera_grabber.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "service/paint_settings.h"
#include "view/view_navigator.h"
#include "view/view_rulers.h"
#include "view/view_settings.h"
#include "view/view_window.h"

namespace {

// Part of the state behind the global property ids. The rest lives in the view, navigator, dialog,
// paint and engine settings objects, which the lookup helpers below reach by pointer.
// GlobalPropPut and GlobalPropGet both walk the same order of tables (texts, paint settings,
// flags, ranged ints, selection settings) before their own switch, so an id placed in a lookup
// helper becomes readable and writable at once, while an id handled in a switch needs a case in
// each.
VzGlobalProps g_globalProps;

// The property ids as hosts know them.
using vzapi::VZ_PROP_G_VERSION;
using vzapi::VZ_PROP_G_APPNAME;
using vzapi::VZ_PROP_G_HELPFILE;
using vzapi::VZ_PROP_G_DIRENGINE;
using vzapi::VZ_PROP_G_DIRFONTS;
using vzapi::VZ_PROP_G_DIRLANG;
using vzapi::VZ_PROP_G_DIRAUX;
using vzapi::VZ_PROP_G_DIRCONFIG;
using vzapi::VZ_PROP_G_ICONSMALL;
using vzapi::VZ_PROP_G_ICONBIG;
using vzapi::VZ_PROP_G_RULERBITMAP;
using vzapi::VZ_PROP_G_INPUTTEXT;
using vzapi::VZ_PROP_G_PRNRAS_ON;
using vzapi::VZ_PROP_G_PRNRAS_FILE;
using vzapi::VZ_PROP_G_PRNRAS_BUTTON;
using vzapi::VZ_PROP_G_PRNRAS_FILEOPT;
using vzapi::VZ_PROP_G_POINTPIXELS;
using vzapi::VZ_PROP_G_ENUMDELETED;
using vzapi::VZ_PROP_G_CONSTANT;
using vzapi::VZ_PROP_G_PROGRESS;
using vzapi::VZ_PROP_G_DEFEXT;
using vzapi::VZ_PROP_G_WATERMARK;
using vzapi::VZ_PROP_G_WATERMARKH;
using vzapi::VZ_PROP_G_WATERMARKC;
using vzapi::VZ_PROP_G_TABINPUT;
using vzapi::VZ_PROP_G_UNDOMSG;
using vzapi::VZ_PROP_G_TEXTMINPIX;
using vzapi::VZ_PROP_G_PANCOARSE;
using vzapi::VZ_PROP_G_SHOWEXTENTS;
using vzapi::VZ_PROP_G_RELOADASK;
// SelectionField subtracts 50 from the id, so 51 maps to its case 1 and 68 to its case 18. These
// bounds must move together with that switch.
constexpr int32_t kSelectionFirstId = 51;  // the 18 selection settings, 51..68
constexpr int32_t kSelectionLastId = 68;
using vzapi::VZ_PROP_G_CAM_NDEV;
using vzapi::VZ_PROP_G_CAM_DEVINDEX;
using vzapi::VZ_PROP_G_CAM_DEVNAME;
using vzapi::VZ_PROP_G_CAM_CONNECTED;
using vzapi::VZ_PROP_G_CAM_NAME;
using vzapi::VZ_PROP_G_CAM_PERIOD;
using vzapi::VZ_PROP_G_CAM_WIDTH;
using vzapi::VZ_PROP_G_CAM_HEIGHT;
using vzapi::VZ_PROP_G_CAM_BITS;
using vzapi::VZ_PROP_G_CAM_FORMAT;
using vzapi::VZ_PROP_G_CAM_DATA;
using vzapi::VZ_PROP_G_CAM_DATASIZE;
using vzapi::VZ_PROP_G_PT10001_CENTER;
using vzapi::VZ_PROP_G_PT10000_RING;
using vzapi::VZ_PROP_G_NAV_X;
using vzapi::VZ_PROP_G_NAV_Y;
using vzapi::VZ_PROP_G_NAV_W;
using vzapi::VZ_PROP_G_NAV_H;
using vzapi::VZ_PROP_G_OSNAP_MARKER;
using vzapi::VZ_PROP_G_OSNAP_APERTURE;
using vzapi::VZ_PROP_G_OSNAP_MARKERSIZE;
using vzapi::VZ_PROP_G_OSNAP_APERTURESIZE;
using vzapi::VZ_PROP_G_OSNAP_MARKERCOLOR;
using vzapi::VZ_PROP_G_SPARE1;
using vzapi::VZ_PROP_G_SPARE2;
using vzapi::VZ_PROP_G_RASFILL;
using vzapi::VZ_PROP_G_RASCOLOR;
using vzapi::VZ_PROP_G_RASNOPRINT;
using vzapi::VZ_PROP_G_SPARE3;
using vzapi::VZ_PROP_G_SPARE4;
using vzapi::VZ_PROP_G_SPARE5;
using vzapi::VZ_PROP_G_TINEDGE_PT1;
using vzapi::VZ_PROP_G_TINEDGE_PT2;
using vzapi::VZ_PROP_G_TINEDGE_TRI;
using vzapi::VZ_PROP_BLKREF_NAME;
using vzapi::VZ_PROP_BLKREF_POSX;
using vzapi::VZ_PROP_BLKREF_POSY;
using vzapi::VZ_PROP_BLKREF_SCALE;
using vzapi::VZ_PROP_BLKREF_SCX;
using vzapi::VZ_PROP_BLKREF_SCY;
using vzapi::VZ_PROP_BLKREF_ROTATION;
using vzapi::VZ_PROP_BLKREF_ASKPOS;
using vzapi::VZ_PROP_BLKREF_ASKSCALE;
using vzapi::VZ_PROP_BLKREF_ASKROT;
using vzapi::VZ_PROP_BLKREF_LAST;

// Watermark and raster file texts beyond their limit are cut and still accepted, whereas a folder
// text beyond its limit is refused, since a shortened path would name another folder.
constexpr size_t kMaxWatermarkChars = 31;
constexpr size_t kMaxRasterFileChars = 255;
// Applies to folder texts that do not start with a dot. The stored form of both sorts is checked
// against kMaxFolderChars afterwards.
constexpr size_t kMaxFolderTextChars = 254;

// The picture behind a handle a host may give for the ruler corner: its paint image's, or the camera's.
const CQyDib* HostPicture(const void* handle) {
    // Paint images are looked up first. The camera's picture counts only when its address is the
    // very handle given, so an unknown handle gives null.
    if (const CPaintImage* image = FindPaintImage(handle))
        return &image->picture;
    const CQyDib* camera = EngineCameraPicture().Current(false);
    return camera && camera == handle ? camera : nullptr;
}

// The picture as a device bitmap of the screen; null when it is empty or cannot be made.
std::shared_ptr<const VzBitmap> DeviceBitmapOf(const CQyDib& picture) {
    // Running out of memory is turned into the same null as a failed conversion, so callers have
    // one failure to test.
    try {
        auto bitmap = std::make_shared<VzBitmap>();
        if (!CreateDeviceBitmap(picture, *bitmap))
            return nullptr;
        return bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// An int setting with an accepted range.
bool PutRanged(int32_t& field, int32_t value, int32_t low, int32_t high) {
    // Both bounds are inclusive. With 3 and 15, a value of 15 is stored, while 16 returns false
    // and the field keeps its old value.
    if (value < low || value > high)
        return false;
    field = value;
    return true;
}

// The 18 selection settings in table order: a pointer to the int field, or to the bool field.
struct SelField {
    // For a listed id exactly one of the two pointers is set. The callers test flag first and
    // otherwise use number without a null check.
    int32_t* number = nullptr;
    bool* flag = nullptr;
    // Entries that name no bounds keep the full int32 range, so PutRanged accepts whatever value
    // they are given.
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
};

// Returns pointers into the settings passed in, so a write through them takes effect there
// directly. The default case leaves both pointers null, and callers must therefore check the id
// against kSelectionFirstId and kSelectionLastId before they use the result.
SelField SelectionField(VzSelSettings& s, int32_t id) {
    switch (id - 50) {
    case 1: return {&s.pickBoxSize, nullptr, 2, 15};
    case 2: return {nullptr, &s.pickByRect};
    case 3: return {nullptr, &s.pickDrag};
    case 4: return {nullptr, &s.pickAdd};
    case 5: return {nullptr, &s.pickByLayer};
    case 6: return {nullptr, &s.pickInPolygon};
    case 7: return {nullptr, &s.pickInFilledPolygon};
    case 8: return {nullptr, &s.pickInImage};
    case 9: return {&s.colorLine1};
    case 10: return {&s.colorLine2};
    case 11: return {&s.colorFill};
    case 12: return {nullptr, &s.hatchFill};
    case 13: return {nullptr, &s.enableGrips};
    case 14: return {&s.gripSize, nullptr, 2, 15};
    case 15: return {&s.gripColorFill};
    case 16: return {&s.gripColorBorder};
    case 17: return {&s.gripEntityLimit, nullptr, 1, 50};
    case 18: return {nullptr, &s.gripNumbers};
    default: return {};
    }
}

// Maps an id to the live bool behind it, wherever that is kept. Null means the id is not one of
// these flags, and the caller goes on to its next table. Get and put share this function, so both
// work on the same field.
bool* FlagOf(VzGlobalProps& g, int32_t id) {
    switch (id) {
    case VZ_PROP_G_POINTPIXELS: return &VzWindow::PointDisplaySettings().negativeInPixels;
    case VZ_PROP_G_ENUMDELETED: return &g.enumDeleted;
    case VZ_PROP_G_PROGRESS: return &g.progress;
    case VZ_PROP_G_TABINPUT: return &EngineViewGlobals().tabInput;
    case VZ_PROP_G_UNDOMSG: return &EngineViewGlobals().undoMessage;
    case VZ_PROP_G_PANCOARSE: return &VzWindow::RenderOptionSettings().panCoarse;
    case VZ_PROP_G_SHOWEXTENTS: return &VzWindow::RenderOptionSettings().showExtents;
    case VZ_PROP_G_OSNAP_MARKER: return &EngineViewGlobals().osnapMarkers;
    case VZ_PROP_G_OSNAP_APERTURE: return &EngineViewGlobals().osnapApertureShown;
    case VZ_PROP_G_RASFILL: return &g.rasterFill;
    case VZ_PROP_G_RASCOLOR: return &g.rasterColor;
    case VZ_PROP_G_RASNOPRINT: return &g.rasterNoPrint;
    case VZ_PROP_BLKREF_ASKPOS: return &BlockDialogsState().askPosition;
    case VZ_PROP_BLKREF_ASKSCALE: return &BlockDialogsState().askScale;
    case VZ_PROP_BLKREF_ASKROT: return &BlockDialogsState().askRotation;
    default: return nullptr;
    }
}

// Does for the flags kept in the engine settings what FlagOf does for the others. The raster file
// id is not listed because it carries both a text and a bool and needs the kind to tell them
// apart.
bool* SettingsFlagOf(int32_t id) {
    VzEngineSettings& s = EngineSettings();
    switch (id) {
    case VZ_PROP_G_PRNRAS_ON: return &s.rasterPrintOn;
    case VZ_PROP_G_PRNRAS_BUTTON: return &s.rasterPrintButton;
    case VZ_PROP_G_PRNRAS_FILEOPT: return &s.rasterPrintFileOptions;
    default: return nullptr;
    }
}

// Int settings with their accepted ranges.
struct RangedInt {
    // Null marks an id that is not a ranged int. Callers test this before they look at the bounds.
    int32_t* field = nullptr;
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
};

// Gives the live field together with the bounds a write must meet. A read uses only the field, so
// the bounds do not filter a value set by other means. An entry without bounds, such as a colour,
// takes the full int32 range, and one with a single bound is limited from below only.
RangedInt RangedIntOf(VzGlobalProps& g, int32_t id) {
    switch (id) {
    case VZ_PROP_G_WATERMARKH: return {&VzWindow::WatermarkSettings().height, 10, 100};
    case VZ_PROP_G_WATERMARKC: return {&VzWindow::WatermarkSettings().color};
    case VZ_PROP_G_TEXTMINPIX: return {&EngineTextDisplay().minPixels, 3, 15};
    // Three consecutive ids address the elements of one pattern array: 191 is element 0 of
    // pattern10001 and 193 is element 2. Ids 194 to 196 do the same for pattern10000.
    case 191: return {&VzWindow::PointDisplaySettings().pattern10001[0]};
    case 192: return {&VzWindow::PointDisplaySettings().pattern10001[1]};
    case 193: return {&VzWindow::PointDisplaySettings().pattern10001[2]};
    case 194: return {&VzWindow::PointDisplaySettings().pattern10000[0]};
    case 195: return {&VzWindow::PointDisplaySettings().pattern10000[1]};
    case 196: return {&VzWindow::PointDisplaySettings().pattern10000[2]};
    case VZ_PROP_G_NAV_X: return {&VzNavigator::SharedGeometry().left, 0};
    case VZ_PROP_G_NAV_Y: return {&VzNavigator::SharedGeometry().top, 0};
    // The width and height have the navigator's own minimum extent as their lower bound, while the
    // left and top positions merely must not be negative.
    case VZ_PROP_G_NAV_W: return {&VzNavigator::SharedGeometry().width, VzNavigator::kMinGeometryExtent};
    case VZ_PROP_G_NAV_H: return {&VzNavigator::SharedGeometry().height, VzNavigator::kMinGeometryExtent};
    case VZ_PROP_G_OSNAP_MARKERSIZE: return {&EngineViewGlobals().osnapMarkerSize, 1, 15};
    case VZ_PROP_G_OSNAP_APERTURESIZE: return {&EngineViewGlobals().osnapAperture, 1, 15};
    case VZ_PROP_G_OSNAP_MARKERCOLOR: return {&EngineViewGlobals().osnapMarkerColor};
    case VZ_PROP_G_SPARE2: return {&g.spare2};
    case VZ_PROP_G_SPARE3: return {&g.spare3, -30, 30};
    case VZ_PROP_G_SPARE4: return {&g.spare4, -30, 30};
    case VZ_PROP_G_SPARE5: return {&g.spare5, 0, 12};
    case VZ_PROP_G_CAM_DEVINDEX: return {&g.cameraDeviceIndex};
    default: return {};
    }
}

std::u16string StoredFolder(std::u16string path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    // The size test keeps a path that is a single slash from becoming empty.
    while (path.size() > 1 && path.back() == u'/')
        path.pop_back();
    return path;
}

// Used for reading only, hence the const result. Writes go through ResolveFolderProperty, which
// tests the folder before storing it and does not accept the engine folder's id.
const std::u16string* FolderOf(const VzEngineGlobals& e, int32_t id) {
    switch (id) {
    case VZ_PROP_G_DIRENGINE: return &e.engineFolder;
    case VZ_PROP_G_DIRFONTS: return &e.fontsFolder;
    case VZ_PROP_G_DIRLANG: return &e.languageFolder;
    case VZ_PROP_G_DIRAUX: return &e.templatesFolder;
    case VZ_PROP_G_DIRCONFIG: return &e.configFolder;
    default: return nullptr;
    }
}

// The camera reads 80, 82..91. Without the camera library, or (84, 86..91) without an open device, the
// registers stay as the dispatcher cleared them.
void GetCameraProp(int32_t id, const VzGlobalProps& g, VzPropExchange& x) {
    // The order of the tests below decides what a host can learn in each state: the device count
    // and name need just the library, the connected flag and the period also need the camera
    // object, and the remaining ids need an open device.
    if (!IsCameraLibraryInitialised())
        return;
    if (id == VZ_PROP_G_CAM_NDEV) {
        x.intValue = CameraDeviceCount();
        return;
    }
    if (id == VZ_PROP_G_CAM_DEVNAME) {
        // The index is the value stored through property 81, which is accepted without bounds. A
        // negative one leaves the text as it was cleared.
        if (g.cameraDeviceIndex >= 0)
            x.SetText(CameraDeviceName(g.cameraDeviceIndex));
        return;
    }
    const CLibQRN* camera = CameraObject();
    if (!camera)
        return;
    if (id == VZ_PROP_G_CAM_CONNECTED) {
        x.SetBool(camera->IsConnected());
        return;
    }
    if (id == VZ_PROP_G_CAM_PERIOD) {
        x.intValue = camera->refreshDelay;
        return;
    }
    // Everything from here on describes the open device, so an unconnected camera leaves the
    // registers cleared.
    if (!camera->IsConnected())
        return;
    const CQyDib& picture = camera->CameraPicture();
    switch (id) {
    case VZ_PROP_G_CAM_NAME: x.SetText(camera->DeviceName()); break;
    case VZ_PROP_G_CAM_WIDTH: x.intValue = camera->ImageWidth(); break;
    case VZ_PROP_G_CAM_HEIGHT: x.intValue = camera->ImageHeight(); break;
    case VZ_PROP_G_CAM_BITS: x.intValue = camera->BitsPerPixel(); break;
    case VZ_PROP_G_CAM_FORMAT: x.intValue = camera->ColourFormat(); break;
    case VZ_PROP_G_CAM_DATA:
        // The address goes into both the handle and the 64-bit register, so a host can fetch it
        // through either kind. The const is cast away only because the handle register is an
        // untyped pointer.
        x.handle = const_cast<uint8_t*>(picture.Bits());
        x.int64Value = static_cast<int64_t>(reinterpret_cast<intptr_t>(x.handle));
        break;
    // The product is formed in 64 bits and then narrowed to the int register. A stride of 1920
    // bytes and 480 rows gives 921600.
    case VZ_PROP_G_CAM_DATASIZE:
        // The pixel bytes a host may read at the address of 90: all rows of the picture's stride.
        x.intValue = static_cast<int32_t>(uint64_t(picture.Stride()) * picture.Rows());
        break;
    default: break;
    }
}

// Returns false only when the id is not a text property, which tells GlobalPropGet to try its
// other tables. An empty text is still a successful read.
bool GetGlobalText(int32_t id, VzPropExchange& x) {
    VzGlobalProps& g = g_globalProps;
    if (id == VZ_PROP_G_INPUTTEXT) {
        x.SetText(g.inputText);
        return true;
    }
    if (id == VZ_PROP_G_WATERMARK) {
        x.SetText(VzWindow::WatermarkSettings().text);
        return true;
    }
    const VzEngineGlobals& e = EngineGlobals();
    if (const std::u16string* folder = FolderOf(e, id)) {
        x.SetText(*folder);
        return true;
    }
    switch (id) {
    case VZ_PROP_G_VERSION:
        x.SetText(e.shortVersionText);
        // The version is the one text here that also sets the bool register, so a read of the bool
        // kind finds true in it.
        x.boolValue = true;
        return true;
    case VZ_PROP_G_APPNAME:
        x.SetText(e.appName);
        return true;
    case VZ_PROP_G_HELPFILE:
        x.SetText(e.helpFileName);
        return true;
    case VZ_PROP_G_DEFEXT:
        x.SetText(e.defaultDrawingExt);
        return true;
    default:
        return false;
    }
}

// A false result has two meanings: the id is no writable text, or its folder was refused.
// GlobalPropPut goes on with the same id in both cases, so a folder id must not be added to its
// later tables, or a refused folder would be written there. The version and the engine folder have
// no case here because they are read only.
bool PutGlobalText(int32_t id, const VzPropExchange& x) {
    switch (id) {
    case VZ_PROP_G_APPNAME:
        SetEngineAppName(x.text);
        return true;
    case VZ_PROP_G_HELPFILE:
        SetEngineHelpFileName(x.text);
        return true;
    case VZ_PROP_G_DIRFONTS:
    case VZ_PROP_G_DIRLANG:
    case VZ_PROP_G_DIRAUX:
    case VZ_PROP_G_DIRCONFIG:
        return ResolveFolderProperty(x.text, id);
    case VZ_PROP_G_INPUTTEXT:
        // Uses the same limit as vzPropPutStr, so a text that came through that function is not
        // shortened again.
        g_globalProps.inputText = CutText(x.text, kVzPropPutTextChars);
        return true;
    case VZ_PROP_G_DEFEXT:
        SetEngineDefaultDrawingExt(x.text);
        return true;
    case VZ_PROP_G_WATERMARK:
        VzWindow::WatermarkSettings().text = CutText(x.text, kMaxWatermarkChars);
        return true;
    default:
        return false;
    }
}

}  // namespace

VzGlobalProps& EngineGlobalProps() { return g_globalProps; }

// Puts the settings back by assigning freshly constructed objects, so the defaults are kept in one
// place, the member initialisers. The state outside this struct must be named here one object at a
// time; a new settings object behind a global property needs its own line. The folders, the engine
// settings and the selection settings are not named here.
void VzGlobalProps::Reset() {
    *this = VzGlobalProps{};
    BlockDialogsState().Reset();
    RulerCornerSetting() = VzRulerCornerSetting{};
    EnginePaintSettings().Reset();
    EngineTextDisplay() = VzTextDisplay{};
    VzWindow::PointDisplaySettings() = VzWindow::PointDisplay{};
    VzWindow::WatermarkSettings() = VzWindow::Watermark{};
    VzWindow::RenderOptionSettings() = VzWindow::RenderOptions{};
    VzNavigator::SharedGeometry() = VzNavigator::Geometry{};
    EngineViewGlobals().ResetOsnapDisplay();
    // The view globals are not replaced as a whole. This one field takes its default from a
    // temporary object, so the default is not repeated here.
    EngineViewGlobals().undoMessage = VzViewGlobals{}.undoMessage;
}

// Checks a folder text and stores it only after the last test has passed, so a refused text leaves
// the former folder in place. A text starting with a dot is resolved against the engine folder,
// others are taken as given. Both are then brought to the stored form before their length and the
// folder itself are tested.
bool ResolveFolderProperty(std::u16string_view text, int32_t id) {
    if (id != VZ_PROP_G_DIRFONTS && id != VZ_PROP_G_DIRLANG && id != VZ_PROP_G_DIRAUX && id != VZ_PROP_G_DIRCONFIG)
        return false;
    // Must precede the look at the first character below, which an empty text does not have.
    if (text.empty())
        return false;
    VzEngineGlobals& e = EngineGlobals();
    std::u16string path;
    if (text[0] == u'.') {
        // "." and ".." alone or followed by a separator; ".x" and the like are refused.
        if (!MakeAbsolutePath(text, e.engineFolder, path))
            return false;
    } else {
        if (text.size() > kMaxFolderTextChars)
            return false;
        path.assign(text);
    }
    // Normalised before the tests so that what is tested is exactly what is stored.
    path = StoredFolder(std::move(path));
    if (path.size() > kMaxFolderChars || !IsUsableFolder(path))
        return false;
    // Only the configuration folder must also be writable.
    if (id == VZ_PROP_G_DIRCONFIG && !IsWritableFolder(path))
        return false;
    switch (id) {
    case VZ_PROP_G_DIRFONTS:
        e.fontsFolder = path;
        break;
    case VZ_PROP_G_DIRLANG:
        e.languageFolder = path;
        break;
    case VZ_PROP_G_DIRAUX:
        e.templatesFolder = path;
        break;
    // The id test at the top lets just four ids through, so what remains here is the configuration
    // folder.
    default:
        e.configFolder = path;
        break;
    }
    return true;
}

// Stores the register that belongs to the id and returns whether the value was accepted. The
// tables are tried in turn: a false from PutGlobalText means go on, but from the paint settings
// onwards the first table that knows the id decides the result. In most cases the register is
// chosen by the id, and kind matters only where a property takes more than one form.
bool GlobalPropPut(int32_t id, int32_t kind) {
    const VzPropExchange& x = EnginePropExchange();
    VzGlobalProps& g = g_globalProps;

    if (PutGlobalText(id, x))
        return true;
    if (IsPaintSettingId(id))
        return PaintSettingPut(id);
    if (bool* flag = FlagOf(g, id)) {
        *flag = x.boolValue;
        return true;
    }
    if (bool* flag = SettingsFlagOf(id)) {
        *flag = x.boolValue;
        return true;
    }
    // An id that is not ranged has a null field and falls through. For a known one the result of
    // PutRanged is final, so an out-of-range value returns false here.
    if (RangedInt r = RangedIntOf(g, id); r.field)
        return PutRanged(*r.field, x.intValue, r.low, r.high);
    // This range test is what guarantees that SelectionField sets one of its two pointers.
    if (id >= kSelectionFirstId && id <= kSelectionLastId) {
        const SelField f = SelectionField(EngineSelSettings(), id);
        if (f.flag) {
            *f.flag = x.boolValue;
            return true;
        }
        return PutRanged(*f.number, x.intValue, f.low, f.high);
    }

    switch (id) {
    case VZ_PROP_G_ICONSMALL:
    case VZ_PROP_G_ICONBIG: {
        const VzDialogIconSize size = id == VZ_PROP_G_ICONSMALL ? VzDialogIconSize::Small : VzDialogIconSize::Big;
        // A handle is accepted without a look at its value, while a file name reports whether its
        // icon could be loaded.
        if (kind == kVzPropHandle) {
            SetDialogIconHandle(size, x.handle);
            return true;
        }
        // A text names an icon file (an empty text removes the icon); a file that cannot be loaded fails.
        if (kind == kVzPropText)
            return SetDialogIconFile(size, x.text);
        return false;  // the integer and 64-bit kinds carry no handle
    }
    case VZ_PROP_G_RULERBITMAP: {
        VzRulerCornerSetting& corner = RulerCornerSetting();
        // The reset comes before any test of kind or value, so each path that returns early leaves
        // the built-in picture, and nothing of an earlier host picture or file stays behind.
        corner = VzRulerCornerSetting{};
        if (kind == kVzPropHandle) {
            // The handle value 1 stands for the built-in picture. GlobalPropGet returns the same 1
            // for it, so a host can write back what it has read. Any other value, null included,
            // turns the built-in picture off.
            if (x.handle != reinterpret_cast<void*>(1)) {
                corner.builtIn = false;
                corner.hostPicture = x.handle;
                // A picture of the host's (a paint image) or the camera's is drawn as it is now.
                if (const CQyDib* picture = HostPicture(x.handle))
                    corner.picture = DeviceBitmapOf(*picture);
            }
            return true;
        }
        // As an integer only 1 is a valid request. The reset above has already carried it out, so
        // just the answer is left to give.
        if (kind == kVzPropInt)
            return x.intValue == 1;
        if (kind != kVzPropText)
            return false;
        // A bitmap file: one that cannot be read leaves the built-in picture; one read but not turned into
        // a picture leaves none.
        CQyDib read;
        if (!read.LoadFile(x.text))
            return false;
        // Cleared before the conversion, so a file that was read but gives no bitmap leaves the
        // corner without a picture and returns false.
        corner.builtIn = false;
        corner.picture = DeviceBitmapOf(read);
        return corner.picture != nullptr;
    }
    // One id for two settings: the text kind is the file name, the bool kind is whether the file
    // is saved. Other kinds are refused.
    case VZ_PROP_G_PRNRAS_FILE: {
        VzEngineSettings& s = EngineSettings();
        if (kind == kVzPropText) {
            s.rasterPrintFileName = CutText(x.text, kMaxRasterFileChars);
            return true;
        }
        if (kind == kVzPropBool) {
            s.rasterPrintSaveFile = x.boolValue;
            return true;
        }
        return false;
    }
    case VZ_PROP_G_RELOADASK:
        // Any value: the reload question asks again about the next existing block.
        ForgetReloadAnswer();
        return true;
    case VZ_PROP_G_CAM_PERIOD: {
        // Needs the camera object; 0 or less switches the refresh off, 1..39 ms would refresh too often.
        CLibQRN* camera = CameraObject();
        // IntOf takes the number according to the kind of the request, so the period is not tied
        // to the int register. A period of 40 is stored, 39 is refused, and 0 or -5 is stored.
        const int32_t period = x.IntOf(kind);
        if (!camera || (period > 0 && period < 40))
            return false;
        camera->refreshDelay = period;
        return true;
    }
    case VZ_PROP_G_SPARE1:
        // Written as a negated comparison so that a NaN, for which each comparison is false, is
        // refused along with negative numbers.
        if (!(x.doubleValue >= 0.0))
            return false;
        g.spare1 = x.doubleValue;
        return true;
    case VZ_PROP_BLKREF_NAME: {
        if (kind != kVzPropHandle)
            return false;
        // The handle must prove to be a block before it is remembered. Otherwise the block named
        // earlier stays.
        VzDbBlock* block = AsBlock(x.handle);
        if (!block)
            return false;
        BlockDialogsState().insertBlock = block;
        return true;
    }
    case VZ_PROP_BLKREF_POSX:
        BlockDialogsState().insertX = x.doubleValue;
        return true;
    case VZ_PROP_BLKREF_POSY:
        BlockDialogsState().insertY = x.doubleValue;
        return true;
    case VZ_PROP_BLKREF_SCALE:
        // Refuses zero, negative numbers and NaN in one test, so the scale factors written through
        // these ids stay positive.
        if (!(x.doubleValue > 0.0))
            return false;
        // Sets both factors at once. The ids SCX and SCY below change one of them and leave the
        // other.
        BlockDialogsState().insertScaleX = BlockDialogsState().insertScaleY = x.doubleValue;
        return true;
    case VZ_PROP_BLKREF_SCX:
    case VZ_PROP_BLKREF_SCY:
        if (!(x.doubleValue > 0.0))
            return false;
        (id == VZ_PROP_BLKREF_SCX ? BlockDialogsState().insertScaleX : BlockDialogsState().insertScaleY) = x.doubleValue;
        return true;
    case VZ_PROP_BLKREF_ROTATION:
        BlockDialogsState().insertRotation = x.doubleValue;
        return true;
    default:
        return false;  // read-only ids and ids that are no global property
    }
}

// Loads the register of the id and returns true for an id it knows, even when there is nothing to
// report. The registers that a property does not fill keep what the dispatcher left in them. The
// tables are tried in the same order as in GlobalPropPut.
bool GlobalPropGet(int32_t id, int32_t kind) {
    VzPropExchange& x = EnginePropExchange();
    VzGlobalProps& g = g_globalProps;

    if (GetGlobalText(id, x))
        return true;
    if (IsPaintSettingId(id))
        return PaintSettingGet(id);
    if (bool* flag = FlagOf(g, id)) {
        x.boolValue = *flag;
        return true;
    }
    if (bool* flag = SettingsFlagOf(id)) {
        x.boolValue = *flag;
        return true;
    }
    if (RangedInt r = RangedIntOf(g, id); r.field) {
        x.intValue = *r.field;
        return true;
    }
    if (id >= kSelectionFirstId && id <= kSelectionLastId) {
        // The range test just above ensures that one of the two pointers is set, so the else
        // branch may use number unchecked.
        const SelField f = SelectionField(EngineSelSettings(), id);
        if (f.flag)
            x.boolValue = *f.flag;
        else
            x.intValue = *f.number;
        return true;
    }
    // 81 is one of the ranged settings above.
    if (id >= VZ_PROP_G_CAM_NDEV && id <= VZ_PROP_G_CAM_DATASIZE) {
        // The result is true whatever the camera's state. A host learns of a missing device from
        // the cleared registers, not from the return value.
        GetCameraProp(id, g, x);
        return true;
    }

    switch (id) {
    case VZ_PROP_G_ICONSMALL:
    case VZ_PROP_G_ICONBIG: {
        void* icon = DialogIconHandle(id == VZ_PROP_G_ICONSMALL ? VzDialogIconSize::Small : VzDialogIconSize::Big);
        x.handle = icon;
        // The handle is repeated as a 64-bit integer for hosts that read it through that kind.
        x.int64Value = static_cast<int64_t>(reinterpret_cast<intptr_t>(icon));
        return true;
    }
    case VZ_PROP_G_RULERBITMAP:
        x.handle = RulerCornerSetting().builtIn ? reinterpret_cast<void*>(1) : RulerCornerSetting().hostPicture;
        return true;
    // Asked with a kind other than text or bool, the read succeeds but fills no register.
    case VZ_PROP_G_PRNRAS_FILE: {
        const VzEngineSettings& s = EngineSettings();
        if (kind == kVzPropText)
            x.SetText(s.rasterPrintFileName);
        else if (kind == kVzPropBool)
            x.boolValue = s.rasterPrintSaveFile;
        return true;
    }
    case VZ_PROP_G_CONSTANT:
        x.intValue = 23;
        return true;
    // Nothing is stored for this id, so a read only confirms that the id is known. Writing it is
    // what has an effect.
    case VZ_PROP_G_RELOADASK:
        return true;
    case VZ_PROP_G_SPARE1:
        x.doubleValue = g.spare1;
        return true;
    // The three edge values can only be read here. GlobalPropPut has no case for them and refuses
    // a write.
    case VZ_PROP_G_TINEDGE_PT1:
        x.handle = g.tinEdgePoint1;
        return true;
    case VZ_PROP_G_TINEDGE_PT2:
        x.handle = g.tinEdgePoint2;
        return true;
    case VZ_PROP_G_TINEDGE_TRI:
        x.handle = g.tinEdgeTriangle;
        return true;
    // The dialog state keeps a plain pointer that can outlast its block, so it must pass the
    // live-handle test before it is handed out.
    case VZ_PROP_BLKREF_NAME:
        // A block deleted since it was named is no block to insert any more.
        x.handle = IsLiveHandle(BlockDialogsState().insertBlock, VzLiveKind::Block) ? BlockDialogsState().insertBlock : nullptr;
        return true;
    case VZ_PROP_BLKREF_POSX:
        x.doubleValue = BlockDialogsState().insertX;
        return true;
    case VZ_PROP_BLKREF_POSY:
        x.doubleValue = BlockDialogsState().insertY;
        return true;
    // The common scale reads as the X factor. After SCX is set to 2 and SCY to 3, this id gives 2.
    case VZ_PROP_BLKREF_SCALE:
    case VZ_PROP_BLKREF_SCX:
        x.doubleValue = BlockDialogsState().insertScaleX;
        return true;
    case VZ_PROP_BLKREF_SCY:
        x.doubleValue = BlockDialogsState().insertScaleY;
        return true;
    case VZ_PROP_BLKREF_ROTATION:
        x.doubleValue = BlockDialogsState().insertRotation;
        return true;
    // Read only, and checked as an entity, not as a block, because it is the inserted reference
    // and not the block it shows.
    case VZ_PROP_BLKREF_LAST:
        // The reference of the last insertion, while it lives.
        x.handle = IsLiveHandle(BlockDialogsState().insertLast, VzLiveKind::Entity) ? BlockDialogsState().insertLast
                                                                                    : nullptr;
        return true;
    default:
        return false;
    }
}
