// The entry points through which the engine's plug-in host uses the library: interface 0 reads DXF files
// into drawings, interface 1 writes drawings as DXF files. The plug-in shows no message: a failure is
// told by the result alone, what an export could not write by the text the host asks for as the option
// "EXP_REPORT", and what an import kept only in part by the option "IMP_REPORT".

#include <string>
#include <string_view>

#include "dxf_export_report.h"
#include "dxf_import.h"
#include "dxf_import_report.h"
#include "dxf_options.h"
#include "dxf_writer.h"
#include "engine_calls.h"
#include "plugin_texts.h"

namespace {

// The mark the host looks for before it loads a library as a plug-in.
__attribute__((used, section(".vizenta_plugin"))) const char kPluginMarker[] = "VIZENTA_PLUGIN DXF exchange";

constexpr int kReadInterface = 0;
constexpr int kWriteInterface = 1;
constexpr int kKindImport = 2;
constexpr int kKindExport = 3;

struct InterfaceTexts {
    const char* name;
    const char* description;
};
constexpr InterfaceTexts kInterfaces[2] = {
    {"Read AutoCAD drawing (DXF)", "Allows to read a drawing of AutoCAD DXF format"},
    {"Write AutoCAD drawing (DXF)", "Allows to write a drawing of AutoCAD DXF format"},
};
constexpr const char* kAuthor = "Zorvix developers";
constexpr const char* kExtension = "dxf";
constexpr const char* kFilter = "AutoCAD Drawing eXchange Format (*.dxf)|*.dxf|";

bool IsKnownInterface(int iface) { return static_cast<unsigned>(iface) <= kWriteInterface; }

// The options the host asks for what the last export left out and what the last import kept in part, and
// the size of the host's value buffer.
constexpr std::u16string_view kExportReportKey = u"EXP_REPORT";
constexpr std::u16string_view kImportReportKey = u"IMP_REPORT";
constexpr size_t kOptionValueUnits = 256;

// Sets the process-wide progress procedure and drawing for the length of one import or export.
class RunningCall {
public:
    RunningCall(DxfProgressProc progress, void* drawing) {
        DxfState().progress = progress;
        DxfState().drawing = drawing;
    }
    ~RunningCall() { DxfState().drawing = nullptr; }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;
};

}  // namespace

VZ_PLUG_EXPORT int VzPlug_CountIfaces() { return 2; }

VZ_PLUG_EXPORT int VzPlug_GetIType(int iface) {
    if (iface == kReadInterface)
        return kKindImport;
    if (iface == kWriteInterface)
        return kKindExport;
    return 0;
}

VZ_PLUG_EXPORT void VzPlug_GetIName(int iface, char* name, char* description, char* author) {
    if (!IsKnownInterface(iface))
        return;
    CopyPluginText(name, 64, kInterfaces[iface].name);
    CopyPluginText(description, 256, kInterfaces[iface].description);
    CopyPluginText(author, 64, kAuthor);
}

VZ_PLUG_EXPORT void VzPlug_GetFileExt(int iface, char* extension, char* filter) {
    if (!IsKnownInterface(iface))
        return;
    CopyPluginText(extension, 16, kExtension);
    CopyPluginText(filter, 64, kFilter);
}

VZ_PLUG_EXPORT void VzPlug_LoadOptions(const char16_t* folder) { LoadOptions(PluginHostText(folder)); }

VZ_PLUG_EXPORT int VzPlug_SetOption(const char16_t* key, const char16_t* value, int save) {
    (void)save;  // every accepted change is saved
    return SetOption(PluginHostText(key), PluginHostText(value));
}

VZ_PLUG_EXPORT int VzPlug_GetOption(const char16_t* key, char16_t* value) {
    // The queries answered: what the last export could not write, what the last import kept in part. The
    // options themselves are not told.
    const std::u16string_view asked = PluginHostText(key);
    if (asked != kExportReportKey && asked != kImportReportKey)
        return 0;
    CopyPluginWideText(value, kOptionValueUnits,
                       asked == kExportReportKey ? DxfState().exportReport : DxfState().importReport);
    return 1;
}

VZ_PLUG_EXPORT void VzPlug_DlgOptions(int iface, void* owner, unsigned char saveSettings) {
    (void)iface;
    (void)owner;
    (void)saveSettings;
    // No dialog of its own: the options are saved as they stand.
    WriteOptionFile();
}

VZ_PLUG_EXPORT int VzPlug_Import(int iface, void* drawing, const char16_t* fileName, DxfProgressProc progress,
                                 char16_t* error) {
    (void)error;  // never written
    if (iface != kReadInterface)
        return 0;
    const RunningCall call(progress, drawing);
    DxfState().importReport.clear();
    if (!fileName)
        return 0;
    // Each side needs only its own functions: ImportDxfFile checks the import's.
    VzEngineCalls engine;
    BindEngineCalls(engine);
    DxfImportReport report;
    DxfImportSettings settings;
    settings.progress = progress;
    settings.plineCircle = DxfState().plineCircle;
    settings.report = &report;
    const int read = ImportDxfFile(engine, drawing, std::u16string(fileName), settings);
    if (read)
        DxfState().importReport = report.Text();
    return read;
}

VZ_PLUG_EXPORT int VzPlug_Export(int iface, void* drawing, const char16_t* fileName, const void* preview,
                                 int previewSize, DxfProgressProc progress, void* progressObject) {
    (void)preview;
    (void)previewSize;
    (void)progressObject;
    if (iface != kWriteInterface || !fileName || !fileName[0])
        return 0;
    const RunningCall call(progress, drawing);
    DxfState().exportReport.clear();
    VzEngineCalls engine;
    BindEngineCalls(engine);
    if (!engine.Complete())
        return 0;
    DxfExportReport report;
    if (!ExportDxfFile(engine, drawing, PluginHostText(fileName), DxfState().precision, &report))
        return 0;
    DxfState().exportReport = report.Text();
    return 1;
}

VZ_PLUG_EXPORT int VzPlug_GetPreview(const char16_t* fileName, void* buffer, int size) {
    (void)fileName;
    (void)buffer;
    (void)size;
    return 0;  // no preview pictures
}
