#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf_decode.h"
#include "dxf_dimstyles.h"
#include "dxf_entities.h"
#include "dxf_groups.h"
#include "dxf_lookup.h"
#include "dxf_records.h"

// One DXF import: the file's groups, the records read from them and the cursor all section and entity
// readers share. Load reads a file in three steps: the groups are stored, the sections parsed into
// records, and the records linked to each other. The import into the engine drawing then reads the
// records; nothing here touches the engine.

class CDxfReader {
public:
    // Progress of a load: phase 0 with the number of groups stored (once), phase 1 with the number (from
    // 1) of the group the section loops reach, phase 2 with 0 at the end.
    using Progress = std::function<void(int phase, uint64_t value)>;

    CDxfReader();
    ~CDxfReader();
    CDxfReader(const CDxfReader&) = delete;
    CDxfReader& operator=(const CDxfReader&) = delete;

    // ---- loading (groups, sections, links) ----
    // Resets the reader, reads the file and parses it; true when the file was whole (IsWhole) and the parse
    // succeeded. The decoding state starts anew for every load.
    bool Load(const std::u16string& fileName);
    // The same for the bytes of a file held in memory.
    bool LoadBytes(std::string bytes);
    // Whether the stored groups make a whole file, which Load requires before it reads a section: every
    // code line an integer, every section named and ended before the next starts, the first record of a
    // section of records started by its group of code 0, no record or section end outside the sections,
    // entities only under the names of the sections that hold them, and the file's end (0 EOF) after its
    // last section. A file that fails lost, repeated, cut or changed lines.
    bool IsWhole() const;
    void SetProgress(Progress progress) { m_progress = std::move(progress); }

    // Frees the file's bytes and groups once the records are read (the cursor goes with them).
    void ReleaseGroups() {
        m_cursor = nullptr;
        m_groups.Clear();
    }
    // Frees the texts of every table record and block record (ReleaseTexts) and the name and handle
    // indexes, once the import has made the engine's records: the entity records, converted afterwards,
    // name the records by pointer and need nothing more of them. Names are not found after it.
    void ReleaseTableTexts();
    // Empties everything: groups, records, header, handles, current pointers.
    void Clear();
    // Clear, then the default records (ByBlock, ByLayer, Continuous, layer "0", style "Standard",
    // "*Model_Space"); m_maxHandle is 0x1F after it.
    void Reset();

    // ---- cursor over the groups ----
    const CDxfGroup* FirstGroup() const { return m_groups.First(); }
    const CDxfGroup* NextGroup(const CDxfGroup* g) const { return m_groups.Next(g); }
    const CDxfGroup* PrevGroup(const CDxfGroup* g) const { return m_groups.Prev(g); }
    void StepNext() { m_cursor = m_groups.Next(m_cursor); }
    void StepBack() { m_cursor = m_groups.Prev(m_cursor); }
    // The decoded wide text of a group's value.
    std::u16string GroupText(const CDxfGroup& g) const { return m_decoder.Decode(g.Text()); }
    // Phase 1 of the progress for a group the loops look at.
    void ReportGroup(const CDxfGroup& g) const;

    // ---- sections (the parse) ----
    bool Parse();
    bool ReadHeader();
    bool ReadTables();
    bool ReadLtypeTable();
    bool ReadLayerTable();
    bool ReadStyleTable();
    bool ReadDimStyleTable();
    bool ReadBlockRecordTable();
    bool ReadBlocks();
    bool ReadBlockHeader();
    bool ReadEntities();
    // The reader of an entity name ("LINE" ...), null for the names no reader takes.
    using EntityReader = bool (CDxfReader::*)();
    static EntityReader EntityReaderOf(std::string_view name);
    void LinkRecords();
    // Entities that share a handle with an earlier one get new handles (the last step of LinkRecords).
    void GiveDuplicateHandlesNewOnes();

    // ---- entity readers (cursor on the first group after the entity's group 0) ----
    bool ReadCommonGroup(CDxfEntity& record);
    bool Read3dFace();
    bool ReadArc();
    bool ReadAttdef();
    bool ReadAttrib();
    bool ReadCircle();
    bool ReadDimension();
    bool ReadEllipse();
    bool ReadHatch();
    bool ReadInsert();
    bool ReadLine();
    bool ReadLWPolyline();
    bool ReadMText();
    bool ReadPoint();
    bool ReadPolyline();
    bool ReadRay();
    bool ReadSolid();
    bool ReadSpline();
    bool ReadText();
    bool ReadTrace();
    bool ReadVertex();
    bool ReadViewport();
    bool ReadWipeout();
    bool ReadXline();
    // Stores a finished entity record by the storing rules (current block, else its owner block, else the
    // model space); returns the record kept, or null when it was dropped.
    CDxfEntity* StoreEntity(std::unique_ptr<CDxfEntity> record);

    // ---- table records ----
    CDxfLtype* MergeLtype(const CDxfLtype& read);
    CDxfLayer* MergeLayer(const CDxfLayer& read);
    CDxfStyle* MergeStyle(const CDxfStyle& read);
    CDxfBlock* MergeBlockRecord(const CDxfBlock& read);
    CDxfLtype* FindLtype(std::u16string_view name) const;
    CDxfLayer* FindLayer(std::u16string_view name) const;
    CDxfStyle* FindStyle(std::u16string_view name) const;
    CDxfBlock* FindBlock(std::u16string_view name) const;
    CDxfBlock* FindBlockByHandle(uint64_t handle) const;
    // Give a listed block a new handle or name; its look-ups follow.
    void SetBlockHandle(CDxfBlock& block, uint64_t handle);
    void RenameBlock(CDxfBlock& block, std::u16string_view name);
    // A new layer of that name (defaults, handle m_maxHandle + 1); null when the name exists.
    CDxfLayer* AddLayer(std::u16string_view name);
    // A new block of that name (handle m_maxHandle + 1).
    CDxfBlock* AddBlock(std::u16string_view name);
    // The next handle for a record without one: m_maxHandle + 1, which m_maxHandle then becomes. A file
    // that used the largest handle leaves no new one: the largest is given again rather than 0 ("none").
    uint64_t TakeHandle() { return m_maxHandle == UINT64_MAX ? m_maxHandle : ++m_maxHandle; }
    // Raises m_maxHandle to `handle` when larger.
    void SeeHandle(uint64_t handle) {
        if (handle > m_maxHandle)
            m_maxHandle = handle;
    }
    // Number of entity records in all blocks.
    uint64_t EntityCount() const;

    // ---- state ----
    std::u16string m_fileName;
    CDxfGroupStore m_groups;
    const CDxfGroup* m_cursor = nullptr;
    uint64_t m_maxHandle = 0;
    std::vector<std::unique_ptr<CDxfBlock>> m_blocks;
    std::vector<std::unique_ptr<CDxfLtype>> m_ltypes;
    std::vector<std::unique_ptr<CDxfLayer>> m_layers;
    std::vector<std::unique_ptr<CDxfStyle>> m_styles;
    std::vector<CDxfDimStyle> m_dimStyles;
    CDxfBlock* m_curBlock = nullptr;
    CDxfLtype* m_ltByLayer = nullptr;
    CDxfLayer* m_layer0 = nullptr;
    CDxfBlock* m_modelSpace = nullptr;
    CDxfHeader m_header;
    CDxfEntPolyline* m_curPolyline = nullptr;
    CDxfEntInsert* m_curInsert = nullptr;
    // The blocks that received m_curPolyline and m_curInsert. A VERTEX or ATTRIB reaches its record only
    // while that record is still the last entity of its block: a damaged file can have the block's list
    // emptied (a later merge of its record) before its SEQEND, which frees the record. Null: not checked.
    CDxfBlock* m_curPolylineBlock = nullptr;
    CDxfBlock* m_curInsertBlock = nullptr;
    DxfTextDecoder m_decoder;
    int m_ltypeElement = -1;  // element index of the LTYPE record being read
    // The name indexes of FindLayer, FindLtype, FindStyle and FindBlock and where blocks were found by
    // handle; emptied by Clear.
    mutable DxfLookupCache m_lookup;

private:
    // Parse and link the stored groups; the common end of Load and LoadBytes.
    bool ParseStored(const std::u16string* fileName);

    Progress m_progress;
};
