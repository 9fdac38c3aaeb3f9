#pragma once

class VzDrawBuffer;

// The engine's two draw buffers. The first is the one every view paints and every entity's draw operation
// fills; the second has the same layout and serves entities that draw other entities inside their own draw
// operation: they fill it first and then append it to the first. Both live for the whole process; their
// arrays are allocated when the engine attaches and released when it detaches. GUI thread only.
VzDrawBuffer& SharedDrawBuffer();
VzDrawBuffer& NestedDrawBuffer();

// Allocates both (the main set at its default capacities and the 500 sub-buffers), emptied; again after a
// release. Returns false when the memory could not be had (both are then left unallocated, refusing every
// addition).
bool AllocateSharedDrawBuffers();
// Releases the arrays of both.
void FreeSharedDrawBuffers();
