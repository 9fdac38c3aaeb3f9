#pragma once

#include <string>

// Where hatches find their pattern files. The support folder and the engine-wide pattern file name belong to
// the engine's services, above the entities; the services register the source below when the library is
// loaded, and the hatches ask it each time they need a file.
struct VzHatchPatternPlaces {
    // Folder a pattern file named without a folder is taken from (the engine's support folder).
    std::u16string supportFolder;
    // The engine-wide pattern file ("hatches.pat" in the support folder when it exists); empty when there
    // is none.
    std::u16string patternFile;
};

using VzHatchPatternPlacesSource = VzHatchPatternPlaces (*)();

// Registers the source (null takes it back).
void SetHatchPatternPlacesSource(VzHatchPatternPlacesSource source);
// What the registered source gives; both names empty while none is registered.
VzHatchPatternPlaces HatchPatternPlaces();
