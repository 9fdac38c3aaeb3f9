#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polygon_list.h"

class CQyList;
class CQyObject;
class VzDrawBuffer;
struct VzBarcodeMatrix;

// Symbology type codes of the barcode encoder. Codes above 20 are the two-dimensional symbologies.
enum VzBarcodeSymbology : int64_t {
    kBarcodeCode39 = 0,
    kBarcodeCode93 = 1,
    kBarcodeCode128 = 6,
    kBarcodeEan13 = 7,
    kBarcodeItf = 8,
    kBarcodeEan8 = 9,
    kBarcodeQr = 21,
    kBarcodeMicroQr = 22,
    kBarcodeDataMatrix = 23,
    kBarcodeDataMatrixRect = 24,
};

// Reasons of the last failed encoding (CGeBarcode::errorCode). A character outside the symbology's set, or a
// wrong length of an interleaved 2 of 5 text, leaves the code at 0.
enum VzBarcodeError : int64_t {
    kBarcodeErrNone = 0,
    kBarcodeErrBlank = 1,
    kBarcodeErrType = 2,
    kBarcodeErrTooLong = 3,
    kBarcodeErrOutline = 4,
    kBarcodeErrFewPolygons = 5,
};

// Encoding modes of CGeBarcode::Encode.
enum : int {
    kBarcodeFullMode = 0,
    kBarcodeSizeMode = 1,  // rectangular Data Matrix: the symbol size only
};

// Turns a text into the dark parts of a barcode symbol: closed polygons (CItemPline) placed in a rectangle
// of width x height whose lower-left corner is the origin, rotated about it. Linear symbols stand on the
// baseline y = 0 with bars `height` high; two-dimensional symbols are square modules with the quiet zone on
// all four sides, and `height` becomes an output. Polygons are meant to be filled together by the even-odd
// rule: dark outlines run clockwise, the outlines of the light holes inside them counter-clockwise.
//
// Calling order: set the fields, SetText, then Encode. The encoder keeps no state between encodings other
// than its fields; its own list holds the polygons of the last encoding into it.
class CGeBarcode {
public:
    CGeBarcode();
    virtual ~CGeBarcode();
    CGeBarcode(const CGeBarcode&) = delete;
    CGeBarcode& operator=(const CGeBarcode&) = delete;

    // ---- settings ----
    // False for a code that is not a symbology (nothing changes); a different code resets the version.
    bool SetType(int64_t code);
    // False for an empty text (the previous text stays).
    bool SetText(std::u16string_view text);
    // Sizes must be above 1e-4.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // Not negative.
    bool SetTextBandHeight(double t);
    bool SetQuietZone(double q);
    bool SetOffset(double d);
    // 2 to 3.
    bool SetWideRatio(double r);
    // Kept in [0, 2pi).
    void SetRotation(double angle);
    void SetOrigin(const CGePoint& p) { origin = p; }
    // Any level is stored; the QR encoders interpret it.
    bool SetEcLevel(int64_t level) { ecLevel = level; return true; }
    void SetInvert(bool on) { invert = on; }
    void SetCheckChar(bool on) { checkCharFlag = on; }
    // The settings and results of another encoder (not the requested mask, the lists, the mark or the error).
    void CopyFrom(const CGeBarcode& other);

    // ---- encoding ----
    // Encodes the text with the symbology `code` into `list` (appended) or, for a null list, into the own
    // list (emptied first). Full mode: false on failure, with the failure figure drawn in place of the
    // symbol (except for a blank text or a refused code). Size mode (rectangular Data Matrix): only the
    // symbol's size and results; true when that succeeded.
    bool Encode(int64_t code, CQyList* list, int mode);
    // With the current type code into the own list.
    bool Encode(int mode = kBarcodeFullMode) { return Encode(typeCode, nullptr, mode); }

    // ---- queries ----
    bool IsBlank() const;
    bool Is2D() const { return typeCode > 20; }
    static bool IsTypeCode(int64_t code);
    // QR only: forward steps the requested mask (from the last chosen one when none is requested); backward
    // drops the request. False when nothing changes.
    bool NextMask(bool forward);
    // EAN 13 and EAN 8: places along the symbol of the human-readable digits (the right end of the leading
    // digit's place, then the two digit groups' ends, two modules inside the guard bars).
    bool GetEanTextAnchors(double out[5]) const;
    // Information texts of the last two-dimensional symbol: size, encodation, mask.
    std::u16string GetSizeText() const;
    std::u16string GetModeText() const;
    std::u16string GetMaskText() const;
    // Empties `list` and fills it with copies of the own polygons; false when the own list is empty.
    bool CopyPolygons(CQyList& list) const;
    // One run per own polygon while the buffer has room. Flags: bit 0 closed; 2, 4 or 16 a filled group
    // (16: filled with the line colour); 8 the outline drawn over the fill. False when the list is empty.
    bool AddToDrawBuffer(VzDrawBuffer& buffer, uint32_t flags) const;
    const std::u16string& Text() const { return text; }
    int64_t TextLength() const { return static_cast<int64_t>(text.size()); }
    const PolygonList& Polygons() const { return polygons; }
    PolygonList& Polygons() { return polygons; }

    // ---- fields (settings and results), in this order ----
    int64_t typeCode = kBarcodeCode39;
    CGePoint origin;                  // lower-left corner before rotation; the rotation turns about it
    double width = 1.0;               // quiet zones included
    double height = 1.0;              // bar height (linear); output for two-dimensional symbols
    double textBandHeight = 0.0;      // how far EAN guard bars reach below the baseline
    double rotation = 0.0;            // radians, [0, 2pi)
    bool checkCharFlag = false;       // Code 39: append the modulo-43 check character
    int64_t padCodewords = 0;         // two-dimensional output
    int64_t freeBits = 0;             // two-dimensional output
    int64_t barCount = 0;             // linear: bars drawn; two-dimensional: modules across
    int64_t rows = 0;                 // two-dimensional: modules down
    double moduleWidth = 0.0;         // output: narrow bar or module size
    double wideRatio = 2.5;           // Code 39 and interleaved 2 of 5
    double quietZone = 0.0;
    double offset = 0.0;              // bar width reduction
    bool invert = false;
    int64_t version = 0;              // output: size of the last two-dimensional symbol
    int64_t ecLevel = 1;              // QR: 0 L, 1 M, 2 Q, 3 H
    int64_t dataMode = 0;             // output: encodation of the last two-dimensional symbol
    int64_t mask = 3;                 // output: mask of the last QR symbol
    int64_t requestedMask = -1;       // QR: 0..7 forces that mask
    char16_t checkChar = 0;           // output: Code 39 check character last drawn
    double ean13Limits[4] = {0, 0, 0, 0};
    double ean8Limits[4] = {0, 0, 0, 0};
    PolygonList polygons;             // the own output list
    CQyList* output = &polygons;      // list of the current encoding
    CQyObject* mark = nullptr;        // last item of the output list before the current encoding
    int64_t errorCode = 0;
    std::u16string text;
    uint16_t oneSquarePerModule = 0;  // two-dimensional: one square per dark module instead of outlines

    // ---- pieces shared by the symbologies (barcode_*.cpp) ----
    // The module matrix into polygons in module units (x to the right, row 0 between y = 0 and y = -1),
    // appended to the output list; false with error code 4 when an outline does not close.
    bool TraceMatrix(const VzBarcodeMatrix& matrix);

private:
    // Appends a bar from x0 to x1 standing on y = bottom; counts it.
    void AddBar(double x0, double x1, double bottom);
    // Draws the elements (bar, space, bar, ...) from x; returns the x after the last one.
    double DrawElements(double x, const double* widths, size_t count);
    // The light gaps in place of the bars of this encoding (Code 39, 93, 128).
    void InvertBars();
    bool EncodeCode39();
    bool EncodeCode93();
    bool EncodeCode128();
    // Draws the Code 128 symbol characters (start and check included) and the stop pattern.
    void DrawCode128(const std::vector<int>& values);
    bool EncodeCode128C();
    bool EncodeEan(bool ean13);
    bool EncodeItf();
    bool Encode2D(int64_t code, int mode);
    // The first item of this encoding in the output list, or null.
    CQyObject* FirstNewItem() const;
    void RemoveNewItems();
    void DrawFailureFigure();
    void PlaceLinear();
    void Place2D();
    void ShrinkNewPolygons();
    void RemoveCollinearVertices();
};
