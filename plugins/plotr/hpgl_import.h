#pragma once

// An HP-GL/2 plot file read into an engine drawing.

#include <string>
#include <string_view>

#include "engine_calls.h"

class VectorSink;

// Plots the bytes of a plot file into `sink`.
void ReadHpglPlot(std::string_view bytes, VectorSink& sink);

// Empties the drawing, names it after the file and fills it with the plot. 1 when the file could be read
// (whatever it holds), 0 when it could not be opened or the engine lacks a function: the drawing is then
// left untouched.
int ImportHpglFile(const VzEngineCalls& engine, void* drawing, std::u16string_view fileName);
