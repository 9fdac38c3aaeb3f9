// The block's creator of shapes.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/linear/shape.h"

VzDbShape* VzDbBlock::NewShape() { return static_cast<VzDbShape*>(NewEntityOfType(this, kEntTypeShape)); }
