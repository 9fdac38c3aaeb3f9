// Two-dimensional symbols in the barcode encoder: the module matrix of the QR and Data Matrix encoders traced
// into outline polygons, scaled to the module size.
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "foundation/barcode/barcode.h"
#include "foundation/barcode/barcode_matrix.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/item_list.h"
#include "foundation/qy_list.h"

namespace {

// A directed edge of a module, in integer module coordinates (x to the right, y upwards, row i between
// y = -i - 1 and y = -i).
struct ModuleEdge {
    int32_t x0, y0, x1, y1;
    int64_t cell;  // the group key: index of the module the edge belongs to
    // Set once an outline has taken the edge, so that no edge is walked twice.
    bool used;
};

int64_t PointKey(int32_t x, int32_t y) {
    // The cast to unsigned keeps a negative y in the low half; sign extension would otherwise
    // overwrite the bits of x.
    return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(y);
}

void CollectEdges(const std::vector<uint8_t>& dark, int32_t columns, int32_t rows, std::vector<ModuleEdge>& edges) {
    auto isDark = [&](int32_t j, int32_t i) {
        // Cells outside the matrix count as light, so dark modules on the rim get their outer
        // edges too.
        return j >= 0 && i >= 0 && j < columns && i < rows &&
               (dark[static_cast<size_t>(i) * static_cast<size_t>(columns) + static_cast<size_t>(j)] & 1) != 0;
    };
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < columns; ++j) {
            if (!isDark(j, i))
                continue;
            const int64_t cell = static_cast<int64_t>(i) * columns + j;
            // Only sides facing a light cell become edges. The order left, top, right, bottom runs
            // clockwise with the module on the right, so neighbouring sides join end to end and
            // stand next to each other in the list. TraceMatrix relies on that adjacency.
            if (!isDark(j - 1, i))
                edges.push_back({j, -i - 1, j, -i, cell, false});
            if (!isDark(j, i - 1))
                edges.push_back({j, -i, j + 1, -i, cell, false});
            if (!isDark(j + 1, i))
                edges.push_back({j + 1, -i, j + 1, -i - 1, cell, false});
            if (!isDark(j, i + 1))
                edges.push_back({j + 1, -i - 1, j, -i - 1, cell, false});
        }
    }
}

}  // namespace

bool CGeBarcode::TraceMatrix(const VzBarcodeMatrix& matrix) {
    const int32_t columns = matrix.columns, rows = matrix.rows;
    if (columns <= 0 || rows <= 0 ||
        matrix.dark.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        errorCode = kBarcodeErrOutline;  // a matrix without all its cells has no outline to trace
        return false;
    }
    // Here each dark module becomes a closed square of its own and sides shared by neighbours
    // stay, so neither edge linking nor vertex removal is needed.
    if (oneSquarePerModule) {
        for (int32_t i = 0; i < rows; ++i) {
            for (int32_t j = 0; j < columns; ++j) {
                if (!(matrix.dark[static_cast<size_t>(i) * columns + j] & 1))
                    continue;
                auto* p = new CItemPline();
                p->AddVertexXY(j, -i);
                p->AddVertexXY(j + 1, -i);
                p->AddVertexXY(j + 1, -i - 1);
                p->AddVertexXY(j, -i - 1);
                p->closed = true;
                output->Append(p);
            }
        }
        return true;
    }

    std::vector<ModuleEdge> edges;
    if (invert) {
        // A matrix two modules larger, dark border, symbol inverted; moved back by (-1, +1) afterwards.
        const int32_t c2 = columns + 2, r2 = rows + 2;
        // All cells start dark and the inner ones are then overwritten with the opposite of the
        // symbol. What remains is a frame one module wide around it: 10 by 10 becomes 12 by 12.
        std::vector<uint8_t> grown(static_cast<size_t>(c2) * static_cast<size_t>(r2), 1);
        for (int32_t i = 0; i < rows; ++i)
            for (int32_t j = 0; j < columns; ++j)
                grown[static_cast<size_t>(i + 1) * c2 + (j + 1)] =
                    (matrix.dark[static_cast<size_t>(i) * columns + j] & 1) ? 0 : 1;
        CollectEdges(grown, c2, r2, edges);
        for (ModuleEdge& e : edges) {
            e.x0 -= 1, e.x1 -= 1;
            e.y0 += 1, e.y1 += 1;
        }
    } else {
        CollectEdges(matrix.dark, columns, rows, edges);
    }

    // Edges by start point, in list order, so that "the first unused edge starting here" is found quickly.
    std::unordered_map<int64_t, std::vector<size_t>> byStart;
    byStart.reserve(edges.size());
    // Indexes are added in ascending order. A point can start two edges where two dark modules
    // touch only at a corner.
    for (size_t k = 0; k < edges.size(); ++k)
        byStart[PointKey(edges[k].x0, edges[k].y0)].push_back(k);

    bool ok = true;
    size_t firstFree = 0;
    while (ok) {
        // Used edges are not released again, so this index only moves forward and the search for
        // new outlines passes over the list once.
        while (firstFree < edges.size() && edges[firstFree].used)
            ++firstFree;
        if (firstFree >= edges.size())
            break;
        size_t current = firstFree;
        edges[current].used = true;
        auto* outline = new CItemPline();
        outline->AddVertexXY(edges[current].x0, edges[current].y0);
        outline->AddVertexXY(edges[current].x1, edges[current].y1);
        const int32_t startX = edges[current].x0, startY = edges[current].y0;
        for (;;) {
            const ModuleEdge& cur = edges[current];
            size_t next = edges.size();
            // The next side of the same module is preferred. Where two dark modules meet only at a
            // corner, this keeps the walk from crossing into the other one.
            if (current + 1 < edges.size()) {
                const ModuleEdge& follower = edges[current + 1];
                if (!follower.used && follower.cell == cur.cell && follower.x0 == cur.x1 && follower.y0 == cur.y1)
                    next = current + 1;
            }
            if (next == edges.size()) {
                auto found = byStart.find(PointKey(cur.x1, cur.y1));
                if (found != byStart.end()) {
                    for (size_t k : found->second) {
                        if (!edges[k].used && k != current) {
                            next = k;
                            break;
                        }
                    }
                }
            }
            // An edge with no continuation leaves the outline open, which ends the whole trace as
            // a failure.
            if (next == edges.size()) {
                ok = false;
                break;
            }
            edges[next].used = true;
            current = next;
            // The end of the last edge is the first vertex again. It is not added, since the
            // closed flag already joins the two.
            if (edges[next].x1 == startX && edges[next].y1 == startY)
                break;
            outline->AddVertexXY(edges[next].x1, edges[next].y1);
        }
        // The unfinished outline has not been appended to output, so it is deleted here; outlines
        // completed earlier stay in the list.
        if (!ok) {
            delete outline;
            break;
        }
        outline->closed = true;
        output->Append(outline);
    }
    // Edges are one module long, so straight sides carry surplus vertices: three dark modules in a
    // row give eight, of which four remain.
    RemoveCollinearVertices();
    if (!ok)
        errorCode = kBarcodeErrOutline;
    return ok;
}

void CGeBarcode::RemoveCollinearVertices() {
    for (CQyObject* item = FirstNewItem(); item; item = output->GetNext(item)) {
        if (item->tag != kPolygonItemTag)
            continue;
        auto* p = static_cast<CItemPline*>(item);
        // Passes repeat until one removes nothing, and three vertices are kept in any case.
        bool removed = true;
        while (removed && p->Count() > 3) {
            removed = false;
            for (CGeVertex* v = p->First(); v && p->Count() > 3;) {
                // The neighbours wrap around the ends of the list, so the first and last vertices
                // are tested like the others.
                CGeVertex* prev = v->Prev() ? v->Prev() : p->Last();
                CGeVertex* nextV = v->Next() ? v->Next() : p->First();
                // The cross product is 0 when the three points lie on a line: (0,0), (1,0), (2,0)
                // gives 0, while a turn to (1,-1) gives -1. Coordinates are still whole modules
                // here, so a real corner is far above the tolerance whatever the final module
                // size.
                const double cross =
                    (v->y - nextV->y) * (prev->x - nextV->x) - (prev->y - nextV->y) * (v->x - nextV->x);
                // The successor is fetched before the vertex may be deleted.
                CGeVertex* after = v->Next();
                if (std::abs(cross) < 1e-4) {
                    p->vertices.Delete(v);
                    --p->count;
                    removed = true;
                }
                v = after;
            }
        }
    }
}

// The symbol is encoded first, then its results are copied and the sizes derived from its module
// counts. Tracing works in module units, and scaling comes last.
bool CGeBarcode::Encode2D(int64_t code, int mode) {
    VzBarcodeMatrix matrix;
    bool ok = false;
    if (code == kBarcodeQr || code == kBarcodeMicroQr)
        ok = EncodeQrMatrix(text, ecLevel, requestedMask, code == kBarcodeMicroQr, matrix);
    else
        ok = EncodeDataMatrix(text, code == kBarcodeDataMatrixRect,
                              code == kBarcodeDataMatrixRect && mode == kBarcodeSizeMode, matrix);
    if (!ok) {
        // An encoder that fails without giving a reason is reported as text too long.
        errorCode = matrix.errorCode != 0 ? matrix.errorCode : kBarcodeErrTooLong;
        return false;
    }
    version = matrix.version;
    dataMode = matrix.dataMode;
    padCodewords = matrix.padCodewords;
    freeBits = matrix.freeBits;
    // ecLevel is both the request and the result: after encoding it holds the level really used,
    // which may be lower. Data Matrix leaves both members unchanged.
    if (code == kBarcodeQr || code == kBarcodeMicroQr) {
        ecLevel = matrix.ecLevel;
        mask = matrix.mask;
    }
    barCount = matrix.columns;
    rows = matrix.rows;
    if (matrix.columns <= 0 || matrix.rows <= 0) {
        errorCode = kBarcodeErrFewPolygons;
        return false;
    }
    // The width fixes the module size and the height follows from it, which keeps modules square.
    // A width of 50 with a quiet zone of 4 and 21 columns gives modules of 2; 21 rows then give a
    // height of 50.
    moduleWidth = (width - 2.0 * quietZone) / static_cast<double>(matrix.columns);
    height = moduleWidth * static_cast<double>(matrix.rows) + 2.0 * quietZone;
    // Size mode ends here with the measurements set and no polygons added.
    if (mode == kBarcodeSizeMode)
        return true;
    if (!TraceMatrix(matrix))
        return false;
    CQyObject* first = FirstNewItem();
    // A matrix without a dark module traces without error but yields no polygon, which is reported
    // as a failure.
    if (!first) {
        errorCode = kBarcodeErrFewPolygons;
        return false;
    }
    // Scaling is about the origin, so the top left corner of the symbol stays at (0,0) and the
    // rows run down into negative y. The quiet zone is not added to the coordinates here.
    for (CQyObject* item = first; item; item = output->GetNext(item)) {
        if (item->tag != kPolygonItemTag)
            continue;
        auto* p = static_cast<CItemPline*>(item);
        for (CGeVertex* v = p->First(); v; v = v->Next()) {
            v->x *= moduleWidth;
            v->y *= moduleWidth;
        }
    }
    return true;
}
