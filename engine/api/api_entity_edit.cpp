// The editing exports of one entity: type test, erase, recompute, the geometric transforms, alignment,
// the affine chain of shapes, reverse, offset, split, explode, copying the common properties and the
// extended data block.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "api/api_frame.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/entity_edit.h"
#include "entities/block_ops/entity_queries.h"
#include "database/sel_edit.h"
#include "database/sel_edit_common.h"
#include "entities/linear/shape.h"
#include "foundation/qy_list.h"
#include "foundation/transform_chain.h"

namespace {

// A transform of the entity, then, while the entity outlived the host procedures its reports ran, the
// entity recomputed and its block's extents grown by its new box.
template <class Transform>
void TransformEntity(VzDbEntity& e, Transform transform) {
    GrowBlockExtents(EditEntity(e, transform));
}

// The align modes of this export name the top edge 2 and the right edge 3; the selection's align
// (AlignVector) names them the other way round.
int32_t SelectionAlignMode(int mode) {
    switch (mode) {
    case 2: return 3;
    case 3: return 2;
    default: return mode;
    }
}

}  // namespace

VZ_API BOOL vzEntType(HANDLE hEnt, int idType) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        return e && e->type == idType ? 1 : 0;
    });
}

VZ_API BOOL vzEntErase(HANDLE hEnt, BOOL bErase) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        e->SetErased(bErase != 0);
        return 1;
    });
}

VZ_API BOOL vzEntUpdate(HANDLE hEnt) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        e->Update();
        return 1;
    });
}

VZ_API BOOL vzEntMove(HANDLE hEnt, double dX, double dY) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        if (!std::isfinite(dX) || !std::isfinite(dY))
            return 0;
        TransformEntity(*e, [&](VzDbEntity& x) { x.Move(CGePoint{dX, dY}); });
        return 1;
    });
}

VZ_API BOOL vzEntRotate(HANDLE hEnt, double BaseX, double BaseY, double Angle) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        if (!std::isfinite(BaseX) || !std::isfinite(BaseY) || !std::isfinite(Angle))
            return 0;
        TransformEntity(*e, [&](VzDbEntity& x) { x.Rotate(CGePoint{BaseX, BaseY}, Angle); });
        return 1;
    });
}

VZ_API BOOL vzEntScale(HANDLE hEnt, double BaseX, double BaseY, double Factor) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        // A factor of 0 would collapse the geometry beyond recovery; such factors change nothing.
        if (!std::isfinite(BaseX) || !std::isfinite(BaseY) || !std::isfinite(Factor) || Factor == 0.0)
            return 0;
        TransformEntity(*e, [&](VzDbEntity& x) { x.Scale(CGePoint{BaseX, BaseY}, Factor, Factor); });
        return 1;
    });
}

VZ_API BOOL vzEntMirror(HANDLE hEnt, double X1, double Y1, double X2, double Y2) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        // Two equal points give no mirror line.
        if (!std::isfinite(X1) || !std::isfinite(Y1) || !std::isfinite(X2) || !std::isfinite(Y2) ||
            (X1 == X2 && Y1 == Y2))
            return 0;
        TransformEntity(*e, [&](VzDbEntity& x) { x.Mirror(X1, Y1, X2, Y2); });
        return 1;
    });
}

VZ_API BOOL vzEntAlign(HANDLE hEnt, int Mode, double X, double Y) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        if (Mode < 1 || Mode > 7 || !std::isfinite(X) || !std::isfinite(Y))
            return 0;
        if (e->IsChanged())
            e->Update();  // the box must be the entity's present one
        if (!(e->extentsSize > 0.0))
            return 0;
        const CGePoint v = AlignVector(SelectionAlignMode(Mode), e->extents, CGePoint{X, Y});
        TransformEntity(*e, [&](VzDbEntity& x) { x.Move(v); });
        return 1;
    });
}

// The chain a host hands to vzEntTransform: a count of links (at most kVzMaxChainLinks) followed, at
// offset 8, by that many links of six doubles (a, b, c, d, e, f) mapping (x, y) to (a*x + c*y + e,
// b*x + d*y + f), the head link first (it is applied last).
namespace {
constexpr int32_t kVzMaxChainLinks = 1024;
}

VZ_API BOOL vzEntTransform(HANDLE hEnt, HANDLE hTransform) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        auto* shape = e->type == kEntTypeShape ? dynamic_cast<VzDbShape*>(e) : nullptr;
        if (!shape || !hTransform)
            return 1;  // every other entity is left as it is
        const auto* bytes = static_cast<const uint8_t*>(hTransform);
        int32_t count = 0;
        std::memcpy(&count, bytes, sizeof count);
        if (count < 1 || count > kVzMaxChainLinks)
            return 1;
        CQyList chain;
        for (int32_t i = 0; i < count; ++i) {
            double m[6];
            std::memcpy(m, bytes + 8 + static_cast<size_t>(i) * sizeof m, sizeof m);
            chain.Append(new CAffineLink(m[0], m[1], m[2], m[3], m[4], m[5]));
        }
        TransformEntity(*shape, [&](VzDbEntity&) { shape->ApplyTransformChain(&chain); });
        return 1;
    });
}

VZ_API BOOL vzEntReverse(HANDLE hEnt) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        return ReverseEntity(e) ? 1 : 0;
    });
}

VZ_API BOOL vzEntOffset(HANDLE hEnt, double Dist) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e || !std::isfinite(Dist))
            return 0;
        int count = 0;
        VzDbEntity* first = nullptr;
        return OffsetEntity(e, Dist, count, first) && count > 0 ? 1 : 0;
    });
}

VZ_API HANDLE vzEntSplit(HANDLE hEnt, int nParts, BOOL bSelect, BOOL bErase) {
    (void)bSelect;  // unused by the split
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e || !e->owner || nParts < 2 || nParts > 1000)
            return nullptr;
        int count = 0;
        VzDbEntity* first = nullptr;
        if (!e->owner->SplitEntity(e, nParts, bErase != 0, count, first))
            return nullptr;
        return count == nParts ? static_cast<HANDLE>(first) : nullptr;
    });
}

VZ_API BOOL vzEntExplode(HANDLE hEnt, BOOL bSelect, BOOL bErase) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e || !e->owner)
            return 0;
        VzDbBlock* block = e->owner;
        int count = 0;
        VzDbEntity* first = nullptr;
        if (!block->ExplodeEntity(e, bSelect != 0, count, first))
            return 0;
        // The selection events may have let the host free the entity.
        if (bErase && IsStillMember(*block, e)) {
            if (e->IsSelected())
                block->SelectEntity(e, false);
            if (IsStillMember(*block, e))
                e->SetErased(true);
        }
        return 1;
    });
}

VZ_API BOOL vzEntCopyBase(HANDLE hEnt, HANDLE hEntSource) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        // Either handle that is not an entity is reported (not only the source).
        VzDbEntity* e = AsEntity(hEnt);
        VzDbEntity* source = AsEntity(hEntSource);
        if (!MainHandle(e && source ? e : nullptr))
            return 0;
        e->CopyBaseFrom(*source, true, true);
        return 1;
    });
}

VZ_API BOOL vzEntXData(HANDLE hEnt, int Id, int Value, int Size) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e)
            return 0;
        // The header keeps the id in 16 bits; ids above 10000 belong to the engine's own data.
        if (Id > 10000 || Id < 0)
            return 0;
        e->FreeXData();
        if (Size < 1 || static_cast<uint32_t>(Size) > VzXData::kMaxLength)
            return 0;
        return e->SetXData(static_cast<uint16_t>(Id), static_cast<uint16_t>(Value), static_cast<uint32_t>(Size))
                   ? 1
                   : 0;
    });
}

VZ_API BOOL vzEntContainEnt(HANDLE hEnt, HANDLE hEnt2) {
    (void)hEnt2;
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        MainHandle(AsEntity(hEnt));
        return 0;  // kept in the interface without effect
    });
}

VZ_API BOOL vzEntCrossEnt(HANDLE hEnt, HANDLE hEnt2) {
    (void)hEnt2;
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        MainHandle(AsEntity(hEnt));
        return 0;  // kept in the interface without effect
    });
}

VZ_API HANDLE vzEntBreak(HANDLE hEnt, double X, double Y, double Tolerance, BOOL bSelect, BOOL bErase) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbEntity* e = MainHandle(AsEntity(hEnt));
        if (!e || !e->owner)
            return nullptr;
        VzDbBlock* block = e->owner;
        const uint64_t lastBefore = block->LastEntity() ? block->LastEntity()->key : 0;
        const CGePoint point{X, Y};
        if (!block->BreakEntity(e, &point, 1, Tolerance))
            return nullptr;
        if (!LiveObjects().IsLive(block, VzLiveKind::Block))
            return nullptr;  // the host deleted the block from an event
        // The pieces follow the block's former last entity.
        VzDbEntity* former = lastBefore ? block->FindEntityById(lastBefore) : nullptr;
        VzDbEntity* first = former ? block->NextEntity(former) : block->FirstEntity();
        std::vector<uint64_t> pieces;
        for (VzDbEntity* p = first; p; p = block->NextEntity(p))
            pieces.push_back(p->key);
        if (bErase) {
            if (IsStillMember(*block, e))
                e->SetErased(true);
            block->Unselect();
        } else if (bSelect) {
            block->Unselect();
        }
        if (bSelect) {
            for (uint64_t id : pieces)
                if (VzDbEntity* p = block->FindEntityById(id))
                    block->SelectEntity(p, true);
        }
        return pieces.empty() ? nullptr : static_cast<HANDLE>(block->FindEntityById(pieces.front()));
    });
}
