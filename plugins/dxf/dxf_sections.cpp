// The sections of a DXF file read into the reader's records. (Placeholder: nothing is parsed yet.)

#include "dxf_reader.h"

bool CDxfReader::Parse() { return true; }
void CDxfReader::LinkRecords() {}
bool CDxfReader::ReadHeader() { return false; }
bool CDxfReader::ReadTables() { return false; }
bool CDxfReader::ReadLtypeTable() { return false; }
bool CDxfReader::ReadLayerTable() { return false; }
bool CDxfReader::ReadStyleTable() { return false; }
bool CDxfReader::ReadBlockRecordTable() { return false; }
bool CDxfReader::ReadBlocks() { return false; }
bool CDxfReader::ReadBlockHeader() { return false; }
bool CDxfReader::ReadEntities() { return false; }
