#pragma once

// An Illustrator file read into an engine drawing.

#include <string_view>

#include "engine_calls.h"

// Empties the drawing, names it after the file and fills it with the file's paths. 1 when the file could
// be read (whatever it holds), 0 when it could not be opened or the engine lacks a function: the drawing is
// then left untouched.
int ImportAiFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName);
