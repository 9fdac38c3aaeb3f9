#pragma once

// The engine-wide settings that a property request with a null handle reaches and that views, commands
// and dialogs read directly. The folders, names and the version live in the engine globals
// (service/engine_globals.h), the raster print options in the engine settings (service/engine_settings.h),
// the selection settings in their own record (database/selection_settings.h), the navigator's window
// geometry (201..204) with the navigator (view/view_navigator.h), the dialog icons with the
// dialogs (dialogs/dialog_icons.h), the ruler-corner picture (22) and the object-snap display (226..230)
// with the views (view/view_rulers.h, view/view_settings.h) and the smallest text drawn in outlines (41)
// with the texts (fonts/text_outline.h, EngineTextDisplay); this record holds the rest. Colours
// are 0x00BBGGRR.

#include <cstdint>
#include <string>
#include <string_view>

class VzDbBlock;

struct VzGlobalProps {
    // The input box's text (23), at most 7999 characters.
    std::u16string inputText;

    // Raster drawing switches (250..252).
    bool rasterFill = true;
    bool rasterColor = true;
    bool rasterNoPrint = false;

    // Display and editing switches.
    bool enumDeleted = false;         // 30: the block entity walk also returns deleted entities
    bool progress = true;             // 33
    // The watermark (36..38) is the views' own record: VzWindow::WatermarkSettings().
    // The undo message switch (40) is the views' own: EngineViewGlobals().undoMessage.

    // Camera (81): device index used by the device-name read.
    int32_t cameraDeviceIndex = 0;

    // Values kept for the host (232, 233, 260..262).
    double spare1 = 0.01;     // >= 0
    int32_t spare2 = 65535;
    int32_t spare3 = 15;      // -30..30
    int32_t spare4 = 5;       // -30..30
    int32_t spare5 = 0;       // 0..12

    // Results of the last TIN edge query (270..272), set by the TIN functions.
    void* tinEdgePoint1 = nullptr;
    void* tinEdgePoint2 = nullptr;
    void* tinEdgeTriangle = nullptr;

    // Host-driven block insertion (5531..5548): the block dialogs' record (dialogs/block_dialogs.h).

    // Back to the values at library load, the text display setting (41) included.
    void Reset();
};

// The engine's one record.
VzGlobalProps& EngineGlobalProps();

// The folder resolution behind the folder properties 13 (fonts), 14 (language files), 16 (a further folder
// of the host) and 17 (configuration): "." and ".." alone or followed by a separator and a path are taken
// from the engine folder and its parent, any other text beginning with "." is refused, other texts are
// taken as they are (at most 254 characters). The folder must exist and not be hidden; the configuration
// folder must also be writable. On success the folder is stored (with '/' separators, without a trailing
// one) and true returned; else nothing changes.
bool ResolveFolderProperty(std::u16string_view text, int32_t id);

// The paint settings (131..133, 141..150, 161..169; service/paint_settings.h) as global properties: a put
// reads the register of the setting's own kind and returns false for a read-only id or a refused value;
// a get fills that register. Both return false for an id that is no paint setting.
bool IsPaintSettingId(int32_t id);
bool PaintSettingPut(int32_t id);
bool PaintSettingGet(int32_t id);
