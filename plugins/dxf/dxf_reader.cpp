#include "dxf_reader.h"

#include <algorithm>

namespace dxf_reader {

template <typename Record>
Record* FindByName(const std::vector<std::unique_ptr<Record>>& list, std::u16string_view name) {
    for (const auto& record : list)
        if (DxfSameName(record->Name(), name))
            return record.get();
    return nullptr;
}

}  // namespace dxf_reader

CDxfReader::CDxfReader() { Clear(); }

CDxfReader::~CDxfReader() = default;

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
    m_layers.clear();
    m_ltypes.clear();
    m_blocks.clear();
    m_decoder = DxfTextDecoder{};
    m_ltypeElement = -1;
    m_lookup.Clear();
}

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

CDxfLtype* CDxfReader::FindLtype(std::u16string_view name) const { return m_lookup.ltypes.Find(m_ltypes, name); }
CDxfLayer* CDxfReader::FindLayer(std::u16string_view name) const { return m_lookup.layers.Find(m_layers, name); }
CDxfStyle* CDxfReader::FindStyle(std::u16string_view name) const { return m_lookup.styles.Find(m_styles, name); }
CDxfBlock* CDxfReader::FindBlock(std::u16string_view name) const { return dxf_reader::FindByName(m_blocks, name); }

CDxfBlock* CDxfReader::FindBlockByHandle(uint64_t handle) const {
    for (const auto& block : m_blocks)
        if (block->m_handle == handle)
            return block.get();
    return nullptr;
}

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

void CDxfReader::ReportGroup(const CDxfGroup& g) const {
    if (m_progress)
        m_progress(1, g.m_index + 1);
}

bool CDxfReader::Load(const std::u16string& fileName) {
    Reset();
    if (!m_groups.LoadFile(fileName))
        return false;
    return ParseStored(&fileName);
}

bool CDxfReader::LoadBytes(std::string bytes) {
    Reset();
    m_groups.Load(std::move(bytes));
    return ParseStored(nullptr);
}

bool CDxfReader::ParseStored(const std::u16string* fileName) {
    if (m_progress)
        m_progress(0, m_groups.Count());
    const bool ok = Parse();
    if (ok) {
        LinkRecords();
        if (fileName)
            m_fileName = *fileName;
    }
    if (m_progress)
        m_progress(2, 0);
    return ok;
}
