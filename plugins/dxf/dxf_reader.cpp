/*
 * Holds the tables, blocks and entities read from a DXF file and runs the read itself. A load
 * resets the reader to its default records, stores the file's groups, parses them and at last
 * links the records. Table records that are read get merged into the record of the same name, so
 * the defaults are filled in rather than doubled. The lists own the records, while the current
 * block, polyline and the like are plain pointers into them, and the look-up indexes follow the
 * lists.
 */
#include "dxf_reader.h"

#include <algorithm>

CDxfReader::CDxfReader() { Clear(); }

CDxfReader::~CDxfReader() = default;

// The plain pointers and the look-up indexes refer to records in the lists, so they are dropped
// together with them. The progress procedure is left alone: one set before a load still serves
// that load.
void CDxfReader::Clear() {
    m_fileName.clear();
    m_groups.Clear();
    m_cursor = nullptr;
    m_header.Reset();
    m_maxHandle = 0;
    m_curBlock = nullptr;
    m_ltByLayer = nullptr;
    m_layer0 = nullptr;
    m_modelSpace = nullptr;
    m_curPolyline = nullptr;
    m_curInsert = nullptr;
    m_curPolylineBlock = nullptr;
    m_curInsertBlock = nullptr;
    m_styles.clear();
    m_dimStyles.clear();
    m_layers.clear();
    m_ltypes.clear();
    m_blocks.clear();
    m_decoder = DxfTextDecoder{};
    m_ltypeElement = -1;
    m_lookup.Clear();
}

void CDxfReader::ReleaseTableTexts() {
    for (const auto& r : m_ltypes)
        r->ReleaseTexts();
    for (const auto& r : m_layers)
        r->ReleaseTexts();
    for (const auto& r : m_styles)
        r->ReleaseTexts();
    for (const auto& r : m_blocks)
        r->ReleaseTexts();
    // The next look-up indexes the lists from their start, by whatever names and handles the
    // records have then.
    m_lookup = DxfLookupCache{};  // a fresh cache: clearing would keep the hash tables' buckets
}

// The pointers kept here, such as m_layer0, stay good as the lists grow: the list moves its
// unique_ptr, not the record. A merge of a layer "0" from the file writes into this same record,
// so the pointer then shows the file's values.
void CDxfReader::Reset() {
    Clear();
    // The default records, each with its fixed handle.
    auto addLtype = [this](const char16_t* name, uint64_t handle) {
        auto record = std::make_unique<CDxfLtype>();
        record->m_owner = this;
        record->SetName(name);
        record->m_handle = handle;
        SeeHandle(handle);
        m_ltypes.push_back(std::move(record));
        return m_ltypes.back().get();
    };
    addLtype(u"ByBlock", 0x14);
    m_ltByLayer = addLtype(u"ByLayer", 0x15);
    addLtype(u"Continuous", 0x16);

    auto layer = std::make_unique<CDxfLayer>();
    layer->m_owner = this;
    layer->SetName(u"0");
    layer->m_handle = 0x10;
    SeeHandle(0x10);
    m_layer0 = layer.get();
    m_layers.push_back(std::move(layer));

    auto style = std::make_unique<CDxfStyle>();
    style->m_owner = this;
    style->SetName(u"Standard");
    style->m_font = u"txt.shx";
    style->m_widthFactor = 1.0;
    style->m_handle = 0x11;
    SeeHandle(0x11);
    m_styles.push_back(std::move(style));

    auto model = std::make_unique<CDxfBlock>();
    model->m_owner = this;
    model->SetName(u"*Model_Space");
    model->m_handle = 0x1F;
    SeeHandle(0x1F);
    m_modelSpace = model.get();
    m_blocks.push_back(std::move(model));
}

// ---- merges of the table records read from the file ----

namespace dxf_reader {

// The list's record of the read record's name (`found`, as the reader's name index gives it), appended with
// the class defaults when there is none.
template <typename Record>
Record& RecordFor(CDxfReader& reader, std::vector<std::unique_ptr<Record>>& list, Record* found) {
    // A new record has neither name nor handle yet. The caller must set the name before the next
    // look-up by name, which would otherwise index the record under the wrong one.
    if (found)
        return *found;
    auto record = std::make_unique<Record>();
    record->m_owner = &reader;
    list.push_back(std::move(record));
    return *list.back();
}

// The handle of a merged record: the file's when it gave one; else the record keeps its own, and one
// without any gets the next free handle.
void MergeHandle(CDxfReader& reader, CDxfTableRecord& record, uint64_t read) {
    // Layer "0" starts with handle 0x10: a file giving 0x2A changes it to 0x2A, and one giving
    // none (0) leaves 0x10.
    if (read != 0) {
        record.m_handle = read;
        reader.SeeHandle(read);
    } else if (record.m_handle == 0) {
        record.m_handle = reader.TakeHandle();
    }
}

}  // namespace dxf_reader

CDxfLtype* CDxfReader::MergeLtype(const CDxfLtype& read) {
    CDxfLtype& record = dxf_reader::RecordFor(*this, m_ltypes, FindLtype(read.Name()));
    // The record is found without regard to case, so setting the name again takes over the file's
    // spelling. The hash ignores case too, so the name index needs no notice of it.
    record.SetName(read.Name());
    record.m_description = read.m_description;
    record.m_kind = read.m_kind;
    record.m_flags = read.m_flags;
    record.m_elements = read.m_elements;
    record.m_patternLength = read.m_patternLength;
    dxf_reader::MergeHandle(*this, record, read.m_handle);
    return &record;
}

// Every value is overwritten, so of two layers whose names differ only in case the later one read
// decides, while pointers to the record stay good.
CDxfLayer* CDxfReader::MergeLayer(const CDxfLayer& read) {
    CDxfLayer& record = dxf_reader::RecordFor(*this, m_layers, FindLayer(read.Name()));
    record.SetName(read.Name());
    record.m_ltypeName = read.m_ltypeName;
    record.m_isLayer0 = read.m_isLayer0;
    record.m_color = read.m_color;
    record.m_trueColor = read.m_trueColor;
    record.m_off = read.m_off;
    record.m_frozen = read.m_frozen;
    record.m_frozenNewVp = read.m_frozenNewVp;
    record.m_locked = read.m_locked;
    record.m_plot = read.m_plot;
    record.m_lineWeight = read.m_lineWeight;
    record.m_ltype = read.m_ltype;
    dxf_reader::MergeHandle(*this, record, read.m_handle);
    return &record;
}

CDxfStyle* CDxfReader::MergeStyle(const CDxfStyle& read) {
    CDxfStyle& record = dxf_reader::RecordFor(*this, m_styles, FindStyle(read.Name()));
    record.SetName(read.Name());
    // The default font "txt.shx" of "Standard" does not outlast a merge: the font read replaces
    // it, even when it is empty.
    record.m_font = read.m_font;
    record.m_bigFont = read.m_bigFont;
    record.m_height = read.m_height;
    record.m_lastHeight = read.m_lastHeight;
    record.m_widthFactor = read.m_widthFactor;
    record.m_oblique = read.m_oblique;
    record.m_backward = read.m_backward;
    record.m_upsideDown = read.m_upsideDown;
    record.m_fontFlags = read.m_fontFlags;
    record.m_shapeFile = read.m_shapeFile;
    record.m_vertical = read.m_vertical;
    record.m_isStandard = read.m_isStandard;
    dxf_reader::MergeHandle(*this, record, read.m_handle);
    return &record;
}

CDxfBlock* CDxfReader::MergeBlockRecord(const CDxfBlock& read) {
    CDxfBlock& record = dxf_reader::RecordFor(*this, m_blocks, FindBlock(read.Name()));
    record.SetName(read.Name());
    record.m_description = read.m_description;
    record.m_xrefPath = read.m_xrefPath;
    record.m_base = read.m_base;
    record.m_recordFlags = read.m_recordFlags;
    record.m_explodable = read.m_explodable;
    record.m_scalable = read.m_scalable;
    record.m_flags = read.m_flags;
    record.m_space = read.m_space;
    // The entities the block already holds stay: a BLOCK_RECORD table after the entities (or a second
    // one) must neither lose them nor leave the current POLYLINE or INSERT pointing at freed records.
    dxf_reader::MergeHandle(*this, record, read.m_handle);
    // A block found by name may already be indexed under its old handle. This adds an entry for
    // the new one; the old entry no longer matches the record and is passed over.
    m_lookup.blockHandles.Changed(m_blocks, &record);
    return &record;
}

// These look-ups are const, yet each may bring its index in m_lookup up to date, so they must not
// run at the same time on one reader.
CDxfLtype* CDxfReader::FindLtype(std::u16string_view name) const { return m_lookup.ltypes.Find(m_ltypes, name); }
CDxfLayer* CDxfReader::FindLayer(std::u16string_view name) const { return m_lookup.layers.Find(m_layers, name); }
CDxfStyle* CDxfReader::FindStyle(std::u16string_view name) const { return m_lookup.styles.Find(m_styles, name); }
CDxfBlock* CDxfReader::FindBlock(std::u16string_view name) const { return m_lookup.blockNames.Find(m_blocks, name); }

CDxfBlock* CDxfReader::FindBlockByHandle(uint64_t handle) const {
    return m_lookup.blockHandles.Find(m_blocks, handle);
}

// Handles of blocks already in the list are to be changed through here: with a bare assignment, a
// block already indexed would not be found under its new handle.
void CDxfReader::SetBlockHandle(CDxfBlock& block, uint64_t handle) {
    block.m_handle = handle;
    m_lookup.blockHandles.Changed(m_blocks, &block);
}

// The name index is told for the same reason; the old name stops finding the block at once.
void CDxfReader::RenameBlock(CDxfBlock& block, std::u16string_view name) {
    block.SetName(name);
    m_lookup.blockNames.Changed(m_blocks, &block);
}

// Null means that the name is taken, in whatever case, and nothing was added; the layer that has
// it is to be had from FindLayer.
CDxfLayer* CDxfReader::AddLayer(std::u16string_view name) {
    if (FindLayer(name))
        return nullptr;
    auto layer = std::make_unique<CDxfLayer>();
    layer->m_owner = this;
    layer->SetName(name);
    layer->m_handle = TakeHandle();
    m_layers.push_back(std::move(layer));
    return m_layers.back().get();
}

// Unlike AddLayer, this does not check the name: with two blocks of one name, FindBlock gives the
// earlier one.
CDxfBlock* CDxfReader::AddBlock(std::u16string_view name) {
    auto block = std::make_unique<CDxfBlock>();
    block->m_owner = this;
    block->SetName(name);
    block->m_handle = TakeHandle();
    m_blocks.push_back(std::move(block));
    return m_blocks.back().get();
}

CDxfEntity* CDxfReader::StoreEntity(std::unique_ptr<CDxfEntity> record) {
    if (!record)
        return nullptr;
    // The block being read comes first, then the owner the record already names, then model space.
    // Without any of them the record is destroyed and null returned.
    CDxfBlock* block = m_curBlock ? m_curBlock : (record->m_owner ? record->m_owner : m_modelSpace);
    if (!block)
        return nullptr;
    record->m_owner = block;
    block->m_entities.push_back(std::move(record));
    return block->m_entities.back().get();
}

uint64_t CDxfReader::EntityCount() const {
    uint64_t n = 0;
    for (const auto& block : m_blocks)
        n += block->m_entities.size();
    return n;
}

// The group must be one of m_groups, since its position there is what gets reported, counted from
// 1 against the total sent with event 0.
void CDxfReader::ReportGroup(const CDxfGroup& g) const {
    if (m_progress)
        m_progress(1, m_groups.IndexOf(&g) + 1);
}

bool CDxfReader::Load(const std::u16string& fileName) {
    Reset();
    // The reader then holds just its default records, and no progress event has been sent.
    if (!m_groups.LoadFile(fileName))
        return false;
    return ParseStored(&fileName);
}

bool CDxfReader::LoadBytes(std::string bytes) {
    Reset();
    m_groups.Load(std::move(bytes));
    return ParseStored(nullptr);
}

// Event 2 is sent on failure as well, so each event 0 has its end. The file name is kept only
// after a successful read, and bytes from memory have none.
bool CDxfReader::ParseStored(const std::u16string* fileName) {
    if (m_progress)
        m_progress(0, m_groups.Count());
    // A damaged file is refused whole: read as it stands, it would give less than it holds as the drawing.
    const bool ok = IsWhole() && Parse();
    if (ok) {
        LinkRecords();
        if (fileName)
            m_fileName = *fileName;
    }
    if (m_progress)
        m_progress(2, 0);
    return ok;
}
