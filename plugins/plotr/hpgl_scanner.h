#pragma once

// Reads the bytes of a plot file: finds the HP-GL/2 commands among the job wrapping (PJL job headers, PCL
// pages and their escape sequences, serial device-control escapes) and hands them to the plotter.

#include <string_view>

class HpglPlotter;

// The languages a print job moves between.
enum class PlotLanguage { kHpgl, kPcl, kPjl };

// Plots every HP-GL/2 command of `bytes`; ends the last stroke. Reads any bytes without reading past them.
void ScanHpgl(std::string_view bytes, HpglPlotter& plotter);
