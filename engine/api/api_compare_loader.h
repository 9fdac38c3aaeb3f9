#pragma once

// Gives the drawing comparison (command 476) the engine's drawing loader. Done when the library loads;
// programs linking the engine's parts statically call it themselves.
void InstallCompareLoader();
