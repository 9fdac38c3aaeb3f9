/*
 * Reads a DXF file into a CDxfReader and rebuilds its contents in an engine drawing through the
 * engine's function table. The file is parsed in full before the drawing is touched. The importer
 * then creates the tables, and each converted record keeps its engine handle in m_converted, where
 * later steps look up layers, linetypes, styles and blocks. Tables must therefore come before the
 * entities that refer to them. Entities are converted block by block and freed as they go, so a
 * reader can be converted only once.
 */
#include "dxf_import.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "dxf_import_convert.h"
#include "dxf_ltscale.h"
#include "dxf_reader.h"
#include "foundation/object_id.h"
#include "foundation/path_text.h"

namespace dxf_import {

using namespace vzapi;

// The id text of a record: its DXF handle in upper-case hexadecimal digits.
std::u16string IdText(uint64_t handle) { return FormatHandleHex(handle); }

// Reader values are 64-bit while the progress callback takes an int: 3000000000 is passed on as
// 2147483647 instead of wrapping to a negative number.
int ClampToInt(uint64_t value) { return value > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(value); }

}  // namespace dxf_import

using namespace vzapi;

// Translates the reader's phases into the event numbers of the caller's callback: phase 0 becomes
// event 2 and phase 1 event 4. Other phases are dropped without a call.
void RelayReaderProgress(DxfProgressProc progress, void* drawing, int phase, uint64_t value) {
    if (!progress)
        return;
    if (phase == 0)
        progress(2, dxf_import::ClampToInt(value), drawing);
    else if (phase == 1)
        progress(4, dxf_import::ClampToInt(value), drawing);
}

// Returns 1 once the file is loaded and the conversion has run, and 0 when the drawing is null,
// the engine's function table is incomplete, the file cannot be loaded or the engine refuses the
// new drawing. ConvertReader reports nothing back, so a single record the engine did not create
// does not change the result.
int ImportDxfFile(const VzEngineCalls& engine, void* drawing, const std::u16string& fileName,
                  const DxfImportSettings& settings) {
    if (!drawing || !engine.ImportComplete())
        return 0;
    // The reader and all its records live for this call only.
    auto reader = std::make_unique<CDxfReader>();
    // The lambda holds settings by reference. That holds because the reader, and the callback with
    // it, is destroyed before this function returns.
    reader->SetProgress([&settings, drawing](int phase, uint64_t value) {
        RelayReaderProgress(settings.progress, drawing, phase, value);
    });
    // Loading comes before drwNew, so a file that cannot be read leaves the caller's drawing as it
    // was.
    if (!reader->Load(fileName))
        return 0;
    // The records hold all the file gave: its bytes and groups go before the drawing grows.
    reader->ReleaseGroups();
    if (!engine.drwNew(drawing, nullptr, nullptr))
        return 0;
    engine.propPutStr(drawing, VZ_PROP_DRW_FILENAME, fileName.c_str());
    ConvertReader(engine, drawing, *reader, settings);
    return 1;
}

// Converts an already loaded reader into an existing drawing. It uses the reader up: table texts
// are released and converted entity records are freed along the way, so the caller must not expect
// to read them afterwards.
void ConvertReader(const VzEngineCalls& engine, void* drawing, CDxfReader& reader,
                   const DxfImportSettings& settings) {
    DxfImporter(engine, drawing, reader, settings).Run();
}

// ---- the importer: tables ----

void DxfImporter::Run() {
    // Vertices another caller left staged would otherwise be taken by the first polyline created.
    vz_.plineAddVer(nullptr, reinterpret_cast<Handle>(uintptr_t{1}), 0.0, 0.0);
    // Fetched before any table is converted, because ConvertTextStyles writes into this record and
    // StyleOrStandard falls back on it.
    standardStyle_ = vz_.propGetHandle(drawing_, VZ_PROP_DRW_TSTYLE_STANDARD);
    ConvertHeaderSettings();
    // Linetypes go before layers, since ConvertLayers finds a layer's linetype through the handle
    // that Remember stored here.
    ConvertLinetypes();
    ConvertLayers();
    ConvertTextStyles();
    ConvertDimStyles();
    ConvertBlocks();
    // The table records' texts are no longer needed: the entities take their memory.
    reader_.ReleaseTableTexts();
    ConvertEntities();
}

// Gives null both for a missing record and for one without an engine counterpart, so callers need
// one test for the two cases.
DxfImporter::Handle DxfImporter::EngineRecord(const CDxfTableRecord* record) const {
    return record ? static_cast<Handle>(record->m_converted) : nullptr;
}

// For places that need some text style: a null style, or one that got no engine record, resolves
// to the drawing's standard style.
DxfImporter::Handle DxfImporter::StyleOrStandard(const CDxfStyle* style) const {
    Handle engineStyle = EngineRecord(style);
    return engineStyle ? engineStyle : standardStyle_;
}

// Links a file record to its engine record in both directions: the handle goes into m_converted
// for later lookups, and the file's handle becomes the engine record's id, 0x2A giving "2A". A
// null handle is stored too, so that lookups see the record as not converted.
void DxfImporter::Remember(CDxfTableRecord& record, Handle engineRecord) {
    record.m_converted = engineRecord;
    if (!engineRecord)
        return;
    vz_.propPutStr(engineRecord, VZ_PROP_TREC_ID, dxf_import::IdText(record.m_handle).c_str());
}

void DxfImporter::Progress(int event, int value) const {
    if (settings_.progress)
        settings_.progress(event, value, drawing_);
}

void DxfImporter::ConvertHeaderSettings() {
    // The drawing's scale ($LTSCALE) becomes the drawing's current one, that of the lines drawn after: they are
    // drawn at it as readers draw a new line of the file, and the export writes it back as the file's. A scale
    // beyond the engine's is held at the nearest bound, the file's value kept for the export.
    const double ltScale = reader_.m_header.m_ltScale;
    vz_.propPutFloat(drawing_, VZ_PROP_DRW_LTSCALE, HeldLtScale(ltScale));
    const char16_t* id = vz_.propGetStr(drawing_, VZ_PROP_DRW_UID);
    // The file's own value is filed under the drawing's uid, apart from the drawing property,
    // which has only the held one.
    RememberFileLtScale(id ? id : u"", ltScale);
    Handle pointStyle = vz_.propGetHandle(drawing_, VZ_PROP_DRW_PNTSTYLE);
    if (!pointStyle)
        return;
    vz_.propPutInt(pointStyle, VZ_PROP_PSTYLE_MODE, reader_.m_header.m_pdMode);
    vz_.propPutFloat(pointStyle, VZ_PROP_PSTYLE_SIZE, reader_.m_header.m_pdSize);
}

void DxfImporter::ConvertLinetypes() {
    for (const auto& ltype : reader_.m_ltypes) {
        Handle record = nullptr;
        // Kinds 1 to 3 are linetypes the drawing already has, so their existing records are taken
        // over. Anything else is added by name.
        switch (ltype->m_kind) {
        case 1: record = vz_.propGetHandle(drawing_, VZ_PROP_DRW_LTYPE_CONTINUOUS); break;
        case 2: record = vz_.propGetHandle(drawing_, VZ_PROP_DRW_LTYPE_BYLAYER); break;
        case 3: record = vz_.propGetHandle(drawing_, VZ_PROP_DRW_LTYPE_BYBLOCK); break;
        default: {
            std::u16string pattern;
            // A linetype whose pattern text cannot be built is still added, with an empty pattern,
            // so that the layers and entities naming it find a record.
            if (!ltype->PatternText(pattern))
                pattern.clear();
            record = vz_.drwAddLinetype(drawing_, ltype->Name().c_str(), pattern.c_str());
            if (record)
                vz_.propPutStr(record, VZ_PROP_TREC_DESCR, ltype->m_description.c_str());
            break;
        }
        }
        Remember(*ltype, record);
    }
}

void DxfImporter::ConvertLayers() {
    for (const auto& layer : reader_.m_layers) {
        // Layer 0 already exists in the drawing and is reused. The settings given to drwAddLayer
        // are only a start: weight, colour and the flags are written from the file below.
        Handle record = layer->m_isLayer0 ? vz_.propGetHandle(drawing_, VZ_PROP_DRW_LAYER0)
                                          : vz_.drwAddLayer(drawing_, layer->Name().c_str(), u"7", nullptr, 0);
        if (!record)
            continue;
        Remember(*layer, record);
        if (Handle ltype = EngineRecord(layer->m_ltype))
            vz_.propPutHandle(record, VZ_PROP_LAYER_LINETYPE, ltype);
        vz_.propPutInt(record, VZ_PROP_LAYER_LWIDTH, layer->m_lineWeight);
        // A true colour of 0 or more wins over the colour index; a negative one means that the
        // layer has none.
        if (layer->m_trueColor >= 0)
            vz_.propPutInt(record, VZ_PROP_LAYER_COLORT, layer->m_trueColor);
        else
            vz_.propPutInt(record, VZ_PROP_LAYER_COLORI, layer->m_color);
        vz_.propPutBool(record, VZ_PROP_LAYER_LOCKED, layer->m_locked);
        // The file's two states, off and frozen, fold into the engine's one visibility flag: a
        // layer is visible only when neither is set.
        vz_.propPutBool(record, VZ_PROP_LAYER_VISIBLE, !(layer->m_off || layer->m_frozen));
        vz_.propPutBool(record, VZ_PROP_LAYER_PRINT, layer->m_plot);
    }
}

void DxfImporter::ConvertTextStyles() {
    for (const auto& style : reader_.m_styles) {
        Handle record = nullptr;
        if (style->m_isStandard)
            record = standardStyle_;
        else if (!style->m_shapeFile)
            record = vz_.drwAddTextStyle(drawing_, style->Name().c_str(), u"", 0);
        // Reached with null for styles that stand for a shape file, for which no engine style is
        // made, and when the engine returns none.
        if (!record)
            continue;
        Remember(*style, record);
        vz_.propPutStr(record, VZ_PROP_TSTYLE_FONT, GetFileTitle(style->m_font, true).c_str());
        vz_.propPutFloat(record, VZ_PROP_TSTYLE_HEIGHT, style->m_height);
        vz_.propPutFloat(record, VZ_PROP_TSTYLE_WSCALE, style->m_widthFactor);
        vz_.propPutFloat(record, VZ_PROP_TSTYLE_OBLIQUE, style->m_oblique);
        vz_.propPutBool(record, VZ_PROP_TSTYLE_BACKWARD, style->m_backward);
        vz_.propPutBool(record, VZ_PROP_TSTYLE_UPSIDEDOWN, style->m_upsideDown);
        // The description keeps the font names as the file gives them, "txt.shx" with big font
        // "big.shx" becoming "txt.shx + big.shx", because the font property above takes only the
        // title of the main font.
        std::u16string description = style->m_font;
        if (!style->m_bigFont.empty()) {
            description += u" + ";
            description += style->m_bigFont;
        }
        vz_.propPutStr(record, VZ_PROP_TREC_DESCR, description.c_str());
        // Asked of the engine only after the font is set, since the answer depends on the font the
        // style now has.
        if (vz_.propGetBool(record, VZ_PROP_TSTYLE_TTF))
            vz_.propPutBool(record, VZ_PROP_TSTYLE_SOLID, 1);
    }
}

void DxfImporter::ConvertBlocks() {
    for (const auto& block : reader_.m_blocks) {
        // The block with space 1 maps to the drawing's existing model block; the others are added.
        // The zero base point given here is replaced below by the file's, for both.
        Handle record = block->m_space == 1 ? vz_.propGetHandle(drawing_, VZ_PROP_DRW_BLOCK_MODEL)
                                            : vz_.drwAddBlock(drawing_, block->Name().c_str(), 0.0, 0.0);
        if (!record)
            continue;
        Remember(*block, record);
        vz_.propPutStr(record, VZ_PROP_TREC_DESCR, block->m_description.c_str());
        vz_.propPutFloat(record, VZ_PROP_BLOCK_XBASE, block->m_base[0]);
        vz_.propPutFloat(record, VZ_PROP_BLOCK_YBASE, block->m_base[1]);
    }
}

// ---- the importer: entities ----

void DxfImporter::ConvertEntities() {
    // Sends the number of entities before the first one, so that the caller can measure the event
    // 3 calls that follow against it.
    Progress(2, dxf_import::ClampToInt(reader_.EntityCount()));
    // The parse's pointers to records being read would outlive the records.
    reader_.m_curPolyline = nullptr;
    reader_.m_curInsert = nullptr;
    for (const auto& block : reader_.m_blocks) {
        Handle engineBlock = EngineRecord(block.get());
        // Entities need an engine block to go into, so those of a block without one are left
        // unconverted.
        if (!engineBlock)
            continue;
        for (auto& record : block->m_entities) {
            Progress(3, 0);
            ConvertEntity(*record, engineBlock);
            // Each record is freed straight after its conversion, so that the file's records
            // shrink while the drawing grows. Nothing may keep a pointer to a record past this
            // point.
            record.reset();
        }
        block->m_entities.clear();
        block->m_entities.shrink_to_fit();
    }
    // Must follow the loop over all blocks: ids given earlier could collide with handles of
    // entities still to come.
    GiveHatchPiecesIds();
}

// Numbers the engine entities collected in hatchPieces_, which have no handle of their own in the
// file, upwards from the drawing's highest id. With a seed of 2F the first piece gets 30 and the
// next 31. The list is emptied afterwards.
void DxfImporter::GiveHatchPiecesIds() {
    if (hatchPieces_.empty())
        return;
    // The drawing's highest id so far, every entity of the file included.
    const char16_t* seed = vz_.propGetStr(drawing_, VZ_PROP_DRW_HANDSEED);
    uint64_t next = seed ? ParseHexHandle(seed) : 0;
    for (Handle piece : hatchPieces_)
        vz_.propPutStr(piece, VZ_PROP_ENT_ID, dxf_import::IdText(++next).c_str());
    hatchPieces_.clear();
}

// Picks the converter by m_kind alone. The casts are unchecked, so a record's kind must match its
// actual type; a new kind needs its case here or its entities are skipped.
void DxfImporter::ConvertEntity(const CDxfEntity& r, Handle block) {
    switch (r.m_kind) {
    case kDxfPoint: ConvertPoint(static_cast<const CDxfEntPoint&>(r), block); break;
    case kDxfLine: ConvertLine(static_cast<const CDxfEntLine&>(r), block); break;
    case kDxfLWPolyline: ConvertLWPolyline(static_cast<const CDxfEntLWPolyline&>(r), block); break;
    case kDxfPolyline: ConvertPolyline(static_cast<const CDxfEntPolyline&>(r), block); break;
    case kDxfCircle: ConvertCircle(static_cast<const CDxfEntCircle&>(r), block); break;
    case kDxfArc: ConvertArc(static_cast<const CDxfEntArc&>(r), block); break;
    case kDxfEllipse: ConvertEllipse(static_cast<const CDxfEntEllipse&>(r), block); break;
    case kDxfText: ConvertText(static_cast<const CDxfEntText&>(r), block); break;
    case kDxfMText: ConvertMText(static_cast<const CDxfEntMText&>(r), block); break;
    case kDxfInsert: ConvertInsert(static_cast<const CDxfEntInsert&>(r), block); break;
    case kDxfSolid:
    case kDxfTrace: ConvertSolid(static_cast<const CDxfEntSolid&>(r), block); break;
    // XLINE and RAY share one record type and one converter; the last argument tells them apart,
    // true for a ray.
    case kDxfXline: ConvertXline(static_cast<const CDxfEntRay&>(r), block, false); break;
    case kDxfRay: ConvertXline(static_cast<const CDxfEntRay&>(r), block, true); break;
    case kDxf3dFace: Convert3dFace(static_cast<const CDxfEnt3dFace&>(r), block); break;
    case kDxfWipeout: ConvertWipeout(static_cast<const CDxfEntWipeout&>(r), block); break;
    case kDxfDimension: ConvertDimension(static_cast<const CDxfEntDim&>(r), block); break;
    case kDxfSpline: ConvertSpline(static_cast<const CDxfEntSpline&>(r), block); break;
    case kDxfHatch: ConvertHatch(static_cast<const CDxfEntHatch&>(r), block); break;
    case kDxfAttdef: ConvertAttdef(static_cast<const CDxfEntAttdef&>(r), block); break;
    default: break;  // VIEWPORT, ATTRIB outside an INSERT and unknown kinds
    }
}

// Sets what entities of different kinds have in common: id, layer, linetype and its scale,
// colours, line weight and visibility. A layer or linetype without an engine record is not
// written, so the entity keeps the one it was created with. For the scale, an entity's 0.5 in a
// drawing with 4 gives 2.
void DxfImporter::ApplyEntityProperties(Handle entity, const CDxfEntity& r) {
    vz_.propPutStr(entity, VZ_PROP_ENT_ID, dxf_import::IdText(r.m_handle).c_str());
    if (Handle layer = EngineRecord(r.m_layer))
        vz_.propPutHandle(entity, VZ_PROP_ENT_LAYER, layer);
    if (Handle ltype = EngineRecord(r.m_ltype))
        vz_.propPutHandle(entity, VZ_PROP_ENT_LINETYPE, ltype);
    // Readers stretch an entity's dashes by its own scale times the drawing's ($LTSCALE); the engine has the
    // entity's alone, and refuses one beyond its bounds: the nearest it holds is given.
    vz_.propPutFloat(entity, VZ_PROP_ENT_LTSCALE, HeldLtScale(r.m_ltScale * reader_.m_header.m_ltScale));
    // The fill takes the colour of the outline, whichever way the file gives it.
    if (r.m_trueColor >= 0) {
        // The true colour is tested first, so it wins even when the record also has an index of 0
        // or 256.
        vz_.propPutInt(entity, VZ_PROP_ENT_COLORT, r.m_trueColor);
        vz_.propPutInt(entity, VZ_PROP_ENT_FCOLORT, r.m_trueColor);
    } else if (r.m_color == 0) {
        vz_.propPutBool(entity, VZ_PROP_ENT_COLORBYBLOCK, 1);
        vz_.propPutBool(entity, VZ_PROP_ENT_FCOLORBYBLOCK, 1);
    } else if (r.m_color == 256) {
        vz_.propPutBool(entity, VZ_PROP_ENT_COLORBYLAYER, 1);
        vz_.propPutBool(entity, VZ_PROP_ENT_FCOLORBYLAYER, 1);
    } else {
        // Only real colour indices arrive here: 0 (by block) and 256 (by layer) were taken above
        // and go through flags of their own.
        vz_.propPutInt(entity, VZ_PROP_ENT_COLORI, r.m_color);
        vz_.propPutInt(entity, VZ_PROP_ENT_FCOLORI, r.m_color);
    }
    vz_.propPutInt(entity, VZ_PROP_ENT_LWIDTH, r.m_lineWeight);
    vz_.propPutBool(entity, VZ_PROP_ENT_HIDDEN, r.m_invisible);
}

void DxfImporter::SetZ(Handle entity, double z) { vz_.propPutFloat(entity, VZ_PROP_ENT_Z, z); }
