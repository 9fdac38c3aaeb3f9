// Entity readers: each consumes the groups of one entity. (Placeholder: the groups are passed over.)

#include "dxf_reader.h"

namespace dxf_entity_readers {

// Passes over the entity's groups: true with the cursor on the group before the next group 0, false when
// the groups end first.
bool SkipEntity(CDxfReader& r) {
    while (r.m_cursor) {
        if (r.m_cursor->m_code == 0) {
            r.StepBack();
            return true;
        }
        r.StepNext();
    }
    return false;
}

}  // namespace dxf_entity_readers

bool CDxfReader::ReadCommonGroup(CDxfEntity& record) {
    (void)record;
    return false;
}

bool CDxfReader::Read3dFace() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadArc() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadAttdef() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadAttrib() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadCircle() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadDimension() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadEllipse() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadInsert() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadLine() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadLWPolyline() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadMText() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadPoint() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadPolyline() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadRay() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadSolid() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadSpline() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadText() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadTrace() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadVertex() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadViewport() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadWipeout() { return dxf_entity_readers::SkipEntity(*this); }
bool CDxfReader::ReadXline() { return dxf_entity_readers::SkipEntity(*this); }
