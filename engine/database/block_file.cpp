// The block record of the drawing file: the common table-record part, the block part and the entities.

#include <algorithm>

#include "database/block.h"
#include "database/drawing_clipboard.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_create.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

// The smallest entity record: type id, and the common part of the oldest form (ids of 4 bytes, int16
// flags, no optional fields).
constexpr uint64_t kMinEntityRecord = 2 + 4 + 4 + 4 + 4 + 4 + 2 + 2 + 4;
// The smallest legacy item: int16, a 4-byte id, three doubles and ten empty strings.
constexpr uint64_t kMinLegacyItem = 2 + 4 + 24 + 10 * 2;

}  // namespace

bool VzDbBlock::Save(VzStream& s) const {
    if (!SaveCommon(s))
        return false;
    PutValue<uint8_t>(s, kind);
    PutValue<double>(s, basePoint.x);
    PutValue<double>(s, basePoint.y);
    PutValue<double>(s, 0.0);
    PutValue<uint8_t>(s, static_cast<uint8_t>(units));
    PutValue<double>(s, viewRect.x1);
    PutValue<double>(s, viewRect.y1);
    PutValue<double>(s, viewRect.x2);
    PutValue<double>(s, viewRect.y2);
    PutValue<uint8_t>(s, singleGrip ? 1 : 0);
    // In the clipboard's image of a drawing the copied block holds only what a paste takes from it: the
    // entities marked for copy, and the hatch boundaries, without which a marked hatch would not read back.
    // A large drawing is then not written whole for a few entities.
    // A mark that came with a file (a damaged one, or a clipboard image read back) leaves nothing out.
    // An entity a command is building is no part of the drawing and never written.
    const VzDrawing* blockDrawing = GetDrawing();
    const bool clipboardImage =
        (flags & kVzBlockClipboardMark) != 0 && blockDrawing && blockDrawing->writingClipboardImage;
    auto written = [clipboardImage](const VzDbEntity* e) {
        return e->IsDrawingContent() && (!clipboardImage || (e->flags & (kEntCopyMark | kEntHatchBoundary)) != 0);
    };
    uint32_t live = 0;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        if (written(static_cast<const VzDbEntity*>(item)))
            ++live;
    }
    PutValue<uint32_t>(s, live);
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        const auto* e = static_cast<const VzDbEntity*>(item);
        if (!written(e))
            continue;
        PutValue<int16_t>(s, e->type);
        if (!e->Save(s))
            return false;
    }
    // A layout's page follows its entities. A layout always has one; should it lack it, the sheet of a new
    // layout stands in so that the record still reads back.
    if (kind == kVzBlockLayout) {
        const bool saved = page ? page->Save(s) : VzLayoutPage(true).Save(s);
        if (!saved)
            return false;
    }
    PutValue<uint32_t>(s, 0);  // legacy list
    return !s.error;
}

bool VzDbBlock::Load(VzStream& s) {
    const int32_t v = RecordVersion(s);
    if (!LoadCommon(s))
        return false;
    // The writer leaves out blocks marked for deletion, so a block read is live: a mark in its flags is
    // damage, and kept it would drop the block (the model space too) from the next save.
    flags &= ~kVzRecFlagDeleted;
    VzDrawing* drawing = GetDrawing();
    if (drawing && drawing->highestIdRead < key)
        drawing->highestIdRead = key;

    const uint8_t readKind = GetValue<uint8_t>(s);
    if (s.error)
        return false;
    if (readKind < kVzBlockModel || readKind > kVzBlockDefinition)
        return FailRecord(s);
    kind = readKind;
    basePoint.x = StreamReadDouble(s);
    basePoint.y = StreamReadDouble(s);
    StreamReadDouble(s);
    const uint8_t readUnits = GetValue<uint8_t>(s);
    if (kind == kVzBlockDefinition && readUnits <= 20)
        units = readUnits;
    if (v >= 100) {
        const double x1 = StreamReadDouble(s);
        const double y1 = StreamReadDouble(s);
        const double x2 = StreamReadDouble(s);
        const double y2 = StreamReadDouble(s);
        viewRect = CGeLine{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    } else if (v >= 36 && v <= 53 && kind != kVzBlockLayout) {
        double skipped[6];
        StreamRead(s, skipped, sizeof skipped);
    }
    singleGrip = v >= 127 ? GetValue<uint8_t>(s) != 0 : false;

    flags &= ~kVzBlockHasRefs;
    const uint32_t count = GetValue<uint32_t>(s);
    if (s.error)
        return false;
    if (count > RecordBytesLeft(s) / kMinEntityRecord)
        return FailRecord(s);
    // the highest clip rectangle number of the model space so far (-1: not looked up yet).
    int32_t highestClipRect = -1;
    for (uint32_t i = 0; i < count; ++i) {
        const int16_t entityType = GetValue<int16_t>(s);
        if (s.error)
            return false;
        // A record of a kind no class builds is kept as raw bytes (length-prefixed after the common part).
        VzDbEntity* e = ConstructEntityForRecord(this, entityType);
        if (!e)
            return FailRecord(s);
        if (!AddEntity(e)) {
            delete e;
            return FailRecord(s);
        }
        // a clip rectangle of the model space is numbered and set up as the block's creator does
        // it; its record then overrides what it holds. The running highest number spares a walk per record.
        const bool clipRect = entityType == kEntTypeClipRect && kind == kVzBlockModel;
        if (clipRect) {
            if (highestClipRect < 0)
                highestClipRect = MaxClipRectNumber();
            e->TakeNewClipDefaults(highestClipRect);
        }
        if (!e->Load(s) || s.error)
            return FailRecord(s);
        if (clipRect && !e->IsErased())
            highestClipRect = std::max(highestClipRect, e->GetClipNumber());
        // ---- end cliprect ----
    }

    // The page: a layout's is read from the record (older files have none there and keep the default
    // sheet); its sheet gives the extents, and the view rectangle when the record left it unset. The model
    // space's page is not in the record.
    if (kind == kVzBlockLayout) {
        if (!page)
            page = new VzLayoutPage(true);
        else if (!page->layoutFlag)
            page->Init(true);
        if (v >= 100 && !page->Load(s))
            return FailRecord(s);
        extents = page->GetPaperRect();
        if (!HasViewRect())
            viewRect = extents;
    } else if (kind == kVzBlockModel) {
        if (!page)
            page = new VzLayoutPage(false);
    } else {
        delete page;
        page = nullptr;
    }

    if (v >= 125) {
        const uint32_t legacy = GetValue<uint32_t>(s);
        if (s.error)
            return false;
        if (legacy > RecordBytesLeft(s) / kMinLegacyItem)
            return FailRecord(s);
        for (uint32_t i = 0; i < legacy && !s.error; ++i) {
            GetValue<int16_t>(s);
            uint64_t id = 0;
            ReadObjectId(id, s);
            double values[3];
            StreamRead(s, values, sizeof values);
            std::u16string text;
            for (int t = 0; t < 10 && !s.error; ++t)
                StreamReadString(s, text, 255);
        }
    }
    return !s.error;
}
