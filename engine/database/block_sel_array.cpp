// Polar and rectangular arrays of a block's selection.
//
// The copies are announced as added one by one (event 132); for undo the whole array is one record that
// names every copy, appended once the array is made (a group was open and recording on). Arrays copy
// entities on locked layers too.

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_edit.h"
#include "database/notify.h"
#include "database/sel_edit_common.h"
#include "database/undo.h"

namespace {

// Arrays larger than this are refused: they would run for hours and exhaust memory.
constexpr double kMaxArrayItems = 1000000.0;

// A copy of the entity in its block (common fields and extended data), or null when it has none.
VzDbEntity* CopyOf(VzDbBlock& block, const VzDbEntity* e) {
    if (!IsStillMember(block, e))
        return nullptr;
    return e->Clone(&block, nullptr);
}

// Places a copy: the transforms applied in turn (each reports; the host may free the copy while it hears
// of one), then, while it lives, recomputed, noted and announced.
template <class... Edits>
void PlaceCopy(VzDrawing* drawing, VzDbEntity* copy, std::vector<uint64_t>& ids, Edits&&... edits) {
    if (VzDbEntity* placed = EditEntity(*copy, std::forward<Edits>(edits)...).Entity()) {
        ids.push_back(placed->key);
        NotifyEntityAdded(drawing, placed, false);
    }
}

}  // namespace

std::vector<CGePoint> RectArrayOffsets(int32_t columns, int32_t rows, int32_t order) {
    std::vector<CGePoint> out;
    if (columns < 1 || rows < 1 || order < 0 || order > 3)
        return out;
    if (static_cast<double>(columns) * rows > kMaxArrayItems)
        return out;
    out.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    if (order == 0 || order == 1) {
        for (int32_t j = 0; j < rows; ++j)
            for (int32_t i = 0; i < columns; ++i) {
                const int32_t k = (order == 0 && j % 2 == 1) ? columns - 1 - i : i;
                out.push_back({static_cast<double>(k), static_cast<double>(j)});
            }
    } else {
        for (int32_t k = 0; k < columns; ++k)
            for (int32_t i = 0; i < rows; ++i) {
                const int32_t j = (order == 2 && k % 2 == 1) ? rows - 1 - i : i;
                out.push_back({static_cast<double>(k), static_cast<double>(j)});
            }
    }
    return out;
}

void VzDbBlock::SelArrayPolar(const VzSelArrayPolarParams& p) {
    constexpr double kTwoPi = 2.0 * std::numbers::pi;
    double step = 0.0;
    double copies = 0.0;
    switch (p.mode) {
    case 0:
        if (p.count >= 2) {
            step = std::fabs(p.fillAngle) > 6.2731853071795864 ? kTwoPi / p.count : p.fillAngle / (p.count - 1);
            copies = p.count - 1;
        }
        break;
    case 1:
        step = p.stepAngle;
        copies = p.count >= 2 ? p.count - 1 : 0;
        break;
    case 2:
        step = p.stepAngle;
        // A zero step would ask for endless copies.
        if (step != 0.0)
            copies = std::trunc((std::fabs(p.fillAngle) + 0.001) / step);
        break;
    default:
        break;
    }
    if (!std::isfinite(step) || !std::isfinite(copies) || copies < 1.0 || copies > kMaxArrayItems)
        return;
    if (p.clockwise)
        step = -step;
    const int32_t n = static_cast<int32_t>(copies);

    VzDrawing* drawing = GetDrawing();
    const std::vector<VzLiveWatch<VzDbEntity>> selected = WatchedEntities(SelectedEntities(selection));
    const double dx0 = p.basePoint.x - p.centre.x;
    const double dy0 = p.basePoint.y - p.centre.y;
    double a = std::atan2(dy0, dx0);
    const double d = std::hypot(dx0, dy0);
    std::vector<uint64_t> ids;
    const VzLiveWatch<VzDbBlock> self(this, VzLiveKind::Block);
    SelEditRecording rec(drawing);
    for (int32_t i = 1; i <= n; ++i) {
        a += step;
        const CGePoint q{p.centre.x + d * std::cos(a), p.centre.y + d * std::sin(a)};
        for (const VzLiveWatch<VzDbEntity>& e : selected) {
            if (!self.Get())
                return;  // the host freed the drawing from inside an event
            VzDbEntity* copy = CopyOf(*this, e.Get());
            if (!copy)
                continue;
            PlaceCopy(
                drawing, copy, ids, [&](VzDbEntity& c) { c.Move(CGePoint{q.x - p.basePoint.x, q.y - p.basePoint.y}); },
                [&](VzDbEntity& c) {
                    if (p.rotateItems)
                        c.Rotate(q, i * step);
                });
        }
    }
    if (!self.Get())
        return;
    UpdateExtents(nullptr);
    if (!self.Get())
        return;
    // An array of one item copies nothing and records nothing: it leaves no undo step.
    if (VzUndoList* undo = rec.Restore(); undo && !ids.empty())
        undo->AddSelCopy(EntitiesOfIds(*this, ids));
}

void VzDbBlock::SelArrayRect(const VzSelArrayRectParams& p) {
    const std::vector<CGePoint> offsets = RectArrayOffsets(p.columns, p.rows, p.order);
    CGeLine box;
    if (offsets.empty() || !GetSelBounds(box))
        return;
    const CGePoint c{(box.x1 + box.x2) / 2.0, (box.y1 + box.y2) / 2.0};
    const double ca = std::cos(p.angle);
    const double sa = std::sin(p.angle);

    VzDrawing* drawing = GetDrawing();
    const std::vector<VzLiveWatch<VzDbEntity>> selected = WatchedEntities(SelectedEntities(selection));
    std::vector<uint64_t> copyIds;
    std::vector<uint64_t> rotatedIds;
    const VzLiveWatch<VzDbBlock> self(this, VzLiveKind::Block);
    SelEditRecording rec(drawing);
    for (size_t o = 1; o < offsets.size(); ++o) {
        const double ox = offsets[o].x * p.columnSpacing;
        const double oy = offsets[o].y * p.rowSpacing;
        const CGePoint r = p.angle != 0.0 ? CGePoint{ox * ca - oy * sa, ox * sa + oy * ca} : CGePoint{ox, oy};
        for (const VzLiveWatch<VzDbEntity>& e : selected) {
            if (!self.Get())
                return;  // the host freed the drawing from inside an event
            VzDbEntity* copy = CopyOf(*this, e.Get());
            if (!copy)
                continue;
            PlaceCopy(drawing, copy, copyIds, [&](VzDbEntity& x) { x.Move(r); },
                      [&](VzDbEntity& x) {
                          if (p.angle != 0.0 && p.rotateItems)
                              x.Rotate(CGePoint{c.x + r.x, c.y + r.y}, p.angle);
                      });
        }
    }
    // The selection itself turns with the array.
    std::vector<std::pair<uint64_t, std::vector<uint8_t>>> before;  // for an exact undo of the turn
    if (p.angle != 0.0 && p.rotateItems) {
        for (const VzLiveWatch<VzDbEntity>& watched : selected) {
            if (!self.Get())
                return;
            VzDbEntity* e = watched.Get();
            if (!e || !IsMember(e))
                continue;
            before.emplace_back(e->key, GeometrySnapshot(*e));
            rotatedIds.push_back(e->key);
            EditEntity(*e, [&](VzDbEntity& x) { x.Rotate(c, p.angle); });
        }
    }
    if (!self.Get())
        return;
    UpdateExtents(nullptr);
    if (!self.Get())
        return;
    if (VzUndoList* undo = rec.Restore()) {
        if (!copyIds.empty())
            undo->AddSelCopy(EntitiesOfIds(*this, copyIds));
        // Turning the selection cannot be said by the record of the copies: it gets its own.
        if (!rotatedIds.empty())
            KeepGeometryBefore(*undo->AddSelRotate(EntitiesOfIds(*this, rotatedIds), c.x, c.y, p.angle),
                               std::move(before));
    }
}
