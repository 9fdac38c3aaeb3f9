// The HATCH reader. (Placeholder: the groups are passed over.)

#include "dxf_reader.h"

bool CDxfReader::ReadHatch() {
    while (m_cursor) {
        if (m_cursor->m_code == 0) {
            StepBack();
            return true;
        }
        StepNext();
    }
    return false;
}
