#pragma once

// The Multiline styles dialog: the multiline styles of the drawing a view shows, the current style, each
// style's name, joint and cap switches and its line elements (offset, colour, linetype), and the drawing's
// current multiline scale and justification, with a preview of a multiline drawn in the selected style.
//
// The styles are edited in place; every style is saved as the dialog opens and put back when it does not
// end with OK (styles made in the dialog stay, as does the current style chosen). While the drawing is
// locked, New, Current, Add line and Delete line do nothing and every other change is undone on closing.

#include <string>

struct VzDialogView;
class VzDbMlineStyle;

inline constexpr int kMlineStylesDialogId = 2015;
inline constexpr int kMlineStylesHelpNumber = 18;

// Control ids.
enum : int {
    kMlsCurrentLabel = 101,
    kMlsStyleList = 102,
    kMlsNameLabel = 103,
    kMlsNameEdit = 104,
    kMlsJoints = 105,
    kMlsCapsGroup = 106,
    kMlsStartLine = 111,
    kMlsStartArc = 112,
    kMlsEndLine = 113,
    kMlsEndArc = 114,
    kMlsPreviewLabel = 121,
    kMlsPreview = 122,
    kMlsElements = 127,
    kMlsAddLine = 128,
    kMlsDeleteLine = 129,
    kMlsNew = 133,
    kMlsDelete = 134,
    kMlsCurrent = 135,
    kMlsScaleEdit = 141,
    kMlsJustification = 142,
};

// Pixel columns of an element row: the offset before 52, the colour from 52 to 132, the linetype after.
inline constexpr int kMlsColorLeft = 52;
inline constexpr int kMlsLinetypeLeft = 132;

// Runs the dialog for the drawing of the view's displayed block; true when it ended with OK. False at once
// without a drawing or while the dialog is open.
bool RunMlineStylesDialog(const VzDialogView* view);

// ---- for tests ----
// The style shown in the controls while the dialog runs (null otherwise).
VzDbMlineStyle* MlineStylesSelected();
// The preview's multiline vertices' x coordinates and the view extents it was given (xmin, ymin, xmax,
// ymax), while the dialog runs.
struct VzMlinePreviewState {
    int vertexCount = 0;
    double firstX = 0, lastX = 0;
    double extents[4] = {0, 0, 0, 0};
};
VzMlinePreviewState MlineStylesPreviewState();
void ResetMlineStylesDialog();
