#pragma once

// Asks the system for its default printer at engine start-up, without showing anything. False when there
// is none; the print functions then report that no printer is available.
bool QueryDefaultPrinter();
