#pragma once

// Asks the system for its default printer at engine start-up, without showing anything. False when there
// is none; the print functions then report that no printer is available. The printer itself lives above
// this layer: the layer that owns it registers the query, and without one there is no default printer.
bool QueryDefaultPrinter();
void SetDefaultPrinterQuery(bool (*query)());
