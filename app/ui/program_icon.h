#pragma once

// The program's icon, drawn in code: a photo of a facade seen in perspective with its four calibration
// points, on the program's blue.

#include <QIcon>
#include <QPixmap>

// The icon as a square picture of size x size pixels.
QPixmap IconeProgrammePixmap(int size);

// The icon at the usual sizes, for windows and the task bar.
QIcon IconeProgramme();
