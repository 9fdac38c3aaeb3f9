#pragma once

// The font steps of engine start-up: the three built-in vector fonts ("simplex", "complex", "monotxt" in
// slots 0, 1 and 2 of the engine font table) and the list of available fonts.

// Loads the built-in fonts into the engine font table; returns how many were loaded.
int LoadBuiltinFonts();
// Rebuilds the available-font list from the font search folder and the system's fonts; returns its size.
int ScanVectorFonts();
