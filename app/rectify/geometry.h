#pragma once

// The geometry library of the rectification: plain numeric functions and small value types (points, lines,
// planes, point sets, segments). No virtual operations; results are integer codes with out-parameters;
// nothing raises or shows a message.

#include <QString>

#include <array>

#include "api/vizenta.h"

// A point in three dimensions with the free values its users keep beside it.
class gPoint {
public:
    gPoint() = default;
    gPoint(double X, double Y, double Z = 0.0) : x(X), y(Y), z(Z) {}

    double x = 0.0, y = 0.0, z = 0.0;
    int Mode = 0;
    int ID = 0;
    HANDLE hEnt = nullptr;
    std::array<HANDLE, 4> h{};
    QString Txp;  // the point's text record, fields separated by "|": field 1 is its number
};
