#pragma once

// What the engine's dialogs remember while the engine library stays loaded: the places of the dialogs that
// keep theirs, a few choices, the custom colours of the system colour chooser and the palette files' folder.
// None of it goes into the settings file; a reloaded engine starts again from these defaults (Reset).

#include <array>
#include <string>

#include "platform/win_defs.h"

// The top-left corner a dialog was last left at, in screen coordinates; (-1, -1) until it has been shown.
struct VzKeptPlace {
    int left = -1;
    int top = -1;
};

struct VzDialogsState {
    VzKeptPlace textEntryPlace;  // the multi-line text entry
    VzKeptPlace colorPlace;      // Select Color
    VzKeptPlace pluginsPlace;    // Plugins
    VzKeptPlace pointTypePlace;  // Set Point Type
    VzKeptPlace selectTextStylePlace;  // Select Text Style
    VzKeptPlace selectionOptionsPlace;  // Selection Options
    VzKeptPlace selectLinetypePlace;  // Select Linetype
    VzKeptPlace arrayCopyPlace;  // Array copy (rectangular array)
    VzKeptPlace circArrayPlace;  // Circ Array (circular array)
    int pluginsRow = -1;         // the row of the Plugins list selected last (-1: none yet, the first)
    // The coordinate system of the coordinate input: 0 Cartesian absolute, 1 Cartesian relative, 2 polar
    // absolute, 3 polar relative.
    int coordSystem = 0;
    // The custom colours of the system colour chooser.
    std::array<COLORREF, 16> customColors = MakeWhiteColors();
    // Where the palette file dialogs open: the folder chosen last (empty at first).
    std::u16string paletteFolder;
    // Where the Layers dialog's shapefile dialog opens: the folder of the shapefile loaded last (empty at
    // first: the engine's folder setting).
    std::u16string shapefileFolder;
    // Insert Image keeps its place; Image Resolution keeps whether the proportions are constrained.
    VzKeptPlace insertImagePlace;
    bool imageResolutionKeepsProportions = true;

    void Reset() { *this = VzDialogsState{}; }

private:
    static std::array<COLORREF, 16> MakeWhiteColors() {
        std::array<COLORREF, 16> colors{};
        colors.fill(RGB(255, 255, 255));
        return colors;
    }
};

VzDialogsState& EngineDialogsState();
