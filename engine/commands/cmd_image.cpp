// The image commands of a view. IMAGE places a picture of the drawing's image table chosen in the image
// manager, at a point and a resolution typed in "Insert Image" or given on screen (the corner, then the
// size, shown as a frame of the picture's proportions). IMGPOS moves, scales and turns the one selected
// placed image so that two of its points land on two target points. "Change Resolution..." (generic
// command 451) resamples the one selected placed image through "Image Resolution". Each change is one
// undo step. Drawing units are taken as millimetres: a picture of p pixels at r dots per inch is
// p / r x 25.4 units long.

#include "commands/cmd_image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/image_table.h"
#include "database/qy_dib.h"
#include "database/selection.h"
#include "database/undo_step.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/image_dialogs.h"
#include "dialogs/image_manager_dialog.h"
#include "entities/raster/image_ref.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/number_text.h"
#include "platform/win_defs.h"
#include "service/engine_globals.h"

namespace {

constexpr double kMmPerInch = 25.4;

// Whether the entity is alive and listed in the block (its memory is read only then).
bool ImageEntityInBlock(const VzDbEntity* e, const VzDbBlock* block) {
    return block && LiveObjects().IsLive(e, VzLiveKind::Entity) && block->IsMember(e);
}
// The grid inside the size frame: a line every 8 pixels, the first one pixel in from the corner.
constexpr double kFrameGridPixels = 8.0;
// More grid lines than any view can show apart: a bound that also ends the walk where the coordinates are so
// large that a grid step no longer changes them.
constexpr int kMaxFrameGridLines = 100000;

// ---- IMAGE ----------------------------------------------------------------------------------------------

class CCmd_IMAGE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t /*param*/) override {
        if (!CheckActiveLayer())
            return false;
        VzDrawing* drawing = Drawing();
        if (!drawing || !Block())
            return false;
        const VzDialogView dialogView = DialogViewOf(View());
        if (RunImageManagerDialog(&dialogView, *drawing) != kImageManagerInsert || !Drawing()) {
            BackToView();
            return false;
        }
        Prm.Image = static_cast<VzDbImage*>(drawing->Images().GetCurrent());
        if (!Prm.Image) {
            BackToView();
            return false;
        }
        if (!PictureSize(PixelWidth, PixelHeight)) {
            View().MessageOver(EngineLangTable().Lookup(u"CMD_IMAGE_INVALID"), EngineGlobals().messageCaption,
                               MB_OK | MB_ICONERROR);
            BackToView();
            return false;
        }
        if (!RunInsertImageDialog(&dialogView, Prm) || !View().IsValid()) {
            BackToView();
            return false;
        }
        BackToView();
        if (Prm.PositionGiven && Prm.ScaleGiven) {
            Place();
            return false;
        }
        Step = Prm.PositionGiven ? 2 : 1;
        ShowStepPrompt();
        if (Step == 2) {
            const VzDPoint corner = ToView(Prm.Position);
            SetRefPoint(&corner);
        }
        return true;
    }

    void OnText(std::u16string_view text) override {
        if (Step == 2) {
            double size = 0.0;
            if (ParseDistanceInput(text, size)) {
                // A size alone: the width when the last frame was fitted to the width, else the height.
                if (size > 0.0 && std::isfinite(size)) {
                    Prm.Dpi = (FitWidth ? PixelWidth : PixelHeight) / size * kMmPerInch;
                    PlaceAndEnd();
                }
                return;
            }
        }
        ClickTypedPoint(*this, text, true);
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        if (!Alive())
            return;
        if (Step == 1) {
            SetCursorText(ReadoutPoint(Drawing(), point));
            if (Prm.ScaleGiven) {
                const CGePoint size = SizeAtDpi();
                DrawFrame(dc, CGePoint{point.x - size.x / 2.0, point.y - size.y / 2.0}, size.x, size.y);
            }
        } else if (Step == 2) {
            SetCursorText(ReadoutOffset(Drawing(), ToView(Prm.Position), point));
            DrawSizeFrame(dc, ToGe(point));
        }
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (!Alive())
            return;
        if (Step == 1) {
            Prm.Position = ToGe(point);
            if (Prm.ScaleGiven) {
                // The click is the centre of the image.
                const CGePoint size = SizeAtDpi();
                Prm.Position = CGePoint{point.x - size.x / 2.0, point.y - size.y / 2.0};
                PlaceAndEnd();
                return;
            }
            SetRefPoint(&point);
            Step = 2;
            ShowStepPrompt();
            return;
        }
        if (Step == 2) {
            const double dx = std::fabs(point.x - Prm.Position.x);
            const double dy = std::fabs(point.y - Prm.Position.y);
            // A click level with the corner, or above it, gives no size.
            if (dx == 0.0 || dy == 0.0)
                return;
            const bool byWidth = dx / dy > PixelWidth / PixelHeight;
            Prm.Dpi = (byWidth ? PixelWidth / dx : PixelHeight / dy) * kMmPerInch;
            PlaceAndEnd();
        }
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override { Done(); }

    // The settings "Insert Image" edits, kept between runs.
    VzImageInsPrm Prm;
    // Set by each drawing of the size frame: the frame was fitted to the width of the box (else its height).
    bool FitWidth = false;

private:
    void BackToView() {
        if (View().IsValid()) {
            View().Redraw();
            View().RestoreFocus();
        }
    }

    // The picture's size in pixels; false when the record holds no usable picture.
    bool PictureSize(double& width, double& height) const {
        const CQyDib* picture = Prm.Image ? Prm.Image->GetPicture() : nullptr;
        if (!picture || !picture->IsValid() || picture->Width() <= 0 || picture->Rows() == 0)
            return false;
        width = picture->Width();
        height = picture->Rows();
        return true;
    }

    // The image record still belongs to the shown drawing and holds its picture (the host or the image
    // manager of another view may have deleted or unloaded it meanwhile).
    bool Alive() {
        VzDrawing* drawing = Drawing();
        if (!drawing || !Block() || !drawing->Images().IsMember(Prm.Image) || !PictureSize(PixelWidth, PixelHeight)) {
            Done();
            return false;
        }
        return true;
    }

    void ShowStepPrompt() { SetPromptText(Step == 1 ? u"CMD_IMAGE_POINT" : u"CMD_IMAGE_SIZE"); }

    CGePoint SizeAtDpi() const {
        return CGePoint{PixelWidth / Prm.Dpi * kMmPerInch, PixelHeight / Prm.Dpi * kMmPerInch};
    }

    // The frame of the picture's proportions in the box from the corner to `p`, always towards increasing x
    // and y from the corner.
    void DrawSizeFrame(VzDC& dc, const CGePoint& p) {
        const double dx = std::fabs(p.x - Prm.Position.x);
        const double dy = std::fabs(p.y - Prm.Position.y);
        if (dx == 0.0 || dy == 0.0)
            return;
        FitWidth = dx / dy > PixelWidth / PixelHeight;
        const double width = FitWidth ? dx : dy * PixelWidth / PixelHeight;
        const double height = FitWidth ? dx * PixelHeight / PixelWidth : dy;
        DrawFrame(dc, Prm.Position, width, height);
    }

    // The outline and its grid. Only the grid lines that cross the visible part of the view are drawn, so
    // that a frame far larger than the view costs no more than one that fits.
    void DrawFrame(VzDC& dc, const CGePoint& corner, double width, double height) const {
        const VzWindow& view = View();
        const double x0 = corner.x, y0 = corner.y, x1 = corner.x + width, y1 = corner.y + height;
        view.DrawRect(dc, x0, y0, x1, y1);
        const double pixel = view.UnitsPerPixel();
        if (!(pixel > 0.0))
            return;
        const VzDRect& visible = view.Visible();
        const double vx0 = std::min(visible.x0, visible.x1), vx1 = std::max(visible.x0, visible.x1);
        const double vy0 = std::min(visible.y0, visible.y1), vy1 = std::max(visible.y0, visible.y1);
        const double step = kFrameGridPixels * pixel;
        const double ly0 = std::max(y0, vy0), ly1 = std::min(y1, vy1);
        const double lx0 = std::max(x0, vx0), lx1 = std::min(x1, vx1);
        if (ly0 <= ly1)
            for (double k = std::max(0.0, std::ceil((vx0 - x0 - pixel) / step)), n = 0; n < kMaxFrameGridLines;
                 k += 1.0, n += 1) {
                const double x = x0 + pixel + k * step;
                if (x >= x1 || x > vx1)
                    break;
                view.DrawLineXY(dc, x, ly0, x, ly1);
            }
        if (lx0 <= lx1)
            for (double k = std::max(0.0, std::ceil((vy0 - y0 - pixel) / step)), n = 0; n < kMaxFrameGridLines;
                 k += 1.0, n += 1) {
                const double y = y0 + pixel + k * step;
                if (y >= y1 || y > vy1)
                    break;
                view.DrawLineXY(dc, lx0, y, lx1, y);
            }
    }

    // Adds the placed image at the corner and the resolution, as one undo step, and brings the view up to
    // date.
    bool Place() {
        VzDrawing* drawing = Drawing();
        VzDbBlock* block = Block();
        if (!drawing || !block || !drawing->Images().IsMember(Prm.Image) || !PictureSize(PixelWidth, PixelHeight))
            return false;
        const CGePoint size = SizeAtDpi();
        VzDbImageRef* placed = nullptr;
        {
            VzUndoStep step(drawing, block);
            placed = AddImageRefToBlock(block, Prm.Image, Prm.Position, size.x, size.y, false);
            // The host hears of the new image and may close the view or its drawing meanwhile.
            if (placed && Block() == block && EntityInBlock(placed))
                block->UpdateExtents(placed);
        }
        if (View().IsValid()) {
            View().UpdateFromBlock();
            BackToView();
        }
        return placed != nullptr;
    }

    void PlaceAndEnd() {
        Place();
        Done();
    }

    double PixelWidth = 1.0, PixelHeight = 1.0;
};

// ---- IMGPOS ---------------------------------------------------------------------------------------------

enum : int32_t { kImgPosMenuEnter = 1, kImgPosMenuResume = 2, kImgPosMenuExit = 3 };

class CCmd_IMGPOS : public CBaseCmd {
public:
    CCmd_IMGPOS(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) : CBaseCmd(view, id, word, key) {
        SkipRecent = true;
    }

    bool Start(int32_t /*param*/) override {
        Target = nullptr;
        VzDbBlock* block = Block();
        if (!block || block->selection.Count() != 1)
            return false;
        const CQyObject* node = block->selection.Entities().GetFirst();
        VzDbEntity* e = node ? static_cast<const VzEntPtr*>(node)->entity : nullptr;
        if (!e || e->type != kEntTypeImageRef || !EntityInBlock(e))
            return false;
        Target = static_cast<VzDbImageRef*>(e);
        TargetFirst = TargetSecond = CGePoint{};
        Step = 1;
        block->Unselect();
        if (!View().IsValid() || !Held(Target))
            return false;
        View().Redraw();
        SetPromptText(u"CMD_IMGPOS_POINTS");
        return true;
    }

    void Finish() override {
        if (View().IsValid()) {
            View().Redraw();
            View().RestoreFocus();
        }
    }

    void OnText(std::u16string_view text) override { ClickTypedPoint(*this, text, true); }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        SetCursorText(IntToText(Step) + u": " + ReadoutPoint(Drawing(), point));
        if (Step == 2 || Step == 4) {
            const VzDPoint from = ToView(Step == 2 ? SourceFirst : TargetFirst);
            View().DrawCross(dc, from, 2);
            View().DrawLine(dc, from, point);
        }
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (!Held(Target)) {
            Done();
            return;
        }
        const CGePoint p = ToGe(point);
        switch (Step) {
        case 1: SourceFirst = p; break;
        case 2: SourceSecond = p; break;
        case 3: TargetFirst = p; break;
        default:
            TargetSecond = p;
            Align();
            ResetLastPoint();
            Done();
            return;
        }
        ++Step;
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        std::vector<VzMenuItem> items;
        if (Step >= 3)
            items.push_back(DrawMenuItem(kImgPosMenuEnter, u"IMGPOS_MENU"));
        items.push_back(DrawMenuItem(kImgPosMenuResume, u"CMD_MENU_RESUME"));
        items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(kImgPosMenuExit, u"CMD_MENU_EXIT"));
        const int32_t chosen = View().TrackCommandPopup(items, true);
        if (chosen < kImgPosMenuEnter || chosen > kImgPosMenuExit)
            return;  // dismissed: the click that closed the menu is swallowed
        if (chosen == kImgPosMenuEnter) {
            const VzDialogView dialogView = DialogViewOf(View());
            if (RunImagePositionDialog(&dialogView, TargetFirst, TargetSecond) == 1)
                Align();
            ResetLastPoint();
            Done();
        } else if (chosen == kImgPosMenuExit) {
            Done();
        }
    }

    VzDbImageRef* Target = nullptr;
    CGePoint SourceFirst, SourceSecond, TargetFirst, TargetSecond;

private:
    // Moves the first source point onto the first target point, then scales and turns about it so that the
    // second source point lands on the second target point; one undo step. Two coincident source points
    // (or target points) give no scale: the image is left as it is.
    void Align() {
        VzDrawing* drawing = Drawing();
        VzDbBlock* block = Block();
        if (!drawing || !block || !Held(Target))
            return;
        const double sourceLength = std::hypot(SourceSecond.x - SourceFirst.x, SourceSecond.y - SourceFirst.y);
        const double targetLength = std::hypot(TargetSecond.x - TargetFirst.x, TargetSecond.y - TargetFirst.y);
        if (!(sourceLength > 0.0) || !(targetLength > 0.0) || !std::isfinite(targetLength / sourceLength))
            return;
        const double factor = targetLength / sourceLength;
        const double turn = std::atan2(TargetSecond.y - TargetFirst.y, TargetSecond.x - TargetFirst.x) -
                            std::atan2(SourceSecond.y - SourceFirst.y, SourceSecond.x - SourceFirst.x);
        {
            VzUndoStep step(drawing, block);
            // The host hears of each change and may delete the image meanwhile.
            Target->Move(CGePoint{TargetFirst.x - SourceFirst.x, TargetFirst.y - SourceFirst.y});
            if (Held(Target))
                Target->Scale(TargetFirst, factor, factor);
            if (Held(Target))
                Target->Rotate(TargetFirst, turn);
            if (Held(Target))
                Target->Update();
            if (Block() == block)
                block->UpdateExtents(nullptr);
        }
        if (View().IsValid())
            View().UpdateFromBlock();
    }
};

}  // namespace

bool RunImageResolutionCommand(VzCmdView& window) {
    VzDbBlock* block = window.ShownBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    const CQyObject* node = block && drawing && block->selection.Count() == 1 ? block->selection.Entities().GetFirst()
                                                                               : nullptr;
    VzDbEntity* e = node ? static_cast<const VzEntPtr*>(node)->entity : nullptr;
    if (!e || e->type != kEntTypeImageRef || !ImageEntityInBlock(e, block)) {
        // Not exactly one placed image: nothing but the focus.
        window.RestoreFocus();
        return false;
    }
    auto* image = static_cast<VzDbImageRef*>(e);
    const VzDialogView dialogView = DialogViewOf(window);
    bool resampled = false;
    {
        VzUndoStep step(drawing, block);
        resampled = RunImageResolutionDialog(&dialogView, *image);
        if (resampled && ImageEntityInBlock(image, block)) {
            image->Update();
            block->UpdateExtents(nullptr);
        }
    }
    if (window.IsValid()) {
        // Whatever the dialog did, the running command, the selection, print preview and the cursor text
        // belonged to the picture before it; the view takes the focus back.
        window.CancelAll(false, true, false);
        window.LeavePrintPreview();
        window.SetCursorText(u"");
        window.UpdateFromBlock();
        window.Redraw();
        window.RestoreFocus();
    }
    return resampled;
}

CBaseCmd* NewCCmd_IMAGE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_IMAGE(view, id, word, key);
}

CBaseCmd* NewCCmd_IMGPOS(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_IMGPOS(view, id, word, key);
}
