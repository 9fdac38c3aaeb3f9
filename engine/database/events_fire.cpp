// The firing routines of the drawing database's own events (136-140, 152, 113, 163, 164, 131).

#include "database/block.h"
#include "database/entity.h"
#include "database/events.h"

namespace {

// Begins an entity event: window, drawing, the entity's block and the entity. Null when not fired.
VzEventRecord* BeginEntityEvent(int32_t id, VzDrawing* drawing, VzDbEntity* entity) {
    VzEventRecord* r = BeginEvent(id);
    if (!r)
        return nullptr;
    // Written on each firing because BeginEvent leaves the window of the previous one in place.
    r->window = EngineEventState().currentWindow;
    r->drawing = drawing;
    // Without an entity the block is reported as null; an entity that has no owner gives null as
    // well.
    r->block = entity ? entity->owner : nullptr;
    r->entity = entity;
    return r;
}

}  // namespace

int32_t FireEntMove(VzDrawing* drawing, VzDbEntity* entity, double dx, double dy) {
    VzEventRecord* r = BeginEntityEvent(VZ_EVENT_ENTMOVE, drawing, entity);
    // The caller gets 0 both when nothing fired and when the host answered 0.
    if (!r)
        return 0;
    // The host reads these slots as properties: floats[0] is 12031 and floats[1] is 12032, so dx
    // and dy arrive there.
    r->floats[0] = dx;
    r->floats[1] = dy;
    return CallEvent(r);
}

int32_t FireEntScale(VzDrawing* drawing, VzDbEntity* entity, double baseX, double baseY, double factor) {
    VzEventRecord* r = BeginEntityEvent(VZ_EVENT_ENTSCALE, drawing, entity);
    if (!r)
        return 0;
    r->floats[0] = baseX;
    r->floats[1] = baseY;
    r->floats[2] = factor;
    return CallEvent(r);
}

int32_t FireEntRotate(VzDrawing* drawing, VzDbEntity* entity, double baseX, double baseY, double angle) {
    VzEventRecord* r = BeginEntityEvent(VZ_EVENT_ENTROTATE, drawing, entity);
    if (!r)
        return 0;
    r->floats[0] = baseX;
    r->floats[1] = baseY;
    r->floats[2] = angle;
    return CallEvent(r);
}

int32_t FireEntMirror(VzDrawing* drawing, VzDbEntity* entity, double x1, double y1, double x2, double y2) {
    VzEventRecord* r = BeginEntityEvent(VZ_EVENT_ENTMIRROR, drawing, entity);
    if (!r)
        return 0;
    r->floats[0] = x1;
    r->floats[1] = y1;
    r->floats[2] = x2;
    r->floats[3] = y2;
    return CallEvent(r);
}

int32_t FireEntErase(VzDrawing* drawing, VzDbEntity* entity, bool erased) {
    VzEventRecord* r = BeginEntityEvent(VZ_EVENT_ENTERASE, drawing, entity);
    if (!r)
        return 0;
    // One event serves both directions: 1 when the entity became erased, 0 when it came back.
    r->ints[0] = erased ? 1 : 0;
    return CallEvent(r);
}

bool FirePickEnt(VzDrawing* drawing, VzDbEntity* entity, double xmin, double ymin, double xmax, double ymax,
                 uint8_t flag1, uint8_t flag2) {
    VzEventRecord* r = BeginEntityEvent(VZ_EVENT_PICKENT, drawing, entity);
    if (!r)
        return false;
    // Replaces the current view window that BeginEntityEvent stored. Without an entity or an owner
    // block the host gets null, not the current window.
    r->window = entity && entity->owner ? entity->owner->pickWindow : nullptr;
    r->floats[0] = xmin;
    r->floats[1] = ymin;
    r->floats[2] = xmax;
    r->floats[3] = ymax;
    r->ints[0] = flag1;
    r->ints[1] = flag2;
    // An event that does not fire returns false above, so without a procedure, or with events off,
    // picking goes on as usual.
    return CallEvent(r) != 0;
}

int32_t FireExtents(VzDrawing* drawing, VzDbBlock* block) {
    VzEventRecord* r = BeginEvent(VZ_EVENT_EXTENTS);
    if (!r)
        return 0;
    r->window = EngineEventState().currentWindow;
    r->drawing = drawing;
    r->block = block;
    CGeLine box{0.0, 0.0, 100.0, 100.0};
    // The default box is used only when there is no block or all four values are 0. Extents of (0,
    // 0, 50, 0) are passed on unchanged, while (0, 0, 0, 0) becomes (0, 0, 100, 100).
    if (block && !(block->extents.x1 == 0.0 && block->extents.y1 == 0.0 && block->extents.x2 == 0.0 &&
                   block->extents.y2 == 0.0))
        box = block->extents;
    r->floats[0] = box.x1;
    r->floats[1] = box.y1;
    r->floats[2] = box.x2;
    r->floats[3] = box.y2;
    return CallEvent(r);
}

namespace {

// Fills what both grip events share and leaves floats[2] and above at 0. Those slots differ: a
// move puts the previous position there, a drag its value.
VzEventRecord* BeginGripEvent(int32_t id, VzDrawing* drawing, const VzGripEventArgs& grip, double x, double y,
                              uint8_t flag1, uint8_t flag2) {
    VzEventRecord* r = BeginEntityEvent(id, drawing, grip.entity);
    if (!r)
        return nullptr;
    r->floats[0] = x;
    r->floats[1] = y;
    r->ints[0] = grip.index;
    r->ints[1] = grip.kind;
    r->ints[2] = flag1;
    r->ints[3] = flag2;
    return r;
}

}  // namespace

int32_t FireGripMove(VzDrawing* drawing, const VzGripEventArgs& grip, double x, double y, uint8_t flag1,
                     uint8_t flag2) {
    VzEventRecord* r = BeginGripEvent(VZ_EVENT_GRIPMOVE, drawing, grip, x, y, flag1, flag2);
    if (!r)
        return 0;
    // The grip still holds its old position here. Moving one from (10, 20) to (15, 20) sends
    // floats 15, 20, 10, 20.
    r->floats[2] = grip.x;
    r->floats[3] = grip.y;
    return CallEvent(r);
}

// x, y and value are both input and output: they go into the record first and change only if the
// host answers 2.
int32_t FireGripDrag(VzDrawing* drawing, const VzGripEventArgs& grip, double& x, double& y, double& value,
                     uint8_t flag1, uint8_t flag2) {
    VzEventRecord* r = BeginGripEvent(VZ_EVENT_GRIPDRAG, drawing, grip, x, y, flag1, flag2);
    if (!r)
        return 0;
    r->floats[2] = value;
    const int32_t code = CallEvent(r);
    // With any other code, including 1, edits the host made to the floats are dropped and the
    // caller's variables keep their values.
    if (code == 2) {
        // A nested firing of the same event may have refilled the record: what is read here is what the
        // host left last, as with any answer through the record.
        x = r->floats[0];
        y = r->floats[1];
        value = r->floats[2];
    }
    return code;
}

int32_t FireDrawingLoaded(VzDrawing* drawing, void* window) {
    VzEventRecord* r = BeginEvent(VZ_EVENT_FILE);
    if (!r)
        return 0;
    // Takes the caller's window even when it is null, so a window left by an earlier firing is not
    // reported; the current view window plays no part here.
    r->window = window;
    r->drawing = drawing;
    return CallEvent(r);
}
