// Developer preview: paints what entities draw into a PNG file, so that their display can be looked at as a
// user would see it, without the drawing window. It loads a drawing (.vzd) and paints every visible entity
// of its model space, or paints the sample of every entity kind the tests use, one cell per sample.
//
// Each entity draws into a draw buffer exactly as for the view; the runs are then painted with QPainter:
// open and closed runs as lines in the entity's colour, filled groups (from a group-first to a group-last
// run, holes by the even-odd rule) in its fill colour with the outline over the fill where a run asks for
// it, one-point runs as dots. A patterned hatch, which hands the view its segment list instead of runs, is
// painted from that list.
//
//   vz_draw_preview [--size WxH] [--window X1,Y1,X2,Y2] [--fonts DIR] [--background RRGGBB]
//                   (DRAWING.vzd | --samples | --texts | --hatches) OUT.png

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/entity_outline.h"
#include "database/layer.h"
#include "database/text_style.h"
#include "engine/database/entity_samples.h"
#include "entities/block_ops/entity_kinds.h"
#include "fonts/font_registry.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_pattern_file.h"
#include "entities/linear/circle.h"
#include "entities/linear/ellipse.h"
#include "entities/linear/polyline.h"
#include "entities/text/text.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace {

constexpr char kUsage[] =
    "usage: vz_draw_preview [--size WxH] [--window X1,Y1,X2,Y2] [--fonts DIR] [--background RRGGBB]\n"
    "                       (DRAWING.vzd | --samples | --texts | --hatches) OUT.png\n"
    "  --samples     the sample of every entity kind the tests use, one cell each\n"
    "  --texts       a table of single-line texts: alignments, angles, mirrors, fonts (red: insertion point)\n"
    "  --hatches     a table of hatches: patterns of data/hatches.pat over holes, islands and curved outlines\n"
    "  --size        image size in pixels (default 1024x768; for a table the size of one cell, 240x200)\n"
    "  --window      the drawing area shown, in drawing units (default: what is drawn, with a margin)\n"
    "  --fonts       folder of the vector fonts (default: the source tree's data/fonts)\n"
    "  --background  background colour (default: the drawing's model background)\n";

struct Options {
    int width = 0;
    int height = 0;
    std::optional<CGeLine> window;
    std::string fonts = std::string(kVzTestSourceDir) + "/data/fonts";
    std::optional<QColor> background;
    bool samples = false;  // the sample of every kind
    bool texts = false;    // the table of text cases
    bool hatches = false;  // the table of hatch cases
    std::string input;
    std::string output;
};

// Numbers of the command line, read without the C locale.
bool ParseNumber(std::string_view text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// "A<sep>B<sep>...": exactly `count` numbers.
bool ParseList(std::string_view text, char separator, size_t count, std::vector<double>& values) {
    values.clear();
    while (values.size() < count) {
        const size_t at = text.find(separator);
        double v = 0.0;
        if (!ParseNumber(text.substr(0, at), v))
            return false;
        values.push_back(v);
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return values.size() == count && text.find(separator) == std::string_view::npos;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    std::vector<std::string_view> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        std::vector<double> v;
        if (a == "--samples") {
            o.samples = true;
        } else if (a == "--texts") {
            o.texts = true;
        } else if (a == "--hatches") {
            o.hatches = true;
        } else if (a == "--size" && hasValue) {
            if (!ParseList(argv[++i], 'x', 2, v) || v[0] < 16 || v[1] < 16 || v[0] > 16384 || v[1] > 16384)
                return false;
            o.width = static_cast<int>(v[0]);
            o.height = static_cast<int>(v[1]);
        } else if (a == "--window" && hasValue) {
            if (!ParseList(argv[++i], ',', 4, v) || !(v[2] > v[0]) || !(v[3] > v[1]))
                return false;
            o.window = CGeLine{v[0], v[1], v[2], v[3]};
        } else if (a == "--fonts" && hasValue) {
            o.fonts = argv[++i];
        } else if (a == "--background" && hasValue) {
            const QColor c(QString("#") + argv[++i]);
            if (!c.isValid())
                return false;
            o.background = c;
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else {
            positional.push_back(a);
        }
    }
    const int tables = int(o.samples) + int(o.texts) + int(o.hatches);
    const bool table = tables > 0;
    if (tables > 1 || positional.size() != (table ? 1u : 2u))
        return false;
    if (!table)
        o.input = positional[0];
    o.output = positional.back();
    if (o.width == 0) {
        o.width = table ? 240 : 1024;
        o.height = table ? 200 : 768;
    }
    return true;
}

// A 0x00BBGGRR value as a colour.
QColor FromRgb(uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The colour value an entity shows for one of its colours: ByLayer is its layer's colour, ByColor (of a
// fill) the entity's own colour; the rest as the drawing resolves colours.
QColor ShownColor(const VzDbEntity& e, uint32_t color) {
    if (color == kVzColorByColorValue)
        color = e.color;
    if (color == kVzColorByLayerValue && e.GetLayer())
        color = e.GetLayer()->color;
    return FromRgb(ColorToRgb(color, e.GetDrawing()));
}

// Drawing to pixel mapping: the window fitted into the image with its aspect kept, y upwards.
struct View {
    double scale = 1.0;  // pixels per drawing unit
    double originX = 0.0, originY = 0.0;
    QRectF cell;

    View(const CGeLine& window, const QRectF& area) : cell(area) {
        const double w = window.x2 - window.x1, h = window.y2 - window.y1;
        scale = std::min(area.width() / w, area.height() / h);
        originX = area.left() + (area.width() - w * scale) / 2.0 - window.x1 * scale;
        originY = area.top() + (area.height() + h * scale) / 2.0 + window.y1 * scale;
    }
    QPointF Map(const CGePoint& p) const { return QPointF(originX + p.x * scale, originY - p.y * scale); }
};

// Paints the runs of the buffer in the entity's colours.
void PaintRuns(QPainter& painter, const View& view, const VzDrawBuffer& buffer, const VzDbEntity& e) {
    const QColor line = ShownColor(e, e.color);
    QColor fill = ShownColor(e, e.fillColor);
    fill.setAlpha(e.fillAlpha);
    QPen pen(line, 0.0);  // cosmetic: one pixel whatever the scale
    painter.setPen(pen);
    // A filled group runs from a run with the group-first bit to one with the group-last bit (one run may
    // carry both); the runs between are its further contours (holes, islands).
    QPainterPath group;
    bool inGroup = false;
    bool outlineOverFill = false;
    for (uint64_t r = 0; r < buffer.runCount; ++r) {
        const uint64_t start = buffer.RunStart(r);
        const uint64_t n = buffer.RunPointCount(r);
        const uint8_t flag = buffer.runFlags[r];
        if (n == 0)
            continue;
        QPainterPath path;
        path.moveTo(view.Map(buffer.points[start]));
        for (uint64_t i = 1; i < n; ++i)
            path.lineTo(view.Map(buffer.points[start + i]));
        if (flag & kRunClosed)
            path.closeSubpath();
        if (flag & kRunGroupFirst) {
            group = QPainterPath();
            group.setFillRule(Qt::OddEvenFill);
            inGroup = true;
            outlineOverFill = false;
        }
        if (inGroup) {
            group.addPath(path);
            outlineOverFill = outlineOverFill || (flag & kRunOutlineAfterFill);
            if (flag & kRunGroupLast) {
                painter.fillPath(group, fill);
                if (outlineOverFill)
                    painter.drawPath(group);
                inGroup = false;
            }
        } else if (n == 1) {
            painter.save();
            painter.setPen(QPen(line, 3.0, Qt::SolidLine, Qt::RoundCap));  // a dot that can be seen
            painter.drawPoint(view.Map(buffer.points[start]));
            painter.restore();
        } else {
            painter.drawPath(path);
        }
    }
    if (inGroup)  // a group whose last run never came (the buffer ran full)
        painter.fillPath(group, fill);
}

// A patterned hatch draws no runs: it marks the buffer and the view paints its segment list, in its colour,
// dots as dots.
void PaintHatchSegments(QPainter& painter, const View& view, const VzDbEntity& e) {
    if (e.type != kEntTypeHatch)
        return;
    const auto& hatch = static_cast<const VzDbHatch&>(e);
    const QColor line = ShownColor(e, e.color);
    painter.save();
    painter.setPen(QPen(line, 0.0));
    QPainterPath path;
    for (const VzHatchDash& dash : hatch.Segments()) {
        if (dash.dot) {
            painter.save();
            painter.setPen(QPen(line, 2.0, Qt::SolidLine, Qt::RoundCap));
            painter.drawPoint(view.Map(dash.start));
            painter.restore();
            continue;
        }
        path.moveTo(view.Map(dash.start));
        path.lineTo(view.Map(dash.end));
    }
    painter.drawPath(path);
    painter.restore();
}

bool Shown(const VzDbEntity& e) { return !e.IsErased() && !e.IsHiddenOrOff(); }

// The box of what the entities of the block cover; false when none has extents.
bool ExtentsOf(const VzDbBlock& block, CGeLine& box) {
    bool any = false;
    for (const VzDbEntity* e = block.FirstEntity(); e; e = block.NextEntity(e)) {
        if (!Shown(*e) || !(e->extentsSize > 0.0))
            continue;
        const CGeLine& x = e->extents;
        box = any ? CGeLine{std::min(box.x1, x.x1), std::min(box.y1, x.y1), std::max(box.x2, x.x2),
                            std::max(box.y2, x.y2)}
                  : x;
        any = true;
    }
    return any;
}

// The box grown by a margin of 5% each side, never empty.
CGeLine WithMargin(CGeLine box) {
    const double w = box.x2 - box.x1, h = box.y2 - box.y1;
    const double size = std::max(w, h);
    const double m = size > 0.0 ? size * 0.05 : 1.0;  // a box of no size (a lone point): one unit round it
    return CGeLine{box.x1 - m, box.y1 - m, box.x2 + m, box.y2 + m};
}

// The one draw buffer of the preview.
VzDrawBuffer& Buffer() {
    static VzDrawBuffer buffer;
    if (buffer.pointCapacity == 0)
        buffer.Allocate(VzDrawBuffer::kDefaultPointCapacity * 4, VzDrawBuffer::kDefaultRunCapacity * 2);
    return buffer;
}

// The box of an entity: its extents joined with the box of what it draws (a point has extents of no
// size); false when it has neither.
bool BoxOf(VzDbEntity& e, CGeLine& box) {
    VzDrawBuffer& buffer = Buffer();
    buffer.Reset();
    buffer.chain = nullptr;
    buffer.scale = 0.0;
    buffer.viewBox = nullptr;
    e.Draw(buffer);
    bool any = false;
    if (buffer.pointCount > 0) {
        buffer.GetExtents(box);
        any = true;
    }
    if (e.extentsSize > 0.0) {
        const CGeLine& x = e.extents;
        box = any ? CGeLine{std::min(box.x1, x.x1), std::min(box.y1, x.y1), std::max(box.x2, x.x2),
                            std::max(box.y2, x.y2)}
                  : x;
        any = true;
    }
    return any;
}

// Draws and paints the entities of the block in the window, fitted into the area.
void PaintEntities(QPainter& painter, const QRectF& area, const CGeLine& window,
                   const std::vector<VzDbEntity*>& entities) {
    const View view(window, area);
    VzDrawBuffer& buffer = Buffer();
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (VzDbEntity* e : entities) {
        buffer.Reset();
        buffer.chain = nullptr;
        buffer.scale = 1.0 / view.scale;  // drawing units per pixel: the detail the view would ask for
        buffer.segmentCount = -1;
        buffer.viewBox = &window;
        e->Draw(buffer);
        PaintRuns(painter, view, buffer, *e);
        if (buffer.viewWords[1] == kHatchBoundaryViewWord)
            PaintHatchSegments(painter, view, *e);
    }
    painter.restore();
}

QColor Background(const Options& o, const VzDrawing& d) {
    return o.background ? *o.background : FromRgb(ColorToRgb(kVzColorBackgroundValue, &d));
}

// Writes the PNG and tells what it shows; the exit code.
int Save(const QImage& image, const std::string& path, size_t count, const char* what) {
    if (!image.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "vz_draw_preview: cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s: %zu %s\n", path.c_str(), count, what);
    return 0;
}

int PreviewDrawing(const Options& o) {
    VzDrawing d;
    d.ResetToDefaults();
    std::u16string error;
    if (!d.LoadFile(FromUtf8(o.input), &error, nullptr, false)) {
        std::fprintf(stderr, "vz_draw_preview: %s: %s\n", o.input.c_str(), ToUtf8(error).c_str());
        return 1;
    }
    d.UpdateAllBlocks();
    VzDbBlock* model = d.ModelSpace();
    std::vector<VzDbEntity*> entities;
    for (VzDbEntity* e = model->FirstEntity(); e; e = model->NextEntity(e))
        if (Shown(*e))
            entities.push_back(e);
    CGeLine box{-1, -1, 1, 1};
    if (!o.window && ExtentsOf(*model, box))
        box = WithMargin(box);
    QImage image(o.width, o.height, QImage::Format_ARGB32);
    image.fill(Background(o, d));
    QPainter painter(&image);
    PaintEntities(painter, QRectF(0, 0, o.width, o.height), o.window ? *o.window : box, entities);
    painter.end();
    return Save(image, o.output, entities.size(), "entities");
}

// One cell of a table: an entity with its caption and the points to mark in it.
struct Cell {
    VzDbEntity* entity = nullptr;
    QString caption;
    std::vector<CGePoint> marks;  // small crosses: where the entity was placed
};

// Paints the cells in a square-ish table, each entity fitted to what it draws (or to --window), and writes
// the image.
int PaintTable(const Options& o, const VzDrawing& d, const std::vector<Cell>& cells, const char* what) {
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells.size())))));
    const int rows = static_cast<int>((cells.size() + columns - 1) / columns);
    constexpr int kCaption = 18;
    QImage image(columns * o.width, std::max(1, rows) * (o.height + kCaption), QImage::Format_ARGB32);
    image.fill(Background(o, d));
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const int cx = static_cast<int>(i % columns) * o.width;
        const int cy = static_cast<int>(i / columns) * (o.height + kCaption);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(cx, cy, o.width - 1, o.height + kCaption - 1);
        painter.drawText(QRect(cx + 4, cy + 2, o.width - 8, kCaption - 2), Qt::AlignLeft | Qt::AlignVCenter,
                         c.caption);
        CGeLine box{-1, -1, 1, 1};
        if (o.window) {
            box = *o.window;
        } else if (BoxOf(*c.entity, box)) {
            for (const CGePoint& m : c.marks)
                box = CGeLine{std::min(box.x1, m.x), std::min(box.y1, m.y), std::max(box.x2, m.x),
                              std::max(box.y2, m.y)};
            box = WithMargin(box);
        }
        const QRectF area(cx + 2, cy + kCaption, o.width - 4, o.height - 2);
        PaintEntities(painter, area, box, {c.entity});
        const View view(box, area);
        painter.setPen(QPen(QColor(255, 64, 64), 1.0));
        for (const CGePoint& m : c.marks) {
            const QPointF p = view.Map(m);
            painter.drawLine(p - QPointF(4, 0), p + QPointF(4, 0));
            painter.drawLine(p - QPointF(0, 4), p + QPointF(0, 4));
        }
    }
    painter.end();
    return Save(image, o.output, cells.size(), what);
}

// One cell per entity sample, captioned with its type name and id.
int PreviewSamples(const Options& o) {
    VzDrawing d;
    d.ResetToDefaults();
    AddSampleRecords(d);
    VzDbBlock* model = d.ModelSpace();
    std::vector<Cell> cells;
    for (const auto& [type, maker] : EntitySampleMakers())
        if (VzDbEntity* e = maker(*model))
            cells.push_back({e, QString::fromStdU16String(e->GetTypeName()) + QString(" (%1)").arg(type), {}});
    d.UpdateAllBlocks();
    return PaintTable(o, d, cells, "samples");
}

// A table of single-line texts: the alignments, a rotation, a slant, mirrored and flipped texts, the aligned
// and fit alignments, the vector fonts, a TrueType face filled, a font that is not installed (drawn in the
// fallback font), control codes and characters beyond the Basic Multilingual Plane. The red crosses mark
// the insertion point (and the alignment point of the aligned and fit texts).
int PreviewTexts(const Options& o) {
    VzDrawing d;
    d.ResetToDefaults();
    VzDbBlock* model = d.ModelSpace();
    VzDbTextStyle* simplex = d.TextStyles().Add(u"Preview simplex", u"simplex", false);
    VzDbTextStyle* complex = d.TextStyles().Add(u"Preview complex", u"complex", false);
    VzDbTextStyle* trueType = d.TextStyles().Add(u"Preview TrueType", u"DejaVu Sans", false);
    VzDbTextStyle* missing = d.TextStyles().Add(u"Preview missing", u"No Such Font 123", false);
    for (VzDbTextStyle* style : {simplex, complex, trueType, missing})
        if (style)
            style->LoadFont();  // as every style of a drawing in use has its font open
    struct Case {
        const char* caption;
        std::u16string text;
        VzDbTextStyle* style;
        std::function<void(VzDbText&)> set;
    };
    const std::vector<Case> cases = {
        {"left bottom (0)", u"Left bottom", simplex, {}},
        {"centre middle (4)", u"Centre middle", simplex, [](VzDbText& t) { t.SetAlign(4); }},
        {"right top (8)", u"Right top", simplex, [](VzDbText& t) { t.SetAlign(8); }},
        {"rotated 30 degrees", u"Rotated", simplex, [](VzDbText& t) { t.SetRotation(std::numbers::pi / 6); }},
        {"oblique 20 degrees", u"Oblique", simplex, [](VzDbText& t) { t.SetOblique(std::numbers::pi / 9); }},
        {"backward", u"Backward", simplex, [](VzDbText& t) { t.SetBackward(true); }},
        {"upside down", u"Upside down", simplex, [](VzDbText& t) { t.SetUpsideDown(true); }},
        {"aligned (11) to (8, 2)", u"Aligned", simplex,
         [](VzDbText& t) {
             t.SetAlign(VzDbText::kAlignAligned);
             t.SetAlignPoint(CGePoint{8, 2});
         }},
        {"fit (12) to (8, 0)", u"Fit", simplex,
         [](VzDbText& t) {
             t.SetAlign(VzDbText::kAlignFit);
             t.SetAlignPoint(CGePoint{8, 0});
         }},
        {"width factor 2, spacing 0.5", u"Wide", simplex,
         [](VzDbText& t) {
             t.SetWidthFactor(2.0);
             t.SetCharSpacing(0.5);
         }},
        {"complex font", u"Complex Qg", complex, {}},
        {"DejaVu Sans, filled", u"TrueType Qg", trueType, [](VzDbText& t) { t.SetFilledFlag(true); }},
        {"font not installed", u"Fallback font", missing, {}},
        {"control codes", u"30%%d %%c12 %%p0.5", simplex, {}},
        {"beyond the BMP", u"\u00c4\u00df\u20ac \U0001D49C\U0001F600", trueType, {}},
    };
    std::vector<Cell> cells;
    for (const Case& c : cases) {
        VzDbText* t = model->AddText(c.text, CGePoint{0, 0}, 1.0, 0.0);
        if (!t)
            continue;
        t->SetStyle(c.style);
        if (c.set)
            c.set(*t);
        t->Update();
        std::vector<CGePoint> marks{t->position};
        if (t->HasAlignPoint())
            marks.push_back(t->alignPoint);
        cells.push_back({t, c.caption, marks});
    }
    d.UpdateAllBlocks();
    return PaintTable(o, d, cells, "texts");
}

// A table of hatches: patterns of the shipped pattern file over an outline with a hole holding an island
// (which holds a hole of its own), a circle, an ellipse and a polyline with bulges, at a few angles and
// scales; one solid hatch with a hole.
int PreviewHatches(const Options& o) {
    VzDrawing d;
    d.ResetToDefaults();
    VzDbBlock* model = d.ModelSpace();
    const std::u16string file = FromUtf8(std::string(kVzTestSourceDir) + "/data/hatches.pat");
    const std::vector<std::vector<CGePoint>> nested = {
        {{0, 0}, {60, 0}, {60, 50}, {0, 50}},
        {{8, 6}, {52, 6}, {52, 44}, {8, 44}},
        {{15, 12}, {45, 12}, {45, 38}, {30, 30}, {15, 38}},
        {{22, 18}, {38, 18}, {30, 26}},
    };
    const auto plain = [&](const std::vector<std::vector<CGePoint>>& loops) {
        auto* h = static_cast<VzDbHatch*>(model->AddEntity(VzDbHatch::Create(model)));
        h->StartBoundary();
        for (const auto& loop : loops) {
            for (const CGePoint& p : loop)
                h->AddBoundaryPoint(p);
            h->EndBoundaryLoop();
        }
        h->EndBoundary();
        return h;
    };
    const auto bounded = [&](VzDbEntity* boundary) {
        auto* h = static_cast<VzDbHatch*>(model->AddEntity(VzDbHatch::Create(model)));
        h->AddBoundaryEntity(boundary);
        boundary->SetHiddenFlag(true);  // the hatch alone is shown
        return h;
    };
    const auto bulged = [&] {
        VzDbPolyline* pl = model->NewPolyline();
        pl->AddVertex({0, 0}, 0.0);
        pl->AddVertex({40, 0}, 0.6);
        pl->AddVertex({40, 30}, 0.0);
        pl->AddVertex({0, 30}, -0.35);
        pl->SetClosed(true);
        pl->Update();
        return pl;
    };
    struct Case {
        const char16_t* pattern;  // null: solid
        double angle;
        double scale;
        std::function<VzDbHatch*()> make;
    };
    const double deg = std::numbers::pi / 180.0;
    const std::vector<Case> cases = {
        {u"LINE", 0, 1, [&] { return plain(nested); }},
        {u"DIAG", 0, 1, [&] { return plain(nested); }},
        {u"NET45", 0, 1, [&] { return plain(nested); }},
        {u"BRICK", 0, 1, [&] { return plain(nested); }},
        {u"DASH", 30 * deg, 1, [&] { return plain(nested); }},
        {u"DOTS", 0, 1, [&] { return plain(nested); }},
        {u"CROSS", 0, 1, [&] { return plain(nested); }},
        {u"EARTH", 0, 1, [&] { return plain(nested); }},
        {u"STEEL", 0, 2, [&] { return bounded(model->AddCircle({0, 0}, 20)); }},
        {u"SQUARE", 15 * deg, 1, [&] { return bounded(model->AddEllipse({0, 0}, 25, 12, 0.4, 0, 0)); }},
        {u"NET", 0, 1, [&] { return bounded(bulged()); }},
        {nullptr, 0, 1, [&] { return plain({nested[0], nested[1]}); }},
    };
    std::vector<Cell> cells;
    for (const Case& c : cases) {
        VzDbHatch* h = c.make();
        if (!h)
            continue;
        QString caption = "SOLID";
        if (c.pattern) {
            std::u16string text;
            std::vector<VzHatchPatternLine> lines;
            if (!ReadHatchPatternFile(file, u"", c.pattern, text) || !ParseHatchPatternText(text, lines)) {
                std::fprintf(stderr, "vz_draw_preview: pattern %s not read\n", ToUtf8(c.pattern).c_str());
                continue;
            }
            h->SetPatternLines(std::move(lines));
            h->SetPatternName(c.pattern);
            h->SetAngle(c.angle);
            h->SetScale(c.scale);
            caption = QString::fromStdU16String(c.pattern) +
                      QString(" %1\u00b0 x%2").arg(std::lround(c.angle / deg)).arg(c.scale);
        }
        h->color = 0x40C0FF;
        h->fillColor = 0x806040;
        h->Update();
        cells.push_back({h, caption, {}});
    }
    d.UpdateAllBlocks();
    return PaintTable(o, d, cells, "hatches");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Painting needs no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    RegisterEntityKinds();
    VzFontRegistry& fonts = EngineFonts();
    fonts.fontFolder = FromUtf8(options.fonts);
    if (LoadBuiltinFonts(fonts, fonts.fontFolder) == 0)
        std::fprintf(stderr, "vz_draw_preview: no vector fonts in %s; texts draw nothing\n", options.fonts.c_str());
    ScanVectorFonts(fonts);
    if (options.texts)
        return PreviewTexts(options);
    if (options.hatches)
        return PreviewHatches(options);
    return options.samples ? PreviewSamples(options) : PreviewDrawing(options);
}
