// The property window beside a hosted view: the rows and values of a selected polyline, a mixed selection,
// edits of numbers, colours, list values and texts (each one undo step), Escape, and the exports.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/layer.h"
#include "database/prop_exchange.h"
#include "dialogs/prop_window.h"
#include "foundation/lang_table.h"
#include "gui_support/gui_environment.h"
#include "gui_support/screenshots.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "view/view_window.h"

namespace prop_window_test {

class LocaleScope {
public:
    explicit LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool Active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

class PropWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EnsureGuiApplication());
        InstallDefaultTestResponder();
        host_ = TestMakeHostWidget(640, 420);
        ASSERT_NE(host_, nullptr);
        view_ = vzCreateWindow(host_, 0);
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(vzWndResize(view_, 0, 0, 380, 420));
        drw_ = vzCreateDrawing();
        ASSERT_TRUE(vzDrwNew(drw_, u"", nullptr));
        model_ = static_cast<VzDrawing*>(drw_)->ModelSpace();
        ASSERT_TRUE(vzWndSetBlock(view_, drw_));
        props_ = vzCreateProps(host_);
        ASSERT_NE(props_, nullptr);
        ASSERT_TRUE(vzPropsResize(props_, 384, 0, 256, 420));
        ASSERT_TRUE(vzWndSetProps(view_, props_));
    }
    void TearDown() override {
        if (props_)
            vzDeleteProps(props_);
        vzDeleteWindow(view_);
        vzDeleteDrawing(drw_);
        TestDestroyHostWidget(host_);
    }
    VzPropWnd& W() { return *VzPropWnd::FromHandle(props_); }
    VzDbEntity* AddPline() {
        HANDLE p = vzBlockAddPolyline(model_, 0, 0, 0);
        vzPlineAddVer(p, nullptr, 10, 10);
        vzPlineAddVer(p, nullptr, 110, 10);
        vzPlineAddVer(p, nullptr, 110, 60);
        vzPlineEnd(p);
        return static_cast<VzDbEntity*>(p);
    }
    void Select(VzDbEntity* e) {
        ASSERT_TRUE(vzBlockSelectEnt(model_, e, 1));
        ASSERT_TRUE(vzPropsUpdate(props_, 1));
    }
    int RowOf(int32_t id) {
        for (size_t i = 0; i < W().Rows().size(); ++i)
            if (W().Rows()[i].id == id)
                return int(i);
        return -1;
    }
    const VzPropRow& Row(int32_t id) { return W().Rows()[size_t(RowOf(id))]; }
    // A click in the value cell of the row, as a user's.
    void ClickValue(int32_t id) {
        const VzPropRow& row = Row(id);
        VzRect client;
        GetClientRect(W().Grid(), &client);
        const int x = int(client.Width() * W().SplitRatio()) + 20;
        const int y = row.top - W().ScrollOffset() + W().RowHeight() / 2 + 1;
        TestMouse(W().Grid(), WM_LBUTTONDOWN, x, y);
        TestMouse(W().Grid(), WM_LBUTTONUP, x, y);
    }
    // Opens the row's in-place editor (a first click makes it current, the second opens it).
    void OpenEditor(int32_t id) {
        ClickValue(id);
        if (!W().Editor())
            ClickValue(id);
    }
    std::u16string EntityText(VzDbEntity* e, int32_t id) {
        std::u16string out;
        VzWindow::FromHandle(view_)->GetPropertyText(e->type, id, out);
        return out;
    }

    HWND host_ = nullptr;
    HANDLE view_ = nullptr, drw_ = nullptr, props_ = nullptr;
    VzDbBlock* model_ = nullptr;
};

TEST_F(PropWindowTest, DumpRows) {
    VzDbEntity* p = AddPline();
    Select(p);
    for (const VzPropRow& r : W().Rows()) {
        std::string c(r.caption.begin(), r.caption.end()), v(r.value.begin(), r.value.end());
        printf("%d kind=%d ro=%d grp=%d '%s' = '%s' int=%lld\n", r.id, r.kind, r.readOnly, r.group, c.c_str(), v.c_str(), (long long)r.intValue);
    }
    SaveScreenshot(host_, "prop_window_polyline");
}

}  // namespace prop_window_test
