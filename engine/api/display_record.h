#pragma once

// The setters of a drawing's display settings record (units, precisions, curve resolutions) and of its view
// limits record live with the drawing in the database; the exported functions reach them through these.

#include "database/units_record.h"
#include "database/view_limits.h"
