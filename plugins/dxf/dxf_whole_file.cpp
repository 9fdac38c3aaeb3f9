// Whether the groups of a DXF file make a whole file, before any section is read from them. Lines lost,
// repeated or cut shift the pairs of code and value lines, or take the start or the end of a section with
// them: read as they stand, such a file would give a drawing with less than it holds (often nothing), and
// be taken for the drawing.

#include <string_view>

#include "dxf_reader.h"

namespace dxf_whole_file {

// The sections the reader reads or passes over by name; entities lie in BLOCKS and ENTITIES.
bool IsKnownSection(std::string_view name) {
    return name == "HEADER" || name == "CLASSES" || name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" ||
           name == "OBJECTS";
}

// Whether a section of that name is a list of records, each started by a group of code 0 (the header holds
// variables instead, and other sections data of their own).
bool IsListOfRecords(std::string_view name) { return IsKnownSection(name) && name != "HEADER"; }

}  // namespace dxf_whole_file

bool CDxfReader::IsWhole() const {
    if (m_groups.BadCodeLine() != 0)
        return false;
    bool inSection = false;
    bool knownSection = false;
    bool inEntities = false;
    bool entitiesEnded = false;  // a whole ENTITIES section has been read
    for (const CDxfGroup* g = FirstGroup(); g; g = NextGroup(g)) {
        if (g->m_code != 0)
            continue;
        const std::string_view value = g->Text();
        if (value == "EOF")
            return !inSection;  // the last group: the store stops there
        if (value == "SECTION") {
            // A section starts only after the one before has ended, with its name.
            const CDxfGroup* name = NextGroup(g);
            if (inSection || !name || name->m_code != 2)
                return false;
            inSection = true;
            knownSection = dxf_whole_file::IsKnownSection(name->Text());
            inEntities = name->Text() == "ENTITIES";
            g = name;
            // Its first record starts at once (a comment may stand before): another group there is what
            // is left of a record whose start was lost, the model's only entity perhaps.
            const CDxfGroup* first = NextGroup(name);
            if (first && dxf_whole_file::IsListOfRecords(name->Text()) && first->m_code != 0 && first->m_code != 999)
                return false;
        } else if (value == "ENDSEC") {
            if (!inSection)
                return false;
            inSection = false;
            entitiesEnded = entitiesEnded || inEntities;
        } else if (!inSection) {
            return false;  // an entity or a record outside any section: its section's start is lost
        } else if (!knownSection && EntityReaderOf(value)) {
            return false;  // entities under a name no section of entities has: a damaged name
        }
    }
    // No end group. Some writers leave it out after their last section: a file whose model space was read
    // whole keeps it (what followed, the objects, may be lost). Without a whole ENTITIES section the file
    // was cut before the drawing, which it would open empty.
    return !inSection && entitiesEnded;
}
