// The block's road plan creator.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/road_plan.h"

VzDbRPlan* VzDbBlock::NewRPlan() { return static_cast<VzDbRPlan*>(NewEntityOfType(this, kEntTypeRPlan)); }
