// The TIN exports: walking the point types, points, triangles and isolines of a TIN entity, adding points,
// triangulating, reading heights, cutting the surface with a line and saving it. Without a view these run
// the surface's own operations; the view-driven forms (progress shown in the view) are the view's.
//
// Item handles (point types, points, triangles, isolines) are not registered as live objects: an item handle
// is accepted only when it is found in the TIN's own list. The last few items handed out are remembered
// with their TIN and the state of its list, so that a walk (GetFirst, then GetNext with the item just
// returned) and the property calls on the items just handed out are checked in constant time as long as
// the list has not changed; any other handle is looked for in the list.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <string>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/api_tin_items.h"
#include "api/api_window_check.h"
#include "api/global_props.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity_create.h"
#include "dialogs/progress_box.h"
#include "entities/tin/tin_entity.h"
#include "foundation/path_text.h"
#include "foundation/geometry/item_list.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"

VzDbTIN* AsTin(const void* handle) { return static_cast<VzDbTIN*>(AsEntityOfType(handle, kEntTypeTin)); }

namespace {

// An item handed out lately, with what tells that its list has not changed since.
struct TinWalkCursor {
    const VzDbTIN* tin = nullptr;
    const VzDbEntity* entity = nullptr;  // the same object, looked up in the live registry before any use
    uint64_t tinSerial = 0;
    const CQyList* list = nullptr;
    const CQyObject* item = nullptr;
    size_t count = 0;
    const CQyObject* first = nullptr;
    const CQyObject* last = nullptr;
    uint64_t pointNumber = 0, triangleNumber = 0;
};

// The items handed out last, newest at `next - 1`: a walk's item, the results of a search, an edge's two
// points and neighbour.
struct RecentTinItems {
    static constexpr size_t kSize = 8;
    TinWalkCursor entries[kSize];
    size_t next = 0;
};

RecentTinItems& Recent() {
    static RecentTinItems recent;
    return recent;
}

TinWalkCursor CursorFor(const VzDbTIN& tin, const CQyList& list, const CQyObject* item) {
    TinWalkCursor c;
    c.tin = &tin;
    c.entity = &tin;
    c.tinSerial = LiveObjects().SerialOf(c.entity, VzLiveKind::Entity);
    c.list = &list;
    c.item = item;
    c.count = list.Count();
    c.first = list.GetFirst();
    c.last = list.GetLast();
    c.pointNumber = tin.nextPointNumber;
    c.triangleNumber = tin.nextTriangleNumber;
    return c;
}

bool SameCursor(const TinWalkCursor& a, const TinWalkCursor& b) {
    return a.tin == b.tin && a.entity == b.entity && a.tinSerial == b.tinSerial && a.list == b.list && a.item == b.item &&
           a.count == b.count && a.first == b.first && a.last == b.last && a.pointNumber == b.pointNumber &&
           a.triangleNumber == b.triangleNumber;
}

// The recent entry of the handle whose TIN is live and whose list is as it was; null otherwise. Nothing of
// the handle or of a TIN that is gone is read.
const TinWalkCursor* RecentEntry(const void* handle) {
    if (!handle)
        return nullptr;
    for (const TinWalkCursor& e : Recent().entries) {
        if (e.item != handle || !e.tin || LiveObjects().SerialOf(e.entity, VzLiveKind::Entity) != e.tinSerial)
            continue;
        if (SameCursor(e, CursorFor(*e.tin, *e.list, e.item)))
            return &e;
    }
    return nullptr;
}

void Remember(const VzDbTIN& tin, const CQyList& list, const CQyObject* item) {
    if (!item)
        return;
    RecentTinItems& r = Recent();
    r.entries[r.next % RecentTinItems::kSize] = CursorFor(tin, list, item);
    r.next = (r.next + 1) % RecentTinItems::kSize;
}

// The handle as an item of the list, or null when it is none of its items.
CQyObject* ItemOf(const VzDbTIN& tin, const CQyList& list, const void* handle) {
    if (!handle)
        return nullptr;
    if (const TinWalkCursor* e = RecentEntry(handle); e && e->tin == &tin && e->list == &list)
        return const_cast<CQyObject*>(e->item);
    for (CQyObject* o = list.GetFirst(); o; o = o->GetNextItem())
        if (o == handle)
            return o;
    return nullptr;
}

// Hands an item out, remembering it for the next step of a walk and for its properties.
HANDLE HandOut(const VzDbTIN& tin, const CQyList& list, CQyObject* item) {
    Remember(tin, list, item);
    return item;
}

HANDLE First(const void* hTin, CQyList CQyTIN::*member) {
    VzDbTIN* tin = AsTin(hTin);
    if (!tin)
        return nullptr;
    const CQyList& list = tin->*member;
    return HandOut(*tin, list, list.GetFirst());
}

HANDLE Next(const void* hTin, const void* hItem, CQyList CQyTIN::*member) {
    VzDbTIN* tin = AsTin(hTin);
    if (!tin)
        return nullptr;
    const CQyList& list = tin->*member;
    CQyObject* item = ItemOf(*tin, list, hItem);
    return item ? HandOut(*tin, list, item->GetNextItem()) : nullptr;
}

// Points staged for the next TIN built from them (vzTIN_AddPoint without a TIN, then vzBlockAddTIN without
// a file).
std::vector<CQyTIN::LoadedPoint>& StagedTinPoints() {
    static std::vector<CQyTIN::LoadedPoint> staged;
    return staged;
}

// Fills a new surface from the staged points or from a file; false when nothing was read. Reader 0 reads a
// binary TIN file or a ".tot" triangle list, reader 1 a points text file.
bool FillNewTin(VzDbTIN& tin, std::u16string_view file, int reader) {
    if (file.empty()) {
        std::vector<CQyTIN::LoadedPoint> staged;
        staged.swap(StagedTinPoints());
        return tin.AddLoadedPoints(staged);
    }
    if (reader == 1) {
        if (!tin.LoadCsvPoints(std::u16string(file)))
            return false;
        tin.UpdateExtents();
        return true;
    }
    if (reader != 0 || !tin.Load(std::u16string(file)))
        return false;
    tin.SetPropText(kPropTinName, GetFileTitle(file, false));
    tin.UpdateExtents();
    if (tin.grid.count == 0)
        tin.BuildTriangleGrid(nullptr, nullptr);
    return true;
}

}  // namespace

CQyObject* RecentTinItem(const void* handle, TinItemKind& kind, TinItemOrigin* origin) {
    const TinWalkCursor* e = RecentEntry(handle);
    if (!e)
        return nullptr;
    if (e->list == &e->tin->ptypes)
        kind = TinItemKind::PointType;
    else if (e->list == &e->tin->points)
        kind = TinItemKind::Point;
    else if (e->list == &e->tin->triangles)
        kind = TinItemKind::Triangle;
    else if (e->list == &e->tin->isolines)
        kind = TinItemKind::Polyline;
    else
        return nullptr;
    if (origin)
        *origin = TinItemOrigin{e->tinSerial, e->list->ChangeCount()};
    return const_cast<CQyObject*>(e->item);
}

// A new TIN entity in the block, from the staged points (no file name) or from a TIN file; null when
// nothing could be read (the block is left as it was).
VZ_API HANDLE vzBlockAddTIN(HANDLE hBlock, const char16_t* szFileName, int Reader) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        std::unique_ptr<VzDbEntity> made(ConstructEntity(block, kEntTypeTin));
        auto* tin = static_cast<VzDbTIN*>(made.get());
        if (!tin || !FillNewTin(*tin, szFileName ? HostText(szFileName) : std::u16string_view(), Reader))
            return nullptr;
        if (!block->AddEntity(tin))
            return nullptr;
        made.release();
        return FinishCreation(block, tin, true, true);
    });
}

VZ_API HANDLE vzTIN_PtypeGetFirst(HANDLE hTin) {
    return ApiGuard(HANDLE{nullptr}, [&] { return First(hTin, &CQyTIN::ptypes); });
}
VZ_API HANDLE vzTIN_PtypeGetNext(HANDLE hTin, HANDLE hPtype) {
    return ApiGuard(HANDLE{nullptr}, [&] { return Next(hTin, hPtype, &CQyTIN::ptypes); });
}
VZ_API HANDLE vzTIN_PntGetFirst(HANDLE hTin) {
    return ApiGuard(HANDLE{nullptr}, [&] { return First(hTin, &CQyTIN::points); });
}
VZ_API HANDLE vzTIN_PntGetNext(HANDLE hTin, HANDLE hPnt) {
    return ApiGuard(HANDLE{nullptr}, [&] { return Next(hTin, hPnt, &CQyTIN::points); });
}
VZ_API HANDLE vzTIN_TriGetFirst(HANDLE hTin) {
    return ApiGuard(HANDLE{nullptr}, [&] { return First(hTin, &CQyTIN::triangles); });
}
VZ_API HANDLE vzTIN_TriGetNext(HANDLE hTin, HANDLE hTri) {
    return ApiGuard(HANDLE{nullptr}, [&] { return Next(hTin, hTri, &CQyTIN::triangles); });
}
VZ_API HANDLE vzTIN_IsoGetFirst(HANDLE hTin) {
    return ApiGuard(HANDLE{nullptr}, [&] { return First(hTin, &CQyTIN::isolines); });
}
VZ_API HANDLE vzTIN_IsoGetNext(HANDLE hTin, HANDLE hIso) {
    return ApiGuard(HANDLE{nullptr}, [&] { return Next(hTin, hIso, &CQyTIN::isolines); });
}

VZ_API HANDLE vzTIN_PtypeGetByName(HANDLE hTin, const char16_t* szName) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin || !szName)
            return nullptr;
        return HandOut(*tin, tin->ptypes, tin->FindPtypeByName(std::u16string(HostText(szName))));
    });
}

VZ_API HANDLE vzTIN_PntGetNear(HANDLE hTin, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbTIN* tin = AsTin(hTin);
        return tin ? HandOut(*tin, tin->points, tin->NearestPointManhattan(X, Y)) : nullptr;
    });
}

VZ_API HANDLE vzTIN_TriGetByPos(HANDLE hTin, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbTIN* tin = AsTin(hTin);
        return tin ? HandOut(*tin, tin->triangles, tin->FindTriangle(X, Y)) : nullptr;
    });
}

VZ_API BOOL vzTIN_TriGetEdge(HANDLE hTin, HANDLE hTri, int Edge) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzGlobalProps& g = EngineGlobalProps();
        g.tinEdgePoint1 = g.tinEdgePoint2 = g.tinEdgeTriangle = nullptr;
        VzDbTIN* tin = AsTin(hTin);
        if (!tin || Edge < 0 || Edge > 2)
            return 0;
        auto* t = static_cast<CTinTrian*>(ItemOf(*tin, tin->triangles, hTri));
        if (!t)
            return 0;
        CTinPoint *a = nullptr, *b = nullptr;
        CTinTrian* neighbour = nullptr;
        tin->TriangleNeighbour(t, Edge, a, b, neighbour);
        if (!a || !b)
            t->GetEdge(Edge, a, b);
        g.tinEdgePoint1 = HandOut(*tin, tin->points, a);
        g.tinEdgePoint2 = HandOut(*tin, tin->points, b);
        g.tinEdgeTriangle = HandOut(*tin, tin->triangles, neighbour);
        return 1;
    });
}

VZ_API BOOL vzTIN_GetZ(HANDLE hTin, double X, double Y, double* pZ) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbTIN* tin = AsTin(hTin);
        double z = 0;
        if (!tin || !tin->GetZAt(X, Y, z))
            return 0;
        if (pZ)
            *pZ = z;
        return 1;
    });
}

VZ_API HANDLE vzTIN_BndGetPoint(HANDLE hTin, int Index) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin || !tin->HasBoundary())
            return nullptr;
        return HandOut(*tin, tin->points, tin->GetBoundaryPoint(Index));
    });
}

VZ_API BOOL vzTIN_AddPoint(HANDLE hTin, const char16_t* szPtypeName, double X, double Y, double Z) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        const std::u16string name(szPtypeName ? HostText(szPtypeName) : std::u16string_view());
        if (!hTin) {
            // Staged for the next TIN built without a file; type names keep 15 characters.
            StagedTinPoints().push_back(CQyTIN::LoadedPoint{name.substr(0, 15), X, Y, Z});
            return 1;
        }
        VzDbTIN* tin = AsTin(hTin);
        if (!tin)
            return 0;
        CTinPtype* type = tin->AddPtype(name);
        if (!type)
            return 0;
        type->MakeCurrent();
        if (!tin->AddPoint(X, Y, Z))
            return 0;
        tin->Update();
        return 1;
    });
}

VZ_API int vzTIN_TriUpdate(HANDLE hTin, HANDLE hPnt) {
    return ApiGuard(0, [&]() -> int {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin)
            return 0;
        const auto* point = static_cast<CTinPoint*>(ItemOf(*tin, tin->points, hPnt));
        size_t n = 0;
        if (!point) {
            n = tin->triangles.Count();
            tin->UpdateTriangles();
        } else {
            n = tin->UpdateTrianglesOfPoint(point);
        }
        if (n)
            tin->Update();
        return static_cast<int>(std::min<size_t>(n, INT32_MAX));
    });
}

VZ_API int vzTIN_InterLine(HANDLE hTin, double X0, double Y0, double X1, double Y1) {
    return ApiGuard(0, [&]() -> int {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin)
            return 0;
        return static_cast<int>(std::min<size_t>(tin->SectionLine(X0, Y0, X1, Y1), INT32_MAX));
    });
}

VZ_API BOOL vzTIN_InterGetPoint(HANDLE hTin, int Index, double* pX, double* pY, double* pZ) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        double x = 0, y = 0, z = 0;
        VzDbTIN* tin = AsTin(hTin);
        const bool found = tin && Index >= 0 && tin->GetSectionPoint(static_cast<size_t>(Index), x, y, z);
        if (!found)
            x = y = z = 0;
        if (pX)
            *pX = x;
        if (pY)
            *pY = y;
        if (pZ)
            *pZ = z;
        return found ? 1 : 0;
    });
}

VZ_API BOOL vzTIN_Save(HANDLE hTin, const char16_t* szFileName, int Format, BOOL bInsideBoundary) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbTIN* tin = AsTin(hTin);
        if (!tin || !szFileName)
            return 0;
        const std::u16string path(HostText(szFileName));
        // Format 0: the TIN file (LandXML for ".xml"); format 1: the points text file.
        if (Format == 0)
            return tin->Save(path, bInsideBoundary != 0) ? 1 : 0;
        if (Format == 1)
            return tin->SavePoints(path, bInsideBoundary != 0) ? 1 : 0;
        return 0;
    });
}
