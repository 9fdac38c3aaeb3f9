#pragma once

// The point types of a triangulated surface in the table-manager frame: name, draw text, colour, visible
// and triangulation switches, number of points and description of each type. Types are added, renamed,
// edited, made current and marked for deletion on the live surface (a marked type is left out when the
// surface is next written); nothing is undone by Cancel.

#include "dialogs/table_manager.h"

class CTinPtype;

inline constexpr int kTinPtypeNewId = 101;
inline constexpr int kTinPtypeDeleteId = 102;
inline constexpr int kTinPtypeCurrentId = 103;
inline constexpr int kTinPtypeLabelId = 104;
inline constexpr int kTinPtypeGridId = 105;
inline constexpr int kTinPtypeHelpNumber = 16;

enum VzTinPtypeColumn : int {
    kTptColStatus = 0, kTptColName, kTptColDrawText, kTptColColor, kTptColVisible, kTptColTriangulation,
    kTptColRefs, kTptColDescription
};

// One row of the manager: a point type.
class CTptRow : public VzManagerRow {
public:
    explicit CTptRow(CTinPtype* type) : VzManagerRow(type) {}
    CTinPtype* Ptype() const { return static_cast<CTinPtype*>(Record()); }
    bool GetCellText(CQyGridWnd* grid, int columnId, char16_t* buffer, int capacity) override;
    void PutCellText(CQyGridWnd* grid, int columnId, const char16_t* text) override;
    int Compare(const CQyTRow* other, int columnId, bool ascending) override;
};

VzTableManagerState& TinPointTypesManagerState();
