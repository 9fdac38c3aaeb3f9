// Redraw of a view holding 10,000 texts of one kind: screen labels (a system font at a pixel height),
// system-font texts scaled to the drawing, and multi-line texts painted item by item in their colours.
// Argument 0 the labels, 1 the system-font texts, 2 the multi-line texts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"
#include "entities/text/text.h"
#include "entities/text/text_win.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "view/view_window.h"
#include "view_bench_support.h"

namespace view_text_bench {

constexpr int kWidth = 1280, kHeight = 800;
constexpr int kColumns = 100, kRows = 100;  // 10,000 texts
constexpr double kCellX = 60.0, kCellY = 30.0;

enum Kind { kLabels = 0, kWinTexts = 1, kMTexts = 2 };

struct Scene {
    VzDrawing drawing;
    VzWindow view;

    explicit Scene(Kind kind) {
        drawing.ResetToDefaults();
        VzDbTextStyle* style = drawing.TextStyles().Add(u"Sheet", u"Arial", true);
        if (style) {
            style->SetFont(u"Arial", true);
            drawing.TextStyles().SetCurrent(style);
        }
        VzDbBlock* model = drawing.ModelSpace();
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const CGePoint at{column * kCellX, row * kCellY};
                const std::u16string text = u"Room " + std::u16string(1, char16_t(u'A' + column % 26)) +
                                            std::u16string(1, char16_t(u'0' + row % 10));
                const uint32_t color = 0x000080u + uint32_t(column * 4) + (uint32_t(row) << 8);
                if (kind == kLabels) {
                    if (VzDbText* t = model->AddText(text, at, -12, (row % 4) * 0.3))
                        t->color = color;
                } else if (kind == kWinTexts) {
                    VzDbTextWin* t = model->NewTextWin(true);
                    if (!t)
                        continue;
                    t->SetText(text);
                    t->SetPosition(at);
                    t->SetHeight(12);
                    t->SetRotation((row % 4) * 0.3);
                    t->color = color;
                    t->Update();
                } else {
                    const std::u16string coloured = u"\\C1;" + text + u"\\C3; m\\C256;2";
                    if (VzDbMText* m = model->AddMText(coloured, at, 0, 0, 0.0, 12, 1.0))
                        m->color = color;
                }
            }
        }
        view.SetClientSize(kWidth, kHeight, false);
        view.SetBlock(model, false);
    }
};

Scene& TheScene(Kind kind) {
    static std::unique_ptr<Scene> scenes[3];  // built once each, kept to the end
    if (!scenes[kind])
        scenes[kind] = std::make_unique<Scene>(kind);
    return *scenes[kind];
}

// Argument 2: 1 every text in view (about 13 x 6 pixels a cell: the drawing's fonts a few pixels high),
// 4 a quarter of the width and height around the centre (about 600 texts, four times as large).
void TextRedraw(benchmark::State& state) {
    Scene& s = TheScene(Kind(state.range(0)));
    const double part = double(state.range(1));
    const double upp = std::max(kColumns * kCellX / kWidth, kRows * kCellY / kHeight) * 1.02 / part;
    s.view.ZoomCenterScale(kColumns * kCellX / 2, kRows * kCellY / 2, upp);
    TimeViewRedraws(state, s.view, kWidth, kHeight);
}
BENCHMARK(TextRedraw)
    ->ArgsProduct({{kLabels, kWinTexts, kMTexts}, {1, 4}})
    ->Unit(benchmark::kMillisecond);

}  // namespace view_text_bench
