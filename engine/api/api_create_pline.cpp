// Polyline creators and the functions that feed them vertices: the staging polyline (vzPlineAddVer and its
// kin with a null polyline), the polyline left open for vertices (vzBlockAddPolyline without staged
// vertices, ended by vzPlineEnd), splines from staged vertices and regular polygons.

#include <cmath>

#include "api/api_create_state.h"
#include "api/api_frame.h"
#include "api/api_pline_handles.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

namespace {

// The polyline a vertex function works on: the staging polyline for null, else a polyline entity (null
// for anything else).
VzDbPolyline* PolylineOrStage(HANDLE hPline) {
    if (!hPline)
        return &ApiCreateState().Stage();
    return AsPolyline(hPline);
}

// Appends (no vertex given) or inserts before the vertex; null when the vertex handle is not a vertex of
// this polyline.
HANDLE AddPlineVertex(HANDLE hPline, HANDLE hVer, const CGePoint& p, double bulge, double startWidth,
                      double endWidth) {
    VzDbPolyline* pl = PolylineOrStage(hPline);
    if (!pl)
        return nullptr;
    if (!hVer)
        return pl->AddVertex(p, bulge, startWidth, endWidth);
    VzVertex* before = AsVertexOf(*pl, hVer);
    if (!before)
        return nullptr;
    return pl->InsertVertex(before, p, bulge, startWidth, endWidth);
}

// The staged form of the polyline creators: a polyline of the fit kind copied from the staged vertices,
// announced, updated, filled (closed and filled only) and recorded once more when a group is open.
HANDLE AddStagedPolyline(VzDbBlock* block, int32_t fit, bool closed, bool filled) {
    VzDbPolyline* pl = block->AddPolyline(fit, closed, &ApiCreateState().Stage());
    if (!pl || !EntityStillLive(pl))
        return nullptr;
    pl->Update();
    if (filled && closed)
        ApplyCreateFill(block, pl);
    return FinishCreation(block, pl, false, true);
}

// Empties the staging polyline when the creator returns, whatever its outcome.
struct StageClearer {
    ~StageClearer() { ApiCreateState().ClearStage(); }
};

}  // namespace

VZ_API HANDLE vzBlockAddPolyline(HANDLE hBlock, int FitType, BOOL bClosed, BOOL bFilled) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        StageClearer clearStage;
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        const bool closed = bClosed != 0;
        const bool filled = bFilled != 0;
        if (ApiCreateState().Stage().VertexCount() >= 2)
            return AddStagedPolyline(block, FitType, closed, filled);
        // The empty form: open for vertices; vzPlineEnd announces it once they are in.
        VzDbPolyline* pl = block->AddPolyline(FitType, closed, nullptr);
        if (!pl)
            return nullptr;
        if (filled && closed)
            ApplyCreateFill(block, pl);
        return FinishCreation(block, pl, false, true);
    });
}

VZ_API HANDLE vzBlockAddSpline(HANDLE hBlock, BOOL bClosed, BOOL bFilled) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        StageClearer clearStage;
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block || ApiCreateState().Stage().VertexCount() < 2)
            return nullptr;
        return AddStagedPolyline(block, kFitSpline, bClosed != 0, bFilled != 0);
    });
}

VZ_API HANDLE vzBlockAddRPolygon(HANDLE hBlock, int nSides, double CenterX, double CenterY, double Radius,
                                 double Angle, BOOL bOnCircle, BOOL bFilled) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        StageClearer clearStage;
        VzDbBlock* block = MainHandle(AsBlock(hBlock));
        if (!block)
            return nullptr;
        VzDbPolyline* pl = block->NewPolyline();
        if (!pl)
            return nullptr;
        {
            VzQuietSetterScope quiet(block);
            pl->SetFit(kFitBulge);
            pl->SetClosed(true);
            // Out of range: the polyline stays without vertices and is still returned.
            pl->MakeRegularPolygon({CenterX, CenterY}, nSides, Radius, Angle, bOnCircle != 0);
        }
        if (bFilled)
            ApplyCreateFill(block, pl);
        return FinishCreation(block, pl, true, true);
    });
}

VZ_API HANDLE vzPlineAddVer(HANDLE hPline, HANDLE hVer, double X, double Y) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        // The clearing call: null polyline, vertex argument 1 and the point (0, 0).
        if (!hPline && hVer == reinterpret_cast<HANDLE>(uintptr_t{1}) && X == 0.0 && Y == 0.0) {
            ApiCreateState().ClearStage();
            return nullptr;
        }
        return AddPlineVertex(hPline, hVer, {X, Y}, 0.0, 0.0, 0.0);
    });
}

VZ_API HANDLE vzPlineAddVer2(HANDLE hPline, HANDLE hVer, double X, double Y, double Bulge, double StartWidth,
                             double EndWidth) {
    return ApiGuard(HANDLE{nullptr},
                    [&] { return AddPlineVertex(hPline, hVer, {X, Y}, Bulge, StartWidth, EndWidth); });
}

VZ_API HANDLE vzPlineAddVerDir(HANDLE hPline, HANDLE hVer, double Angle, double Dist) {
    return ApiGuard(HANDLE{nullptr}, [&]() -> HANDLE {
        VzDbPolyline* pl = PolylineOrStage(hPline);
        if (!pl)
            return nullptr;
        // The base point may be any live vertex; null means the polyline's last vertex.
        const VzVertex* from = hVer ? AsVertex(hVer) : pl->LastVertex();
        if (!from)
            return nullptr;
        const CGePoint p{from->x + Dist * std::cos(Angle), from->y + Dist * std::sin(Angle)};
        return pl->AddVertex(p);
    });
}

VZ_API BOOL vzPlineEnd(HANDLE hPline) {
    return ApiGuard(BOOL{0}, [&]() -> BOOL {
        VzDbPolyline* pl = AsPolyline(hPline);
        if (!pl)
            return 0;
        if (pl->IsPendingAdd()) {
            pl->SetPendingAdd(false);
            NotifyEntityAdded(pl->GetDrawing(), pl, false);
            if (EntityStillLive(pl))
                pl->Update();
        }
        return 1;
    });
}
