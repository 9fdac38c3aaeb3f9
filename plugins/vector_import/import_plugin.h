#pragma once

// What an import plug-in built on import_plugin_entry.cpp tells the host, and its import. Each plug-in
// defines ThisImportPlugin() once, in its own library.

#include <string_view>

#include "engine_calls.h"

struct ImportPluginInfo {
    const char* name;         // interface name, at most 63 characters
    const char* description;  // at most 255
    const char* extension;    // without the dot, at most 15
    const char* filter;       // "text (*.ext)|*.ext|", at most 63
    // Reads the file into the drawing: 1 on success, 0 when the file could not be read.
    int (*import)(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName);
};

const ImportPluginInfo& ThisImportPlugin();
