#include "rectify/frame_elements.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"

namespace {

using namespace vzapi;

// A polyline of the given vertices on a layer, with its key.
cPline NewPline(HANDLE model, HANDLE layer, int key, bool closed, std::initializer_list<std::pair<double, double>> pts) {
    cPline pl;
    pl.Add(model, 0, closed ? 1 : 0, 0);
    for (const auto& pt : pts)
        pl.AddVertex(nullptr, pt.first, pt.second, 0.0);
    pl.End();
    pl.SetKey(key);
    if (layer)
        pl.SetLayer(layer);
    return pl;
}

// The first live entity of a key, null when none.
HANDLE EntByKey(HANDLE drw, int key) { return vzDrwGetEntByKey(drw, key); }

}  // namespace

HANDLE cFrameCalage::Model() const { return hDrw ? vzPropGetHandle(hDrw, VZ_PROP_DRW_BLOCK_MODEL) : nullptr; }

int cFrameCalage::GetWPix() const { return Image.hTab ? Image.GetWPix() : WPhoto; }
int cFrameCalage::GetHPix() const { return Image.hTab ? Image.GetHPix() : HPhoto; }

int cFrameCalage::CreeElements(int w, int h, int coulCadre, int coulDist, double epCadre, double epDist) {
    HANDLE model = Model();
    if (!model)
        return 0;
    WPhoto = w;
    HPhoto = h;
    LayerImage.Add(hDrw, QString::fromUtf16(kLayerImage), QStringLiteral("7"), nullptr, 0);
    LayerCadre.Add(hDrw, QString::fromUtf16(kLayerCadre), QStringLiteral("1"), nullptr, 0);
    HANDLE layer = LayerCadre.hTab;
    const double x4 = w / 4, y4 = h / 4;  // integer quarters

    if (!(Cadre.hEnt = EntByKey(hDrw, kKeyCadre))) {
        Cadre = NewPline(model, layer, kKeyCadre, true, {{-x4, -y4}, {-x4, y4}, {x4, y4}, {x4, -y4}});
        Cadre.SetColorRGB(coulCadre);
        if (Type == kFrameSource && epCadre > 0)
            Cadre.SetWidth(epCadre);
    }
    // Lines 1-4 along the left, right, bottom and top sides, so that their crossings are the vertices of
    // the quadrilateral (V0 = 1×3, V1 = 1×4, V2 = 2×4, V3 = 2×3).
    const std::pair<double, double> segs[4][2] = {{{-x4, -y4}, {-x4, y4}},
                                                  {{x4, -y4}, {x4, y4}},
                                                  {{-x4, -y4}, {x4, -y4}},
                                                  {{-x4, y4}, {x4, y4}}};
    for (int k = 0; k < 4; ++k) {
        if ((Pl[k].hEnt = EntByKey(hDrw, kKeyLigne1 + k)))
            continue;
        const auto a = segs[k][0], b = segs[k][1];
        Pl[k] = NewPline(model, layer, kKeyLigne1 + k, false, {a, a, b, b});
        Pl[k].SetColorRGB(coulCadre);
        LigneInfinie(Pl[k].hEnt);
    }
    if (!(PCible.hEnt = EntByKey(hDrw, kKeyCible))) {
        PCible.Add(model, 0, 0, 0);
        PCible.SetKey(kKeyCible);
        PCible.SetLayer(layer);
    }
    for (int k = 0; k < 5; ++k) {
        if ((PlDistR[k].hEnt = EntByKey(hDrw, kKeyDist1 + k)))
            continue;
        const double y = -y4 + k * (h / 8);
        PlDistR[k] = NewPline(model, layer, kKeyDist1 + k, false, {{-x4 / 2, y}, {x4 / 2, y}});
        PlDistR[k].SetColorRGB(coulDist);
        if (Type == kFrameSource && epDist > 0)
            PlDistR[k].SetWidth(epDist);
        if (Type == kFrameRectified)
            PlDistR[k].SetHidden(1);
    }
    PlDist = PlDistR[0];
    if (!(hRect = EntByKey(hDrw, kKeyOrtho))) {
        hRect = vzBlockAddRect(model, 0, 0, w, h, 0, 0);
        if (hRect) {
            vzPropPutInt(hRect, VZ_PROP_ENT_KEY, kKeyOrtho);
            vzPropPutHandle(hRect, VZ_PROP_ENT_LAYER, layer);
        }
    }
    return 1;
}

int cFrameCalage::RetrouveElements() {
    if (!hDrw)
        return 0;
    int ok = 1;
    auto bind = [&](cEnt& e, int key) {
        e.hEnt = EntByKey(hDrw, key);
        if (!e.hEnt)
            ok = 0;
    };
    bind(Cadre, kKeyCadre);
    for (int k = 0; k < 4; ++k)
        bind(Pl[k], kKeyLigne1 + k);
    bind(PCible, kKeyCible);
    for (int k = 0; k < 5; ++k)
        bind(PlDistR[k], kKeyDist1 + k);
    PlDist = PlDistR[0];
    hRect = EntByKey(hDrw, kKeyOrtho);
    if (!hRect)
        ok = 0;
    LayerImage.hTab = LayerImage.ByName(hDrw, QString::fromUtf16(kLayerImage));
    LayerCadre.hTab = LayerCadre.ByName(hDrw, QString::fromUtf16(kLayerCadre));
    return ok;
}

int cFrameCalage::LigneInfinie(HANDLE hEnt) {
    cPline pl(hEnt);
    if (!hEnt || pl.GetType() != VZ_ENT_POLYLINE)
        return 0;
    const int key = pl.GetKey();
    if (key < kKeyLigne1 || key > kKeyLigne1 + 3 || pl.GetNVers() != 4)
        return 0;
    const double x1 = pl.GetX(1), y1 = pl.GetY(1), x2 = pl.GetX(2), y2 = pl.GetY(2);
    const double dx = x2 - x1, dy = y2 - y1;
    pl.SetX(0, x1 - 100 * dx);
    pl.SetY(0, y1 - 100 * dy);
    pl.SetX(3, x2 + 100 * dx);
    pl.SetY(3, y2 + 100 * dy);
    pl.Update();
    return 1;
}
