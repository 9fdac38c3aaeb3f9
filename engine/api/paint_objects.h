#pragma once

// The host's point buffers and multi-polygons: lists of vertices and of polygons in drawing coordinates
// that the paint calls build, transform, draw and hand to polyline entities. Each kind lives in one
// engine-wide list from its create call to its delete call (or the end of the engine); a handle is
// accepted when it names a live object of the kind, whether or not it is still in the list.

#include <cstdint>

#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/live_registry.h"
#include "foundation/qy_object.h"

// A point buffer. Its key always holds kKey.
class CPtsBuffer : public CQyObject {
public:
    static constexpr uint64_t kKey = 172736540;
    CPtsBuffer() : CQyObject(kKey), live_(this, VzLiveKind::Other) {}

    CGePolyline vertices;

    // Appends a figure's points as plain vertices (flags, bulge and further value 0): all of them into an
    // empty buffer; otherwise the figure's first point is left out when it lies within the point tolerance
    // of the last vertex in x and y, so that a figure starting where the previous one ended continues it.
    // The vertex list's own repeat rule applies to the rest. The closed flag is never changed. Returns the
    // number of points appended.
    size_t AppendPoints(const CGePolyline& figure);

    // Set while the object is in the engine's list of its kind (NewPointBuffer), so that deleting it
    // needs no search of the list.
    bool listed = false;

private:
    VzLiveMark live_;
};

// A multi-polygon: polygons (CItemPline items, each with its own closed flag) and the cached box of all
// of them. Every change of the polygons must call InvalidateExtents.
class CMpgon : public CQyObject {
public:
    static constexpr uint64_t kKey = 536222411;
    CMpgon() : CQyObject(kKey), live_(this, VzLiveKind::Other) {}

    PolygonList polygons;
    bool listed = false;  // in the engine's list (NewMpgon)

    void InvalidateExtents() { boxValid_ = false; }
    // Recomputes the box when it is stale; an empty multi-polygon has the box 0, 0, 0, 0.
    void UpdateExtents();
    double GetLeft() { UpdateExtents(); return box_[0]; }
    double GetBottom() { UpdateExtents(); return box_[1]; }
    double GetRight() { UpdateExtents(); return box_[2]; }
    double GetTop() { UpdateExtents(); return box_[3]; }
    double GetWidth() { UpdateExtents(); return box_[2] - box_[0]; }
    double GetHeight() { UpdateExtents(); return box_[3] - box_[1]; }
    double GetCenterX() { UpdateExtents(); return (box_[0] + box_[2]) * 0.5; }
    double GetCenterY() { UpdateExtents(); return (box_[1] + box_[3]) * 0.5; }

private:
    double box_[4] = {0.0, 0.0, 0.0, 0.0};
    bool boxValid_ = false;
    VzLiveMark live_;
};

// The live object behind a host's handle, or null (null, freed or foreign handles).
CPtsBuffer* PtbufFromHandle(const void* handle);
CMpgon* MpgonFromHandle(const void* handle);

// A new empty object appended to the engine's list of its kind (what the create calls return).
CPtsBuffer* NewPointBuffer();
CMpgon* NewMpgon();
// Removes the object from its engine list and deletes it; an object not in the list is left alone.
void DeletePointBuffer(CPtsBuffer* buffer);
void DeleteMpgon(CMpgon* mpgon);
