#pragma once

// DIST: measures distances, as chains of segments (serial) or single segments (separate), each labelled
// with its length. The chains stay in the command object between runs and the view paints them while no
// command runs, until a run ends with the clearing exit, Esc or another command.
// Also the measuring style the view's DIST and AREA marks share (view settings: colours, width, font).

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/cmd_base.h"
#include "foundation/geometry/polygon_list.h"

struct VzViewSettings;

// The font of the measure labels: the GUI face at the view's measure font height, turned by `angle`
// degrees counter-clockwise.
VzFontSpec MeasureFont(const VzViewSettings& settings, double angle);
// A number of a measure label or readout: three decimals, trailing zeros dropped, one kept.
std::u16string MeasureNumber(double value, int decimals = 3);
// The screen direction (degrees counter-clockwise, [0, 360)) from pixel a to pixel b.
double MeasureScreenAngle(const VzDPoint& a, const VzDPoint& b);
// Turns a text direction upright: directions between 90 and 270 degrees get half a turn; true when turned.
bool MeasureUprightAngle(double& angle);

class CCmd_DIST : public CBaseCmd {
public:
    // The items of the right-click menu.
    enum MenuItem : int32_t {
        kItemExitKeep = 1, kItemSerial = 2, kItemSeparate = 3, kItemOrthoSnap = 4, kItemClear = 5,
        kItemExitClear = 6, kItemUndoLine = 7, kItemBreak = 8,
    };
    enum Mode : int32_t { kSerial = 0, kSeparate = 1 };

    CCmd_DIST(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key);
    ~CCmd_DIST() override;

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

    const PolygonList& Chains() const { return chains_; }
    const CItemPline* CurrentChain() const { return current_; }
    uint64_t VertexCount() const { return vertexCount_; }
    int32_t MeasureMode() const { return mode_; }
    bool OrthoSnap() const { return orthoSnap_; }
    bool ClearOnExit() const { return clearOnExit_; }
    // Sum of the segment lengths of all chains.
    double TotalLength() const;
    // The prompt of the current state ("Distance = total (last)").
    std::u16string PromptOfState() const;

private:
    void ClearChains();
    void Recount();
    void UpdatePrompt();
    // Removes the last chain when it has fewer than two vertices and is not being extended.
    void DropShortLastChain();
    // The labels of OnPaint, at pixel positions: a segment's length, the running total at a vertex b
    // between a and c (no c: the chain's last vertex).
    void DrawSegmentLength(VzDC& dc, const VzDPoint& a, const VzDPoint& b, double length) const;
    void DrawRunningTotal(VzDC& dc, const VzDPoint& a, const VzDPoint& b, const VzDPoint* c, double total) const;

    PolygonList chains_;
    CItemPline* current_ = nullptr;
    VzDPoint last_{};
    uint64_t vertexCount_ = 0;
    int32_t mode_ = kSerial;
    bool orthoSnap_ = false;
    bool clearOnExit_ = true;
};
