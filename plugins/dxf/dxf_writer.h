#pragma once

#include <string_view>

#include "engine_calls.h"

class DxfOutput;

// The DXF writer: an engine drawing as an ASCII DXF file of release 10 (AC1006) with its header, the
// linetype, layer and text style tables, the block definitions and the entities of the model space. Lines,
// polylines, circles, arcs, block references, points, ellipses (as polylines of 128 segments), texts,
// window texts and rectangles (as closed polylines) are written; other entity kinds are left out. Names
// and texts are written in Windows-1252.

// Writes the drawing's groups into `out`; false when `drawing` is no drawing the engine knows (nothing is
// written then).
bool WriteDxf(const VzEngineCalls& engine, void* drawing, DxfOutput& out);

// Writes the drawing into the file `path` with `precision` decimals for the reals. The file is replaced
// only when it was written whole: on any failure (no drawing, a folder that cannot be written, a full disk)
// the result is false and an earlier file of that name stays as it was.
bool ExportDxfFile(const VzEngineCalls& engine, void* drawing, std::u16string_view path, int precision);
