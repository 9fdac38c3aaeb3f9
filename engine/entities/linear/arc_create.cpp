// The block's arc creators.
#include "entities/linear/arc.h"

#include <cmath>

#include "database/block.h"
#include "database/entity_create.h"

// Adds arcs to a block: the creators check their data in a local CGeArc, and AddArcFromRecord
// turns it into an entity.
VzDbArc* VzDbBlock::NewArc() { return static_cast<VzDbArc*>(NewEntityOfType(this, kEntTypeArc)); }

VzDbArc* VzDbBlock::AddArcFromRecord(const CGeArc& record) {
    VzDbArc* arc = nullptr;
    {
        // Keeps the setters from reporting one by one. The scope must end before AnnounceEntity,
        // so that the finished arc is announced once, outside quiet mode.
        VzQuietSetterScope quiet(this);
        arc = NewArc();
        if (!arc)
            return nullptr;
        arc->SetCenter(record.Centre());
        arc->SetRadius(record.radius);
        arc->SetStartAngle(record.startAngle);
        arc->SetArcAngle(record.sweep);
    }
    AnnounceEntity(arc);
    return arc;
}

VzDbArc* VzDbBlock::AddArc(const CGePoint& centre, double radius, double start, double sweep) {
    // SetSweep refuses what the creator refuses and takes whole turns off keeping the sign.
    CGeArc record;
    // The negated test also refuses a radius that is not a number.
    if (!(radius > 0.0) || !record.Set(centre, radius, start, sweep))
        return nullptr;
    return AddArcFromRecord(record);
}

VzDbArc* VzDbBlock::AddArc3P(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3) {
    CGeArc record;
    if (!record.FromThreePoints(p1, p2, p3))
        return nullptr;
    return AddArcFromRecord(record);
}
