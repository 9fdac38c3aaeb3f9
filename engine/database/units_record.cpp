#include "database/units_record.h"

void ResetUnitsRecord(VzUnitsRecord& r) {
    r.linearUnits = 2;
    r.linearPrecision = 4;
    r.drawingUnits = 4;
    r.angularUnits = 0;
    r.angleBase = 0.0;
    r.anglesClockwise = 0;
    r.angularPrecision = 2;
    r.pointDisplayMode = 3;
    r.pointDisplaySize = -0.5;
    r.mlineJustification = 1;
    r.mlineScale = 1.0;
    r.marks = {u'd', u'\'', u'"'};
    r.spiralTurns = 3.0;
    r.spiralClockwise = 0;
    r.textCurveResolution = 3;
    r.circleResolution = 128;
    r.splineResolution = 20;
    r.modelCursorColor = 0x96DCDC;
    r.modelForeColor = 0xFFFFFF;
    r.modelBackColor = 0;
    r.paperCursorColor = 0;
    r.paperForeColor = 0;
    r.paperSheetColor = 0xFFFFFF;
    r.paperBackColor = 0xA9A9A9;
    r.paperShadowColor = 0x3C3C3C;
    r.clipRectColor = 0xFF;
    r.displayValue = 0.2;
    r.layoutWindowForAll = 0;
    r.explodeArcs = 1;
    r.explodeBulgePlines = 1;
    r.explodeSimplePlines = 0;
    r.explodeTextToSplines = 0;
}
