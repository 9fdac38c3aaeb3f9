#pragma once

// One undo step for an operation that rebuilds a TIN: the surface's whole record is taken when the scope
// opens; when it closes and the record changed, the step holds the entity's state before and after (a
// group of its own, or part of the group already open).

#include <cstdint>
#include <vector>

class VzDrawing;
class VzDbTIN;

class VzTinUndo {
public:
    VzTinUndo(VzDrawing* drawing, VzDbTIN& tin);
    // A state taken earlier (the step-by-step triangulation keeps it from its start to its end).
    VzTinUndo(VzDrawing* drawing, VzDbTIN& tin, std::vector<uint8_t> before);
    ~VzTinUndo() { Commit(); }
    VzTinUndo(const VzTinUndo&) = delete;
    VzTinUndo& operator=(const VzTinUndo&) = delete;
    // Records the step now (later calls do nothing).
    void Commit();
    // The state of the TIN as the step would record it (empty while undo does not record).
    static std::vector<uint8_t> StateOf(VzDrawing* drawing, const VzDbTIN& tin);

private:
    VzDrawing* drawing_;
    VzDbTIN* tin_;
    std::vector<uint8_t> before_;
};
