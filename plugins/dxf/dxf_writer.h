#pragma once

#include <string_view>

#include "engine_calls.h"

class DxfExportReport;
class DxfOutput;

// The DXF writer: an engine drawing as an ASCII DXF file of release 10 (AC1006) with its header, the linetype, layer
// and text style tables, the block definitions and the entities of the model space. Lines, polylines, circles, arcs,
// block references, points, 3D faces, ellipses (as polylines of 128 segments), texts, window texts and rectangles (as
// closed polylines) have records of their own. Every other entity goes in as what it draws, on its layer, in its
// linetype and colour: a hatch as its pattern's lines or its filled area (SOLID records) in an anonymous block placed
// by an INSERT, a dimension as a DIMENSION with the block of its lines, arrows and text, any other kind as its chains
// (one record, or an anonymous block when it draws several). A filled entity keeps its fill: a filled polyline of three
// or four straight sides is written as the SOLID it is, any other filled outline as its record beside the INSERT of a
// block of SOLID pieces, made as those of a solid hatch. A polyline whose vertices lie at heights of their own is a 3D
// polyline when its sides are straight and without widths; an entity drawn at a linetype scale of its own keeps its
// linetype's name and gives the scale in group 48, against the drawing's scale written as the file's ($LTSCALE; the
// value of the file the drawing was read from, where the engine holds it at a bound), so that readers which draw by
// name alone still draw its dashes. What the file cannot hold (construction lines, images, attribute definitions, the
// attribute values block references carry, the fill of a wide polyline, hatches whose pattern draws no line, entities
// that draw nothing for exporters, the heights of a polyline that needs a 2D one) is counted in the report, but for the
// elements the host protects from erasing: those are the host's own, not the user's. The report also names the layouts
// (the drawing's sheets, the paper spaces read from other files) whose entities the file, which holds the model space
// alone, loses, and the linetypes whose shapes and texts it loses (it keeps their dashes), and counts the texts longer
// than its texts hold (their start is written). Names and texts are written in Windows-1252.

// Writes the drawing's groups into `out`; false when `drawing` is no drawing the engine knows (nothing is
// written then). With a report, what was left out is counted into it.
bool WriteDxf(const VzEngineCalls& engine, void* drawing, DxfOutput& out, DxfExportReport* report = nullptr);

// Writes the drawing into the file `path` with `precision` decimals for the reals. The file is replaced
// only when it was written whole: on any failure (no drawing, a folder that cannot be written, a full disk)
// the result is false and an earlier file of that name stays as it was.
bool ExportDxfFile(const VzEngineCalls& engine, void* drawing, std::u16string_view path, int precision,
                   DxfExportReport* report = nullptr);
