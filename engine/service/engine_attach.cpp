// The attach and detach steps of the engine library.
#include <charconv>
#include <new>
#include <string>

#include "editing/editing_hooks.h"
#include "entities/block_ops/entity_kinds.h"
#include "entities/hatch/hatch_pattern_places.h"
#include "foundation/geometry/shared_draw_buffers.h"
#include "foundation/utf_convert.h"
#include "service/camera_grabber.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"

#ifndef VZ_VERSION_MAJOR
#define VZ_VERSION_MAJOR 0
#define VZ_VERSION_MINOR 0
#define VZ_VERSION_PATCH 0
#define VZ_VERSION_TWEAK 0
#endif

namespace {

// "%d.%d.%d.%d" of the engine's version.
std::u16string VersionText() {
    const int parts[4] = {VZ_VERSION_MAJOR, VZ_VERSION_MINOR, VZ_VERSION_PATCH, VZ_VERSION_TWEAK};
    std::string text;
    for (int i = 0; i < 4; ++i) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, parts[i]).ptr;
        if (i > 0)
            text.push_back('.');
        text.append(digits, end);
    }
    return FromUtf8(text);
}

// A sub-folder of the engine folder when it is usable, else the engine folder.
std::u16string SubFolderOr(const std::u16string& engineFolder, std::u16string_view name) {
    std::u16string sub = JoinPath(engineFolder, name);
    return IsUsableFolder(sub) ? sub : engineFolder;
}

// The configuration folder: the user's folder for the engine (made when the first file is written to it).
// Only when that cannot be had does the engine folder serve; settings are then saved only when it is
// writable.
void ChooseConfigFolder(VzEngineGlobals& g) {
    const std::u16string user = UserConfigFolder();
    if (!user.empty() && CanHoldFolder(user)) {
        g.configFolder = user;
        return;
    }
    g.configFolder = g.engineFolder;
    if (!IsUsableFolder(g.engineFolder) || !IsWritableFolder(g.engineFolder))
        g.saveSettings = false;
}

std::u16string ExistingFileOrEmpty(const std::u16string& folder, std::u16string_view name) {
    std::u16string path = JoinPath(folder, name);
    return IsExistingFile(path) ? path : std::u16string();
}

void BuildAlphaTable(std::vector<uint8_t>& table) {
    try {
        table.assign(kAlphaTableSize, 0);
    } catch (const std::bad_alloc&) {
        table.clear();
        return;
    }
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b)
            table[a * 256 + b] = static_cast<uint8_t>(static_cast<double>(a) * b / 255.0 + 0.5);
    }
}

VzHatchPatternPlaces HatchPatternPlacesOfEngine() {
    const VzEngineGlobals& g = EngineGlobalsNoAttach();
    return {g.supportFolder, g.defaultHatchPatternFile};
}

constexpr std::u16string_view kLinetypeFileName = u"acadiso.lin";
constexpr std::u16string_view kHatchPatternFileName = u"hatches.pat";

// Where the shipped support files are: beside the engine library, or in the "data" folder beside it.
std::u16string FindSupportFolder(const std::u16string& engineFolder) {
    const auto holdsSupportFiles = [](const std::u16string& folder) {
        return !ExistingFileOrEmpty(folder, kHatchPatternFileName).empty() ||
               !ExistingFileOrEmpty(folder, kLinetypeFileName).empty();
    };
    if (holdsSupportFiles(engineFolder))
        return engineFolder;
    const std::u16string data = JoinPath(engineFolder, u"data");
    return holdsSupportFiles(data) ? data : engineFolder;
}

void Attach(VzEngineGlobals& g, std::u16string_view engineFolder) {
    g = VzEngineGlobals{};
    g.attached = true;

    // The drawing database builds the entity kinds through what the entity library registers.
    RegisterEntityKinds();
    RegisterEditingHooks();
    // Hatches read their pattern files from the engine folder and the default pattern file found below.
    SetHatchPatternPlacesSource(&HatchPatternPlacesOfEngine);

    // Names.
    g.baseName = u"Vizenta";
    g.settingsFileName = g.baseName + u".cfg";
    g.recentFilesFileName = g.baseName + u".mru";
    g.fontMapFileName = g.baseName + u".fmp";
    g.pluginListFileName = g.baseName + u".plc";
    g.hotKeyFileName = g.baseName + u".hky";
    g.appName = CutText(g.baseName, kMaxAppNameChars);

    g.versionText = VersionText();
    g.shortVersionText = CutText(g.versionText, kMaxShortVersionChars);

    g.messageCaption = CutText(g.baseName, kMaxAppNameChars);
    g.printJobName = CutText(g.baseName, kMaxPrintJobNameChars);
    g.helpFileName = u"Vizenta.chm";

    // Folders.
    std::u16string folder(engineFolder);
    while (folder.size() > 1 && (folder.back() == u'/' || folder.back() == u'\\'))
        folder.pop_back();
    g.engineFolder = CutText(folder, kMaxFolderChars);
    g.fontsFolder = SubFolderOr(g.engineFolder, u"Fonts");
    g.templatesFolder = SubFolderOr(g.engineFolder, u"Templates");
    ChooseConfigFolder(g);
    g.languageFolder = g.configFolder;

    // Default files.
    g.supportFolder = FindSupportFolder(g.engineFolder);
    g.defaultLinetypeFile = ExistingFileOrEmpty(g.supportFolder, kLinetypeFileName);
    g.defaultHatchPatternFile = ExistingFileOrEmpty(g.supportFolder, kHatchPatternFileName);

    g.lastFolder = g.engineFolder;
    g.defaultDrawingExt = u"vzd";
    g.fontExtension = u"vzf";
    g.fontSearchFolder = g.fontsFolder;

    BuildAlphaTable(g.alphaTable);
    // The draw buffers every view paints from; a failure leaves them refusing additions (nothing drawn).
    AllocateSharedDrawBuffers();

    // Optional outside libraries; the engine works on without them.
    LoadImageLibrary(g.imageLibrary, g.engineFolder);
    LoadEcwLibrary(g.ecwLibrary, g.engineFolder);
}

}  // namespace

void EnsureEngineAttached() {
    VzEngineGlobals& g = EngineGlobalsNoAttach();
    if (!g.attached)
        Attach(g, EngineModuleFolder());
}

void EngineAttachAt(std::u16string_view engineFolder) {
    ResetEngineGlobals();
    Attach(EngineGlobalsNoAttach(), engineFolder);
}

void EngineDetach() {
    VzEngineGlobals& g = EngineGlobalsNoAttach();
    UnloadEcwLibrary(g.ecwLibrary);
    ResetCameraGrabber();  // a grabber library the host left initialised is closed with the engine
    g.alphaTable.clear();
    g.alphaTable.shrink_to_fit();
    FreeSharedDrawBuffers();
    UnloadImageLibrary(g.imageLibrary);
    g.attached = false;
}
