// Handlers of families whose objects are being built: they answer 0 until their own files replace them.

#include "api/prop_families.h"

int32_t MpgonPropGet(void*, int32_t) { return 0; }
int32_t GridObjectPropGet(void*, int32_t) { return 0; }
int32_t StatusBarPropPut(void*, int32_t, int32_t) { return 0; }
int32_t StatusBarPropGet(void*, int32_t) { return 0; }
int32_t XDataCursorPropPut(int32_t, int32_t) { return 0; }
int32_t XDataCursorPropGet(int32_t, int32_t) { return 0; }
