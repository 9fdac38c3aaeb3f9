#pragma once

// The import of a Tolmar drawing (.tmv) into an engine drawing, through the engine's exports: a 6.x file is
// read whole into a CTmvDrawing, then the drawing is emptied and receives the tables and the entities; a
// 5.x file is read straight into the drawing by its own loader.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine_calls.h"
#include "tmv_options.h"

// The engine's table kinds the import looks records up in.
inline constexpr int kTmvEngineLayers = 1, kTmvEngineLinetypes = 2, kTmvEngineTextStyles = 3,
                     kTmvEngineDimStyles = 4, kTmvEngineImages = 6, kTmvEngineBlocks = 10;

class CLinetype;
class CTmvDrawing;
class CTmvStream;

// The outcome of an import, and the version for the error text when the file is none the reader knows.
struct TmvImportResult {
    bool ok = false;
    bool versionError = false;  // the header was refused: the error text names `version`
    int version = 0;
};

// Reads the file into the drawing. `progress` (may be null) receives (2, total) once and (3, 0) per entity.
TmvImportResult ImportTmvFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName,
                              TmvProgressProc progress);
// The same from the bytes of a file already in memory; `fileName` only names the drawing.
TmvImportResult ImportTmvBytes(const VzEngineCalls& engine, void* drawing, CTmvStream& stream,
                               std::u16string_view fileName, TmvProgressProc progress);

// The error text of a refused header.
std::u16string TmvVersionErrorText(int version);

// The 8-bit texts of the file (Windows-1252, the earlier product's code page) as engine text.
std::u16string TmvText(std::string_view bytes);

// ---- the 6.x conversion ----

// The engine records made from the file's tables, by their ids in the file (the first record of an id).
// The entities find their layers, linetypes, text styles and blocks here rather than among all the engine
// drawing's records, whose own ids (1 to 10 in a new drawing) may equal ids of the file.
struct TmvEngineRecords {
    std::unordered_map<uint32_t, void*> layers, linetypes, textStyles, blocks;
    static void* Find(const std::unordered_map<uint32_t, void*>& records, uint32_t id) {
        const auto it = records.find(id);
        return it == records.end() ? nullptr : it->second;
    }
};

void AddTmvLinetypes(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv, TmvEngineRecords& made);
void AddTmvLayers(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv, TmvEngineRecords& made);
void AddTmvTextStyles(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv, TmvEngineRecords& made);
void AddTmvBlocks(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv, TmvEngineRecords& made);
void ConvertTmvEntities(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv,
                        const TmvEngineRecords& made, TmvProgressProc progress);

// The engine's definition text of a linetype's elements ("0.5,-0.25", "1.0,[132,ltypeshp,S=0.1,X=-0.1]").
std::u16string TmvLinetypeDefinition(const CLinetype& linetype);

// ---- the 5.x loader ----

// Reads a 5.x drawing from a stream positioned after its header into the drawing; false at the first
// damaged record.
bool LoadTmv5Drawing(const VzEngineCalls& engine, void* drawing, CTmvStream& stream, std::u16string_view fileName,
                     TmvProgressProc progress);
