#pragma once

// The entity readers run directly on groups written out in the test: a reader over the groups, a small
// dispatch that hands each entity to its reader (as the section walk does), and short ways to reach the
// records read.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dxf_entities.h"
#include "dxf_reader.h"

namespace dxf_entity_read {

using Group = std::pair<int, std::string>;
using Groups = std::vector<Group>;

// The text of a DXF file holding these groups.
inline std::string GroupText(const Groups& groups) {
    std::string text;
    for (const Group& g : groups)
        text += std::to_string(g.first) + "\n" + g.second + "\n";
    return text;
}

using ReaderFn = CDxfReader::EntityReader;

// The reader of an entity name, null for names no reader takes.
inline ReaderFn ReaderOf(const std::string& name) { return CDxfReader::EntityReaderOf(name); }

// A reset reader holding `groups`, its cursor on the first group.
class Reader {
public:
    explicit Reader(const Groups& groups) { Load(groups); }
    void Load(const Groups& groups) {
        r.Reset();
        r.m_groups.Load(GroupText(groups));
        r.m_cursor = r.FirstGroup();
    }

    // Reads the entity whose group 0 is under the cursor with its reader; the reader's result.
    bool ReadOne() {
        const std::string name(r.m_cursor->Text());
        const ReaderFn read = ReaderOf(name);
        EXPECT_NE(read, nullptr) << name;
        r.StepNext();
        return read && (r.*read)();
    }

    // Reads every entity from the cursor on as the section walk does (SEQEND ends the current polyline and
    // insert, names without a reader are passed over) up to ENDSEC; false when a reader fails.
    bool ReadAll() {
        while (r.m_cursor) {
            if (r.m_cursor->m_code == 0) {
                const std::string name(r.m_cursor->Text());
                if (name == "ENDSEC")
                    return true;
                if (name == "SEQEND") {
                    r.m_curPolyline = nullptr;
                    r.m_curInsert = nullptr;
                } else if (ReaderOf(name)) {
                    if (!ReadOne())
                        return false;
                }
            }
            r.StepNext();
        }
        return true;
    }

    // The entities of the model space.
    const std::vector<std::unique_ptr<CDxfEntity>>& Model() const { return r.m_modelSpace->m_entities; }
    // The model space entity `at`, as its record class (null when it is of another kind or missing).
    template <typename Record>
    const Record* Get(size_t at = 0) const {
        return at < Model().size() ? dynamic_cast<const Record*>(Model()[at].get()) : nullptr;
    }

    CDxfReader r;
};

// An entity of one name with these groups, followed by an ending group 0.
inline Groups Entity(const std::string& name, Groups groups) {
    groups.insert(groups.begin(), {0, name});
    groups.push_back({0, "ENDSEC"});
    return groups;
}

}  // namespace dxf_entity_read
