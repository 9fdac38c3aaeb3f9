// The image manager's work on the drawing: cell texts and order, deletion with the placements, the
// adjustment of placements to changed pictures.

#include "dialogs/image_manager_ops.h"

#include <algorithm>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "dialogs/dialog_text.h"
#include "entities/raster/image_ref.h"
#include "foundation/number_text.h"
#include "foundation/text_case.h"

namespace {

// Every placement of `image` (null: of any record) in the block, erased ones included.
std::vector<VzDbImageRef*> ImagePlacementsOf(VzDbBlock& block, const VzDbImage* image) {
    // The matches are collected before anything is done to them, so callers can destroy or refit
    // placements without disturbing the walk along the block's entity chain.
    std::vector<VzDbImageRef*> found;
    for (VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e)) {
        if (e->type != kEntTypeImageRef)
            continue;
        auto* ref = static_cast<VzDbImageRef*>(e);
        if (!image || ref->GetImage() == image)
            found.push_back(ref);
    }
    return found;
}

}  // namespace

std::u16string ImageShownPath(const VzDbImage& image) {
    std::u16string path = image.GetFileName();
    for (char16_t& c : path)
        if (c == u'\\')
            c = u'/';
    return path;
}

bool ImageCreatedInMemory(const VzDbImage& image) {
    // A record with neither a file name nor a loaded picture does not count as created unless
    // IMG_RAW is set; the status column then judges it by its source and embed flags.
    return (image.flags & IMG_RAW) != 0 || (image.GetFileName().empty() && (image.flags & IMG_LOADED) != 0);
}

int32_t ImagePictureKilobytes(uint64_t dataBytes) {
    if (dataBytes == 0)
        return 0;
    // Only sizes under one kilobyte round up; above that the division drops the remainder, so 2047
    // bytes give 1 and 2048 give 2.
    if (dataBytes < 1024)
        return 1;
    const uint64_t kb = dataBytes / 1024;
    // The limit is applied before narrowing, since a larger count would not fit the signed 32-bit
    // result.
    return kb > INT32_MAX ? INT32_MAX : static_cast<int32_t>(kb);
}

std::u16string ImageManagerCellText(const VzDbImage& image, int column) {
    const CQyDib* picture = image.GetPicture();
    switch (column) {
        case kImgColName:
            return std::u16string(image.GetName());
        case kImgColStatus:
            // This test comes first because a picture made in memory may have no source file and
            // would otherwise be shown as not found.
            if (ImageCreatedInMemory(image))
                return DialogText(u"DG_IMG_CREATED");
            // An embedded record needs no source file, so only one lacking both flags is not
            // found.
            if (!(image.flags & IMG_HASSOURCE) && !(image.flags & IMG_EMBED))
                return DialogText(u"DG_IMG_NOTFOUND");
            return DialogText((image.flags & IMG_LOADED) ? u"DG_IMG_LOADED" : u"DG_IMG_UNLOADED");
        case kImgColFileSize:
            return FormatDialogText(DialogText(u"DG_IMG_KB"), {ImagePictureKilobytes(picture ? picture->ImageSize() : 0)});
        case kImgColImageSize:
            if (!picture || !picture->IsValid())
                return u"0";
            return IntToText(picture->Width()) + u" x " + IntToText(static_cast<int32_t>(picture->Rows())) + u" x " +
                   IntToText(static_cast<int32_t>(picture->BitCount()));
        case kImgColRefs:
            return IntToText(image.useCount);
        case kImgColPath:
            return (image.flags & IMG_EMBED) ? DialogText(u"DG_IMG_EMBEDDED") : ImageShownPath(image);
        default:
            return {};
    }
}

int CompareImageRecords(const VzDbImage& a, const VzDbImage& b, int column) {
    switch (column) {
        case kImgColName: {
            // Letter by letter in lower case, without copies: sorting 10,000 rows compares some 140,000 pairs.
            const std::u16string_view x = a.GetName(), y = b.GetName();
            const size_t n = std::min(x.size(), y.size());
            for (size_t i = 0; i < n; ++i) {
                const char16_t cx = ToLowerChar(x[i]), cy = ToLowerChar(y[i]);
                if (cx != cy)
                    return cx < cy ? -1 : 1;
            }
            // All shared letters match, so the shorter name goes first: "Plan" against "plan2"
            // agrees over four letters and gives -1.
            return x.size() < y.size() ? -1 : (y.size() < x.size() ? 1 : 0);
        }
        case kImgColRefs:
            return a.useCount < b.useCount ? -1 : (b.useCount < a.useCount ? 1 : 0);
        case kImgColPath: {
            // Unlike names, paths compare by exact character codes, so "B" sorts before "a", and
            // with the separators as stored, not as shown.
            const std::u16string& x = a.GetFileName();
            const std::u16string& y = b.GetFileName();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        default:
            return 0;
    }
}

int64_t DeleteImageWithReferences(VzDrawing& drawing, VzDbImage* image) {
    VzDbImageTable& table = drawing.Images();
    // Membership is checked before any block is touched, so a refused record loses no placements.
    if (!image || !table.IsMember(image))
        return -1;
    int64_t deleted = 0;
    // The placements go through the blocks' one deletion path, which makes the undo list, the event
    // records and the selection forget them first: no undo can bring back a placement of a freed record.
    VzDbBlockTable& blocks = drawing.Blocks();
    for (VzDbBlock* block = blocks.FirstBlock(); block; block = blocks.NextBlock(block)) {
        const std::vector<VzDbImageRef*> doomed = ImagePlacementsOf(*block, image);
        if (doomed.empty())
            continue;
        // A vector of derived pointers does not convert to one of base pointers, hence the copy
        // for DestroyEntities.
        const std::vector<VzDbEntity*> entities(doomed.begin(), doomed.end());
        deleted += static_cast<int64_t>(block->DestroyEntities(entities));
        block->UpdateExtents(nullptr);
    }
    // The record goes last, because until then its placements still point at it.
    if (!table.RemoveImage(image))
        return -1;
    return deleted;
}

bool ImageMayUnload(const VzDbImage& image) {
    const uint32_t f = image.flags;
    // Comparing with the whole mask demands both flags; a plain non-zero test would pass with
    // either one alone.
    return (f & (IMG_HASSOURCE | IMG_LOADED)) == (IMG_HASSOURCE | IMG_LOADED) &&
           !(f & (IMG_EMBED | IMG_RAW | IMG_NOTOWNER)) && !image.GetFileName().empty();
}

size_t AdjustChangedImageReferences(VzDrawing& drawing) {
    size_t changed = 0;
    VzDbBlockTable& blocks = drawing.Blocks();
    for (VzDbBlock* block = blocks.FirstBlock(); block; block = blocks.NextBlock(block)) {
        bool any = false;
        for (VzDbImageRef* ref : ImagePlacementsOf(*block, nullptr)) {
            const VzDbImage* image = ref->GetImage();
            // The null filter also lets through placements without a record, so the pointer is
            // tested before its flags are read.
            if (!image || !(image->flags & IMG_CHANGED))
                continue;
            // The old size is kept because a refitted placement counts as changed only if its
            // width or height really differs.
            const double w = ref->GetWidth(), h = ref->GetHeight();
            ref->FitToPicture();
            ref->Update();
            if (ref->GetWidth() != w || ref->GetHeight() != h) {
                ++changed;
                any = true;
            }
        }
        // Extents are recomputed once per block, after its last placement, and only if one changed
        // size.
        if (any)
            block->UpdateExtents(nullptr);
    }
    VzDbImageTable& table = drawing.Images();
    // Marks are cleared only after all blocks are done: a record may be placed in several, and
    // clearing it earlier would leave the later placements unfitted.
    for (VzDbImage* image = table.FirstImage(); image; image = table.NextImage(image))
        image->SetChanged(false);
    return changed;
}
