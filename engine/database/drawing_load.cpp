// Loading and saving whole drawings: files by name and memory images, on the format of drawing_file.cpp.

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "database/drawing.h"
#include "database/drawing_file.h"
#include "database/events.h"
#include "database/qy_bri.h"
#include "foundation/backup_copy.h"
#include "foundation/path_text.h"
#include "foundation/path_too_long.h"
#include "foundation/referenced_path.h"
#include "foundation/utf_convert.h"
#include "foundation/vz_stream.h"

namespace {

constexpr char16_t kNativeExtension[] = u"vzd";

}  // namespace

bool IsNativeDrawingFile(std::u16string_view name) { return GetFileExtension(name) == kNativeExtension; }

std::u16string DrawingNameTooLongText(std::u16string_view name) {
    return PathTooLongText(u"FILE_PATH_LONG", u"FILE_PATH_LONG_PLACES", UpToTerminator(name), VzDrawing::kMaxFileName);
}

// The settings a reset to the defaults keeps: a load that fails puts back the values they had before it,
// so that nothing of a damaged file stays in the drawing.
struct VzDrawing::KeptSettings {
    std::u16string description;
    uint32_t fillColor = 0;
    double ltScale = 0.0;
    int32_t defaultLineWeight = 0;
    double lwScale = 0.0;
    int32_t lwDisplay = 0;
    VzUnitsRecord units{};
    VzGridPrm grid;
    VzOsnapPrm osnap;
    VzPtrackPrm ptrack;
    VzSheetPrm rectSnap;
    uint8_t extentsWithOffLayers = 0;
    uint8_t fillStylesShown = 0;

    explicit KeptSettings(const VzDrawing& d)
        : description(d.description),
          fillColor(d.fillColor),
          ltScale(d.ltScale),
          defaultLineWeight(d.defaultLineWeight),
          lwScale(d.lwScale),
          lwDisplay(d.lwDisplay),
          units(d.units),
          grid(d.grid),
          osnap(d.osnap),
          ptrack(d.ptrack),
          rectSnap(d.rectSnap),
          extentsWithOffLayers(d.extentsWithOffLayers),
          fillStylesShown(d.fillStylesShown) {}

    void Restore(VzDrawing& d) const {
        d.description = description;
        d.fillColor = fillColor;
        d.ltScale = ltScale;
        d.defaultLineWeight = defaultLineWeight;
        d.lwScale = lwScale;
        d.lwDisplay = lwDisplay;
        d.units = units;
        d.grid = grid;
        d.osnap = osnap;
        d.ptrack = ptrack;
        d.rectSnap = rectSnap;
        d.extentsWithOffLayers = extentsWithOffLayers;
        d.fillStylesShown = fillStylesShown;
    }
};

bool VzDrawing::ReadFile(std::u16string_view name, std::u16string* errorText, bool headerOnly) {
    const std::u16string path(name);
    VzStream s;
    if (!StreamOpenRead(s, path.c_str()))
        return false;
    // Files of old versions hold narrower object ids.
    s.idsByVersion = true;
    const bool ok = Read(s, errorText, headerOnly) && !s.error;
    StreamClose(s);
    return ok;
}

bool VzDrawing::ReadHeaderOnly(std::u16string_view name, std::u16string* errorText) {
    // The header goes into a scratch drawing and replaces this drawing's values only when all of it read.
    VzDrawing scratch;
    if (!scratch.ReadFile(name, errorText, true))
        return false;
    identifier = scratch.identifier;
    description = std::move(scratch.description);
    userInts = scratch.userInts;
    userDoubles = scratch.userDoubles;
    userTexts = std::move(scratch.userTexts);
    extraData = std::move(scratch.extraData);
    extraDataSize = scratch.extraDataSize;
    scratch.extraDataSize = 0;
    return true;
}

bool VzDrawing::LoadFile(std::u16string_view name, std::u16string* errorText, VzProgressBox* progress,
                         bool headerOnly) {
    VzEventsOffScope eventsOff;
    const bool native = IsNativeDrawingFile(name);
    if (native && headerOnly) {
        loading = 1;
        const bool ok = ReadHeaderOnly(name, errorText);
        loading = 0;
        return ok;
    }

    // The drawing is named after the file it reads (a name written on Windows is found with '/'), so that
    // a save under its own name replaces that very file. A name it cannot keep whole is refused before
    // anything changes.
    std::u16string path;
    if (!ResolveReferencedPath(name, u"", path))
        path.assign(UpToTerminator(name));
    if (errorText)
        errorText->clear();
    if (!FileNameFits(path)) {
        if (errorText)
            *errorText = DrawingNameTooLongText(path);
        return false;
    }

    transparencyPresent = 0;
    progressBox = progress;
    const KeptSettings kept(*this);
    const std::u16string keptName = fileName;
    fileName = path;
    Clear(true);

    // Other formats come through the import plug-ins.
    loading = 1;
    bool ok = false;
    if (native) {
        ok = ReadFile(path, errorText, false);
    } else if (const auto import = EngineDrawingPlugins().importFile) {
        // A plug-in adds what it reads to an empty drawing with the standard tables and the model space,
        // through the same functions a host uses.
        ResetToDefaults();
        kept.Restore(*this);
        fileName = path;
        std::u16string pluginError;
        ok = import(*this, path, pluginError);
        if (!ok && errorText)
            *errorText = std::move(pluginError);
    }
    loading = 0;
    if (ok)
        ok = PostLoad(progress);
    if (ok) {
        SetFileName(path);
    } else {
        // Never half-read: emptied to the defaults, with the settings and the file name of before.
        ResetToDefaults();
        kept.Restore(*this);
        fileName = keptName;
    }
    changed = 0;
    progressBox = nullptr;
    undo.Clear();
    BriShared().raster.Clear();  // a drawing comparison's result
    return ok;
}

bool VzDrawing::LoadFromMemory(const void* image, size_t size) {
    VzStream s;
    // The stream only reads from the image. No image (or no size) fails the read.
    if (image && size > 0)
        StreamOpenMemory(s, const_cast<void*>(image), size);
    else
        s.error = true;
    return LoadMemoryStream(s);
}

bool VzDrawing::LoadFromMemoryImage(const void* image) {
    VzStream s;
    StreamOpenMemoryImage(s, image);
    return LoadMemoryStream(s);
}

bool VzDrawing::LoadMemoryStream(VzStream& s) {
    VzEventsOffScope eventsOff;
    const KeptSettings kept(*this);
    // A memory load leaves the changed flag as it was (the setters the reader calls would raise it).
    const uint8_t keptChanged = changed;
    Clear(true);
    loading = 1;
    bool ok = Read(s, nullptr, false) && !s.error;
    loading = 0;
    StreamClose(s);
    if (ok) {
        fileName.clear();
        ok = PostLoad(nullptr);
    }
    if (!ok) {
        ResetToDefaults();
        kept.Restore(*this);
    }
    changed = keptChanged;
    return ok;
}

int64_t VzDrawing::SaveToMemory(void* buffer, size_t size) const {
    VzStream s;
    if (!buffer || size == 0) {
        // A counting stream: measures only. A drawing that cannot be written gives 0, not a size.
        StreamOpenMemory(s, nullptr, std::numeric_limits<uint64_t>::max());
        const bool ok = Write(s, nullptr, 0);
        const uint64_t count = StreamClose(s);
        return ok ? static_cast<int64_t>(count) + 8 : 0;
    }
    StreamOpenMemory(s, buffer, size);
    const bool ok = Write(s, nullptr, 0);
    const uint64_t count = StreamClose(s);
    if (ok && !s.error)
        return static_cast<int64_t>(count) + 8;
    // The buffer was too small (the image in it is cut): the result tells the size it needs.
    return SaveToMemory(nullptr, 0);
}

bool VzDrawing::SaveFile(std::u16string_view name, const void* preview, size_t previewSize, void* callerValue,
                         VzProgressBox* progress) {
    // A name the drawing cannot keep whole is refused: a cut one would name another file.
    if (!FileNameFits(name))
        return false;
    progressBox = progress;
    bool ok = false;
    if (!IsNativeDrawingFile(name)) {
        // The caller's value goes to the export plug-in. Whatever the plug-in changes of the units and
        // display record through the engine's functions while it writes is undone afterwards: a save leaves
        // the drawing's settings as they were.
        if (const auto exportFile = EngineDrawingPlugins().exportFile) {
            const VzUnitsRecord keptUnits = units;
            ok = exportFile(*this, name, preview, previewSize, callerValue);
            units = keptUnits;
        }
    } else {
        const std::u16string path(name);
        VzStream s;
        if (StreamOpenWrite(s, path.c_str())) {
            ok = Write(s, preview, previewSize);
            if (!ok)
                s.error = true;  // the temporary file is dropped, the old file stays
            StreamClose(s);
            ok = ok && !s.error;
        }
    }
    if (ok) {
        changed = 0;
        SetFileName(name);
    }
    progressBox = nullptr;
    return ok;
}

DrawingPluginServices& EngineDrawingPlugins() {
    static DrawingPluginServices services;
    return services;
}

bool SaveDrawingWithBackup(VzDrawing& drawing, std::u16string_view name, bool makeBackup, const void* preview,
                           size_t previewSize, std::u16string* error) {
    if (!VzDrawing::FileNameFits(name)) {
        if (error)
            *error = DrawingNameTooLongText(name);
        return false;  // before the backup: nothing is written
    }
    if (makeBackup && !name.empty() && PathsEqual(name, drawing.GetFileName()))
        MakeBackupCopy(name);  // only when the file exists; a failed copy does not stop the save
    VzPluginErrorBuffer pluginError;
    const bool ok = drawing.SaveFile(name, preview, previewSize, &pluginError, nullptr);
    if (error)
        *error = ok ? std::u16string() : pluginError.Text();
    return ok;
}

std::u16string VzPluginErrorBuffer::Text() const {
    size_t n = 0;
    while (n < kChars && chars[n] != 0)
        ++n;
    return std::u16string(chars, n);
}

bool ReadDrawingFileService(VzDrawing& drawing, std::u16string_view path, std::u16string& error) {
    return drawing.LoadFile(path, &error, nullptr, false);
}
