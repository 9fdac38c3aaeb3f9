#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polygon_list.h"

class CGeVertex;
class CItemPline;
class VzDbEntity;
class VzDrawing;

// An entity's geometry as plain point chains, whatever its class: the entity draws itself into the
// export's draw buffers and what it drew becomes polyline items of the export list, which exporters (the
// plug-ins and the host, through the engine's export functions) then walk item by item and vertex by
// vertex. Curves arrive flattened, texts as the outlines of their characters, filled entities can add the
// lines of their fill style, and the drawing's current clip rectangle keeps only what lies inside it.
//
// Everything here is process-wide and not re-entrant: one export at a time, on the GUI thread.

// What EntityToPolylines exports (its flags).
enum : uint32_t {
    kExportOutlines = 1,   // the drawn runs
    kExportFillLines = 2,  // the lines of the entity's fill style over its closed runs
    kExportFlatCurves = 4, // curves that draw by a step count (Bezier curves) followed instead with as few
                           // points as keep within kExportCurveFlatness of each piece's size
};

// How far the points of a curve exported with kExportFlatCurves may stray from it, as a share of the size of
// each of its pieces (the largest side of the piece's box): two thousandths, as close as the view's 20 steps
// follow a gentle piece, in a few points where the piece is gentle and one where it is straight.
inline constexpr double kExportCurveFlatness = 2e-3;

// A draw buffer whose second view word holds this value stands for the boundary of a hatch: its loops come
// from the hatch itself, not from the buffer's runs.
inline constexpr uint64_t kHatchBoundaryViewWord = 123123;

// The draw parts: an entity that draws in several parts (a text, one part per character) writes each
// into a part buffer of its own instead of the main buffer. At most this many parts are held at once: when
// every character is exported, the parts drawn so far then go into the export list and are handed out
// again, so that an entity of any number of parts (a long multi-line text) is exported whole; when one
// character is asked for, a further part is refused (NextDrawPart gives null).
inline constexpr size_t kMaxDrawParts = 500;
inline constexpr uint64_t kDrawPartPointCapacity = 2000;
inline constexpr uint64_t kDrawPartRunCapacity = 100;

// A clip rectangle: centre, width, height and rotation angle (radians, about the centre).
struct VzExportClip {
    CGePoint centre;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;
};

// The export's process-wide state, with a reset for tests.
struct VzExportState {
    // The export list: CItemPline items (bulges 0), replaced by every EntityToPolylines.
    PolygonList exportList;

    // The iteration state of the export functions, put back to "before the first item" at the end of
    // every EntityToPolylines. `itemStarted` tells that the item cursor has moved at least once (a null
    // current item then means the walk is over); `vertexStarted` likewise for the vertex cursor of the
    // current item.
    CItemPline* currentItem = nullptr;
    CGeVertex* currentVertex = nullptr;
    bool itemStarted = false;
    bool vertexStarted = false;

    // The draw buffers the entity draws into: the main buffer and the part buffers (allocated when first
    // used; `partCount` of them are filled by the current drawing).
    VzDrawBuffer mainBuffer;
    std::vector<std::unique_ptr<VzDrawBuffer>> parts;
    size_t partCount = 0;
    // True when the entity asked for a part beyond kMaxDrawParts and none was handed out: it drew the rest
    // into the main buffer.
    bool partsRanOut = false;
    // While an entity draws for an export of all its characters: takes the parts drawn so far into the
    // export list and empties the row of parts (partCount 0). NextDrawPart calls it when every part is taken.
    std::function<void()> takeParts;
    // The parts taken into the export list by takeParts during the current drawing.
    size_t partsTaken = 0;
    // True while EntityToPolylines lets the entity draw: only then does NextDrawPart hand out parts.
    bool collectingParts = false;

    // The character a text is asked for while it draws (-1: all of them). A text draws every character
    // into a part of its own, in character order; when the wanted index is one of its characters it may
    // leave the other characters' parts empty (it must still take them, so that part k is character k).
    int64_t wantedCharacter = -1;

    // While an entity draws for an export of kExportFlatCurves: kExportCurveFlatness; else 0 (a curve draws
    // by its step count, as views draw it).
    double curveFlatness = 0.0;

    // The rotation a rotated entity publishes while it draws (radians); EntityToPolylines sets it to 0
    // before the entity draws. Added to the fill style's angles when the style rotates with the entity.
    double fillRotation = 0.0;

    // Empties the export list, the cursors, the buffers' contents and the drawing requests (buffer
    // allocations are kept).
    void Reset();
    // Moves the cursors back before the first item.
    void ResetCursors();
};

VzExportState& ExportState();
void ResetExportState();

// True while an entity draws for the export: it gives its geometry as it is, not as a view shows a
// selection of it.
inline bool DrawingForExport() { return ExportState().collectingParts; }

// For an entity's draw operation: the share of each curve piece's size its points may stray from it while an
// export asks for as few points as that (kExportFlatCurves); 0 otherwise, the curve drawn by its step count.
inline double ExportCurveFlatness() { return DrawingForExport() ? ExportState().curveFlatness : 0.0; }

// For an entity's draw operation: the next part buffer, emptied, while an export collects parts; null when
// none is collected (the entity then draws into the buffer it was given) or, while one character is asked
// for, all kMaxDrawParts are taken.
VzDrawBuffer* NextDrawPart();

// The current clip rectangle of the drawing, when it has one.
bool DrawingExportClip(const VzDrawing* drawing, VzExportClip& clip);

// Fills the export list with the entity as point chains and returns its number of items.
// `characterIndex` 0 or more picks one character of a text or arc text (an index beyond its characters
// counts as -1, the whole entity). `flags`: kExportOutlines, kExportFillLines (0 or neither bit: an empty
// list). With the drawing's current clip rectangle only what lies inside it is kept; when the rectangle is
// rotated the outlines are clipped in its frame and every item ends in the drawing's frame, or with
// `keepInClipFrame` in the rectangle's frame (turned by minus its angle about its centre). An entity
// without block, or outside the clip rectangle, gives an empty list. Closed items end opened, with their
// first point repeated at the end. The cursors are reset.
size_t EntityToPolylines(VzDbEntity* entity, int64_t characterIndex, uint32_t flags, bool keepInClipFrame);

// The same with the clip rectangle given (null: nothing is clipped) instead of the drawing's.
size_t EntityToPolylinesClipped(VzDbEntity* entity, int64_t characterIndex, uint32_t flags,
                                bool keepInClipFrame, const VzExportClip* clip);
