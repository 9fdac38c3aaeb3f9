#pragma once

#include "entities/linear/pt_array.h"

class VzProgressBox;

// The progress of a points file being read, shown in an open progress box: "Loading points array..." and
// the number of points read, in steps of 1,000.
VzPointsReadProgress PointsArrayProgress(VzProgressBox& box);
