// The barcode command: one barcode entity placed by the two corners of its frame, with the drawing's current
// barcode type and the placeholder text "1234567" (the text and the symbology options are edited afterwards
// in the properties). Two-dimensional symbols take a square frame. The option popup chooses the type.

#include <cmath>
#include <string>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_classes.h"
#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/value_text.h"
#include "dialogs/input_dialogs.h"
#include "entities/barcode/barcode_entity.h"
#include "foundation/lang_table.h"
#include "foundation/number_text.h"

namespace {

// Popup ids: the frame's size typed in (step 2), then one item per type of the barcode type table.
enum : int32_t { kBarcodeMenuDims = 4, kBarcodeMenuSize = 5, kBarcodeMenuFirstType = 10 };

// The type items of the popup, in their order (ids 10 on).
constexpr int32_t kMenuTypes[] = {kBarcodeCode39, kBarcodeCode93, kBarcodeCode128,   kBarcodeEan13,
                                  kBarcodeEan8,   kBarcodeItf,    kBarcodeQr,        kBarcodeMicroQr,
                                  kBarcodeDataMatrix, kBarcodeDataMatrixRect};
// The types the start parameter 1..9 makes current.
constexpr int32_t kParamTypes[] = {kBarcodeCode39, kBarcodeCode93, kBarcodeCode128, kBarcodeEan13, kBarcodeEan8,
                                   kBarcodeItf,    kBarcodeMicroQr, kBarcodeQr,     kBarcodeDataMatrix};

constexpr char16_t kPlaceholderCode[] = u"1234567";

class CCmd_BARCODE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override {
        if (!CheckActiveLayer())
            return false;
        VzDrawing* drawing = Drawing();
        if (drawing && param >= 1 && param <= 9)
            drawing->SetBarcodeType(kParamTypes[param - 1]);
        Step = 1;
        SetPromptText(PromptText().c_str());
        SetBlockSilent(Block(), true);
        return true;
    }

    void Finish() override {
        View().Redraw();
        View().RestoreFocus();
        SetBlockSilent(Block(), false);
    }

    void OnText(std::u16string_view text) override {
        VzDPoint p{};
        if (ParsePointInput(View(), text, p, true, false))
            ClickAt(p);
    }

    void OnLButtonDown(const VzDPoint& point, VzPixelPoint, bool, bool) override {
        if (Step == 1) {
            FirstCorner = point;
            SetRefPoint(&point);
            Step = 2;
            View().Redraw();
            return;
        }
        if (Step == 2)
            AddFrom(Frame(point));
    }

    void OnRButtonDown(const VzDPoint&, VzPixelPoint, bool, bool) override {
        const int32_t current = CurrentType();
        std::vector<VzMenuItem> items;
        if (Step == 2) {
            items.push_back(CGeBarcodeIs2D(current) ? DrawMenuItem(kBarcodeMenuSize, u"BARC_MENU_SIZE")
                                                    : DrawMenuItem(kBarcodeMenuDims, u"BARC_MENU_DIMS"));
            items.push_back(DrawMenuSeparator());
        }
        for (size_t i = 0; i < std::size(kMenuTypes); ++i) {
            VzMenuItem item;
            item.id = kBarcodeMenuFirstType + static_cast<int32_t>(i);
            item.text = std::u16string(BarcodeTypeName(kMenuTypes[i]));  // names of symbologies stay as they are
            item.checked = kMenuTypes[i] == current;
            items.push_back(item);
        }
        items.push_back(DrawMenuSeparator());
        items.push_back(DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT"));
        const int32_t chosen = View().TrackCommandPopup(items, false);
        View().Redraw();
        if (chosen == kDrawMenuExit) {
            Done();
            return;
        }
        constexpr int32_t kTypeCount = static_cast<int32_t>(std::size(kMenuTypes));
        if (chosen >= kBarcodeMenuFirstType && chosen < kBarcodeMenuFirstType + kTypeCount) {
            if (VzDrawing* drawing = Drawing())
                drawing->SetBarcodeType(kMenuTypes[chosen - kBarcodeMenuFirstType]);
            if (!Start(0))
                Done();
            return;
        }
        if ((chosen == kBarcodeMenuDims || chosen == kBarcodeMenuSize) && Step == 2)
            AskFrameSize(chosen == kBarcodeMenuSize);
    }

    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint, bool, bool, COLORREF) override {
        const VzDrawing* drawing = Drawing();
        if (Step == 1) {
            SetCursorText(ReadoutPoint(drawing, point));
            return;
        }
        if (Step != 2)
            return;
        const FrameShape f = Frame(point);
        VzCmdView& view = View();
        view.DrawCross(dc, FirstCorner, 2);
        view.DrawLine(dc, FirstCorner, point);
        view.DrawRect(dc, FirstCorner.x, FirstCorner.y, f.corner.x, f.corner.y);
        SetCursorText(u"@ " + ReadoutLength(drawing, f.width) + u", " + ReadoutLength(drawing, f.height));
    }

private:
    struct FrameShape {
        VzDPoint corner;
        double width = 0.0;
        double height = 0.0;
    };

    static bool CGeBarcodeIs2D(int32_t type) { return type > 20; }

    int32_t CurrentType() const {
        const VzDrawing* drawing = Drawing();
        return drawing ? drawing->barcodeType : 0;
    }

    std::u16string PromptText() const {
        const std::u16string name(BarcodeTypeName(CurrentType()).substr(0, 30));
        return std::u16string(EngineLangTable().Lookup(u"CMD_BARCODE")) + u" (" + name + u")";
    }

    // The frame from the first corner to the point: a square of the larger side for two-dimensional types,
    // towards the point.
    FrameShape Frame(const VzDPoint& p) const {
        FrameShape f;
        f.corner = p;
        f.width = std::fabs(p.x - FirstCorner.x);
        f.height = std::fabs(p.y - FirstCorner.y);
        if (CGeBarcodeIs2D(CurrentType())) {
            const double side = std::max(f.width, f.height);
            f.corner.x = p.x >= FirstCorner.x ? FirstCorner.x + side : FirstCorner.x - side;
            f.corner.y = p.y >= FirstCorner.y ? FirstCorner.y + side : FirstCorner.y - side;
            f.width = f.height = side;
        }
        return f;
    }

    void AddFrom(const FrameShape& f) {
        VzDbBlock* block = Block();
        if (!block)
            return;
        const CGePoint centre{(FirstCorner.x + f.corner.x) / 2.0, (FirstCorner.y + f.corner.y) / 2.0};
        // The block announces nothing: the addition is announced below as the command's one undo step.
        block->EditMark = true;
        VzDbBarcode* barcode = block->AddBarcode(centre, f.width, f.height, 0.0, CurrentType(), kPlaceholderCode);
        block->EditMark = false;
        if (!barcode)
            return;  // a type the table does not hold: the command waits in step 2
        barcode->Update();
        block->UpdateExtents(barcode);
        NotifyEntityAdded(Drawing(), barcode, true);
        if (View().IsValid()) {
            View().Redraw();
            View().UpdateFromBlock();
        }
        Done();
    }

    // The frame typed in: "width,height" for linear symbols, the side for two-dimensional ones; the frame
    // runs from the first corner towards the cursor.
    void AskFrameSize(bool square) {
        std::u16string caption(EngineLangTable().Lookup(square ? u"BARC_MENU_SIZE" : u"BARC_MENU_DIMS"));
        while (!caption.empty() && caption.back() == u'.')
            caption.pop_back();
        std::u16string text;
        const VzDPoint cursor = View().CursorPoint();
        const VzPixelPoint at = View().DrawingToPixel(cursor.x, cursor.y);
        if (!RunValueDialog(View().Window(), VzPoint{at.x + 10, at.y + 10}, caption, text))
            return;
        double w = 0.0, h = 0.0;
        const size_t comma = text.find(u',');
        if (square || comma == std::u16string::npos) {
            w = h = TextToDouble(text);
        } else {
            w = TextToDouble(std::u16string_view(text).substr(0, comma));
            h = TextToDouble(std::u16string_view(text).substr(comma + 1));
        }
        if (!(w > 1e-5 && h > 1e-5) || !std::isfinite(w) || !std::isfinite(h))
            return;
        FrameShape f;
        f.width = w;
        f.height = h;
        f.corner.x = cursor.x >= FirstCorner.x ? FirstCorner.x + w : FirstCorner.x - w;
        f.corner.y = cursor.y >= FirstCorner.y ? FirstCorner.y + h : FirstCorner.y - h;
        AddFrom(f);
    }

    VzDPoint FirstCorner{};
};

}  // namespace

CBaseCmd* NewCCmd_BARCODE(VzCmdView& view, int32_t id, const char16_t* word, const char16_t* key) {
    return new CCmd_BARCODE(view, id, word, key);
}
