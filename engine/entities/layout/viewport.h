#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class VzDbLayer;
class VzDbLinetype;
class VzDrawing;

// Property ids of the viewport.
enum VzViewportProp : int32_t {
    VZ_PROP_VPORT_LEFT = 5703,
    VZ_PROP_VPORT_BOTTOM = 5704,
    VZ_PROP_VPORT_RIGHT = 5705,
    VZ_PROP_VPORT_TOP = 5706,
    VZ_PROP_VPORT_BORDER = 5707,
    VZ_PROP_VPORT_WIDTH = 5711,
    VZ_PROP_VPORT_HEIGHT = 5712,
    VZ_PROP_VPORT_VX = 5713,
    VZ_PROP_VPORT_VY = 5714,
    VZ_PROP_VPORT_VSCALE = 5715,
    VZ_PROP_VPORT_VANGLE = 5716,
    VZ_PROP_VPORT_FIXSCALE = 5717,
    // The layer overrides: the change texts of the list (VzDbViewport::LayersChangeTexts) in its change
    // reports and undo records; no row, get or put.
    VZ_PROP_VPORT_LAYERS = 5718,
};

// One layer's look inside one viewport: whether it shows there, its colours, linetype and line weight.
// The layer and the linetype are kept by object id and looked up in the drawing's tables when used, so
// that a layer or linetype removed from the drawing leaves nothing dangling here.
struct VzVpLayer {
    uint64_t layerId = 0;
    bool on = false;
    uint32_t color = 0x80000000u;      // ByBlock
    uint32_t fillColor = 0x80000000u;  // ByBlock
    uint64_t linetypeId = 0;           // 0: no linetype of its own
    int16_t lineWeight = 0;

    VzVpLayer() = default;
    // The layer's present state: shown unless it is off, its colours, linetype and line weight.
    explicit VzVpLayer(const VzDbLayer& layer);
    bool operator==(const VzVpLayer&) const = default;

    // ---- setters (viewport_layer.cpp) ----
    void SetOn(bool value) { on = value; }
    void SetColor(uint32_t value) { color = value; }
    void SetFillColor(uint32_t value) { fillColor = value; }
    // A palette index: 0 ByBlock, 1..255 the palette colour, 256 ByLayer, 259 the background; any other
    // index leaves the colour (false).
    bool SetColorIndex(int32_t index);
    bool SetFillColorIndex(int32_t index);
    // A colour text as the layer takes it (ByLayer and ByBlock refused); false, unchanged, when it is none.
    bool SetColorText(std::u16string_view text);
    bool SetFillColorText(std::u16string_view text);
    // Null: no linetype of its own.
    void SetLinetype(const VzDbLinetype* linetype);
    // The drawing's linetype of that name (without regard to case); false, unchanged, when none matches.
    bool SetLinetypeByName(const VzDrawing& drawing, std::u16string_view name);
    void SetLineWeight(int16_t value) { lineWeight = value; }

    // ---- the layer properties through the engine's property exchange (viewport_layer.cpp) ----
    // 4101-4106 colours and fill colours (text, index, RGB, as the layer answers them), 4111 linetype
    // (handle and name, looked up in the drawing), 4112 line weight, 4115 on. Other ids: false.
    bool GetProp(int32_t id, const VzDrawing* drawing) const;
    // The same ids. A linetype handle must be a linetype of the drawing, a text names one; a line weight
    // outside the 16 bits the entry keeps is refused. Other ids: false.
    bool PutProp(int32_t id, int32_t kind, const VzDrawing* drawing);
};

// The viewport (type 116): a rectangle on a paper layout that shows the model space at a view centre,
// scale (model units per paper unit) and angle. A paper point p and a model point q correspond by
//     p = R(a) (q - v) / s + m,    q = R(-a) (p - m) s + v
// with m the rectangle's centre, v the view centre, s the scale and a the angle.
//
// Files: viewport.cpp (life cycle, copy, geometry record, paper/model mapping, layer list, transforms,
// grips), viewport_file.cpp (file record), viewport_draw.cpp (draw, extents, hit test), viewport_setters.cpp
// (setters and undo replay).
class VzDbViewport : public VzDbEntity {
public:
    // Bit of the class byte of the entity flags: the view scale is fixed (corner drags of the active
    // frame move it instead of scaling it).
    static constexpr uint32_t kFixedScaleFlag = 0x01000000u;
    static constexpr int kOwnRowCount = 13;

    struct GeomRecord {
        double left, bottom, right, top;
    };

    // Rectangle (0, 0)-(10, 10), view centre at the origin, scale 1, angle 0, border on.
    explicit VzDbViewport(VzDbBlock* owner);
    static VzDbViewport* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Viewport"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    // A new viewport with the same rectangle, view and border; the layer overrides stay with this one.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The rectangle as one closed run of four corners.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents = the rectangle sorted in each axis; clears the changed flag.
    void Update() override;
    // Inside: the extents inside the box. With `interior` the box's centre inside the rectangle hits; with
    // `crossing` or `interior` an edge meeting the box hits.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 the centre; 1 lower-left, 2 upper-left, 3 upper-right, 4 lower-right.
    bool GetGrip(int index, VzGrip& out) const override;
    // Grip 0 moves the rectangle; a corner grip moves that corner, the opposite one staying.
    bool MoveGrip(int index, const CGePoint& p) override;
    // The transforms change the rectangle on paper only; the view (centre, scale, angle) stays.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    // The rectangle's centre turns about the base; the rectangle keeps its size and stays upright.
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override {
        (void)x1, (void)y1, (void)x2, (void)y2;
    }
    // Rows, values and texts (viewport_props.cpp). Right and top are texts only; the view is put as text
    // only; the scale row is read-only while the scale is fixed.
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (viewport_setters.cpp) ----
    // Each changed value is reported (event and undo) unless the block is quiet; non-finite values are
    // refused (false).
    // The rectangle moves so that the edge is at the value, keeping its size.
    bool SetLeft(double x);
    bool SetBottom(double y);
    // The edge becomes the value and the opposite edge stays; the smaller one is the minimum.
    bool SetRight(double x);
    bool SetTop(double y);
    // Only values greater than 0.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // The corners stored as given.
    bool SetRect(const CGePoint& a, const CGePoint& b);
    bool SetViewCenterX(double x);
    bool SetViewCenterY(double y);
    bool SetViewCenter(const CGePoint& v);
    // Only values greater than 0.
    bool SetViewScale(double s);
    // Stored as given.
    bool SetViewAngle(double a);
    // Centre, scale (kept when not greater than 0) and angle (normalised to [0, 2pi)).
    bool SetView(const CGePoint& centre, double scale, double angle);
    bool SetBorder(bool on);
    bool SetFixedScale(bool on);
    void SetActiveFlag(bool on) { active_ = on; }
    // Refreshes the active frame of this viewport in the model space (active_viewport.cpp); nothing while
    // the viewport is not active. The rectangle and view setters call it.
    void UpdateActive();

    // ---- reading ----
    double Left() const { return left_; }
    double Bottom() const { return bottom_; }
    double Right() const { return right_; }
    double Top() const { return top_; }
    double Width() const { return right_ - left_; }
    double Height() const { return top_ - bottom_; }
    CGePoint PaperCenter() const { return CGePoint{(left_ + right_) / 2.0, (bottom_ + top_) / 2.0}; }
    const CGePoint& ViewCenter() const { return viewCenter_; }
    double ViewScale() const { return viewScale_; }
    double ViewAngle() const { return viewAngle_; }
    bool HasBorder() const { return border_; }
    bool IsActive() const { return active_; }
    bool IsFixedScale() const { return (flags & kFixedScaleFlag) != 0; }
    GeomRecord Geom() const { return GeomRecord{left_, bottom_, right_, top_}; }

    // ---- paper and model ----
    CGePoint PaperToModel(const CGePoint& paper) const;
    CGePoint ModelToPaper(const CGePoint& model) const;
    // The rectangle mapped into the model: lower-left, upper-left, upper-right, lower-right.
    void GetModelFramePolygon(CGePoint (&out)[4]) const;
    // The bounding box of the model frame. While the geometry library skips repeated vertices, corners
    // within its point tolerance of the one before count once.
    void GetModelFrame(CGeLine& box) const;
    // Corners and edge middles: lower-left, left middle, upper-left, top middle, upper-right, right
    // middle, lower-right, bottom middle.
    void GetFramePoints(CGePoint (&out)[8]) const;

    // ---- layer overrides ----
    // The plain list operations: nothing is reported (the reader, samples, and the steps EditLayers wraps).
    // Appends an entry made from the layer unless one for its id is listed (then null).
    VzVpLayer* AddLayer(const VzDbLayer& layer);
    bool RemoveLayer(const VzDbLayer& layer);
    // Removes that very entry; false when it is not one of this list's.
    bool RemoveLayerEntry(const VzVpLayer* entry);
    void ClearLayers() { layers_.clear(); }
    VzVpLayer* FindLayerEntry(uint64_t layerId);
    const std::vector<VzVpLayer>& Layers() const { return layers_; }

    // Runs `edit` (taking this viewport) and, when the list of overrides differs afterwards, reports the
    // change (property 5718 in text form: event and undo) unless the block is quiet. Returns what `edit`
    // returns. The host hearing the report may free the viewport: the caller goes on through a watch.
    template <class Edit>
    bool EditLayers(Edit&& edit) {
        std::vector<VzVpLayer> before = layers_;
        const bool result = edit(*this);
        ReportLayers(before);
        return result;
    }
    // The list in a text form (viewport_layer.cpp): per entry "layer;on;colour;fill colour;linetype;weight"
    // with the ids and colours in hexadecimal, entries separated by '|'. ParseLayersText reads it back;
    // false, `out` untouched, for a damaged text.
    static std::u16string LayersText(const std::vector<VzVpLayer>& layers);
    static bool ParseLayersText(std::u16string_view text, std::vector<VzVpLayer>& out);
    // The texts reported for a change of the list: when exactly one entry changed in place, "#index:" and
    // that entry's text before and after; otherwise the whole lists.
    static void LayersChangeTexts(const std::vector<VzVpLayer>& before, const std::vector<VzVpLayer>& after,
                                  std::u16string& oldText, std::u16string& newText);
    // Makes the list what a change text says (undo and redo); false, nothing changed, for a damaged text or
    // one entry's text that does not fit the list (index out of range, another layer). Unreported.
    bool ApplyLayersText(std::u16string_view text);

private:
    // The four edges replaced and each changed one reported.
    bool ApplyRect(double left, double bottom, double right, double top);
    // The view replaced and each changed value reported.
    bool ApplyView(const CGePoint& centre, double scale, double angle);
    bool ApplyFlags(uint32_t next, int32_t propId);
    // Reads the layer entries of a file record (viewport_file.cpp).
    bool LoadLayers(VzStream& s, int32_t version);
    // Reports a changed list of overrides (EditLayers).
    void ReportLayers(const std::vector<VzVpLayer>& before);

    double left_ = 0.0, bottom_ = 0.0, right_ = 10.0, top_ = 10.0;
    CGePoint viewCenter_{0.0, 0.0};
    double viewScale_ = 1.0;
    double viewAngle_ = 0.0;
    std::vector<VzVpLayer> layers_;
    bool active_ = false;
    bool border_ = true;
};
