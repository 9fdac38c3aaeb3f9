// The engine library: the exported vz... functions are defined beside this file; the foundation and the
// rest of the engine are linked in as static libraries whose symbols stay hidden.
#include "api/vz_export.h"
