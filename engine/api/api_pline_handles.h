#pragma once

// Handle checks shared by the polyline exports: a polyline entity, and a vertex handle that belongs to it.
// None of them sets the error code (the polyline exports report failure through their results only).

#include "api/api_frame.h"
#include "database/entity.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"

// A live polyline entity (type 102), or null.
inline VzDbPolyline* AsPolyline(const void* handle) {
    return static_cast<VzDbPolyline*>(AsEntityOfType(handle, kEntTypePolyline));
}

// A live polyline or multiline vertex (tag 13852), or null.
inline VzVertex* AsVertex(const void* handle) {
    return static_cast<VzVertex*>(AsTaggedObject(handle, VzLiveKind::Vertex, VzVertex::kTag));
}

// A live vertex of this polyline, or null (a vertex of another entity is refused).
inline VzVertex* AsVertexOf(const VzDbPolyline& polyline, const void* handle) {
    VzVertex* v = AsVertex(handle);
    return v && v->Owner() == &polyline ? v : nullptr;
}
