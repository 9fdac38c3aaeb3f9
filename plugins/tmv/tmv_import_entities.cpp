// The 6.x entities into the engine drawing: the model pass (entities on the model page that belong to no
// block definition), then the block pass (each block's members into its engine block). Eleven kinds become
// engine entities; the others are passed over.

#include <unordered_map>

#include "api/vizenta_ids.h"
#include "foundation/number_text.h"
#include "foundation/path_text.h"
#include "tmv_drawing.h"
#include "tmv_import.h"

namespace {

using namespace vzapi;


// Makes one engine entity from one file entity, in whichever engine block the caller names. The
// ids an entity carries are resolved through `made_`, so the tables have to be converted first.
// The engine calls and the records are held by reference and must outlive the converter.
class TmvEntityConverter {
public:
    TmvEntityConverter(const VzEngineCalls& engine, void* drawing, const TmvEngineRecords& made)
        : e_(engine), drw_(drawing), made_(made) {}

    // The kind alone decides the cast, and static_cast checks nothing, so `kind` has to agree with
    // the object's real type. The Add methods set what is particular to a kind; the shared
    // properties follow here, once the entity exists. Null comes back for a kind that is passed
    // over and for an entity that could not be made.
    void* Convert(const CEntity& ent, void* block) {
        void* h = nullptr;
        switch (ent.kind) {
        case kTmvPoint: h = AddPoint(static_cast<const CEntPoint&>(ent), block); break;
        case kTmvLine: h = AddLine(static_cast<const CEntLine&>(ent), block); break;
        case kTmvPolyline: h = AddPolyline(static_cast<const CEntPolyline&>(ent), block); break;
        case kTmvArc: h = AddArc(static_cast<const CEntArc&>(ent), block); break;
        case kTmvText: h = AddText(static_cast<const CEntText&>(ent), block); break;
        case kTmvInsBlock: h = AddInsert(static_cast<const CEntInsBlock&>(ent), block); break;
        case kTmvImage: h = AddImage(static_cast<const CEntImage&>(ent), block); break;
        case kTmvAttrib: h = AddAttDef(static_cast<const CEntAttrib&>(ent), block); break;
        case kTmvRect: h = AddRect(static_cast<const CEntRect&>(ent), block); break;
        case kTmvMText: h = AddMText(static_cast<const CEntMText&>(ent), block); break;
        case kTmvWinText: h = AddWinText(static_cast<const CEntWinText&>(ent), block); break;
        default: break;
        }
        if (h)
            SetCommon(ent, h);
        return h;
    }

private:
    void* Style(uint32_t id) const { return TmvEngineRecords::Find(made_.textStyles, id); }

    // Takes the result of a creation call unchecked, null included. The calls whose results come
    // here are given no z, so a nonzero elevation is put afterwards, and zero leaves the new
    // entity as the engine made it.
    void SetZ(void* h, double z) const {
        if (h && z != 0.0)
            e_.propPutFloat(h, VZ_PROP_ENT_Z, z);
    }

    // Needs an entity that exists. A layer or linetype id with no record in `made_` puts nothing,
    // and the entity keeps what the engine gave it.
    void SetCommon(const CEntity& ent, void* h) const {
        e_.propPutInt(h, VZ_PROP_ENT_ID, static_cast<int>(ent.id));
        e_.propPutInt(h, VZ_PROP_ENT_KEY, static_cast<int>(ent.key));
        if (void* layer = TmvEngineRecords::Find(made_.layers, ent.layerId))
            e_.propPutHandle(h, VZ_PROP_ENT_LAYER, layer);
        if (void* lt = TmvEngineRecords::Find(made_.linetypes, ent.linetypeId))
            e_.propPutHandle(h, VZ_PROP_ENT_LINETYPE, lt);
        e_.propPutFloat(h, VZ_PROP_ENT_LTSCALE, ent.ltScale);
        e_.propPutInt(h, VZ_PROP_ENT_LWIDTH, ent.lineWeight);
        const std::u16string color = IntToText(ent.color);
        e_.propPutStr(h, VZ_PROP_ENT_COLOR, color.c_str());
        e_.propPutStr(h, VZ_PROP_ENT_FCOLOR, color.c_str());
        e_.propPutBool(h, VZ_PROP_ENT_FILLED, (ent.flags & kTmvEntFilled) != 0);
        // The handle property carries a bare pointer, so the byte count can only go through the
        // entXData call before it. Empty data is left out, as is data above 128,000,000 bytes, a
        // bound that also keeps the cast to int in range.
        if (!ent.extData.empty() && ent.extData.size() <= 128000000u) {
            e_.entXData(h, 0, 0, static_cast<int>(ent.extData.size()));
            e_.propPutHandle(h, VZ_PROP_ENT_XDATA, const_cast<unsigned char*>(ent.extData.data()));
        }
    }

    void* AddPoint(const CEntPoint& p, void* block) const {
        void* h = e_.blockAddPoint(block, p.position.x, p.position.y);
        SetZ(h, p.position.z);
        return h;
    }

    void* AddLine(const CEntLine& l, void* block) const {
        switch (l.lineKind) {
        case 0: return e_.blockAddLine(block, l.p1.x, l.p1.y, l.p2.x, l.p2.y);
        case 1: return e_.blockAddXline2P(block, l.p1.x, l.p1.y, l.p2.x, l.p2.y, 0);
        case 2: return e_.blockAddXline2P(block, l.p1.x, l.p1.y, l.p2.x, l.p2.y, 1);
        default: return nullptr;
        }
    }

    void* AddPolyline(const CEntPolyline& p, void* block) const {
        if (p.vertices.size() < 2 || (p.plineKind != 1 && p.plineKind != 2))
            return nullptr;
        int fit = 0;
        // Fit types 5, 6 and 99 keep their numbers in the engine call, 201 and 202 become 101 and
        // 102, and any other value falls to 0.
        switch (p.fitType) {
        case 5: case 6: case 99: fit = p.fitType; break;
        case 201: fit = 101; break;
        case 202: fit = 102; break;
        default: break;
        }
        void* h = e_.blockAddPolyline(block, fit, p.closed != 0, (p.flags & kTmvEntFilled) != 0);
        if (!h)
            return nullptr;
        for (size_t i = 0; i < p.vertices.size(); ++i) {
            const TmvVertex& v = p.vertices[i];
            double bulge = v.bulge;
            // A bulge bends the segment from its vertex to the next. The last vertex of an open
            // polyline starts no segment, so its bulge is dropped: with 3 vertices that is i = 2,
            // where i + 1 equals the size. A closed polyline keeps it for the closing segment.
            // Bulges within 0.0001 of zero count as straight.
            if ((!p.closed && i + 1 == p.vertices.size()) || (bulge > -0.0001 && bulge < 0.0001))
                bulge = 0.0;
            void* ver = e_.plineAddVer2(h, nullptr, v.x, v.y, bulge, v.startWidth, v.endWidth);
            if (p.plineKind == 2 && ver)
                e_.propPutFloat(ver, VZ_PROP_VER_Z, v.z);
        }
        if (p.plineKind == 2 && p.hasConstWidth && p.constWidth > 0.0)
            e_.propPutFloat(h, VZ_PROP_PLINE_W, p.constWidth);
        // Ends the vertex run begun with blockAddPolyline, so it has to follow the last
        // plineAddVer2.
        e_.plineEnd(h);
        return h;
    }

    void* AddArc(const CEntArc& a, void* block) const {
        void* h = nullptr;
        // Kind 1 is a full circle, 2 an arc and 3 an ellipse whose first radius is `radius` and
        // second `minorRadius`. Another kind leaves `h` null, which SetZ accepts.
        switch (a.arcKind) {
        case 1: h = e_.blockAddCircle(block, a.center.x, a.center.y, a.radius, 0); break;
        case 2: h = e_.blockAddArc(block, a.center.x, a.center.y, a.radius, a.startAngle, a.arcAngle); break;
        case 3:
            h = e_.blockAddEllipse(block, a.center.x, a.center.y, a.radius, a.minorRadius, a.rotation, a.startAngle,
                                   a.arcAngle);
            break;
        default: break;
        }
        SetZ(h, a.center.z);
        return h;
    }

    void* AddText(const CEntText& t, void* block) const {
        // Maps the file's attachment 1 to 9 onto the engine's 0 to 8 with the outer rows
        // exchanged: 1, 2, 3 become 6, 7, 8, the middle 4, 5, 6 become 3, 4, 5, and 7, 8, 9 become
        // 0, 1, 2. Values above 9 get 0 without touching the table.
        static constexpr int kAttachment[10] = {0, 6, 7, 8, 3, 4, 5, 0, 1, 2};
        void* h = nullptr;
        switch (t.textKind) {
        case 0:
            h = e_.blockAddText2(block, t.text.c_str(), t.position.x, t.position.y, t.align, t.height,
                                 t.widthFactor, t.rotation, t.oblique);
            break;
        case 1:
            h = e_.blockAddMText(block, t.text.c_str(), t.position.x, t.position.y, t.wrapWidth,
                                 t.attachment <= 9 ? kAttachment[t.attachment] : 0, t.rotation, t.height,
                                 t.widthFactor);
            break;
        case 2:
            h = e_.blockAddArcText(block, t.text.c_str(), t.position.x, t.position.y, t.arcRadius, t.arcAngle,
                                   t.clockwise != 0, t.height, t.widthFactor, 0);
            break;
        default: return nullptr;
        }
        if (!h)
            return nullptr;
        e_.propPutHandle(h, VZ_PROP_TEXT_TEXTSTYLE, Style(t.textStyleId));
        if (t.textKind != 2) {
            // Text entities keep upside down in bit 2 and backward in bit 1, the other way round from styles.
            e_.propPutBool(h, VZ_PROP_TEXT_UPDOWN, (t.textFlags & 4) != 0);
            e_.propPutBool(h, VZ_PROP_TEXT_BACKWARD, (t.textFlags & 2) != 0);
        }
        SetZ(h, t.position.z);
        return h;
    }

    void* AddInsert(const CEntInsBlock& ins, void* block) const {
        void* def = TmvEngineRecords::Find(made_.blocks, ins.blockId);
        if (!def)
            return nullptr;
        // The reference is created with a single scale of 1.0; the x and y scales follow as
        // properties because they may differ, as in a mirrored insert with -1 and 1.
        void* h = e_.blockAddBlockRef(block, def, ins.position.x, ins.position.y, 1.0, ins.rotation);
        if (!h)
            return nullptr;
        e_.propPutFloat(h, VZ_PROP_BLKREF_SCX, ins.scale.x);
        e_.propPutFloat(h, VZ_PROP_BLKREF_SCY, ins.scale.y);
        SetZ(h, ins.position.z);
        for (const auto& att : ins.attributes)
            e_.blkRefAddAtt(h, att->tag.c_str(), att->value.c_str());
        return h;
    }

    void* AddAttDef(const CEntAttrib& a, void* block) const {
        if (!a.isDefinition)
            return nullptr;
        void* h = e_.blockAddAttDef(block, 0, a.tag.c_str(), a.prompt.c_str(), a.defaultValue.c_str(), a.position.x,
                                    a.position.y, a.align, a.height, a.widthFactor, a.rotation, a.oblique);
        if (h)
            if (void* style = Style(a.textStyleId))
                e_.propPutHandle(h, VZ_PROP_ATTDEF_TEXTSTYLE, style);
        return h;
    }

    void* AddRect(const CEntRect& r, void* block) const {
        void* h = e_.blockAddRect(block, r.center.x, r.center.y, r.width, r.height, r.rotation,
                                  (r.flags & kTmvEntFilled) != 0);
        SetZ(h, r.center.z);
        if (h && r.cornerRadius > 0.0)
            e_.propPutFloat(h, VZ_PROP_RECT_RAD, r.cornerRadius);
        return h;
    }

    void* AddMText(const CEntMText& m, void* block) const {
        void* h = e_.blockAddMText(block, m.text.c_str(), m.position.x, m.position.y, m.wrapWidth, m.align, m.rotation,
                                   m.height, m.widthFactor);
        if (!h)
            return nullptr;
        e_.propPutHandle(h, VZ_PROP_MTEXT_TEXTSTYLE, Style(m.textStyleId));
        // The engine's spacing is the file's times 1.6, so a file value of 1.0 arrives as 1.6.
        e_.propPutFloat(h, VZ_PROP_MTEXT_LINESPACE, m.lineSpacing * 1.6);
        SetZ(h, m.position.z);
        return h;
    }

    void* AddWinText(const CEntWinText& w, void* block) const {
        // The bit of value 2 wins over the bit of value 4: a placement of 6 gives 2, 4 gives 1,
        // and with neither bit set the result is 0.
        const int placement = (w.placement & 2) ? 2 : (w.placement & 4) ? 1 : 0;
        void* h = e_.blockAddTextWin2(block, w.text.c_str(), w.position.x, w.position.y, placement, w.height, 1.0,
                                      w.rotation);
        if (!h)
            return nullptr;
        e_.propPutHandle(h, VZ_PROP_TEXTWIN_TEXTSTYLE, Style(w.textStyleId));
        SetZ(h, w.position.z);
        return h;
    }

    void* AddImage(const CEntImage& img, void* block) const {
        const std::u16string path = TmvText(img.path);
        if ((img.imageFlags & CEntImage::kEcw) == CEntImage::kEcw)
            return nullptr;
        const double width = img.ActualWidth(), height = img.ActualHeight();
        const std::u16string name = GetFileTitle(path, false);
        // Images that share a title share one engine record; the path is handed over only when the
        // record is first made.
        void* image = e_.drwGetObjectByName(drw_, kTmvEngineImages, name.c_str());
        if (!image)
            image = e_.drwAddImage(drw_, name.c_str(), path.c_str());
        if (!image)
            return nullptr;
        void* h = e_.blockAddImageRef(block, image, img.position.x, img.position.y, width, height,
                                      (img.flags & kTmvEntBorder) != 0);
        if (!h)
            return nullptr;
        e_.propPutBool(h, VZ_PROP_IMGREF_SQPIX, 0);
        e_.propPutFloat(h, VZ_PROP_IMGREF_HEIGHT, height);
        // The file places an image by a corner and this property by its center, so half the size
        // is added: x 10 with width 4 gives 12.
        e_.propPutFloat(h, VZ_PROP_IMGREF_XCEN, img.position.x + width * 0.5);
        e_.propPutFloat(h, VZ_PROP_IMGREF_YCEN, img.position.y + height * 0.5);
        return h;
    }

    const VzEngineCalls& e_;
    void* drw_;
    const TmvEngineRecords& made_;
};

}  // namespace

// Expects the tables to be converted already: the engine blocks in `made` exist, though still
// empty, so an insert can refer to a block whose members come later. Entities flagged as block
// members are left out of the model pass, because the block pass brings them in through the member
// lists.
void ConvertTmvEntities(const VzEngineCalls& engine, void* drawing, const CTmvDrawing& tmv,
                        const TmvEngineRecords& made, TmvProgressProc progress) {
    if (progress) {
        // The total is counted before any page or block flag is examined, so it can exceed the
        // number of per-entity calls that follow.
        size_t total = 0;
        for (const auto& layer : tmv.layers.records)
            for (const auto& ent : layer->entities)
                total += (ent->flags & kTmvEntInBlock) ? 0 : 1;
        for (const auto& block : tmv.blocks.records)
            total += block->memberIds.size();
        progress(2, total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total), drawing);
    }
    TmvEntityConverter converter(engine, drawing, made);
    auto convert = [&](const CEntity& ent, void* block) {
        converter.Convert(ent, block);
        if (progress)
            progress(3, 0, drawing);
    };
    void* model = engine.drwGetFirstObject(drawing, kTmvEngineBlocks);
    // The first page of each id decides whether its entities lie in the model.
    std::unordered_map<uint32_t, bool> onModel;
    for (const auto& p : tmv.pages.records)
        onModel.emplace(p->id, (p->flags & CPage::kModel) != 0);
    for (const auto& layer : tmv.layers.records) {
        for (const auto& ent : layer->entities) {
            if (ent->flags & kTmvEntInBlock)
                continue;
            const auto page = onModel.find(ent->pageId);
            if (page == onModel.end() || !page->second)
                continue;
            convert(*ent, model);
        }
    }
    for (const auto& rec : tmv.blocks.records) {
        void* target = TmvEngineRecords::Find(made.blocks, rec->id);
        if (!target || rec->memberIds.empty() || (rec->flags & CBlock::kXref))
            continue;
        for (CEntity* member : rec->members)
            if (member)
                convert(*member, target);
        // One update per block after its last member, rather than one per entity; the model's
        // comes last, when the blocks its inserts show are filled.
        engine.blockUpdate(target, 1, nullptr);
    }
    if (model)
        engine.blockUpdate(model, 1, nullptr);
}
