// "TIN properties": the display switches and the drawing colours of a triangulated surface, with its file
// name, extents and counts for information. The dialog edits a copy; OK writes it back.

#include <array>
#include <string>

#include "dialogs/colour_swatch.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_on_copy.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/tin_dialogs.h"
#include "foundation/number_text.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace {
namespace tin_props_dlg {

namespace ids = tin_props_ids;

// Runs the property dialog of one surface on a private copy of its switches and colours.
// RunTinPropsDialog takes the copy, Proc changes it as boxes and colour buttons are used, and a
// callback writes it into the surface. The tables kBoxes and kSwatches tie control ids to array
// indices and drive the filling, painting, command handling and write-back. Proc receives no
// pointer to its data, so it works through the shared g_state, which must be set up before the
// window is filled. File name, extents and counts are read straight from the surface and cannot be
// edited.
constexpr uint32_t kBox = WS_TABSTOP;

// Boxes at x = 26 depend on the nearest box above them at x = 14, and EnableDependants has to
// follow the same grouping. Each colour row uses three consecutive ids: the swatch, its "<" button
// at + 1 and its label at + 2, so swatch ids must lie at least three apart. Rows are 13 units
// high: the swatches stand at y = 19, 32, 45 and so on to 97.
const VzDialogTemplate kTemplate{
    kTinPropsDialogId, 360, 248, u"TIN properties",
    {
        {VzControlKind::GroupBox, ids::kViewGroup, 7, 7, 150, 184, u"Visibility", 0},
        {VzControlKind::CheckBox, ids::kPoints, 14, 19, 138, 10, u"Points", kBox},
        {VzControlKind::CheckBox, ids::kPointNames, 26, 31, 126, 10, u"Name", kBox},
        {VzControlKind::CheckBox, ids::kPointNumbers, 26, 43, 126, 10, u"Index", kBox},
        {VzControlKind::CheckBox, ids::kPointZ, 26, 55, 126, 10, u"Z value", kBox},
        {VzControlKind::CheckBox, ids::kTriangles, 14, 69, 138, 10, u"Triangles", kBox},
        {VzControlKind::CheckBox, ids::kTriangleNumbers, 26, 81, 126, 10, u"Index", kBox},
        {VzControlKind::CheckBox, ids::kFlow, 26, 93, 126, 10, u"Waterflow vector", kBox},
        {VzControlKind::CheckBox, ids::kBoundary, 14, 107, 138, 10, u"Boundary", kBox},
        {VzControlKind::CheckBox, ids::kBoundaryNumbers, 26, 119, 126, 10, u"Vertex Index", kBox},
        {VzControlKind::CheckBox, ids::kIsolines, 14, 133, 138, 10, u"Contours", kBox},
        {VzControlKind::CheckBox, ids::kIsolineZ, 26, 145, 126, 10, u"Heights", kBox},
        {VzControlKind::CheckBox, ids::kFill, 14, 159, 138, 10, u"Color Filling", kBox},
        {VzControlKind::CheckBox, ids::kTrackZ, 14, 173, 138, 10, u"Track Z-coordinate", kBox},
        {VzControlKind::GroupBox, ids::kColorsGroup, 163, 7, 190, 107, u"Colors", 0},
        {VzControlKind::Label, ids::kTriangleSwatch + 2, 170, 20, 116, 9, u"Triangle outline", 0},
        {VzControlKind::OwnerDraw, ids::kTriangleSwatch, 290, 19, 36, 10, u"", 0},
        {VzControlKind::PushButton, ids::kTriangleSwatch + 1, 330, 19, 16, 10, u"<", WS_TABSTOP},
        {VzControlKind::Label, ids::kTriangleNumberSwatch + 2, 170, 33, 116, 9, u"Triangle index", 0},
        {VzControlKind::OwnerDraw, ids::kTriangleNumberSwatch, 290, 32, 36, 10, u"", 0},
        {VzControlKind::PushButton, ids::kTriangleNumberSwatch + 1, 330, 32, 16, 10, u"<", WS_TABSTOP},
        {VzControlKind::Label, ids::kFlowSwatch + 2, 170, 46, 116, 9, u"Triangle vector", 0},
        {VzControlKind::OwnerDraw, ids::kFlowSwatch, 290, 45, 36, 10, u"", 0},
        {VzControlKind::PushButton, ids::kFlowSwatch + 1, 330, 45, 16, 10, u"<", WS_TABSTOP},
        {VzControlKind::Label, ids::kIsolineSwatch + 2, 170, 59, 116, 9, u"Isoline (usual)", 0},
        {VzControlKind::OwnerDraw, ids::kIsolineSwatch, 290, 58, 36, 10, u"", 0},
        {VzControlKind::PushButton, ids::kIsolineSwatch + 1, 330, 58, 16, 10, u"<", WS_TABSTOP},
        {VzControlKind::Label, ids::kMajorIsolineSwatch + 2, 170, 72, 116, 9, u"Bold Contour", 0},
        {VzControlKind::OwnerDraw, ids::kMajorIsolineSwatch, 290, 71, 36, 10, u"", 0},
        {VzControlKind::PushButton, ids::kMajorIsolineSwatch + 1, 330, 71, 16, 10, u"<", WS_TABSTOP},
        {VzControlKind::Label, ids::kBoundarySwatch + 2, 170, 85, 116, 9, u"Boundary", 0},
        {VzControlKind::OwnerDraw, ids::kBoundarySwatch, 290, 84, 36, 10, u"", 0},
        {VzControlKind::PushButton, ids::kBoundarySwatch + 1, 330, 84, 16, 10, u"<", WS_TABSTOP},
        {VzControlKind::Label, ids::kBoundaryVertexSwatch + 2, 170, 98, 116, 9, u"Boundary vertex", 0},
        {VzControlKind::OwnerDraw, ids::kBoundaryVertexSwatch, 290, 97, 36, 10, u"", 0},
        {VzControlKind::PushButton, ids::kBoundaryVertexSwatch + 1, 330, 97, 16, 10, u"<", WS_TABSTOP},
        {VzControlKind::Label, ids::kFileNameLabel, 163, 120, 190, 9, u"FileName :", 0},
        {VzControlKind::Edit, ids::kFileName, 163, 130, 190, 12, u"", WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
        {VzControlKind::Label, ids::kSizeLabel, 163, 148, 72, 9, u"Size (X Y Z) :", 0},
        {VzControlKind::Label, ids::kSize, 237, 148, 116, 9, u"", 0},
        {VzControlKind::Label, ids::kExtMaxLabel, 163, 159, 72, 9, u"Extents Max :", 0},
        {VzControlKind::Label, ids::kExtMax, 237, 159, 116, 9, u"", 0},
        {VzControlKind::Label, ids::kExtMinLabel, 163, 170, 72, 9, u"Extents Min :", 0},
        {VzControlKind::Label, ids::kExtMin, 237, 170, 116, 9, u"", 0},
        {VzControlKind::Label, ids::kPointCountLabel, 163, 181, 72, 9, u"Points :", 0},
        {VzControlKind::Label, ids::kPointCount, 237, 181, 116, 9, u"", 0},
        {VzControlKind::Label, ids::kTriangleCountLabel, 163, 192, 72, 9, u"Triangles :", 0},
        {VzControlKind::Label, ids::kTriangleCount, 237, 192, 116, 9, u"", 0},
        {VzControlKind::Label, ids::kBoundaryCountLabel, 163, 203, 72, 9, u"Boundary points :", 0},
        {VzControlKind::Label, ids::kBoundaryCount, 237, 203, 116, 9, u"", 0},
        {VzControlKind::Label, ids::kIsolineCountLabel, 163, 214, 72, 9, u"Contours :", 0},
        {VzControlKind::Label, ids::kIsolineCount, 237, 214, 116, 9, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 248, 228, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 303, 228, 50, 14, u"Cancel", WS_TABSTOP},
    }};
// Takes the template's address while statics are being initialised. Within one source file that
// happens in order of definition, so this line has to stay below kTemplate.
const VzDialogTemplateRegistrar kRegister(&kTemplate);

// Text keys by control id, handed to the dialog frame by Proc. The first entry carries 0 in place
// of a control id. The value fields, such as kSize and kPointCount, are left out because Fill
// writes them, and the "<" buttons have no key either.
constexpr VzKeyedText kTexts[] = {
    {0, u"DG_TIN_PROPS"},
    {ids::kViewGroup, u"DG_TIN_VIEW"},
    {ids::kPoints, u"DG_TIN_VIEWPT"},
    {ids::kPointNames, u"DG_TIN_VIEWPTN"},
    {ids::kPointNumbers, u"DG_TIN_VIEWPTI"},
    {ids::kPointZ, u"DG_TIN_VIEWPTZ"},
    {ids::kTriangles, u"DG_TIN_VIEWTR"},
    {ids::kTriangleNumbers, u"DG_TIN_VIEWTRI"},
    {ids::kFlow, u"DG_TIN_VIEWTRV"},
    {ids::kBoundary, u"DG_TIN_VIEWBND"},
    {ids::kBoundaryNumbers, u"DG_TIN_VIEWBNDI"},
    {ids::kIsolines, u"DG_TIN_VIEWISO"},
    {ids::kIsolineZ, u"DG_TIN_VIEWISOH"},
    {ids::kFill, u"DG_TIN_VIEWTRF"},
    {ids::kTrackZ, u"DG_TIN_TRACKZ"},
    {ids::kColorsGroup, u"DG_TIN_COLORS"},
    {ids::kTriangleSwatch + 2, u"DG_TIN_COLTR"},
    {ids::kTriangleNumberSwatch + 2, u"DG_TIN_COLTRI"},
    {ids::kFlowSwatch + 2, u"DG_TIN_COLTRV"},
    {ids::kIsolineSwatch + 2, u"DG_TIN_COLISO"},
    {ids::kMajorIsolineSwatch + 2, u"DG_TIN_COLISOB"},
    {ids::kBoundarySwatch + 2, u"DG_TIN_COLBND"},
    {ids::kBoundaryVertexSwatch + 2, u"DG_TIN_COLBNDVER"},
    {ids::kFileNameLabel, u"DG_TIN_FILENAME"},
    {ids::kSizeLabel, u"DG_TIN_EXT"},
    {ids::kExtMaxLabel, u"DG_TIN_EXTMAX"},
    {ids::kExtMinLabel, u"DG_TIN_EXTMIN"},
    {ids::kPointCountLabel, u"DG_TIN_NPT"},
    {ids::kTriangleCountLabel, u"DG_TIN_NTR"},
    {ids::kBoundaryCountLabel, u"DG_TIN_NBND"},
    {ids::kIsolineCountLabel, u"DG_TIN_NISO"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// The check boxes and the switches they show.
struct SwitchBox {
    // Control id of the check box, compared with the id that arrives in WM_COMMAND.
    int id;
    // Index into the show arrays of both Settings and the surface.
    TinSwitch field;
};
// A switch missing from this table would be neither shown, nor changed by a click, nor written
// back on OK, since the three loops over it are the sole link between boxes and switches. A new
// check box therefore needs a row here as well as one in the template.
constexpr SwitchBox kBoxes[] = {
    {ids::kPoints, kTinShowPoints},         {ids::kPointNames, kTinShowPointNames},
    {ids::kPointNumbers, kTinShowPointNumbers}, {ids::kPointZ, kTinShowPointZ},
    {ids::kTriangles, kTinShowTriangles},   {ids::kTriangleNumbers, kTinShowTriangleNumbers},
    {ids::kFlow, kTinShowFlow},             {ids::kBoundary, kTinShowBoundary},
    {ids::kBoundaryNumbers, kTinShowBoundaryNumbers}, {ids::kIsolines, kTinShowIsolines},
    {ids::kIsolineZ, kTinShowIsolineZ},     {ids::kFill, kTinShowFill},
    {ids::kTrackZ, kTinShowTrackZ},
};

// The swatches and the colours they show; the button is the swatch's id + 1.
struct ColourSwatch {
    // Id of the painted field; the ids at + 1 and + 2 are reserved for its button and label.
    int id;
    TinColour field;
};
// Used for painting, for the "<" buttons and for the write-back. A colour added here is handled by
// all three, provided the template has its row of three controls.
constexpr ColourSwatch kSwatches[] = {
    {ids::kTriangleSwatch, kTinColTriangle},       {ids::kTriangleNumberSwatch, kTinColTriangleNumber},
    {ids::kFlowSwatch, kTinColFlow},               {ids::kIsolineSwatch, kTinColIsoline},
    {ids::kMajorIsolineSwatch, kTinColMajorIsoline}, {ids::kBoundarySwatch, kTinColBoundary},
    {ids::kBoundaryVertexSwatch, kTinColBoundaryVertex},
};
// Written back on OK besides the shown ones: the fill colour of the step-by-step triangulation, which no
// control shows and which goes back as it was.
constexpr TinColour kUnshownColour = kTinColStepFill;

// What the dialog edits, and what it shows for information.
struct Settings {
    // Indexed by TinSwitch. RunTinPropsDialog fills this struct by position from tin.show and
    // tin.colours, so the order of the two members matters.
    std::array<bool, kTinSwitchCount> show{};
    // Indexed by TinColour; it holds all the surface's colours, including the one without a
    // control.
    std::array<uint32_t, kTinColourCount> colours{};
};
// The base supplies the edited copy and the view that Proc passes to the frame. The surface
// pointer is const, so the dialog procedure can read information from it but has to send edits
// through the copy.
struct State : VzDialogCopyState<Settings> {
    const CQyTIN* tin = nullptr;
};
// A single instance serves each run of the dialog, so two runs at the same time would edit the
// same copy.
State g_state;

// Reads the copy and not the check boxes, so a click must be stored in the copy before this is
// called. Example: clearing Points makes show[kTinShowPoints] false, which disables Name, Index
// and Z value. Their own switches keep their values, are still written back on OK, and reappear
// unchanged when Points is ticked again.
void EnableDependants(HWND dialog) {
    const auto& show = g_state.copy.show;
    EnableDialogItems(dialog, {ids::kPointNames, ids::kPointNumbers, ids::kPointZ}, show[kTinShowPoints]);
    EnableDialogItems(dialog, {ids::kTriangleNumbers, ids::kFlow}, show[kTinShowTriangles]);
    EnableDialogItem(dialog, ids::kBoundaryNumbers, show[kTinShowBoundary]);
    EnableDialogItem(dialog, ids::kIsolineZ, show[kTinShowIsolines]);
}

// Joins three formatted numbers with two spaces between them, in the order X, Y, Z that the labels
// announce.
std::u16string Triple(double a, double b, double c) {
    return FormatNumber(a, 2, false, false) + u"  " + FormatNumber(b, 2, false, false) + u"  " +
           FormatNumber(c, 2, false, false);
}

// The counts are unsigned while the formatter is given a signed 64-bit value; the cast is exact up
// to 2^63 - 1.
std::u16string Count(uint64_t n) { return FormatDialogText(u"%d", {static_cast<int64_t>(n)}); }

// Needs g_state.tin to be set, which the setup callback in RunTinPropsDialog does. Swatches are
// not touched here because they take their colour from the copy whenever they are painted.
void Fill(HWND dialog) {
    for (const SwitchBox& b : kBoxes)
        CheckDialogItem(dialog, b.id, g_state.copy.show[b.field]);
    const CQyTIN& t = *g_state.tin;
    SetDlgItemText(dialog, ids::kFileName, t.fileName);
    // The size is the extent's maximum less its minimum on each axis: xmin = 10 and xmax = 25 show
    // 15 as the first number.
    SetDlgItemText(dialog, ids::kSize, Triple(t.xmax - t.xmin, t.ymax - t.ymin, t.zmax - t.zmin));
    SetDlgItemText(dialog, ids::kExtMax, Triple(t.xmax, t.ymax, t.zmax));
    SetDlgItemText(dialog, ids::kExtMin, Triple(t.xmin, t.ymin, t.zmin));
    SetDlgItemText(dialog, ids::kPointCount, Count(t.points.Count()));
    SetDlgItemText(dialog, ids::kTriangleCount, Count(t.triangles.Count()));
    SetDlgItemText(dialog, ids::kBoundaryCount, Count(t.boundaryCount));
    SetDlgItemText(dialog, ids::kIsolineCount, Count(t.isolines.Count()));
    // Comes last so that boxes under a switch that is off start out disabled.
    EnableDependants(dialog);
}

// Returns 1 for a message dealt with here and 0 for one that is not. The state is reached by
// reference, so changes made here are what the write-back callback later receives.
intptr_t Proc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    State& s = g_state;
    // Rebuilt for each message from the static texts and the current view. IDCANCEL is given to
    // the frame and has no case of its own below.
    const VzDialogFrame frame{nullptr, kTexts, s.view, 0, IDCANCEL, IDCANCEL};
    // The frame sees each message first; when it claims one, its answer is returned and the switch
    // below is skipped.
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        // The frame is opened before Fill, so the values are written into a window that already
        // has its frame set up.
        OpenDialogFrame(dialog, frame);
        Fill(dialog);
        return 1;
    case WM_DRAWITEM:
        // One message concerns one owner-drawn control, so the loop looks for the swatch whose id
        // matches and paints just that one. An unknown control falls through to 0.
        for (const ColourSwatch& c : kSwatches)
            if (const VzDrawItem* item = DrawItemOf(lParam, c.id)) {
                PaintColourSwatch(*item, COLORREF(s.copy.colours[c.field]));
                return 1;
            }
        return 0;
    case WM_COMMAND: {
        // The low word of wParam is the control's id in WM_COMMAND.
        const int id = LOWORD(wParam);
        // Closing with IDOK changes nothing in the surface by itself; the write-back is done by
        // the callback given to RunDialogOnCopy.
        if (id == IDOK) {
            EndDialog(dialog, IDOK);
            return 1;
        }
        for (const SwitchBox& b : kBoxes)
            if (id == b.id) {
                // The copy is updated first because EnableDependants takes its answer from there.
                s.copy.show[b.field] = DialogItemChecked(dialog, id);
                EnableDependants(dialog);
                return 1;
            }
        // Matches the button and not the painted field. Example: kFlowSwatch + 1 finds the
        // kFlowSwatch row, edits colours[kTinColFlow] and repaints kFlowSwatch. If the chooser
        // reports no change the swatch is left alone, yet the command still counts as handled.
        for (const ColourSwatch& c : kSwatches)
            if (id == c.id + 1) {
                if (ChooseSwatchColour(dialog, s.copy.colours[c.field]))
                    RedrawDialogItem(dialog, c.id);
                return 1;
            }
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace tin_props_dlg
}  // namespace

// The result is that of RunDialogOnCopy. Both callbacks hold references to the arguments, so the
// surface and the view must stay alive for the whole call.
bool RunTinPropsDialog(VzWindow& view, CQyTIN& tin) {
    using namespace tin_props_dlg;
    const VzDialogView dialogView = DialogViewOf(view);
    // Snapshot of the surface's present settings, from which the edited copy starts.
    const Settings record{tin.show, tin.colours};
    return RunDialogOnCopy(
        g_state, &dialogView, record, kTinPropsDialogId, &Proc, false, [&tin](State& s) { s.tin = &tin; },
        [&tin, &view](const Settings& edited) {
            // Copies entry by entry through the tables, so a switch or colour that is not listed
            // keeps the surface's own value.
            for (const SwitchBox& b : kBoxes)
                tin.show[b.field] = edited.show[b.field];
            for (const ColourSwatch& c : kSwatches)
                tin.colours[c.field] = edited.colours[c.field];
            tin.colours[kUnshownColour] = edited.colours[kUnshownColour];
            view.SetPromptText(nullptr);
        });
}
