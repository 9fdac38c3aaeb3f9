#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/block_grid.h"
#include "database/entity_id_index.h"
#include "database/layout_page.h"
#include "database/selection.h"
#include "database/sel_edit.h"  // parameter records of the selection edits
#include "database/table_record.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"
#include "foundation/qy_list.h"

class CGePolyline;
class CJPair;
class VzBlockSpatialIndex;  // block_spatial_index.h
class VzDbClipRect;
class VzDbEntity;
class VzDbLayer;
class VzDbPolyline;
class VzJoinProgress;  // join_progress.h
struct VzJoinElement;
class VzDbLine;
class VzDbShape;  // entities/linear/shape.h
class VzDbCircle;  // entities/linear/circle.h
class VzDbText;  // entities/text/text.h
class VzDbAttdef;  // entities/text/attdef.h
class VzDbArcText;  // entities/text/arc_text.h
class VzDbTextWin;  // entities/text/text_win.h
class VzDbMText;  // entities/text/mtext.h
class VzDbEllipse;  // entities/linear/ellipse.h
class VzDbArc;     // entities/linear/arc.h
class VzDbArrow;   // entities/annotation/arrow.h
class VzDbLeader;  // entities/annotation/leader.h
class VzDbViewport;  // entities/layout/viewport.h
class VzDbBlockRef;  // entities/blockref/block_ref.h
class VzDbDimAng;  // entities/annotation/dim_ang.h
class VzDbDimLin;  // entities/annotation/dim_lin.h
class VzDbDimAli;  // entities/annotation/dim_ali.h
class VzDbDimOrd;  // entities/annotation/dim_ord.h
class VzDbDimDia;  // entities/annotation/dim_radial.h
class VzDbDimRad;  // entities/annotation/dim_radial.h
struct CGeArc;     // foundation/geometry/arc.h
class VzDbRect;  // entities/linear/rect.h
class VzDbBarcode;  // entities/barcode/barcode_entity.h
class VzDbPoint;  // entities/linear/point.h
class VzDbXline;  // entities/linear/xline.h
class VzDbMline;  // entities/linear/mline.h
class VzDbSpiral;  // entities/linear/spiral.h
class VzDbRPlan;  // entities/linear/road_plan.h
class VzDbBezier;  // entities/linear/bezier.h
class VzDbBRI;  // entities/raster/big_raster.h
class VzDbXref;
class VzDrawing;
class VzProgressBox;
class PolygonList;               // foundation/geometry/polygon_list.h
struct VzOrderProgress;          // block_order.h
class VzStream;

// Block kinds.
enum VzBlockKind : uint8_t {
    kVzBlockModel = 1,
    kVzBlockLayout = 2,
    kVzBlockDefinition = 3,
};

// Block record flags (in the table record's flags word).
inline constexpr uint32_t kVzBlockHasRefs = 0x40;     // holds block references
inline constexpr uint32_t kVzBlockHasAttdefs = 0x80;  // holds attribute definitions
inline constexpr uint32_t kVzBlockPlainFlag = 0x20;   // property 4803
// Marks of a running series of block imports: filled by it, and cleared and refilled by it.
inline constexpr uint32_t kVzBlockImportFilled = 0x2;
inline constexpr uint32_t kVzBlockImportReloaded = 0x4;

// A block: a table record (kind 10) that owns the ordered list of its entities. List order is drawing
// order (the tail is drawn last) and file order.
//
// Entities enter only through AddEntity and leave only through DestroyEntities (and the helpers built on
// it): that one deletion path first makes the drawing's undo list, the event records and the selection
// forget the entities, then unlinks and deletes them in O(1) each. Look-ups by object id and by user key
// (property 5002) go through indexes kept by those two paths and by VzDbEntity::SetKey / LoadBase; they
// give the answers a walk of the list gives.
class VzDbBlock : public VzDbTableRecord {
public:
    // Record kind 10, base point (0, 0), empty lists, zero boxes, units 0, the third view working value
    // 1.0, every pointer null.
    VzDbBlock(VzDrawing* drawing, uint8_t kind);
    // Deletes the entities (through DestroyAllEntities), the selection and the page.
    ~VzDbBlock() override;

    // ---- table-record operations ----
    bool CheckName(std::u16string_view name) override { (void)name; return true; }
    // The block record: the common part, the block part and every live entity.
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return kind == kVzBlockModel; }
    // Block properties 4801-4857 through the engine's property exchange; ids below 4100 go to the record
    // base, except the put of the name (4002), which renames through the block table.
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool OrderFixedAtZero() const override { return kind != kVzBlockDefinition; }

    // ---- adding entities ----
    // Appends a newly constructed entity owned by this block, gives it the drawing's next id and stamps it
    // with the drawing's current layer, linetype, linetype scale, colour, line weight, fill colour and
    // filling. Fires no entity-added event and records no addition. Null (nothing changed) for a null
    // entity, an entity owned by another block or one that is already listed, and for a reference to a
    // block that leads back to this one.
    VzDbEntity* AddEntity(VzDbEntity* entity);
    // Appends an entity read from a file, keeping the id it already carries, without stamping it.
    VzDbEntity* AppendLoadedEntity(VzDbEntity* entity);
    // The announcement that ends an announced creation: with the skip-next-notification flag set, clears
    // it and does nothing; else event 132 and an undo record of kind 12 (NotifyEntityAdded).
    void AnnounceEntity(VzDbEntity* entity);

    // ---- typed creators (entity_create.cpp) ----
    // Empty line from (0, 0) to (1, 0); silent.
    VzDbLine* NewLine();
    // Line with both points stored directly; silent.
    VzDbLine* AddLine(const CGePoint& start, const CGePoint& end);

    // ---- circle: circle creators (entities/linear/circle_create.cpp) ----
    // Empty circle of radius 1 at (0, 0); silent.
    VzDbCircle* NewCircle();
    // Circle with the centre and radius applied through its setters (events and undo as the caller left
    // them); silent. Null (nothing added) unless the radius is above 0.
    VzDbCircle* AddCircle(const CGePoint& centre, double radius);
    // ---- end circle ----

    // ---- text: text creators (entities/text/text_create.cpp) ----
    // Empty text of height 1 at (0, 0); silent. With `fromStyle` it takes the drawing's current text style
    // (its default style when none is current) with that style's height, width factor, oblique, rotation,
    // alignment and, unless the style is a system font, its backward and upside-down flags.
    VzDbText* NewText(bool fromStyle = false);
    // One line of text in the drawing's current text style (its default style when none is current), set
    // quietly, laid out, then announced. Null (nothing added) for a height below -50 or a value that is not
    // a number.
    VzDbText* AddText(std::u16string_view text, const CGePoint& position, double height, double rotation);
    // ---- end text ----

    // ---- arc text: creators (entities/text/arc_text_create.cpp) ----
    // Empty arc text (radius 1 at (0, 0), height 1, no style); with `currentStyle` it takes the drawing's
    // current text style (its default style when none is current) with that style's height and width
    // factor, and is recomputed; silent.
    VzDbArcText* NewArcText(bool currentStyle);
    // An arc text in the current style set up quietly (text, centre, radius, start angle, running sense,
    // height and width factor, 0 meaning the style's, alignment), recomputed, announced. Null (nothing
    // added) for a value the arc text refuses or one that is not a number.
    VzDbArcText* AddArcText(std::u16string_view text, const CGePoint& centre, double radius, double angle,
                            bool clockwise, double height, double widthFactor, int32_t align);
    // ---- end arc text ----
    // ---- system-font text creators (entities/text/text_win_create.cpp) ----
    // An empty system-font text, added silently. With `withStyle` it takes the drawing's current text style
    // (its default style when none is current) and the style's height, width factor (when the text accepts
    // it), rotation and alignment (0 for the aligned and fit alignments, which it has not).
    VzDbTextWin* NewTextWin(bool withStyle);
    // ---- end system-font text ----
    // ---- mtext: multi-line text creators (entities/text/mtext_create.cpp) ----
    // Empty multi-line text in the drawing's current text style (its default style when none is current);
    // with `styleValues` it also takes that style's height, width factor, obliquing, rotation, alignment,
    // line and character spacing and, from its backward flag, the mirror flag, quietly; silent.
    VzDbMText* NewMText(bool styleValues);
    // A multi-line text from NewMText(true) with the position, wrap width, alignment, rotation, height,
    // width factor and text set quietly and the oblique angle 0, laid out, then announced. Null (nothing
    // added) for a value out of the setters' ranges or not a number.
    VzDbMText* AddMText(std::u16string_view text, const CGePoint& position, double wrapWidth, int32_t align,
                        double rotation, double height, double widthFactor);
    // ---- end mtext ----

    // ---- ellipse: ellipse creators (entities/linear/ellipse_create.cpp) ----
    // An ellipse set up with events and undo recording off: centre; both radii only when both are above 0
    // (else both stay 1); rotation, start angle and sweep through its setters (a sweep of 0 or a full turn
    // gives the whole ellipse); recomputed, then announced (AnnounceEntity). Null when the block refuses it.
    VzDbEllipse* AddEllipse(const CGePoint& centre, double r1, double r2, double rotation, double start,
                            double sweep);
    // A nearly circular ellipse ((r1 + r2) / 1000 > |r1 - r2|) replaced by the kind it nearly is. An elliptic
    // arc: an arc of radius r1 with the ellipse's centre, start angle + rotation and sweep (AddArc), which
    // takes the ellipse's common properties and is announced; the ellipse is erased; kind 2. A whole
    // ellipse: a circle of radius r1 at its centre, set up quietly and added without announcement, with the
    // ellipse's common properties; the ellipse stays (the caller erases it when it wants); kind 1. Null and
    // kind 0 when the ellipse is not a live one of this block, not nearly circular, or no arc or circle
    // can be made (a sweep or radius too small). The kind is written when given.
    VzDbEntity* ReplaceEllipse(VzDbEllipse* ellipse, int32_t* kind);
    // ---- end ellipse ----
    // ---- arc: arc creators (entities/linear/arc_create.cpp) ----
    // Empty arc of radius 1 at (0, 0), start angle 0, sweep 1 radian; silent.
    VzDbArc* NewArc();
    // Arc with the record's centre, radius, start angle and sweep applied through its setters with events
    // and undo recording off, then announced (AnnounceEntity: the block's skip-next-notification flag makes
    // it silent once). Null when the block refuses it.
    VzDbArc* AddArcFromRecord(const CGeArc& record);
    // Null (nothing added) unless radius > 0 and |sweep| > 1e-4; whole turns are taken off the sweep keeping
    // its sign; then AddArcFromRecord.
    VzDbArc* AddArc(const CGePoint& centre, double radius, double start, double sweep);
    // The arc from p1 through p2 to p3; null for points in one line; then AddArcFromRecord.
    VzDbArc* AddArc3P(const CGePoint& p1, const CGePoint& p2, const CGePoint& p3);
    // ---- end arc ----
    // ---- annotation: arrow and leader creators (entities/annotation/arrow_create.cpp, leader_create.cpp) ----
    // ---- layout: viewport creator (entities/layout/viewport_create.cpp) ----
    // A viewport with its lower-left corner, width and height on this layout and the model view it shows
    // (centre, scale, angle), set quietly and then announced. Null on a block that is not a layout, for a
    // width, height or scale not greater than 0, or for a value that is not a number.
    VzDbViewport* AddViewport(const CGePoint& corner, double width, double height, const CGePoint& viewCentre,
                              double viewScale, double viewAngle);
    // The first live viewport of this block whose rectangle holds the point strictly inside; null when none.
    VzDbViewport* FindViewportAt(const CGePoint& p) const;
    // Empty arrow at the origin with the default ratios; silent.
    VzDbArrow* NewArrow();
    // Arrow from the start to the end point, set through its setters (events and undo as the caller left
    // them); silent.
    VzDbArrow* AddArrow(const CGePoint& start, const CGePoint& end);
    // Empty leader with the drawing's current dimension style (its first when none is current); silent.
    VzDbLeader* NewLeader();
    // A leader with its arrow point, landing distance (a negative one is refused and stays 0), text point
    // and text set with events and undo recording off, then announced (AnnounceEntity). Not yet updated.
    VzDbLeader* AddLeader(std::u16string_view text, const CGePoint& textPoint, double landingDistance,
                          const CGePoint& arrowPoint);
    // Empty angular dimension in the three-point form (the two-lines form with `twoLines`), with the
    // drawing's current dimension style (its first when none is current); silent.
    VzDbDimAng* NewDimAng(bool twoLines = false);
    // An angular dimension of the vertex, a point on each leg, the arc point and the text position (kept
    // only when -10 < textPos < 10, else 0.5), set with events and undo recording off, updated, then
    // announced. Null for a non-finite point.
    VzDbDimAng* AddDimAng(const CGePoint& center, const CGePoint& point1, const CGePoint& point2,
                          const CGePoint& arcPoint, double textPos = 0.5);
    // An angular dimension between two lines (start and end of each) and the arc point that picks one of
    // the four angles; made like AddDimAng.
    VzDbDimAng* AddDimAng2(const CGePoint& line1Start, const CGePoint& line1End, const CGePoint& line2Start,
                           const CGePoint& line2End, const CGePoint& arcPoint, double textPos = 0.5);
    // ---- linear dimension creators (entities/annotation/dim_lin_create.cpp) ----
    // Empty linear dimension with the drawing's current dimension style (its first when none is current);
    // silent.
    VzDbDimLin* NewDimLin();
    // A linear dimension from the two definition points measured along `angle` with its text placed near
    // the text point (snapped to the line's middle within half the text height), set with events and undo
    // recording off at angle 0 and announced (AnnounceEntity); then the angle and a given override are set
    // as the host hears them, and it is updated. Null for points or an angle that are not numbers, when the
    // block refuses it or when a host procedure frees it.
    VzDbDimLin* AddDimLin(const CGePoint& p1, const CGePoint& p2, const CGePoint& textPoint, double angle,
                          std::u16string_view textOverride = {});
    // ---- aligned dimension creators (entities/annotation/dim_lin_create.cpp) ----
    // Empty aligned dimension with the drawing's current dimension style (its first when none is current);
    // silent.
    VzDbDimAli* NewDimAli();
    // An aligned dimension between the points with its text placed near the text point, made as AddDimLin
    // makes a linear one.
    VzDbDimAli* AddDimAli(const CGePoint& p1, const CGePoint& p2, const CGePoint& textPoint,
                          std::u16string_view textOverride = {});
    // The same with the text point at the middle of the points moved by `offset` across their direction
    // (positive: to the left of the way from p1 to p2; coincident points: upwards).
    VzDbDimAli* AddDimAli2(const CGePoint& p1, const CGePoint& p2, double offset,
                           std::u16string_view textOverride = {});
    // Empty ordinate dimension with the drawing's current dimension style (its first when none is
    // current); silent.
    VzDbDimOrd* NewDimOrd();
    // An ordinate dimension with its axis, defining point and leader end (snapped within half the style's
    // text height) set with events and undo recording off, then announced. Not yet updated.
    VzDbDimOrd* AddDimOrd(const CGePoint& defPoint, const CGePoint& leaderEnd, bool xDatum);
    // Empty diametric or radial dimension with the drawing's current dimension style (its first when none
    // is current); silent (entities/annotation/dim_radial_create.cpp).
    VzDbDimDia* NewDimDia();
    VzDbDimRad* NewDimRad();
    // A diametric or radial dimension of the circle through the radius point about the centre, its text at
    // the text point (turned onto the ray from the centre) and the override when one is given, set with
    // events and undo recording off, recomputed, then announced (AnnounceEntity). Null for a coordinate
    // that is not a finite number.
    VzDbDimDia* AddDimDia(const CGePoint& center, const CGePoint& radiusPoint, const CGePoint& textPoint,
                          std::u16string_view text);
    VzDbDimRad* AddDimRad(const CGePoint& center, const CGePoint& radiusPoint, const CGePoint& textPoint,
                          std::u16string_view text);
    // ---- end annotation ----

    // ---- attdef: attribute definition creators (entities/text/attdef_create.cpp) ----
    // An empty definition added silently; with `withStyle` it takes the drawing's current text style (its
    // default style when none is current) and that style's height, width factor, oblique, backward and
    // upside-down flags, rotation and alignment, without events or undo records.
    VzDbAttdef* NewAttdef(bool withStyle);
    // A definition in the current style with the attribute flags, tag, prompt, default value and placement,
    // set quietly, laid out, then announced. Null (nothing added) when a live definition of the block has
    // exactly that tag (compared with the stored, upper-cased tags), or for a value the setters refuse.
    VzDbAttdef* AddAttdef(int32_t attFlags, std::u16string_view tag, std::u16string_view prompt,
                          std::u16string_view value, const CGePoint& position, int32_t align, double height,
                          double widthFactor, double rotation, double oblique);
    // ---- end attdef ----

    // ---- rect: rectangle creators (entities/linear/rect_create.cpp) ----
    // Empty rectangle 1 by 1 at (0, 0), angle 0, sharp corners; silent.
    VzDbRect* NewRect();
    // Rectangle shaped by VzDbRect::SetShape without its own change report (centre, sizes, angle, corner size
    // and corner mode: non-zero cuts the corners straight), recomputed, then announced (AnnounceEntity: the
    // block's skip-next-notification flag makes it silent once). Null when the block refuses it.
    VzDbRect* AddRect(const CGePoint& centre, double width, double height, double angle, double cornerRadius,
                      int32_t cornerMode);
    // ---- end rect ----

    // ---- barcode (entities/barcode/barcode_create.cpp) ----
    // A barcode of the symbology `typeCode` (a code of the barcode type table, else null) with the code text,
    // placed by its centre, sizes and rotation, with the drawing's current text style and a default quiet
    // zone (an eighth of the height for linear symbols, a thirtieth of the width for two-dimensional ones);
    // recomputed, then announced (AnnounceEntity). Null when the block refuses it.
    VzDbBarcode* AddBarcode(const CGePoint& centre, double width, double height, double rotation, int32_t typeCode,
                            std::u16string_view text);
    // ---- end barcode ----

    // ---- shapefile: polyline creators (polyline_create.cpp) and shapefile import (shapefile_import.cpp) ----
    // An empty polyline (no vertices, fit kind 0, open) added to the block; silent.
    VzDbPolyline* NewPolyline();
    // A polyline of the fit kind and closed state, both applied through their setters with events and undo
    // recording off. With `source` its vertices are copied in (point, bulge, widths, vertex flags; no vertex
    // undo records; the closed state stays the one given) and the polyline is announced (AnnounceEntity).
    // Without a source it stays empty, is not announced and carries the pending-add flag: the caller adds
    // the vertices and ends it (clears the flag, announces it, recomputes it). Null when the block refuses it.
    VzDbPolyline* AddPolyline(int32_t fit, bool closed, const VzDbPolyline* source);
    // A polyline of fit kind 0 with one plain vertex per point of the list and the list's closed state,
    // set up with events and undo recording off, then announced. Null when the block refuses it.
    VzDbPolyline* AddPolylineFromPoints(const CGePolyline& points);
    // Imports the geometry of an ESRI shapefile (.shp) into the block: points and multipoints become point
    // entities, polylines and polygons polyline entities, coordinates times 1000, each keyed with its record
    // number. A given layer becomes the drawing's current layer first. Returns the number of entities added;
    // 0 and nothing added for a file that cannot be read, is no shapefile or holds a damaged record. A file
    // cut short keeps the records that were complete before the cut.
    size_t LoadShapefile(std::u16string_view path, VzDbLayer* layer);
    // ---- end shapefile ----

    // ---- pointxl: point and construction line creators (point_create.cpp, xline_create.cpp) ----
    // A point added to the block; silent. With `withStyle` the drawing's current point style is set (event
    // 5101 as the events switch stands, no undo record); without it the point keeps the drawing's current
    // point display mode and size and has no style.
    VzDbPoint* NewPoint(bool withStyle);
    // NewPoint with the style, then the position; quiet, announced.
    VzDbPoint* AddPoint(const CGePoint& position);
    // A point without style at the position with its own display mode and size; quiet, announced.
    VzDbPoint* AddPoint2(const CGePoint& position, int32_t mode, double size);
    // An empty construction line (base (0, 0), angle 0, no ray); silent.
    VzDbXline* NewXline();
    // A construction line through the base point at the angle (reduced to [0, 2pi)), a ray from the base
    // point when `ray` is set; quiet, announced.
    VzDbXline* AddXline(const CGePoint& base, double angle, bool ray);
    // ---- end pointxl ----

    // ---- shape: shapes and the editing of their members (shape_create.cpp, shape_members.cpp) ----
    // An empty shape added to the block; silent.
    VzDbShape* NewShape();
    // Copies the shape's members (erased ones included) into this block for editing, each with the
    // member's common fields and extended data; the block then remembers the shape, is brought up to date
    // and takes the shape's base point. False (block otherwise unchanged) when no copy was made.
    bool LoadShapeMembers(VzDbShape* shape);
    // Replaces the members of the shape being edited by copies of this block's curves (lines, polylines,
    // circles, arcs, ellipses, rectangles; erased ones stay erased); other entities stay out. The shape is
    // recomputed and takes the block's base point. False when no shape is being edited.
    bool StoreShapeMembers();
    // The shape whose members this block holds for editing, or null (null too once that shape is freed).
    VzDbShape* GetEditShape() const;
    // Clears the remembered shape (the editing block is closed).
    void EndShapeEdit();
    // ---- end shape ----

    // ---- big raster images (entities/raster/big_raster_create.cpp) ----
    // A new big raster image without a file. Silent.
    VzDbBRI* NewBri();
    // The first big raster image whose file name equals the name without regard to case; an erased one is
    // restored. Null when there is none.
    VzDbBRI* FindBri(std::u16string_view fileName);
    // FindBri, else a new big raster image that loads the file; it is kept also when the file does not
    // load. Silent.
    VzDbBRI* FindOrAddBri(std::u16string_view fileName);

    // ---- cliprect: clip rectangles (clip_rect_create.cpp, clip_rect_list.cpp) ----
    // Only in the model space (null elsewhere): a new clip rectangle numbered one above the highest number
    // of the live ones, on the default layer, with the drawing's clip-rectangle colour and line weight 0.
    // Silent.
    VzDbClipRect* NewClipRect();
    // The first live clip rectangle in list order, or null.
    VzDbClipRect* FirstClipRect() const;
    // The first live clip rectangle with that number, or null.
    VzDbClipRect* FindClipRect(int32_t number) const;
    // The largest number among the live clip rectangles (compared as unsigned values), 0 when none.
    int32_t MaxClipRectNumber() const;
    // Deletes the entity when it is a clip rectangle of this block; false for anything else.
    bool RemoveClipRect(CQyObject* entity);
    // Deletes every live clip rectangle of the block (erased ones stay); returns how many.
    size_t DeleteAllClipRects();
    // Cuts the block's geometry to the clip rectangle and adds each piece as a new polyline to the target
    // drawing's model space; true when the cut succeeded.
    bool ClipRectToPolylines(const CQyObject* clipRect, VzDrawing* target);
    // ---- end cliprect ----

    // ---- mline: multiline creators (entities/linear/mline_create.cpp) ----
    // Empty multiline with the drawing's current multiline style, its multiline scale (when above 0) and
    // justification (when 0..2), marked changed; silent. Null when the block refuses it.
    VzDbMline* NewMline();
    // NewMline, then the fit kind (0, 5, 6 or 101; kinds 0 and 101 clear every bulge) and the closed flag,
    // both stored directly; silent.
    VzDbMline* AddMline(int32_t fit, bool closed);
    // ---- end mline ----

    // ---- builders: entities built from other entities, and entity queries (block_builders.cpp,
    // block_entity_queries.cpp; free functions in entity_queries.h) ----
    // A new clip rectangle (NewClipRect: model space only, else null) with the centre, the width and height
    // (each taken only when above 1e-5) and the angle; recomputed and announced. A given number replaces the
    // next free one before the announcement, so that the event already shows it.
    VzDbClipRect* AddClipRect(const CGePoint& centre, double width, double height, double angle,
                              std::optional<int32_t> number = std::nullopt);
    // A grid of columns x rows clip rectangles over the extents ((0, 0)-(100, 100) when they are all zero),
    // row by row from the bottom, each numbered on from the highest number; with `deleteOld` the live clip
    // rectangles are deleted first. Returns columns x rows; 0 (nothing done) outside the model space or for
    // a count below 1.
    int32_t DivideClipRects(int32_t columns, int32_t rows, bool deleteOld);
    // One new polyline per piece of the fitted polyline split at its self-intersections, appended in piece
    // order; the source stays. Returns the first new polyline, or null (nothing added).
    VzDbPolyline* SplitPlineBySI(VzDbPolyline* polyline);
    // A shape holding copies of the selected curves (line, polyline, circle, arc, ellipse, rectangle) with
    // their common fields; with `erase` the sources are erased and the selection cleared. Null when
    // nothing is selected or no curve is selected (the empty shape is removed and its id given back).
    VzDbShape* AddShapeFromSel(bool erase);
    // A shape holding copies of the curves added after the engine-wide shape mark (ShapeMarkState(),
    // entity_queries.h; no mark: from the first entity); the curves copied are deleted from the block. Null
    // when the block is empty, its last entity is the mark or the marked entity is no longer in the block.
    VzDbShape* AddShapeFromMarked();
    // An old multi-part polyline (bit 0 of a vertex's flags ends a part) turned into a shape of its parts
    // of more than 2 vertices; shorter parts stay as polylines of their own; the source is erased. Only
    // after the polyline reader counted at least 2 parts for the last polyline it read; else null.
    VzDbShape* SplitMultipartPolyline(VzDbPolyline* polyline);
    // A new shape of hatch lines (mode 1, line entities) or hatch outlines (mode 2, polylines) filling the
    // closed outlines of the shape's members at the step and angle (radians). Null for another mode, a
    // shape without closed outline, a step not above 0 or no hatch line.
    VzDbShape* HatchToShape(VzDbShape* shape, double step, double angle, int32_t mode);
    // The first unselected line (or arc) of the list, erased ones included, with an end point within the
    // tolerance of the point in x and in y; null when none.
    VzDbEntity* FindByEndPoint(const CGePoint& point, double tolerance) const;
    // Numbers a chain of lines (and arcs) touching end to end from the first entity: each gets key 1, 2, ...
    // and is selected (the selection cleared first). Always 0.
    int32_t ChainNumber(VzDbEntity* first);
    // ---- fillet: rounding the corner between two entities (editing/fillet*.cpp) ----
    // Joins two entities of this block with a tangent arc of the radius: the arc is added (common properties
    // from the source the pair names) and the entities are trimmed or lengthened to its tangent points. A
    // radius of exactly 0 brings them to the point where they meet and adds no arc. Lines, open polylines
    // (of at least 2 vertices), circles and arcs that are not sectors take part; the pick points choose
    // among the possible arcs (equal pick points: one click at the corner). `out` (may be null) receives the
    // new arc when exactly one was made, else null. False when nothing was made; a refused pair (same
    // entity, other kinds, a negative or non-finite radius) changes nothing, while a fillet that finds no
    // arc keeps what its corner step changed. Inside an undo group the whole fillet is one undo step.
    bool FilletEntities(VzDbEntity* first, VzDbEntity* second, const CGePoint& pick1, const CGePoint& pick2,
                        double radius, VzDbEntity** out);
    // The pair operations FilletEntities hands the entities to, in the order their names give.
    bool FilletLineLine(VzDbLine* first, VzDbLine* second, const CGePoint& pick1, const CGePoint& pick2,
                        double radius, VzDbEntity** out);
    bool FilletLinePline(VzDbLine* line, VzDbPolyline* pline, const CGePoint& pick1, const CGePoint& pick2,
                         double radius, VzDbEntity** out);
    bool FilletLineCircle(VzDbLine* line, VzDbCircle* circle, const CGePoint& pick1, const CGePoint& pick2,
                          double radius, VzDbEntity** out);
    bool FilletLineArc(VzDbLine* line, VzDbArc* arc, const CGePoint& pick1, const CGePoint& pick2, double radius,
                       VzDbEntity** out);
    bool FilletPlinePline(VzDbPolyline* first, VzDbPolyline* second, const CGePoint& pick1, const CGePoint& pick2,
                          double radius, VzDbEntity** out);
    bool FilletPlineCircle(VzDbPolyline* pline, VzDbCircle* circle, const CGePoint& pick1, const CGePoint& pick2,
                           double radius, VzDbEntity** out);
    bool FilletPlineArc(VzDbPolyline* pline, VzDbArc* arc, const CGePoint& pick1, const CGePoint& pick2,
                        double radius, VzDbEntity** out);
    bool FilletCircleCircle(VzDbCircle* first, VzDbCircle* second, const CGePoint& pick1, const CGePoint& pick2,
                            double radius, VzDbEntity** out);
    bool FilletCircleArc(VzDbArc* arc, VzDbCircle* circle, const CGePoint& pick1, const CGePoint& pick2,
                         double radius, VzDbEntity** out);
    bool FilletArcArc(VzDbArc* first, VzDbArc* second, const CGePoint& pick1, const CGePoint& pick2, double radius,
                      VzDbEntity** out);
    // FilletLineLine for two different lines with pick points a tenth of each line from the ends that lie
    // nearest to each other (ComputeLineFillet); every other pair gives false and changes nothing.
    bool FilletTwoLines(VzDbEntity* first, VzDbEntity* second, double radius, VzDbEntity** out);
    // ---- end fillet ----
    // ---- end builders ----

    // ---- spiral: spiral creators (entities/linear/spiral_create.cpp) ----
    // A spiral added to the block with the drawing's spiral defaults (turns and winding) applied quietly
    // (no events, no undo records); silent.
    VzDbSpiral* NewSpiral();
    // NewSpiral, then quietly: the centre, the radius when above 0, the rotation brought into [0, 2pi), the
    // turns (when 0..100), the winding and the radius ratio when >= 0 (0 meaning 1); recomputed, then
    // announced (AnnounceEntity). Null when the block refuses it.
    VzDbSpiral* AddSpiral(const CGePoint& centre, double radius, double turns, bool clockwise, double rotation,
                          double ratio);
    // ---- end spiral ----

    // ---- blockref: block reference creators (entities/blockref/block_ref_create.cpp) ----
    // A reference to the block definition `referenced` at the point with the scales and rotation, set
    // quietly, recomputed (the referenced block is brought up to date first) and announced (AnnounceEntity).
    // Null, nothing added, for a block that is not a definition of this drawing, one that leads back to this
    // block, a value that is not a number or a scale the reference refuses.
    VzDbBlockRef* AddBlockRef(VzDbBlock* referenced, const CGePoint& position, double scaleX, double scaleY,
                              double angle);
    // A reference that holds the block id until the drawing binds its references (reading a file), with
    // equal scales; set quietly and announced, not recomputed. Null for id 0, for an id that names a block
    // this one may not reference (see CanReferenceBlock) and for the values AddBlockRef refuses.
    VzDbBlockRef* AddBlockRefById(uint64_t blockId, const CGePoint& position, double scale, double angle);
    // ---- end blockref ----

    // ---- road: road plan creator (entities/linear/road_plan_create.cpp) ----
    // An empty road plan (no vertices, markers on) added to the block; silent. Null when the block refuses it.
    VzDbRPlan* NewRPlan();
    // ---- end road ----

    // ---- bezier: Bezier curve creator (entities/linear/bezier_create.cpp) ----
    // An empty Bezier curve (no vertices, open) added to the block; silent.
    VzDbBezier* NewBezier();
    // ---- end bezier ----

    // ---- external references (xref_entity.cpp) ----
    // An empty external reference added to the block; silent.
    VzDbXref* NewXref();
    // Adds an external reference to the file: with events and undo recording off it takes the file's record
    // of the engine's list (FindOrAddXrefDrw), the file name, the insertion point, the scales (a refused
    // pair leaves 1) and the rotation, is recomputed and then announced. Nothing is loaded. Null for an
    // empty file name.
    VzDbXref* AddXref(std::u16string_view fileName, const CGePoint& pos, double scaleX, double scaleY, double angle);

    // ---- layout page (block_page.cpp) ----
    // Only for a block with a page: sets the page's paper (VzPaperSize::Set), then the extents and the view
    // rectangle to the page's paper rectangle. False without a page or when the paper is refused.
    bool SetPaperSize(int32_t paperId, int32_t landscape, double width, double height);
    // The page's values of properties 4852-4857 (a layout with a page only).
    bool GetPageProp(int32_t id) const;

    // ---- block reference loops (block_ref_cycles.cpp) ----
    // Whether `target` is this block or is drawn by it through block references, directly or through other
    // blocks. The walk keeps no recursion and visits each block once, so loops already in the data end it.
    bool ReachesBlock(const VzDbBlock* target) const;
    // Whether an entity of this block may draw `referenced`: false for null and when `referenced` leads back
    // to this block (the block would draw itself without end).
    bool CanReferenceBlock(const VzDbBlock* referenced) const;

    // ---- the one physical deletion path ----
    // Deletes the entities (members of this block; null pointers, non-members and repeats are skipped):
    // the undo list, the event records and the selection forget them first, then each is unlinked and
    // deleted in O(1). Returns the number deleted.
    size_t DestroyEntities(std::span<VzDbEntity* const> doomed);
    bool DestroyEntity(VzDbEntity* entity);
    // Every entity of the block.
    size_t DestroyAllEntities();
    // Every erased entity (clean-up after edits; their undo records are forgotten).
    size_t DestroyErasedEntities();
    // Deletes the tail entity and gives its id back (the drawing's next id is decremented when above 0).
    bool RemoveLastEntity();
    // Moves this block's entities, in their order, into `other` and those of `other` into this block
    // (block_exchange.cpp): nothing is freed, each entity keeps its id and values. Both selections are
    // cleared first; the indexes follow the entities. The extents are left to the caller.
    void ExchangeEntities(VzDbBlock& other);

    // ---- copying whole contents (block_copy.cpp) ----
    // Copies the live entities of `source` (a block of this or another drawing) into this block: with
    // `clearFirst` this block is emptied first; with `onlyMarked` only entities carrying the copy mark
    // (0x400) are copied and their copies selected. Copies into another drawing find or make the layers,
    // linetypes and fill styles they use there. `importMode` (0 keep, 1 reload, 2 ask) and `window` decide
    // what happens to blocks of the same name that copied references need. Afterwards the block takes the
    // source's base point, units and common record part and carries the import marks 0x2 and 0x4.
    // Returns the number of entities copied.
    size_t CopyEntitiesFrom(const VzDbBlock* source, bool clearFirst, bool onlyMarked, int32_t importMode,
                            void* window);
    // Empties the block and fills it with copies of the source's live entities; takes the source's base
    // point and units. Returns the number of live source entities.
    size_t ReplaceContents(const VzDbBlock* source);

    // ---- look-ups ----
    // The entity with the object id, erased ones included (first in list order), or null.
    VzDbEntity* FindEntityById(uint64_t id) const;
    // The first live entity in list order whose user key (property 5002) equals the key, or null.
    VzDbEntity* FindEntityByKey(int32_t key) const;
    // Whether the entity is a member of this block's list (O(1)).
    bool IsMember(const VzDbEntity* entity) const;

    // ---- the entity list ----
    const CQyList& Entities() const { return entities_; }
    // The activated viewports of a model space (entities/layout/active_viewport.h): records the view
    // keeps while their frames are edited in the model; not saved.
    CQyList& ActiveViewports() { return activeViewports_; }
    VzDbEntity* FirstEntity() const;
    VzDbEntity* LastEntity() const;
    VzDbEntity* NextEntity(const VzDbEntity* entity) const;
    // Number of entities in the list (erased ones included), O(1).
    size_t EntityCount() const { return entityCount_; }
    // How many of them are clip rectangles (erased ones included).
    size_t ClipRectCount() const { return clipRectCount_; }
    // Number of live (not erased) entities (property 4821).
    size_t LiveEntityCount() const;
    // Whether at least one entity is live: stops at the first one.
    bool HasLiveEntity() const;
    // Sets the mark of held block references (kVzBlockHasRefs) from the live references in the list, as
    // a saved copy of the block reads it back.
    void MarkHeldReferences();
    // For operations that reorder the list (sorting, draw order): the list to reorder. Items must not be
    // added or removed through it. The key index catches up with the new order at its next look-up.
    CQyList& EntitiesForReorder();
    // The attribute definitions of the list (type 120, erased ones too) in list order, keyed by order
    // stamp: choosing a copy's default tag reads them without walking every entity of the block.
    const std::map<uint64_t, VzDbEntity*>& AttdefsInListOrder() const;

    // ---- extents ----
    // Recomputes changed entities and the extents from the live entities (clip rectangles and
    // construction lines excepted); fires the extents event when they changed.
    void Update();
    // With an entity: grows the extents by its box. With null: recomputes them from the live, shown
    // entities. Fires the extents event when they changed.
    void UpdateExtents(const VzDbEntity* entity);
    // The extents, or (0, 0, 100, 100) when they are empty.
    CGeLine GetDisplayExtents() const;
    // The box round the extents of the selected entities (block_selection_bounds.cpp): starting from an
    // empty box, each entity's box in selection order replaces a running box that is still all zero and is
    // otherwise added to it. False, with an all-zero box, when the result is all zero (nothing selected).
    bool GetSelBounds(CGeLine& box) const;

    // ---- associative hatches and curve selections (block_hatch.cpp) ----
    // Brings every hatch (type 124) that refers to the entity up to date, in list order, each once: when
    // the entity is erased an associative hatch first drops its association, then the hatch recomputes
    // (Update). True when at least one hatch refers to the entity.
    bool UpdateAssocHatches(VzDbEntity* entity);
    // Whether a hatch of the block refers to the entity; changes nothing.
    bool IsHatchBoundary(const VzDbEntity* entity) const;
    // Whether the selection is not empty and holds only curves (line, polyline, circle, arc, ellipse,
    // rectangle).
    bool SelAllCurves() const;

    // ---- seledits: selection edits (block_sel_edit.cpp, block_sel_array.cpp, block_entity_edit.cpp) ----
    // Each edit of the selection makes at most one undo record for the whole selection (when a group is
    // open and recording is on) and keeps recording off meanwhile, so the setters it calls record nothing.
    // Move, rotate, scale, mirror, erase, explode and split skip entities on locked layers.
    //
    // Moves (rotates, scales, mirrors) the selected entities, or with `copy` copies of them (with
    // `selectCopies` the copies then replace the selection). Returns the number transformed.
    int32_t SelMove(const CGePoint& vector, bool copy, bool selectCopies);
    int32_t SelRotate(const CGePoint& base, double angle, bool copy, bool selectCopies);
    // A factor of 0 or one that is not finite could not be taken back: nothing happens, 0.
    int32_t SelScale(const CGePoint& base, double factor, bool copy, bool selectCopies);
    int32_t SelMirror(const CGeLine& line, bool copy, bool selectCopies);
    // Erases the selected entities and clears the selection.
    void SelErase();
    // Explodes each selected entity (the sources of pieces are erased); clears the selection.
    void SelExplode();
    // Splits each selected line or polyline into `parts` (2..1000) equal pieces that take the source's
    // place in the drawing order; the sources are erased and the selection cleared. Other part counts do
    // nothing.
    void SelSplit(int32_t parts);
    // Moves each selected entity so that its box meets the point as the mode (1..7) says; returns the
    // number of selected entities.
    int32_t SelAlign(int32_t mode, const CGePoint& p);
    // Copies of the selection round a centre, or in rows and columns; each copy is announced as added.
    void SelArrayPolar(const VzSelArrayPolarParams& params);
    void SelArrayRect(const VzSelArrayRectParams& params);
    // Copies the selection into a block definition (the record's, emptied first, or a new one of the
    // record's name); null when none can be had.
    VzDbBlock* SelToBlock(const VzSelToBlockParams& params, VzDbEntity** outRef, bool unselect);
    // Explodes one entity, leaving it as it is; with `selectPieces` the pieces join the selection.
    bool ExplodeEntity(VzDbEntity* entity, bool selectPieces, int& count, VzDbEntity*& first);
    // Splits one line, polyline, circle or arc of this block; the pieces follow the source in the drawing
    // order.
    bool SplitEntity(VzDbEntity* entity, int32_t parts, bool eraseSource, int& count, VzDbEntity*& first);
    // The tangent `which` (0..3) between two circles or arcs; false for other entities.
    bool AddLineTan(const VzDbEntity* a, const VzDbEntity* b, int32_t which, CGePoint& p1, CGePoint& p2) const;
    // ---- end seledits ----

    // ---- entity exports support: break (block_break.cpp) ----
    // Breaks a line, polyline, rectangle, circle, arc or ellipse of this block at the points that lie on it
    // (each point's square of half side `tolerance` hit by the entity; at most 100 points are kept): the
    // pieces (lines for a line, arcs for a circle or arc, elliptic arcs for an ellipse, open polylines
    // through the drawn points otherwise) are appended with the source's common properties and the source
    // is erased, all in one undo group with one explode record. A ring (closed polyline, rectangle, circle,
    // whole ellipse) needs at least two distinct points. False, nothing changed, when no point lies inside
    // the entity, for other types, for non-members and for an entity that may not be erased.
    bool BreakEntity(VzDbEntity* entity, const CGePoint* points, size_t count, double tolerance);
    // The kinds' breaks behind BreakEntity, each given the accepted points: a line (VzDbLine) into lines, a
    // polyline (VzDbPolyline) or rectangle (VzDbRect) into open polylines (editing/break_paths.cpp); a
    // circle (VzDbCircle) or an arc (VzDbArc) into arcs, an ellipse or elliptic arc (VzDbEllipse) into
    // elliptic arcs (editing/break_curves.cpp).
    bool BreakLine(VzDbEntity& line, const std::vector<CGePoint>& points);
    bool BreakPolyline(VzDbEntity& polyline, const std::vector<CGePoint>& points);
    bool BreakRect(VzDbEntity& rect, const std::vector<CGePoint>& points);
    bool BreakCircle(VzDbEntity& circle, const std::vector<CGePoint>& points);
    bool BreakArc(VzDbEntity& arc, const std::vector<CGePoint>& points);
    bool BreakEllipse(VzDbEntity& ellipse, const std::vector<CGePoint>& points);
    // ---- end entity exports support ----

    // ---- units ----
    int32_t GetUnits() const;
    void SetUnits(int32_t code);
    double GetUnitsFactor() const;
    void SetBasePoint(const CGePoint& p) { basePoint = p; }
    // SetBasePoint with an undo record (kind 23) when the drawing's undo list collects.
    void SetBasePointRecorded(const CGePoint& p);
    void SetViewRect(const CGeLine& box) { viewRect = box; }
    // Whether the view rectangle is set (four zeros: not set; the block's update fills it from the extents).
    bool HasViewRect() const { return !viewRect.IsAllZero(); }

    // ---- selgrips: selection, grips and the entity grid ----
    // (block_select.cpp) Selects (select true) or unselects one entity: list and flag 0x8, a TIN becomes
    // the current TIN, grips rebuilt, selection event 151. False (nothing changed, no event) when the entity
    // was already in the asked state, is null or is not a member.
    bool SelectEntity(VzDbEntity* entity, bool select);
    // Clears the selection (flags 0x4 and 0x8, grips, frame mode, current TIN) and fires event 151; nothing
    // when the selection is empty.
    void Unselect();
    // Clears, then selects every entity of the list (erased, hidden and locked ones included) without
    // building grips; event 151 names the first entity. Returns the count.
    int32_t SelectAll();
    // Applies the pick marks (0x200) left by a rectangle pick, in list order, clearing every mark met:
    // pickAdd/shift decide whether marked entities are added or removed (see block_select.cpp).
    void ApplyPick(bool shift, bool pickAdd, bool clipRectsOnly);
    // ApplyPick when only the candidates (in list order) can carry marks, as when the rectangle was picked
    // through the spatial index: the same result without a walk of the whole list.
    void ApplyPickAmong(bool shift, bool pickAdd, bool clipRectsOnly, std::span<VzDbEntity* const> candidates);
    // Makes the entity (a TIN, type 142) the current TIN; with select it is selected and every other
    // selected TIN unselected. False, with no current TIN, for anything else.
    bool SetCurrentTIN(VzDbEntity* entity, bool select);
    // The union of the selected entities' boxes starting from the first; false when it is all zero.
    bool GetSelExtents(CGeLine& box) const;
    // Whether the selection holds a polyline, circle, arc, ellipse or rectangle; with a box, their union.
    bool GetSelCurveBounds(CGeLine* box) const;
    // With first, the first selected entity, else the one after the previous answer (one engine-wide
    // cursor shared by all blocks: EngineSelectionState()). Null at the end.
    VzDbEntity* GetSelEntity(bool first) const;
    // Gives every selected entity whose colour differs the colour (a hatch also its fill colour), with
    // event 135 and undo unless notifications are suppressed.
    void SetSelColor(uint32_t color);
    // The first grip whose marker point lies strictly inside the box; its marker point goes to `marker`.
    VzGrip* GripAtPoint(const CGeLine& box, double unitsPerPixel, int32_t gripSize, CGePoint& marker);
    // Applies a grip drag ending at `point` inside one undo group, then rebuilds the grips.
    void DragGrip(const CGePoint& point, bool shift, bool ctrl, int32_t gripSize, bool copy);

    // (block_grid.cpp) Sorts the live entities (not erased or hidden, on a layer that is on or a viewport,
    // accepted by the filter) into square cells over the extents; mode kVzGridOneCell or kVzGridTouching.
    // `unused` is ignored. False (grid freed) when a cell would exceed kVzGridCellLimit or the cell size is 0.
    bool BuildEntityGrid(int32_t mode, VzGridFilter filter, VzGridPairTest pairTest, void* user, void* unused,
                         VzGridProgress progress, void* progressData);
    // Releases the grid.
    void FreeEntityGrid() { entityGrid.Free(); }
    // ---- end selgrips ----

    // ---- joining: joining pieces into polylines (block_join.cpp) ----
    // Pieces are live, shown lines, open polylines of fit kind 0 or 101 and (once the class exists) arcs.
    // Two ends touch when they differ by at most `tolerance` in x and in y.
    // Joins the selected pieces into one new polyline (one join undo record while recording); pieces whose
    // box diagonal is below half the tolerance are erased first. True when a polyline was made; it goes to
    // `result` when given.
    bool SelJoin(double tolerance, VzDbPolyline** result);
    // Joins one chain of the block's pieces into a new polyline that takes the first piece's common
    // properties; the selection is not touched. False when fewer than two pieces chain.
    bool JoinAll(double tolerance, VzDbPolyline** result);
    // Joins every chain of the block (near-linear: ends are looked up in a hash of cells). Outside an open
    // undo group, erased pieces and the pieces joined are deleted for good (through DestroyEntities); while
    // the drawing's undo list collects they are only erased and the group gets one join record per chain
    // (and one erase record for the tiny pieces), so that undoing the group gives the drawing back. `progress`
    // (may be null) hears of the work and may stop it; what was joined until then stays joined. Always
    // false: the counts are the result (the circles made of arcs count among the polylines made).
    bool JoinAllProgress(double tolerance, size_t& piecesJoined, size_t& polylinesMade, VzJoinProgress* progress);
    // Builds one polyline from the chain (each pair in chain order with its direction), or a circle from a
    // closed chain of two half circles or four quarter circles of one circle, erases the pieces and raises
    // `pieces` by their number. Returns what it made; null when the chain is empty.
    VzDbEntity* ChainToPolyline(std::span<CJPair* const> chain, bool closed, size_t& pieces);
    // The chain of the block's pieces, or of the selected ones (CollectChainVertices with arcs as bulges).
    bool CollectBlockChain(std::vector<VzJoinElement>& elements, bool& closed, double tolerance) const;
    bool CollectSelChain(std::vector<VzJoinElement>& elements, bool& closed, double tolerance) const;

    // ---- joining: block contents (block_contents.cpp) ----
    // Clears the selection, deletes every entity (or, with a layer, those on it, erased ones included) and
    // recomputes the extents. Returns the number deleted.
    size_t Clear(const VzDbLayer* layer);
    // Deletes one entity of this block (unselected first); false for null, a non-entity or a non-member.
    bool RemoveEntity(CQyObject* object);
    // A copy of the entity (VzDbEntity::Clone) in this block; null when the class cannot copy.
    VzDbEntity* CloneInto(const VzDbEntity* entity);
    size_t CountLive() const { return LiveEntityCount(); }
    // Deletes every entity carrying the picked mark 0x200 / every erased entity; returns the number.
    size_t PurgeMarked();
    size_t PurgeErased() { return DestroyErasedEntities(); }
    // Appends a copy of every entity (erased ones included) on `from`, put on `to`; 0 when they are the same
    // record, either is null or `to` is of another drawing. Returns the number of copies.
    size_t CopyLayerEntities(const VzDbLayer* from, VzDbLayer* to);
    // Recomputes every live entity except block, image and clip references and entities on layers that
    // are off.
    void RecomputeAll();
    // Empty extents, every entity marked changed, the block not up to date.
    void InvalidateAll();
    // ---- end joining ----

    // ---- picking: extents and picking (block_pick.cpp, block_spatial_index.*) ----
    // The value PickEntByPoint returns when the host refused the entity it found: distinct from null and
    // from every entity; never dereferenced.
    static VzDbEntity* PickRefused() { return reinterpret_cast<VzDbEntity*>(uintptr_t{1}); }
    // Recomputes every live entity marked changed; false when one stayed marked. With `recomputeExtents`
    // the extents are then recomputed (UpdateExtents(nullptr)).
    bool UpdateChanged(bool recomputeExtents);
    // Shows every hidden entity again (recomputed, extents grown, no event); returns how many.
    size_t UnhideAll();
    // Marks (0x200) the entities the rectangle hits, in list order; returns how many. With
    // `clipRectsOnly` only clip rectangles are considered. Large blocks answer through a spatial index of
    // the entity boxes; the result equals the one of a walk of the whole list.
    size_t PickEntsByRect(const CGeLine& box, int mode1, int mode2, bool clipRectsOnly);
    // The entity drawn on top that the pick box hits (PickRefused() when the host vetoed it), or null.
    VzDbEntity* PickEntByPoint(const CGeLine& box, double margin, bool clipRectOnly);
    // Clears the pick mark 0x200 on every entity.
    void ClearPickMarks();
    // Up to 8 live entities on layers with object snap on that the box hits, in list order.
    int PickSnapCandidates(const CGeLine& box, VzDbEntity* out[8]);
    // The entities whose boxes may meet `area` (widened by the hit tests' tolerance), through the spatial
    // index (built when missing), in list order or, with `lastFirst`, from the tail. False, with `out`
    // untouched, while the block is below pickIndexMinEntities or the area is not finite: walk the list.
    bool IndexedCandidates(const CGeLine& area, std::vector<VzDbEntity*>& out, bool lastFirst);
    // Below this many entities the picks walk the list; at and above it they use the spatial index.
    size_t pickIndexMinEntities = 20000;
    // Keeps the spatial index in step: an entity whose box or geometry changed, or that was added
    // (tested on every pick until the next rebuild), and the whole index dropped (entities deleted).
    void NoteEntityChanged(VzDbEntity* entity);
    void DropPickIndex();
    // Whether the spatial index is built (for tests and benchmarks).
    bool HasPickIndex() const;

    // ---- end picking ----

    // ---- queries: finding, ordering, draw order, whole-block transforms, clean-up ----
    // (block_query.cpp) The crossing of the segment with the live, shown entities on layers that are on
    // (viewports whatever their layer) that the box hits, nearest the box centre; false when none.
    bool IntersectSegmentNearest(const CGeLine& segment, const CGeLine& box, CGePoint& out);
    // From the tail backwards: the last open polyline (multiline, Bezier curve) with at least two vertices
    // that the user sees and may edit (shown, its layer on and not locked), or null.
    VzDbEntity* FindOpenPolyline() const;
    VzDbEntity* FindOpenMline() const;
    VzDbEntity* FindOpenBezier() const;
    // The first live attribute definition whose tag equals the text exactly, or null.
    VzDbEntity* FindAttdefByTag(std::u16string_view tag) const;
    // The first TIN, erased or not, whose name equals the text exactly, or null.
    VzDbEntity* FindTinByName(std::u16string_view name) const;
    // The first live block reference (of `block` when given) whose first attribute with the tag (any
    // case) has the value (exactly; null or empty: any value). With `select` every match is selected and
    // the search goes on; the first match is returned.
    VzDbEntity* FindBlockRefByTag(const VzDbBlock* block, std::u16string_view tag, const char16_t* value,
                                  bool select);
    // Sum of the distances between the box centres of consecutive live entities of the layer.
    double GetLayerPathLength(const VzDbLayer* layer) const;

    // (block_order.cpp) Sorts the list by layer (layer-table order, each group keeping its order) or,
    // without `byLayers`, by the entities' sort value (property 5040) ascending. `progress` may be null.
    bool OrderByLayers(bool byLayers, VzOrderProgress* progress);
    // Draw-order moves of members of this block; false (nothing moved) for null or non-members.
    bool SwapEntities(VzDbEntity* a, VzDbEntity* b);
    bool MoveEntityBefore(VzDbEntity* a, VzDbEntity* b);
    bool MoveEntityAfter(VzDbEntity* a, VzDbEntity* b);
    bool MoveEntityToBottom(VzDbEntity* a);
    bool MoveEntityToTop(VzDbEntity* a);
    // Each selected entity in selection order to the head (bottom) / tail (top); then Unselect.
    void SelToBottom();
    void SelToTop();
    // The draw-order moves of the interactive commands: as the moves above, and one undo record (kind 22)
    // when the drawing's undo list collects. `b` is the reference entity of Above and Under and the
    // partner of Swap. False when nothing moved.
    enum class OrderMove { ToTop, ToBottom, Above, Under, Swap };
    bool OrderEntity(OrderMove how, VzDbEntity* a, VzDbEntity* b = nullptr);
    // SelToTop / SelToBottom with one undo record for all the moves.
    void SelOrderRecorded(bool toTop);

    // (block_transform.cpp) Slots 15-18 on every live entity; no recompute, no undo. Skipped for a (0, 0)
    // vector, a factor not above 0 and an angle of 0.
    void MoveEntities(const CGePoint& vector);
    void ScaleEntities(const CGePoint& base, double sx, double sy);
    void RotateEntities(const CGePoint& base, double angle);
    void MirrorEntities(const CGeLine& line);

    // (block_cleanup.cpp) Erases every entity of the block (or of the selection) that IsShorterThan the
    // length; returns how many.
    size_t EraseShortCurves(double length, bool selectionOnly);
    // Erases lines lying within another collinear line and clips partly overlapping ones to what lies beyond
    // the other, so that no two lines overlap afterwards; true when something was erased or clipped.
    bool DeleteOverlappingLines(double tolerance, size_t& erased, size_t& clipped);
    // (block_clip_polys.cpp) Clears `out` and fills it with the block's geometry (live entities but clip
    // rectangles, as polylines) clipped to the box (null: the extents) turned by `angle` about its centre.
    // Returns the number of output polylines.
    size_t ClipToRect(PolygonList& out, const CGeLine* box, double angle);
    // Above this many list items (erased ones counted) DeleteOverlappingLines compares only the lines the
    // entity grid puts in a common cell.
    size_t overlapGridAbove = 3000;
    // ---- end queries ----
    // ---- block exports support: sort values (block_sort_values.cpp) ----
    // One pair of a host's sort table: an entity's object id and the sort value it is to take.
    struct SortPair {
        uint64_t id = 0;
        uint64_t value = 0;
    };
    // Gives the entities their sort values (property 5040) from the pairs: each entity in list order (erased
    // ones included) takes the value of the first pair not yet used that names its id, so entities that
    // share an id take successive pairs; an entity without such a pair keeps its value. Linear in the
    // number of entities and pairs.
    void LoadSortValues(std::span<const SortPair> pairs);
    // ---- end block exports support ----

    // ---- trim and extend (editing/trim.cpp, editing/extend.cpp) ----
    // The edges are the other selected entities of the block. Each operation is one undo group: it either
    // replaces the entity by new ones (the entity erased, the new ones announced, one explode record) and
    // returns true, or changes nothing and returns false.
    // Removes the piece of a line, polyline, circle, arc, ellipse or rectangle between the two crossings
    // around the pick (or between the pick and the nearest crossing beyond the last one of an open entity).
    bool TrimEntity(VzDbEntity* entity, const CGePoint& pick);
    bool TrimLine(VzDbLine* line, const CGePoint& pick);
    bool TrimPline(VzDbPolyline* polyline, const CGePoint& pick);
    bool TrimCircle(VzDbCircle* circle, const CGePoint& pick);
    bool TrimArc(VzDbArc* arc, const CGePoint& pick);
    bool TrimEllipse(VzDbEllipse* ellipse, const CGePoint& pick);
    bool TrimRect(VzDbRect* rect, const CGePoint& pick);
    // Lengthens a line, open polyline, arc or elliptic arc at the end the pick chooses up to the nearest
    // edge beyond that end; `tolerance` is how far a pick may lie from a polyline's end segment.
    bool ExtendEntity(VzDbEntity* entity, const CGePoint& pick, double tolerance);
    bool ExtendLine(VzDbLine* line, const CGePoint& pick);
    bool ExtendPline(VzDbPolyline* polyline, const CGePoint& pick, double tolerance);
    bool ExtendArc(VzDbArc* arc, const CGePoint& pick);
    bool ExtendEllipse(VzDbEllipse* ellipse, const CGePoint& pick);
    // ---- end trim and extend ----

    // ---- fields ----
private:
    VzLiveMark liveMark_;  // registers the block as a block (the record base registers a table record)

public:
    uint8_t kind;
    CGePoint basePoint;
    int32_t units = 0;
    VzSelection selection;
    CGeLine extents;   // four zeros: empty
    CGeLine viewRect;  // four zeros: not set
    // The model space's and a layout's page; none for a block definition. Owned: the block deletes it.
    VzLayoutPage* page = nullptr;
    bool upToDate = false;
    VzDbEntity* currentTin = nullptr;  // not owned
    VzEntityGrid entityGrid;           // exists only during one pairwise operation
    // While set, entity setters of this block change values without events or undo records.
    bool NoNotify = false;
    double viewValues[4] = {0.0, 0.0, 1.0, 0.0};
    // One-shot: the next announced creator clears it instead of announcing.
    bool EditMark = false;
    uint64_t viewId = 0;
    void* pickWindow = nullptr;
    // The walk of ReachesBlock that last met this block (each walk takes a new number), so that a walk
    // marks the blocks it has seen without a set of its own.
    mutable uint64_t reachWalk = 0;
    // References of the block show and move by their insertion grip only, and the insertion command places
    // one with its insertion point alone. Kept in the block's file record; no property sets it.
    bool singleGrip = false;
    // Set for good once a block reference has been bound to this block (MarkReferenced). A block without
    // it is drawn by no other block, so no reference can lead back to it: ReachesBlock answers at once, and
    // a nesting built from the innermost block outwards costs no walk per reference.
    bool everReferenced = false;
    void MarkReferenced() { everReferenced = true; }
    void* progressProc = nullptr;
    void* progressUser = nullptr;
    // The file of the drawing that was copied into the block (at most kMaxSourcePath characters).
    static constexpr size_t kMaxSourcePath = 1023;
    std::u16string sourcePath;

private:
    friend class VzDbEntity;
    using KeyBucket = std::map<uint64_t, VzDbEntity*>;  // order stamp -> entity, list order

    // Links an entity at the tail and enters it into the indexes.
    void LinkEntity(VzDbEntity* entity);
    // Index upkeep, called by the entity.
    void OnEntityIdChanged(VzDbEntity* entity, uint64_t oldId);
    void OnUserKeyChanged(VzDbEntity* entity, int32_t oldKey);
    void IndexId(VzDbEntity* entity);
    // Takes the entity out of the id index under `id`. When another listed entity carries the same id, the
    // id goes to `rescan`, to be indexed again by RescanIds.
    void UnindexId(VzDbEntity* entity, uint64_t id, std::vector<uint64_t>& rescan);
    // One walk of the list that indexes, for each id of `ids`, its first remaining holder.
    void RescanIds(const std::vector<uint64_t>& ids);
    void IndexKey(VzDbEntity* entity);
    void UnindexKey(VzDbEntity* entity);
    // Renumbers the order stamps in list order and rebuilds the key index after a reorder.
    void RefreshOrder() const;
    // Does the work of DestroyEntities for entities already checked to be distinct members.
    size_t DestroyMembers(std::span<VzDbEntity* const> members);

    // ---- shape: the shape being edited (see LoadShapeMembers); the shape clears it when it is freed ----
    friend class VzDbShape;
    VzDbShape* editShape_ = nullptr;
    // ---- end shape ----

    // the spatial index of the entity boxes (block_spatial_index.h); built on demand.
    std::shared_ptr<VzBlockSpatialIndex> pickIndex_;
    CQyList entities_;
    CQyList activeViewports_;
    size_t entityCount_ = 0;
    size_t clipRectCount_ = 0;
    mutable uint64_t nextStamp_ = 1;
    mutable bool orderStale_ = false;
    VzEntityIdIndex idIndex_;
    // For each id carried by more than one listed entity (only a damaged file makes them), the number of
    // those entities that the id index does not hold.
    std::unordered_map<uint64_t, uint32_t> duplicateIds_;
    // User keys other than 0. Key 0, which every new entity has, is answered by a walk that stops at the
    // first live entity with key 0.
    mutable std::unordered_map<int32_t, KeyBucket> keyIndex_;
    // The attribute definitions in list order (AttdefsInListOrder); rebuilt with the key index.
    mutable KeyBucket attdefIndex_;
};

// True when the object is a block (a table record of kind 10).
bool IsBlockHandle(const CQyObject* object);
