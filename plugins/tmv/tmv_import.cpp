// The import sequence: header check, then the 5.x loader, or the 6.x reading followed by the conversion of
// the tables, the entities and the drawing's own settings.

#include "tmv_import.h"

#include <algorithm>

#include "api/vizenta_ids.h"
#include "foundation/ansi_text.h"
#include "foundation/path_text.h"
#include "foundation/utf_convert.h"
#include "tmv_drawing.h"
#include "tmv_stream.h"

std::u16string TmvText(std::string_view bytes) { return AnsiToWide(bytes); }

std::u16string TmvVersionErrorText(int version) {
    return u"Not supported version of TMV format (" + FromUtf8(std::to_string(version)) + u")";
}

namespace {

using namespace vzapi;

// The drawing's settings from the 6.x header and extra data.
void SetTmvDrawingSettings(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv) {
    engine.propPutInt(drawing, VZ_PROP_DRW_COLORCURSORM, 0xFFFFFF);
    engine.propPutInt(drawing, VZ_PROP_DRW_COLORFOREM, 0xFFFFFF);
    engine.propPutInt(drawing, VZ_PROP_DRW_COLORBACKM, 0);
    engine.propPutInt(drawing, VZ_PROP_DRW_LWDEFAULT, tmv.defaultLineWeight);
    // The two corners may come in either order, so they are sorted per axis: x values 50 and 10
    // give a view from 10 to 50.
    if (void* model = engine.drwGetFirstObject(drawing, 10))
        engine.blockSetViewRect2(model, std::min(tmv.viewX1, tmv.viewX2), std::min(tmv.viewY1, tmv.viewY2),
                                 std::max(tmv.viewX1, tmv.viewX2), std::max(tmv.viewY1, tmv.viewY2));
    engine.propPutStr(drawing, VZ_PROP_DRW_DESCR, u"Imported from Tolmar ver.6.1 drawing");
    // The size travels as an int property, so a block larger than an int can hold is left out
    // whole.
    if (!tmv.extraData1.empty() && tmv.extraData1.size() <= 0x7FFFFFFF) {
        engine.propPutInt(drawing, VZ_PROP_DRW_XDATASIZE, static_cast<int>(tmv.extraData1.size()));
        engine.propPutHandle(drawing, VZ_PROP_DRW_XDATA, const_cast<unsigned char*>(tmv.extraData1.data()));
    }
}

}  // namespace

TmvImportResult ImportTmvBytes(const VzEngineCalls& engine, void* drawing, CTmvStream& stream,
                               std::u16string_view fileName, TmvProgressProc progress) {
    TmvImportResult result;
    bool isVersion5 = false;
    if (!stream.ReadHeader(isVersion5)) {
        // Only a refused header sets versionError; later failures just leave ok unset, with the
        // version already filled in for the caller.
        result.versionError = true;
        result.version = stream.version;
        return result;
    }
    result.version = stream.version;
    if (!engine.TmvComplete())
        return result;
    if (isVersion5) {
        result.ok = LoadTmv5Drawing(engine, drawing, stream, fileName, progress);
        return result;
    }
    CTmvDrawing tmv;
    const bool loaded = tmv.Load(stream);
    // Everything needed is in memory by now, so the stream can be closed before the conversion
    // starts.
    stream.Close();
    if (!loaded)
        return result;
    engine.drwNew(drawing, u"", nullptr);
    // The drawing is named for the file without its extension.
    const std::u16string name = GetFileFolder(fileName, true) + GetFileTitle(fileName, false);
    engine.propPutStr(drawing, VZ_PROP_DRW_FILENAME, name.c_str());
    // Passed through all the steps below. The tables go first because entities refer to layers,
    // linetypes, text styles and blocks by id.
    TmvEngineRecords made;
    AddTmvLinetypes(engine, drawing, tmv, made);
    AddTmvLayers(engine, drawing, tmv, made);
    AddTmvTextStyles(engine, drawing, tmv, made);
    AddTmvBlocks(engine, drawing, tmv, made);
    ConvertTmvEntities(engine, drawing, tmv, made, progress);
    SetTmvDrawingSettings(engine, drawing, tmv);
    result.ok = true;
    return result;
}

TmvImportResult ImportTmvFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName,
                              TmvProgressProc progress) {
    CTmvStream stream;
    // A file that cannot be opened returns the default result, before any engine call is made.
    if (!stream.Open(fileName))
        return {};
    return ImportTmvBytes(engine, drawing, stream, fileName, progress);
}
