// The 6.x drawing after its file header: the drawing header, the eight table sections, the tail, the two
// extra data blocks; then the standard records of each table and the block members found by entity id.

#include <algorithm>
#include <utility>

#include "tmv_drawing.h"
#include "tmv_stream.h"

bool TmvNamesEqual(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && !b[i];
}

namespace {

// Reads a u32 length and that many bytes into `out`.
bool ReadTmvDataBlock(CTmvStream& s, std::vector<unsigned char>& out) {
    out.clear();
    uint32_t n = 0;
    if (!s.Read(n) || !s.Fits(n, 1))
        return false;
    out.resize(n);
    return s.ReadBytes(out.data(), n);
}

// Reads one table section: the record count, then each record's id, name and own fields. A record that
// fails stays in the table with what it read.
template <typename Rec>
bool ReadTmvTable(CTmvStream& s, CTable<Rec>& table) {
    uint32_t count = 0;
    if (!s.Read(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        table.records.push_back(std::make_unique<Rec>());
        Rec& rec = *table.records.back();
        if (!s.Read(rec.id) || !s.ReadText(rec.name, 128) || !rec.Read(s))
            return false;
    }
    return true;
}

template <typename Rec, typename Pred>
Rec* LastTmvRecord(CTable<Rec>& table, Pred pred) {
    for (auto it = table.records.rbegin(); it != table.records.rend(); ++it)
        if (pred(**it))
            return it->get();
    return nullptr;
}

template <typename Rec, typename Pred>
bool AnyTmvRecord(const CTable<Rec>& table, Pred pred) {
    return std::any_of(table.records.begin(), table.records.end(), [&](const auto& r) { return pred(*r); });
}

void MarkStandardPages(CTable<CPage>& pages) {
    if (pages.records.empty() || AnyTmvRecord(pages, [](const CPage& p) { return (p.flags & CPage::kModel) != 0; }))
        return;
    CPage* model = LastTmvRecord(pages, [](const CPage& p) { return TmvNamesEqual(p.name, "Model"); });
    (model ? model : pages.records.front().get())->MakeModel();
}

void MarkStandardLayer(CTable<CLayer>& layers) {
    if (AnyTmvRecord(layers, [](const CLayer& l) { return (l.flags & CLayer::kStandard) != 0; }))
        return;
    if (CLayer* zero = LastTmvRecord(layers, [](const CLayer& l) { return l.name == "0"; }))
        zero->flags |= CLayer::kStandard;
}

void MarkSpecialLinetypes(CTable<CLinetype>& linetypes) {
    const struct {
        uint8_t kind;
        const char* name;
    } kSpecial[3] = {{CLinetype::kContinuous, "Continuous"}, {CLinetype::kByBlock, "ByBlock"},
                     {CLinetype::kByLayer, "ByLayer"}};
    for (const auto& special : kSpecial) {
        const uint8_t kind = special.kind;
        const char* name = special.name;
        if (AnyTmvRecord(linetypes, [kind](const CLinetype& l) { return l.kind == kind; }))
            continue;
        if (CLinetype* l = LastTmvRecord(linetypes, [name](const CLinetype& r) { return TmvNamesEqual(r.name, name); })) {
            l->kind = kind;
            l->name = name;
        }
    }
}

void MarkStandardTextStyle(CTable<CTextStyle>& styles) {
    if (AnyTmvRecord(styles, [](const CTextStyle& t) { return (t.flags & CTextStyle::kStandard) != 0; }))
        return;
    if (CTextStyle* t = LastTmvRecord(styles, [](const CTextStyle& r) { return TmvNamesEqual(r.name, "standard"); })) {
        t->flags |= CTextStyle::kStandard;
        t->name = "Standard";
    }
}

}  // namespace

void CPage::MakeModel() {
    flags |= kModel;
    name = "Model";
    paperWidth = paperHeight = 0;
}

size_t CTmvDrawing::CountEntities() const {
    size_t n = 0;
    for (const auto& layer : layers.records)
        n += layer->entities.size();
    return n;
}

bool CTmvDrawing::ReadHeader(CTmvStream& s) {
    const int v = s.version;
    if (v >= 629) {
        uint32_t n = 0;
        if (!s.Read(n) || !s.Skip(n))
            return false;
    }
    // Values kept by the earlier product and not used here, then the view rectangle: x of the first
    // corner, y of the second, x of the second, y of the first.
    if (!s.Skip(4 + 4 + 24 + 4 + 48))
        return false;
    if (!s.Read(viewX1) || !s.Read(viewY2) || !s.Read(viewX2) || !s.Read(viewY1))
        return false;
    if (!s.Skip(24 + 3 + 3) || !s.Read(lineWeightScale) || !s.Read(defaultLineWeight))
        return false;
    if (!s.Skip(8 + 2 + 8 + 128 + 48))
        return false;
    if (v >= 621) {
        // Settings block: nine bytes of values, a float, then a count byte of u32 values. A count above the
        // 60 the earlier product kept is read whole all the same (the values are not used).
        uint8_t count = 0;
        if (!s.Skip(1 + 2 + 5 + 4) || !s.Read(count) || !s.Skip(size_t{count} * 4))
            return false;
    }
    if (v >= 623 && !s.Skip(1024))
        return false;
    if (!s.Read(entityCount))
        return false;
    return v < 636 || s.Skip(24);
}

bool CTmvDrawing::ReadTables(CTmvStream& s) {
    return ReadTmvTable(s, pages) && (MarkStandardPages(pages), ReadTmvTable(s, layers)) &&
           (MarkStandardLayer(layers), ReadTmvTable(s, linetypes)) &&
           (MarkSpecialLinetypes(linetypes), ReadTmvTable(s, textStyles)) &&
           (MarkStandardTextStyle(textStyles), ReadTmvTable(s, pntStyles)) && ReadTmvTable(s, dimStyles) &&
           ReadTmvTable(s, blocks) && ReadTmvTable(s, mlineStyles);
}

bool CTmvDrawing::ReadTail(CTmvStream& s) {
    const int v = s.version;
    return s.Skip(16 + 8) && (v < 618 || s.Skip(4)) && (v < 635 || s.Skip(4));
}

bool CTmvDrawing::Load(CTmvStream& s) {
    extraData1.clear();
    extraData2.clear();
    if (!ReadHeader(s) || !ReadTables(s) || !ReadTail(s))
        return true;  // a damaged file imports what precedes the damage
    if (s.version >= 614 && !ReadTmvDataBlock(s, extraData1))
        return false;
    if (s.version >= 624 && !ReadTmvDataBlock(s, extraData2))
        return false;
    ResolveBlockMembers();
    return true;
}

void CTmvDrawing::ResolveBlockMembers() {
    // The members of block definitions carry flag bit 1; they are looked up by id (the first in layer and
    // list order when two share one). Without member lists there is nothing to look up.
    if (!AnyTmvRecord(blocks, [](const CBlock& b) { return !b.memberIds.empty(); }))
        return;
    std::vector<std::pair<uint32_t, CEntity*>> lookup;
    for (const auto& layer : layers.records)
        for (const auto& e : layer->entities)
            if (e->flags & kTmvEntInBlock)
                lookup.emplace_back(e->id, e.get());
    std::stable_sort(lookup.begin(), lookup.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& block : blocks.records) {
        block->members.assign(block->memberIds.size(), nullptr);
        for (size_t i = 0; i < block->memberIds.size(); ++i) {
            const uint32_t id = block->memberIds[i];
            auto it = std::lower_bound(lookup.begin(), lookup.end(), id,
                                       [](const auto& pair, uint32_t wanted) { return pair.first < wanted; });
            if (it != lookup.end() && it->first == id)
                block->members[i] = it->second;
        }
    }
}
