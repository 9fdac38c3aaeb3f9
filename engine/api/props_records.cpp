// Table-record properties (ids 4000..4999) of every record kind, blocks included: the record's own
// get-property and put-property operations, which answer the common record ids (4001..4074) and the ids of
// their kind.

#include "api/prop_dispatch.h"
#include "database/table_record.h"

bool RecordPropGet(VzDbTableRecord& record, int32_t id) { return record.GetProp(id); }

bool RecordPropPut(VzDbTableRecord& record, int32_t id, int32_t kind) { return record.PutProp(id, kind); }
