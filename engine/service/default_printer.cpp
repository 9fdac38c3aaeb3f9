#include "service/default_printer.h"

// The engine prints through the platform layer; until a printer has been set up there, start-up finds no
// default printer and the print functions report that none is available.
bool QueryDefaultPrinter() { return false; }
