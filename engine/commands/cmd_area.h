#pragma once

// AREA: measures polygons, each hatched on the view and labelled with its area, and writes their vertices
// and areas to a CSV file. The polygons stay in the command object between runs and the view paints them
// while no command runs, until a run ends with the clearing exit, Esc or another command.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/cmd_base.h"
#include "foundation/geometry/polygon_list.h"

class CCmd_AREA : public CBaseCmd {
public:
    // The items of the right-click menu.
    enum MenuItem : int32_t {
        kItemExitKeep = 1, kItemClear = 2, kItemToFile = 3, kItemExitClear = 4, kItemUndoVertex = 5,
        kItemUndoPolygon = 6,
    };

    CCmd_AREA(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
    ~CCmd_AREA() override;

    bool Start(int32_t param) override;
    void Finish() override;
    bool AdjustPoint(const VzDPoint& in, VzDPoint& out, bool click) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnRButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnPaint(VzDC& dc, COLORREF color) override;

    // Runs one item of the right-click menu (OnRButtonDown after the popup).
    void RunMenuItem(int32_t item);
    // The CSV text of the polygons (header, vertex lines, area lines; CR LF line ends, '.' decimals).
    std::string CsvText() const;
    // Writes the CSV text to the file, whole or not at all; false when it cannot be written.
    bool WriteCsv(std::u16string_view path) const;

    const PolygonList& Polygons() const { return polygons_; }
    const CItemPline* CurrentPolygon() const { return current_; }
    uint64_t VertexCount() const { return vertexCount_; }
    bool ClearOnExit() const { return clearOnExit_; }
    bool Closing() const { return closing_; }
    // The area of all polygons of three vertices or more, the one being drawn taken as closed.
    double TotalArea() const;
    std::u16string PromptOfState() const;

private:
    void ClearPolygons();
    void Recount();
    void UpdatePrompt();
    // The save dialog, the file and the message that tells how it went.
    void SaveToFile();

    PolygonList polygons_;
    CItemPline* current_ = nullptr;
    VzDPoint last_{};
    uint64_t vertexCount_ = 0;
    bool clearOnExit_ = true;
    bool closing_ = false;
    std::u16string folder_;  // where the save dialog opens next
};
