/*
 * Keeps one registered callback and answers false while none is set.
 */
#include "service/default_printer.h"

namespace {

bool (*g_query)() = nullptr;

}  // namespace

bool QueryDefaultPrinter() { return g_query ? g_query() : false; }

void SetDefaultPrinterQuery(bool (*query)()) { g_query = query; }
