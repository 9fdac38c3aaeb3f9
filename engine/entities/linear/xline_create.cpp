// The block's construction line creators.
#include "entities/linear/xline.h"

#include "database/block.h"
#include "database/entity_create.h"

// Creates construction lines in a block; AddXline fills the new line inside a quiet scope and
// announces it once afterwards, so the three setters raise no events of their own.
VzDbXline* VzDbBlock::NewXline() { return static_cast<VzDbXline*>(NewEntityOfType(this, kEntTypeXline)); }

VzDbXline* VzDbBlock::AddXline(const CGePoint& base, double angle, bool ray) {
    VzDbXline* line = nullptr;
    {
        VzQuietSetterScope quiet(this);
        line = NewXline();
        if (!line)
            return nullptr;
        line->SetBasePoint(base);
        line->SetAngle(angle);
        line->SetRay(ray);
    }
    AnnounceEntity(line);
    return line;
}
