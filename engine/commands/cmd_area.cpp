// AREA: polygons measured on the view, hatched and labelled with their areas, and their CSV file.

#include "commands/cmd_area.h"

#include <cmath>
#include <vector>

#include "commands/cmd_classes.h"
#include "commands/cmd_dist.h"
#include "commands/cmd_view.h"
#include "database/selection_settings.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"
#include "foundation/safe_file.h"
#include "platform/dc.h"
#include "platform/shell_dialogs.h"
#include "platform/win_defs.h"
#include "view/view_settings.h"

namespace area_cmd {

// "%.3f" with '.' whatever the locale.
void AppendFixed3(std::string& out, double value) {
    // The digits, sign and point of a formatted number are ASCII, so narrowing each char16_t to
    // char below loses nothing.
    char16_t buffer[512];
    const size_t n = FormatNumber(value, buffer, 512, 3, false, false);
    for (size_t i = 0; i < n; ++i)
        out.push_back(char(buffer[i]));
}

}  // namespace area_cmd

CCmd_AREA::CCmd_AREA(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key)
    : CBaseCmd(view, id, word, key) {}

// Polygons kept by kItemExitKeep outlive their run, so the command object still has to release
// them when it goes.
CCmd_AREA::~CCmd_AREA() { PolygonListClear(polygons_); }

// Leaves polygons_ alone: shapes kept from an earlier run stay on the view and count in the
// prompt's total. Only the state of the run is reset, and with clearOnExit_ true again, keeping
// the polygons has to be chosen anew in each run.
bool CCmd_AREA::Start(int32_t /*param*/) {
    Step = 1;
    clearOnExit_ = true;
    closing_ = false;
    current_ = nullptr;
    UpdatePrompt();
    return true;
}

// clearOnExit_ decides what survives, so RunMenuItem must set it before it calls Done(). A run
// that ends without kItemExitKeep loses its polygons.
void CCmd_AREA::Finish() {
    if (clearOnExit_)
        ClearPolygons();
    current_ = nullptr;
    closing_ = false;
}

// Snaps a point near the first vertex of the open polygon onto that vertex and notes it in
// closing_, which OnLButtonDown reads to tell a closing click from a new vertex. The flag is reset
// first, so it describes the latest point only.
bool CCmd_AREA::AdjustPoint(const VzDPoint& in, VzDPoint& out, bool /*click*/) {
    closing_ = false;
    if (!current_ || !current_->First())
        return false;
    // The pick box is in pixels and the points in drawing units. With a box size of 4 and 0.5
    // units per pixel the tolerance is 5 * 0.5 = 2.5 units, tested on each axis separately, so the
    // catch area is a square; a distance of exactly 2.5 still snaps.
    const double tolerance = (EngineSelSettings().pickBoxSize + 1) * Window->UnitsPerPixel();
    const CGeVertex* first = current_->First();
    if (std::fabs(in.x - first->x) > tolerance || std::fabs(in.y - first->y) > tolerance)
        return false;
    out = VzDPoint{first->x, first->y};
    closing_ = true;
    return true;
}

void CCmd_AREA::OnLButtonDown(const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    // A NaN or infinite vertex would spread into the polygon's area and from there into the total.
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        return;
    if (Step != 2 || !current_) {
        last_ = point;
        current_ = AddPolygonItem(polygons_, 0);
        current_->AddVertex(CGePoint{point.x, point.y});
        Step = 2;
    } else if (!closing_) {
        last_ = point;
        // The length readout and the rubber line start at last_, so it moves along with every
        // vertex added.
        current_->AddVertex(CGePoint{point.x, point.y});
    } else if (current_->Count() > 2) {
        // Back at the first vertex: the polygon is finished.
        current_ = nullptr;
        // The finished polygon stays in polygons_; with current_ empty, OnPaint hatches it and the
        // next click opens a new one. The first vertex is not stored a second time. With one or
        // two vertices a closing click changes nothing and the polygon stays open.
        Step = 1;
    }
    closing_ = false;
    Recount();
    UpdatePrompt();
    Window->Redraw();
}

void CCmd_AREA::OnRButtonDown(const VzDPoint& /*point*/, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/) {
    const VzLangTable& texts = EngineLangTable();
    auto item = [&](int32_t id, const char16_t* key) {
        VzMenuItem m;
        m.id = id;
        m.text = std::u16string(texts.Lookup(key));
        return m;
    };
    VzMenuItem separator;
    separator.separator = true;
    std::vector<VzMenuItem> menu = {
        item(kItemUndoVertex, u"AREA_MENU_UNDOVER"),
        item(kItemUndoPolygon, u"AREA_MENU_UNDOPGON"),
        item(kItemClear, u"AREA_MENU_CLEAR"),
        separator,
    };
    // Without a polygon there is nothing to write, so the file item and its separator are left
    // out.
    if (FirstPolygonItem(polygons_)) {
        menu.push_back(item(kItemToFile, u"AREA_MENU_TOFILE"));
        menu.push_back(separator);
    }
    menu.push_back(item(kItemExitKeep, u"DIST_MENU_EXIT"));
    menu.push_back(item(kItemExitClear, u"DIST_MENU_EXITCLR"));
    const int32_t chosen = Window->TrackCommandPopup(menu, true);
    // Zero means that nothing was chosen; the ids of MenuItem start at 1 for this reason.
    if (chosen == 0)
        return;
    RunMenuItem(chosen);
}

// The two exit items return at once, since Done() ends the run; the others go on to the redraw at
// the end.
void CCmd_AREA::RunMenuItem(int32_t item) {
    switch (item) {
    case kItemExitKeep:
        // The polygon still being drawn is not kept.
        if (current_ && polygons_.GetLast() == current_)
            polygons_.Delete(current_);
        current_ = nullptr;
        Recount();
        clearOnExit_ = false;
        Done();
        return;
    case kItemExitClear:
        clearOnExit_ = true;
        Done();
        return;
    case kItemClear:
        ClearPolygons();
        Step = 1;
        UpdatePrompt();
        break;
    case kItemToFile:
        SaveToFile();
        break;
    case kItemUndoVertex:
        // The first vertex cannot be taken back here, so an open polygon is never empty;
        // kItemUndoPolygon removes it whole. last_ steps back to the vertex that is now the last,
        // or the rubber line would start from the removed one.
        if (current_ && current_->Count() > 1) {
            current_->RemoveLastVertex();
            last_ = VzDPoint{current_->Last()->x, current_->Last()->y};
            Recount();
            UpdatePrompt();
        }
        break;
    case kItemUndoPolygon:
        // Takes the last polygon of the list, whether finished or still being drawn.
        if (CQyObject* lastPolygon = polygons_.GetLast())
            polygons_.Delete(lastPolygon);
        // The deleted polygon may be the open one, and current_ must not go on pointing at it.
        current_ = nullptr;
        Recount();
        Step = 1;
        UpdatePrompt();
        break;
    default:
        break;
    }
    // The save dialog and its message box run loops of their own, during which the view may have
    // gone.
    if (Window->IsValid())
        Window->Redraw();
}

void CCmd_AREA::OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint /*pixel*/, bool /*shift*/, bool /*ctrl*/,
                            COLORREF color) {
    if (Step != 2 || !current_) {
        SetCursorText(u"POINT_1");
        return;
    }
    // Length of the edge from the last vertex to the cursor: from (0,0) to (3,4) it shows 5.
    SetCursorText(MeasureNumber(std::hypot(point.x - last_.x, point.y - last_.y)));
    const VzViewSettings& s = Window->Settings();
    VzSavedPenBrush saved(dc);
    dc.SelectPen(VzPen{PS_SOLID, s.measureLineWidth, s.measureLineColor});
    Window->DrawLine(dc, last_, point);
    // Previews the closing edge. With a single vertex it would fall on the solid line just drawn,
    // hence the minimum of two.
    if (current_->Count() >= 2)
        Window->DrawDottedLine(dc, point.x, point.y, current_->First()->x, current_->First()->y, color);
}

void CCmd_AREA::OnPaint(VzDC& dc, COLORREF /*color*/) {
    if (!FirstPolygonItem(polygons_))
        return;
    const VzViewSettings& s = Window->Settings();
    VzSavedPenBrush saved(dc);
    // Font, text colour, alignment and background mode are changed for the whole loop; the saved
    // state gives them back to the caller at the end.
    const int savedState = dc.SaveDC();
    dc.SelectFont(MeasureFont(s, 0.0));
    dc.SetTextColor(s.measureTextColor);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.SetBkMode(TRANSPARENT);
    const VzPen outline{PS_SOLID, 1, s.measureLineColor};
    const VzBrush hatch{BS_HATCHED, HS_DIAGCROSS, s.measureLineColor};
    std::vector<VzDPoint> points;
    for (CItemPline* polygon = FirstPolygonItem(polygons_); polygon; polygon = NextPolygonItem(polygon)) {
        points.clear();
        for (CGeVertex* v = polygon->First(); v; v = v->Next())
            points.push_back(VzDPoint{v->x, v->y});
        if (points.empty())
            continue;
        dc.SelectPen(outline);
        if (polygon == current_) {
            dc.SelectBrush(VzBrush{BS_NULL, 0, 0});
            Window->DrawPointArray(dc, points.data(), int(points.size()), false);
            dc.SelectPen(VzPen{PS_SOLID, 1, s.measureTextColor});
            for (size_t i = 0; i < points.size(); ++i) {
                const VzPixelPoint p = Window->DrawingToPixel(points[i].x, points[i].y);
                if (i == 0) {
                    dc.SelectBrush(VzBrush{BS_NULL, 0, 0});
                    // GDI leaves out the right and bottom edge, so -5 to +6 makes an 11 pixel
                    // square centred on the vertex. This larger hollow box marks where to click to
                    // close; the later vertices get solid 5 pixel ones.
                    dc.Rectangle(p.x - 5, p.y - 5, p.x + 6, p.y + 6);
                } else {
                    dc.SelectBrush(VzBrush{BS_SOLID, 0, s.measureTextColor});
                    dc.Rectangle(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
                }
            }
            continue;
        }
        // A finished polygon: outlined, hatched, its area at the centroid of its outline.
        dc.SelectBrush(hatch);
        std::vector<VzPoint> pixels;
        pixels.reserve(points.size());
        for (const VzDPoint& p : points) {
            const VzPixelPoint q = Window->DrawingToPixel(p.x, p.y);
            pixels.push_back(VzPoint{q.x, q.y});
        }
        // GDI joins the last point to the first itself, so the vertices go in as stored.
        dc.Polygon(pixels.data(), int(pixels.size()));
        CGePoint centre;
        polygon->PerimeterCentroid(centre);
        const VzPixelPoint at = Window->DrawingToPixel(centre.x, centre.y);
        // A white background keeps the hatch lines from running through the digits.
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(0xFFFFFF);
        dc.TextOut(at.x, at.y, MeasureNumber(polygon->Area(true)));
        // Must be transparent again before the next polygon: in opaque mode GDI fills the gaps of
        // a hatch brush with the background colour and would hide the drawing beneath.
        dc.SetBkMode(TRANSPARENT);
    }
    dc.RestoreDC(savedState);
}

// Each polygon counts in full, so an overlap of two is counted twice.
double CCmd_AREA::TotalArea() const {
    double total = 0.0;
    for (CItemPline* polygon = FirstPolygonItem(polygons_); polygon; polygon = NextPolygonItem(polygon))
        total += polygon->Area(true);
    return total;
}

std::u16string CCmd_AREA::PromptOfState() const {
    std::u16string text(EngineLangTable().Lookup(u"CMD_AREA"));
    // While the total is zero, as after the first click, the prompt is the plain command text.
    const double area = TotalArea();
    if (area > 0.0)
        text += u" = " + MeasureNumber(area, 5);
    return text;
}

// Vertex numbers start again at 0 for each polygon. A triangle with legs 4 and 3 gives rows 0, 1
// and 2, then ",,", then ",Area,6.000". A polygon still being drawn is written too, with its area
// taken as closed.
std::string CCmd_AREA::CsvText() const {
    std::string out = "Ver,Y,X\r\n";
    bool first = true;
    for (CItemPline* polygon = FirstPolygonItem(polygons_); polygon; polygon = NextPolygonItem(polygon)) {
        // The empty row between polygons keeps the three columns of the header.
        if (!first)
            out += ",,\r\n";
        first = false;
        int number = 0;
        for (CGeVertex* v = polygon->First(); v; v = v->Next(), ++number) {
            out += std::to_string(number);
            out += ',';
            area_cmd::AppendFixed3(out, v->x);
            out += ',';
            area_cmd::AppendFixed3(out, v->y);
            out += "\r\n";
        }
        out += ",,\r\n,Area,";
        area_cmd::AppendFixed3(out, polygon->Area(true));
        out += "\r\n";
    }
    return out;
}

bool CCmd_AREA::WriteCsv(std::u16string_view path) const {
    const std::string text = CsvText();
    return WriteFileSafely(path, text.data(), text.size());
}

void CCmd_AREA::SaveToFile() {
    const VzLangTable& texts = EngineLangTable();
    std::u16string path;
    const bool chosen = ShowSaveFileDialog(Window->Window(), u"", texts.Lookup(u"AREA_CSV_FILTER"), u"csv",
                                           folder_, path, nullptr);
    if (chosen && !path.empty()) {
        const bool written = WriteCsv(path);
        const std::u16string message =
            FormatLangText(texts.Lookup(written ? u"AREA_CSV_SAVED" : u"AREA_CSV_FAILED"), {path});
        Window->MessageOver(message, KeyText(), written ? MB_OK | MB_ICONINFORMATION : MB_OK | MB_ICONERROR);
    }
    if (Window->IsValid())
        Window->RestoreFocus();
}

// current_ points into the list, so it has to be dropped together with the polygons.
void CCmd_AREA::ClearPolygons() {
    PolygonListClear(polygons_);
    current_ = nullptr;
    vertexCount_ = 0;
}

// Counts from the list each time, so undo and deletion need no bookkeeping of their own.
void CCmd_AREA::Recount() { vertexCount_ = PolygonListVertexCount(polygons_); }

void CCmd_AREA::UpdatePrompt() {
    const std::u16string text = PromptOfState();
    Window->SetPrompt(text.c_str());
}

CBaseCmd* NewCCmd_AREA(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_AREA(v, id, w, k);
}
