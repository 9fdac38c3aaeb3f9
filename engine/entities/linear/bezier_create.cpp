// The block's Bezier curve creator.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/bezier.h"

VzDbBezier* VzDbBlock::NewBezier() { return static_cast<VzDbBezier*>(NewEntityOfType(this, kEntTypeBezier)); }
