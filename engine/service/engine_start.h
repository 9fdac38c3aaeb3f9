#pragma once

#include <cstdint>

// Engine start-up and shutdown behind vzInitialize and vzUninitialize. Both are counted so that several
// clients in one process share one engine: only the first start does the work, and only the stop that
// brings the count back to 0 ends the engine.

struct VzEngineStartState {
    uint64_t startCount = 0;
    bool noPrinter = false;  // set at start-up when the system has no default printer

    void Reset() { *this = VzEngineStartState{}; }
};

VzEngineStartState& EngineStartState();

// Start-up: reads the settings file, installs the default hot keys, loads the built-in fonts and the font
// lists, reads the font map, finds the plug-ins and their enable list, builds the file-type lists, loads the
// default language texts (event 153 for the host), asks for the default printer and reads the recent-files
// list; block imports and external references get the engine's drawing reader when no reader is set. 1 when
// this call started the engine, 0 when it was started already (the call is still counted).
int EngineInitialize();

// Shutdown: on the call that brings the count to 0, and when `save` is set and settings may be saved,
// writes the font map, the settings file, the plug-in enable list and the recent-files list, in this order;
// then, saved or not, frees the external drawings (InitXrefDrwList) and empties the system-face cache. 1 when
// this call ended the engine, 0 otherwise (also when it was not started).
int EngineUninitialize(int save);

// Every engine service back to its state at library load (globals, start count, settings, language table,
// hot keys, font map, file types, recent files, block-import services, external drawings, system-face
// cache). For tests.
void ResetEngineServices();
