/*
 * Holds two process-wide draw buffers and allocates them as a pair: after a failed attempt both
 * are released.
 */
#include "foundation/geometry/shared_draw_buffers.h"

#include <new>

#include "foundation/geometry/draw_buffer.h"

namespace {

VzDrawBuffer g_shared;
VzDrawBuffer g_nested;

void AllocateOne(VzDrawBuffer& buffer) {
    buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity, VzDrawBuffer::kDefaultRunCapacity);
    buffer.AllocateSubBuffers(VzDrawBuffer::kSubBufferCount, VzDrawBuffer::kSubPointCapacity,
                              VzDrawBuffer::kSubRunCapacity);
}

}  // namespace

VzDrawBuffer& SharedDrawBuffer() { return g_shared; }
VzDrawBuffer& NestedDrawBuffer() { return g_nested; }

bool AllocateSharedDrawBuffers() {
    try {
        AllocateOne(g_shared);
        AllocateOne(g_nested);
    } catch (const std::bad_alloc&) {
        // Memory can run out after one buffer, or part of one, already has its arrays, so both are
        // released whichever failed.
        FreeSharedDrawBuffers();
        return false;
    }
    return true;
}

void FreeSharedDrawBuffers() {
    g_shared.Free();
    g_nested.Free();
}
