#pragma once

// The drawing data of the clipboard: the selection of a block travels inside an image of its drawing (the
// drawing file's bytes: every table, every block), in which the block carries the clipboard mark and each
// selected entity the copy mark. The marked block is written with its marked entities only (and the hatch
// boundaries), so that a few entities of a large drawing make a small image. A paste reads the image into a
// drawing of its own and copies the marked entities into the target block, finding or making the layers,
// linetypes, styles and blocks they use by name.

#include <cstddef>
#include <cstdint>
#include <vector>

class VzDbBlock;
class VzDbEntity;

// Clipboard format name of the drawing data.
inline constexpr char16_t kDrawingClipboardFormat[] = u"CF_VIZENTA3";
// The block record flag that marks the copied block inside the image (set only while it is written).
inline constexpr uint32_t kVzBlockClipboardMark = 0x8;
// Zero bytes after the image in the clipboard data.
inline constexpr size_t kClipboardDataTail = 40;

// The clipboard data of the block's selection: the image of the block's drawing, written while the block
// carries the clipboard mark and exactly its selected entities carry the copy mark 0x400 (the block's other
// entities, hatch boundaries excepted, are left out of the image), then
// kClipboardDataTail zero bytes. The marks are cleared again on every entity of the block and on every
// block. False, `out` empty, when the block has no drawing or no selection, or when the measuring and the
// writing pass give different sizes.
bool WriteSelectionClipboardData(VzDbBlock& block, std::vector<uint8_t>& out);

enum class VzPasteResult {
    kPasted,         // the marked entities were copied (possibly none: a block marked but no entity)
    kUnreadable,     // the data is no drawing image that reads whole: nothing was added
    kNothingMarked,  // the image reads but no block carries the clipboard mark: nothing was added
};

// Reads clipboard data of `size` bytes into a drawing of its own and copies the live entities that carry
// the copy mark, of the first block in table order that carries the clipboard mark, to the end of `target`.
// Layers, linetypes, fill and text styles and blocks are found in the target's drawing by name or made;
// a block of the same name is used as it is when the data came from the target's own drawing (same
// drawing identifier), else it is emptied and filled with the copied definition (`window` is the owner of
// any question). The copies are added to the target's selection and listed in `pasted`, in order. The
// target keeps its own base point, units and record part (description, extra values, extended data,
// flags). The blocks of the target's drawing are recomputed and their import marks cleared.
VzPasteResult PasteSelectionClipboardData(VzDbBlock& target, const uint8_t* data, size_t size, void* window,
                                          std::vector<VzDbEntity*>& pasted);
