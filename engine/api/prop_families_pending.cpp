// Handlers of families whose objects are being built: they answer 0 until their own files replace them.

#include "api/prop_families.h"

int32_t FontPropGet(void*, int32_t) { return 0; }
int32_t PaintImagePropGet(void*, int32_t) { return 0; }
