#include "service/plugin_host.h"

#include "service/plugin_records.h"

namespace {

VzFileTypeLists g_fileTypes;

// Entry 0 is the engine's own type; then one entry per extension of every enabled record of the kind, in
// record order, each with the record's whole filter text. Entries beyond the list's capacity are left out.
void FillList(std::array<VzFileType, VzFileTypeLists::kCapacity>& list, size_t& count, int32_t kind) {
    list[0].Set(kNativeDrawingExt, kNativeDrawingFilter);
    count = 1;
    for (const auto& record : EnginePlugins().records) {
        if (!record->enabled || record->kind != kind)
            continue;
        for (const std::u16string& ext : record->ExtensionList())
            if (count < list.size())
                list[count++].Set(ext, record->filter);
    }
}

}  // namespace

VzFileTypeLists& EngineFileTypes() { return g_fileTypes; }

// The scan finds no plug-in libraries yet, and the enable list has nothing to apply to or to write (an
// existing list file is left as it is for the plug-ins it names).
int ScanPlugins() { return 0; }

void LoadPluginList(std::u16string_view path) {}

void SavePluginList(std::u16string_view path) {}

void BuildFileFilters() {
    VzFileTypeLists& lists = g_fileTypes;
    lists.Reset();
    FillList(lists.open, lists.openCount, kVzPluginImport);
    FillList(lists.save, lists.saveCount, kVzPluginExport);
}
