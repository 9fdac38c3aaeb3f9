#include "service/engine_start.h"

#include "database/block_table.h"
#include "database/drawing_file.h"
#include "database/external_drawings.h"
#include "foundation/lang_table.h"
#include "service/builtin_fonts.h"
#include "service/default_printer.h"
#include "service/default_texts.h"
#include "service/engine_folders.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"
#include "database/selection.h"
#include "database/selection_settings.h"
#include "fonts/font_face_cache.h"
#include "fonts/font_registry.h"
#include "service/hot_keys.h"
#include "service/plugin_drawing_files.h"
#include "service/plugin_host.h"
#include "service/plugin_records.h"
#include "service/recent_files.h"

namespace {

VzEngineStartState g_startState;

// The recent-files list offers the files of every type the engine can open. An extension that is enabled
// already (by an earlier start) is not added again, so the filter does not grow with every restart.
void EnableRecentFileTypes() {
    VzMruList& mru = EngineMruList();
    const VzFileTypeLists& types = EngineFileTypes();
    for (size_t i = 0; i < types.openCount; ++i) {
        const std::u16string& ext = types.open[i].extension;
        if (ext.empty())
            MruEnableFileExt(mru, nullptr);
        else if (!MruIsExtEnabled(mru, ext))
            MruEnableFileExt(mru, ext.c_str());
    }
}

}  // namespace

VzEngineStartState& EngineStartState() { return g_startState; }

int EngineInitialize() {
    if (++g_startState.startCount > 1)
        return 0;
    const VzEngineGlobals& g = EngineGlobals();

    EngineSettings().pointsFolder = g.engineFolder;
    ReadEngineSettings(JoinPath(g.configFolder, g.settingsFileName));
    SetDefaultHotKeys(EngineHotKeys());
    // The user's hot-key file, when there is one, replaces the defaults; a damaged one leaves them.
    ReadHotKeyFile(JoinPath(g.configFolder, g.hotKeyFileName), EngineHotKeys());
    LoadBuiltinFonts();
    ScanVectorFonts();
    LoadFontMapFile(EngineFonts(), JoinPath(g.configFolder, g.fontMapFileName));
    ScanPlugins();
    LoadPluginList(JoinPath(g.configFolder, g.pluginListFileName));
    BuildFileFilters();
    RegisterDrawingPlugins();
    SetDefaultTexts();
    g_startState.noPrinter = !QueryDefaultPrinter();
    EnableRecentFileTypes();
    MruLoad(EngineMruList(), JoinPath(g.configFolder, g.recentFilesFileName));
    // Block imports and external references read drawing files through the engine's own reader, unless
    // the host has put a reader of its own in place already.
    BlockImportServices& imports = EngineBlockImportServices();
    if (!imports.loadDrawing)
        imports.loadDrawing = ReadDrawingFileService;
    return 1;
}

int EngineUninitialize(int save) {
    if (g_startState.startCount == 0)
        return 0;
    if (--g_startState.startCount != 0)
        return 0;
    const VzEngineGlobals& g = EngineGlobals();
    if (save && g.saveSettings) {
        MakeFolders(g.configFolder);
        // Each file is written on its own: one that cannot be written does not keep the others back.
        SaveFontMapFile(EngineFonts());
        WriteEngineSettings(JoinPath(g.configFolder, g.settingsFileName));
        SavePluginList(JoinPath(g.configFolder, g.pluginListFileName));
        MruSave(EngineMruList());
    }
    // The external drawings loaded for external references go with the engine, and so do the system
    // faces it kept open for fonts to come.
    InitXrefDrwList();
    ClearFontFaceCache();
    return 1;
}

void ResetEngineServices() {
    ResetEngineGlobals();
    g_startState.Reset();
    EngineSettings().Reset();
    EngineSelSettings().Reset();
    EngineSelectionState().Reset();
    EngineLangTableState().Reset();
    EngineHotKeys().Reset();
    EngineFonts().Reset();
    EngineFileTypes().Reset();
    EnginePlugins().Reset();
    EngineMruList().Reset();
    EngineBlockImportServices().Reset();
    EngineDrawingPlugins().Reset();
    InitXrefDrwList();
    ClearFontFaceCache();
}
