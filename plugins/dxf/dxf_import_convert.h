#pragma once

// The conversion of one loaded reader into an engine drawing, shared by the files that convert tables, plain entities
// and the entities that need more than a mapping of values (polylines, splines, block references). Each reader record
// keeps the engine record made of it, so that the tens of thousands of entities that name one layer find it without a
// search.

#include <string>
#include <unordered_set>
#include <vector>

#include "dxf_entities.h"
#include "dxf_import.h"
#include "dxf_reader.h"

class DxfImporter {
public:
    DxfImporter(const VzEngineCalls& engine, void* drawing, CDxfReader& reader,
                const DxfImportSettings& settings)
            : vz_(engine), drawing_(drawing), reader_(reader), settings_(settings) {}

    void Run();

    void ConvertHeaderSettings();
    void ConvertLinetypes();
    void ConvertLayers();
    void ConvertTextStyles();
    void ConvertBlocks();
    // Converts the entities of every block, freeing each record once converted: the drawing's entities
    // grow as the reader's records shrink.
    void ConvertEntities();

private:
    using Handle = void*;

    // The engine record made for a reader record; null when none was made.
    Handle EngineRecord(const CDxfTableRecord* record) const;
    // The engine text style of a record, else the drawing's "Standard".
    Handle StyleOrStandard(const CDxfStyle* style) const;
    void Remember(CDxfTableRecord& record, Handle engineRecord);
    void Progress(int event, int value) const;

    void ConvertEntity(const CDxfEntity& record, Handle block);
    void ApplyEntityProperties(Handle entity, const CDxfEntity& record);
    void SetZ(Handle entity, double z);

    // dxf_import_entities.cpp
    void ConvertPoint(const CDxfEntPoint& r, Handle block);
    void ConvertLine(const CDxfEntLine& r, Handle block);
    void ConvertCircle(const CDxfEntCircle& r, Handle block);
    void ConvertArc(const CDxfEntArc& r, Handle block);
    void ConvertEllipse(const CDxfEntEllipse& r, Handle block);
    void ConvertText(const CDxfEntText& r, Handle block);
    void ConvertAttdef(const CDxfEntAttdef& r, Handle block);
    void ConvertMText(const CDxfEntMText& r, Handle block);
    void ConvertSolid(const CDxfEntSolid& r, Handle block);
    void ConvertXline(const CDxfEntRay& r, Handle block, bool ray);
    void Convert3dFace(const CDxfEnt3dFace& r, Handle block);
    void ConvertWipeout(const CDxfEntWipeout& r, Handle block);
    void ConvertHatch(const CDxfEntHatch& r, Handle block);
    // A hatch of the record's pattern, angle and scale, without boundary; null when the engine makes none.
    Handle NewHatch(const CDxfEntHatch& r, Handle block);
    // Gives the further hatches of a file's hatch ids that no entity of the file has.
    void GiveHatchPiecesIds();
    // dxf_import_hatch_pattern.cpp: the pattern of a hatch the file does not mark solid.
    void GiveHatchPattern(Handle hatch, const CDxfEntHatch& r);

    // dxf_import_dimensions.cpp
    void ConvertDimStyles();
    // A DIMENSION: a reference to the block that draws it, else the engine's dimension of its kind.
    void ConvertDimension(const CDxfEntDim& r, Handle block);
    Handle NewDimension(const CDxfEntDim& r, Handle block);
    // The engine's dimension style of the record's style name; null when the file has none of that name.
    Handle DimStyleOf(const CDxfEntDim& r) const;

    // dxf_import_shapes.cpp
    void ConvertLWPolyline(const CDxfEntLWPolyline& r, Handle block);
    void ConvertPolyline(const CDxfEntPolyline& r, Handle block);
    void ConvertSpline(const CDxfEntSpline& r, Handle block);
    // A spline as a polyline through points of its curve (SplineCurve), each with its z.
    void ConvertSplineCurve(const CDxfEntSpline& r, const DxfSplineCurve& curve, Handle block);
    void ConvertInsert(const CDxfEntInsert& r, Handle block);
    // The attribute of the file on the new reference: the reference's attribute of that tag when it has one
    // that no earlier attribute of the file took (`fromFile`), else a new one. The attribute, or null.
    Handle ConvertAttrib(const CDxfEntAttrib& a, const CDxfEntInsert& insert, Handle reference,
                         const std::vector<Handle>& fromFile);
    // Appends a vertex with its z, widths and bulge.
    void AddVertex(Handle pline, const DxfPoint& p, const CVertex& v, double bulgeSign, double constantWidth);
    // How the vertices of a polyline drawn in its object coordinates lie: at what height of its plane, with
    // what width where a vertex has none, whether it closes, and whether the points a spline fit left
    // beside its frame are passed over.
    struct PlaneVertices {
        double elevation;
        double constantWidth;
        bool closed;
        bool skipFitPoints;
    };
    // Appends the vertices of a polyline drawn in the plane of the record's extrusion, in drawing
    // coordinates. A plane that is not the drawing's turns each arc into points along it, which keep its
    // shape seen from above.
    void AddPlaneVertices(Handle pline, const CDxfEntity& r, const std::vector<CVertex>& vertices,
                          const PlaneVertices& plane);

    const VzEngineCalls& vz_;
    Handle drawing_;
    CDxfReader& reader_;  // its entity records are freed as they are converted
    DxfImportSettings settings_;
    Handle standardStyle_ = nullptr;
    // Pattern names the engine's pattern file does not hold, asked once an import.
    std::unordered_set<std::u16string> patternsNotInFile_;
    // The hatches made beyond the first of a file's hatch of more loops or points than one holds.
    std::vector<Handle> hatchPieces_;
};
