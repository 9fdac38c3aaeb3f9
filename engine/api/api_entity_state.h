#pragma once

#include <cstddef>

// Engine-wide state of the entity exports that no engine class keeps: the grip pixel size by which
// vzEntGetGrip places the markers of direction grips. (The intersection table lives in the geometry
// library's state, the export list in ExportState().)

struct VzApiEntityState {
    // Drawing units per pixel of the view last asked for its pixel size (view property 304); 1 at start.
    double gripPixelSize = 1.0;
    // The associated-entity cursor of vzHatchGetEnt: the hatch it was set on (compared, never followed) and
    // the place in that hatch's list of boundary entities.
    const void* hatchCursorHatch = nullptr;
    size_t hatchCursorIndex = 0;

    void Reset() { *this = VzApiEntityState{}; }
};

VzApiEntityState& ApiEntityState();
