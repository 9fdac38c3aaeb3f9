#pragma once

// CMPD (476): the model space a view shows compared with the model space of another drawing file. Both are
// rendered as masks at one pixel size over the shown drawing's extents (grown by a small margin), tile by
// tile, into the engine's shared tile raster, whose pixels end up grey where both drawings are inked, green
// where only the shown one is, red where only the other one is, and black elsewhere. The views show that
// raster behind model space (Space shows the entities over it, Shift+Space or Ctrl+Space drop it); the
// raster can also be written as a BRI file beside the shown drawing.

#include <cstdint>
#include <string>
#include <string_view>

#include "view/coord_space.h"

class VzCmdView;
class VzDrawing;

// Loads a drawing from a file the user picks (the engine's open-drawing dialog), reporting its own errors;
// 1 when loaded. The file layer registers it; without one the comparison has no other drawing.
using VzCompareLoader = int32_t (*)(VzDrawing* drawing);
void SetCompareLoader(VzCompareLoader loader);

// The margin (drawing units) by which each tile is rendered wider on every side, so that lines just
// outside a tile still draw their width into it.
inline constexpr double kCompareMargin = 0.25;
// The progress boxes of the comparison and of its file.
inline constexpr int kCompareBoxWidth = 370;
inline constexpr int kCompareBoxHeight = 110;

// Memory the comparison's raster (all three levels) may take: its tiles are held in memory.
inline constexpr uint64_t kCompareMemoryLimit = uint64_t{2} << 30;
// The raster's size in pixels over `area` at the pixel size, and whether its tiles fit that limit.
bool CompareRasterFits(const VzDRect& area, double pixelSize, int64_t& width, int64_t& height);

// Runs the comparison over the view. True when a difference raster was made.
bool CompareDrawings(VzCmdView& window);

// The result file's name: "<folder>/(<shown title>) vs (<other title>) .bri".
std::u16string CompareResultFileName(std::u16string_view folder, std::u16string_view shownTitle,
                                     std::u16string_view otherTitle);

// Progress receivers of the tile raster (CQyBri's callback form: code, value, the progress box, and the
// phase or kind). Each does nothing without a box.
// The comparison's build: 100 creating the raster, 200 its reduced levels, 300 the renders of phase 1 (the
// shown drawing) or 2 (the other): each sets its text and the range 1..value; 101, 201 and 301 the position.
void CompareProgress(int code, int64_t value, intptr_t box, intptr_t phase);
// The raster file's writer (kind 2: the comparison, 1: a TIN fill picture) and reader: 100 / 200 the text,
// 101 / 201 the range 1..value, 102 / 202 the position.
void CompareSaveProgress(int code, int64_t value, intptr_t box, intptr_t kind);
// The TIN colour fill's raster build: 100 (kind 2 the water surface, else a raster picture) and 200 (the
// sub-tiles) set the text and the range 0..value (a count without percentage for 0); 101 and 201 step.
void TinFillProgress(int code, int64_t value, intptr_t box, intptr_t kind);
