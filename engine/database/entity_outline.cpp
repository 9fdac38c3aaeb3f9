// Entity geometry as point chains for exporters: draw, convert the runs, clip, add fill lines.
#include "database/entity_outline.h"

#include <cmath>
#include <utility>

#include "database/drawing.h"
#include "database/entity.h"
#include "database/filling.h"
#include "foundation/geometry/hatch_scan.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/qy_list.h"

namespace {

// The main buffer holds what a view's main buffer holds.
constexpr uint64_t kMainPointCapacity = 64000;
constexpr uint64_t kMainRunCapacity = 30000;

// Puts the drawing requests of a buffer back to "no view": no transform, no scale, segment count chosen
// by the entity, full drawing.
void ClearDrawRequests(VzDrawBuffer& buffer) {
    buffer.chain = nullptr;
    buffer.scale = 0.0;
    buffer.segmentCount = -1;
    buffer.coarse = false;
    buffer.patternLength = 0.0;
    buffer.noPattern = false;
    buffer.smallEntity = false;
    buffer.viewBox = nullptr;
}

// Keeps the part collection, the taking of full rows of parts and the export's curve flatness on only while
// the entity draws, whatever the draw does.
class PartCollectionScope {
public:
    PartCollectionScope(VzExportState& state, double curveFlatness, std::function<void()> takeParts)
        : state_(state) {
        state_.collectingParts = true;
        state_.curveFlatness = curveFlatness;
        state_.takeParts = std::move(takeParts);
    }
    ~PartCollectionScope() {
        state_.collectingParts = false;
        state_.wantedCharacter = -1;
        state_.curveFlatness = 0.0;
        state_.takeParts = nullptr;
    }
    PartCollectionScope(const PartCollectionScope&) = delete;
    PartCollectionScope& operator=(const PartCollectionScope&) = delete;

private:
    VzExportState& state_;
};

// Moves every item of `from` to the end of `to`, in order.
void MoveItems(PolygonList& from, PolygonList& to) {
    while (CQyObject* item = from.GetFirst()) {
        from.Detach(item);
        to.Append(item);
    }
}

// The geometry of a hatch whose draw marked its buffer as a hatch boundary (its boundary loops and pattern
// segments), from the hatch itself.
size_t HatchBoundaryLoops(const VzDbEntity& entity, PolygonList& loops) { return entity.AppendListedOutline(loops); }

// The temporary items of one buffer: the hatch's loops for a hatch-boundary buffer, else one item per run
// (user value 1 for runs carrying the item mark).
void BufferItems(const VzDbEntity& entity, const VzDrawBuffer& buffer, PolygonList& items) {
    if (buffer.viewWords[1] == kHatchBoundaryViewWord)
        HatchBoundaryLoops(entity, items);
    else
        buffer.ToPolygonList(items);
}

bool BoxWithin(const CGeLine& inner, const CGeLine& outer) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

// The outline items of one buffer (user value 0 only) into `out`: copies without a clip; with one, each
// item turned into the clip frame and clipped to the clip box there (the pieces stay in that frame).
void AddOutlines(PolygonList& items, const VzExportClip* clip, const CGeLine& clipBox, PolygonList& out) {
    for (CItemPline* item = FirstPolygonItem(items); item; item = NextPolygonItem(item)) {
        if (item->userValue != 0 || !item->First())
            continue;
        if (!clip) {
            AddItemCopy(out, *item);
            continue;
        }
        if (clip->angle != 0.0)
            item->Rotate(clip->centre, -clip->angle);
        CGeLine box;
        item->GetExtents(box);
        if (BoxWithin(box, clipBox)) {
            AddItemCopy(out, *item);
            continue;
        }
        const int result = ClipPolylineToBox(clipBox, *item);
        if (result == kGeClipInside) {
            // The clip found every vertex inside although the extents test did not (a border case):
            // the item is kept whole rather than lost.
            AddItemCopy(out, *item);
            continue;
        }
        if (result != kGeClipClipped)
            continue;
        size_t length = 0;
        for (const CGePoint* piece = NextClipPiece(true, length); piece; piece = NextClipPiece(false, length)) {
            CItemPline* made = AddPointsPolygon(out, piece, length, false, item->userValue);
            // A piece too short to make a chain (a touch of the border) would be an empty item, which the
            // export functions read as the end of the list.
            if (made && !made->First())
                out.Delete(made);
        }
    }
}

// The lines of the entity's fill style over the buffer's closed runs, as two-point items, in the drawing's
// frame.
void AddFillLines(const VzDbEntity& entity, const VzDrawBuffer& buffer, double fillRotation, PolygonList& out) {
    const VzDbFilling* style = entity.GetFilling();
    if (!style || !entity.HasFilling())
        return;
    for (size_t family = 0; family < 2; ++family) {
        if (!style->familyOn[family])
            continue;
        double angle = style->angle[family];
        if (style->rotateWithEntity)
            angle += fillRotation;
        const CGeHatchParams params(style->spacing[family], angle, style->offset[family]);
        CQyList lines;
        GenerateHatchLines(params, buffer, lines, nullptr);
        for (const CQyObject* o = lines.GetFirst(); o; o = o->GetNextItem())
            AddSegmentPolygon(out, *static_cast<const CItemLine*>(o));
    }
}

bool ClipIsUsable(const VzExportClip& clip) {
    return std::isfinite(clip.centre.x) && std::isfinite(clip.centre.y) && std::isfinite(clip.width) &&
           std::isfinite(clip.height) && std::isfinite(clip.angle);
}

// What the export keeps of each buffer the entity drew, appended to the export list: the outlines, clipped,
// and the lines of the entity's fill style. Every item is turned between the frames at most once: outlines
// clipped in the rectangle's frame go back to the drawing's frame unless the caller keeps the rectangle's
// frame; fill lines are made in the drawing's frame and go into the rectangle's frame only when the caller
// keeps that frame.
class BufferItemsTaker {
public:
    BufferItemsTaker(const VzDbEntity& entity, uint32_t flags, const VzExportClip* clip, const CGeLine& clipBox,
                     bool keepInClipFrame)
        : entity_(entity), outlines_((flags & kExportOutlines) != 0), fillLines_((flags & kExportFillLines) != 0),
          clip_(clip), clipBox_(clipBox), turned_(clip && clip->angle != 0.0), keepInClipFrame_(keepInClipFrame) {}

    void Take(const VzDrawBuffer& buffer, VzExportState& state) const {
        if (outlines_) {
            PolygonList items;
            BufferItems(entity_, buffer, items);
            PolygonList kept;
            AddOutlines(items, clip_, clipBox_, kept);
            if (turned_ && !keepInClipFrame_)
                RotatePolygonList(kept, clip_->centre, clip_->angle);
            MoveItems(kept, state.exportList);
        }
        if (fillLines_) {
            PolygonList lines;
            AddFillLines(entity_, buffer, state.fillRotation, lines);
            if (turned_ && keepInClipFrame_)
                RotatePolygonList(lines, clip_->centre, -clip_->angle);
            MoveItems(lines, state.exportList);
        }
    }

    // The parts drawn so far, in order, then an empty row of parts.
    void TakeParts(VzExportState& state) const {
        for (size_t i = 0; i < state.partCount; ++i)
            Take(*state.parts[i], state);
        state.partsTaken += state.partCount;
        state.partCount = 0;
    }

private:
    const VzDbEntity& entity_;
    bool outlines_;
    bool fillLines_;
    const VzExportClip* clip_;
    CGeLine clipBox_;
    bool turned_;
    bool keepInClipFrame_;
};

// The number of items, with the closed ones opened and the cursors reset.
size_t FinishExport(VzExportState& state) {
    OpenPolygonList(state.exportList);
    state.ResetCursors();
    return state.exportList.Count();
}

}  // namespace

// ---- the process-wide state -----------------------------------------------------------------------------

void VzExportState::ResetCursors() {
    currentItem = nullptr;
    currentVertex = nullptr;
    itemStarted = false;
    vertexStarted = false;
}

void VzExportState::Reset() {
    PolygonListClear(exportList);
    ResetCursors();
    mainBuffer.Reset();
    ClearDrawRequests(mainBuffer);
    for (auto& part : parts)
        part->Reset();
    partCount = 0;
    partsRanOut = false;
    takeParts = nullptr;
    partsTaken = 0;
    collectingParts = false;
    wantedCharacter = -1;
    curveFlatness = 0.0;
    fillRotation = 0.0;
}

VzExportState& ExportState() {
    static VzExportState state;
    return state;
}

void ResetExportState() { ExportState().Reset(); }

VzDrawBuffer* NextDrawPart() {
    VzExportState& state = ExportState();
    if (!state.collectingParts)
        return nullptr;
    if (state.partCount >= kMaxDrawParts) {
        if (!state.takeParts) {
            state.partsRanOut = true;
            return nullptr;
        }
        state.takeParts();
    }
    if (state.partCount == state.parts.size()) {
        auto part = std::make_unique<VzDrawBuffer>();
        part->Allocate(kDrawPartPointCapacity, kDrawPartRunCapacity);
        state.parts.push_back(std::move(part));
    }
    VzDrawBuffer* part = state.parts[state.partCount++].get();
    part->Reset();
    // The part is drawn as the main buffer is asked to draw.
    part->chain = state.mainBuffer.chain;
    part->scale = state.mainBuffer.scale;
    part->segmentCount = state.mainBuffer.segmentCount;
    part->coarse = state.mainBuffer.coarse;
    part->noPattern = state.mainBuffer.noPattern;
    part->viewBox = state.mainBuffer.viewBox;
    return part;
}

bool DrawingExportClip(const VzDrawing* drawing, VzExportClip& clip) {
    const VzDbEntity* rect = drawing ? drawing->CurrentClipRect() : nullptr;
    return rect && rect->GetClipFrame(clip.centre, clip.width, clip.height, clip.angle);
}

// ---- the export ---------------------------------------------------------------------------------------

size_t EntityToPolylines(VzDbEntity* entity, int64_t characterIndex, uint32_t flags, bool keepInClipFrame) {
    VzExportClip clip;
    const bool clipped = entity && DrawingExportClip(entity->GetDrawing(), clip);
    return EntityToPolylinesClipped(entity, characterIndex, flags, keepInClipFrame, clipped ? &clip : nullptr);
}

size_t EntityToPolylinesClipped(VzDbEntity* entity, int64_t characterIndex, uint32_t flags,
                                bool keepInClipFrame, const VzExportClip* clip) {
    VzExportState& state = ExportState();
    PolygonListClear(state.exportList);
    const bool outlines = (flags & kExportOutlines) != 0;
    const bool fillLines = (flags & kExportFillLines) != 0;
    if (!entity || !entity->owner || (!outlines && !fillLines))
        return FinishExport(state);
    if (clip && !ClipIsUsable(*clip))
        return FinishExport(state);

    // The clip box in the rectangle's own frame and, for the quick rejection, its box in the drawing.
    if (entity->IsChanged())
        entity->Update();
    CGeLine clipBox;
    const double angle = clip ? clip->angle : 0.0;
    if (clip) {
        clipBox = CGeLine{clip->centre.x - clip->width / 2.0, clip->centre.y - clip->height / 2.0,
                          clip->centre.x + clip->width / 2.0, clip->centre.y + clip->height / 2.0};
        CGeLine testBox = clipBox;
        if (angle != 0.0)
            RotatedBoxExtents(testBox, angle);
        const CGeLine& e = entity->extents;
        if (e.x2 < testBox.x1 || testBox.x2 < e.x1 || e.y2 < testBox.y1 || testBox.y2 < e.y1)
            return FinishExport(state);
    }

    // Let the entity draw: into the main buffer, or into parts when it draws in several. Unless one
    // character is asked for, every full row of parts is taken into the export list as the entity goes on.
    const bool isText = entity->type == kEntTypeText || entity->type == kEntTypeArcText;
    const int64_t wanted = isText && characterIndex >= 0 ? characterIndex : -1;
    const BufferItemsTaker taker(*entity, flags, clip, clipBox, keepInClipFrame);
    if (state.mainBuffer.pointCapacity == 0)
        state.mainBuffer.Allocate(kMainPointCapacity, kMainRunCapacity);
    state.mainBuffer.Reset();
    ClearDrawRequests(state.mainBuffer);
    state.partCount = 0;
    state.partsTaken = 0;
    state.partsRanOut = false;
    state.fillRotation = 0.0;
    {
        std::function<void()> takeParts;
        if (wanted < 0)
            takeParts = [&taker, &state] { taker.TakeParts(state); };
        PartCollectionScope collecting(state, (flags & kExportFlatCurves) != 0 ? kExportCurveFlatness : 0.0,
                                       std::move(takeParts));
        state.wantedCharacter = wanted;
        entity->Draw(state.mainBuffer);
    }

    // What is left to take: one character's part, the parts not yet taken, or the main buffer.
    if (wanted >= 0 && static_cast<uint64_t>(wanted) < state.partCount) {
        taker.Take(*state.parts[static_cast<size_t>(wanted)], state);
    } else if (state.partCount > 0 || state.partsTaken > 0) {
        taker.TakeParts(state);
        // An entity that draws more parts than are handed out (a text asked for one character) draws the
        // rest into the main buffer: that rest is the entity's too.
        if (state.partsRanOut)
            taker.Take(state.mainBuffer, state);
    } else {
        taker.Take(state.mainBuffer, state);
    }
    return FinishExport(state);
}
