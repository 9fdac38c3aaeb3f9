// Moving, scaling, turning and mirroring the text. The text's own values change; Update lays it out again.
#include "entities/text/text.h"
#include "entities/text/text_placement_edit.h"

// Every transform ends here: the text is marked changed (its layout follows) and, unless the block is quiet,
// each value that differs from the snapshot is reported.
void VzDbText::EndTransform(const GeomRecord& before) {
    if (NotificationsSuppressed())
        MarkChanged();
    else
        NotifyGeometryChange(before);
}

void VzDbText::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const GeomRecord before = Snapshot();
    MoveTextPlacement(*this, v);
    EndTransform(before);
}

void VzDbText::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 1.0 && fy == 1.0)
        return;
    const GeomRecord before = Snapshot();
    ScaleTextPlacement(*this, base, fx, fy);
    EndTransform(before);
}

void VzDbText::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0)
        return;
    const GeomRecord before = Snapshot();
    RotateTextPlacement(*this, base, angle);
    EndTransform(before);
}

void VzDbText::Mirror(double x1, double y1, double x2, double y2) {
    const GeomRecord before = Snapshot();
    MirrorTextPlacement(*this, CGeLine{x1, y1, x2, y2});
    EndTransform(before);
}
