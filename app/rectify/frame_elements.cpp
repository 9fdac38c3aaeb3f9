/*
 * Builds the calibration elements of a drawing frame in its model block, finds them again in an
 * existing drawing, and shows the set that belongs to a mode. Creation gives each element a key
 * and a layer; the search relies on those keys and on exact layer, style and image names, so both
 * sides must change together. The other methods work on the handles that either path has stored,
 * and both paths end by protecting the elements against erasing. A frame whose type is not
 * kFrameSource gets the same elements in a plainer form, plus a translucent rectangle.
 */
#include "rectify/frame_elements.h"

#include <cmath>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "rectify/drawing_changed.h"

namespace {

using namespace vzapi;

// A polyline of the given vertices, started empty and the vertices appended.
cPline NewPline(HANDLE model, bool closed, bool filled, std::initializer_list<std::pair<double, double>> pts,
                bool finish) {
    cPline pl;
    pl.Add(model, 0, closed ? 1 : 0, filled ? 1 : 0);
    for (const auto& pt : pts)
        pl.AddVertex(nullptr, pt.first, pt.second, 0.0);
    if (finish)
        pl.End();
    return pl;
}

// The style of that name in the drawing, made when missing.
HANDLE TextStyle(HANDLE drw, const char16_t* name) {
    // Looking the name up first lets a second call reuse the style; the solid property is written
    // in both cases.
    HANDLE h = vzDrwGetObjectByName(drw, VZ_TABLE_TEXTSTYLE, name);
    if (!h)
        h = vzDrwAddTextStyle(drw, name, u"Arial", 1);
    vzPropPutBool(h, VZ_PROP_TSTYLE_SOLID, 1);
    return h;
}

// The text style is linked again on each call, even to an existing dimension style, so textStyle
// has to be made beforehand.
HANDLE DimStyle(HANDLE drw, const char16_t* name, HANDLE textStyle) {
    HANDLE h = vzDrwGetObjectByName(drw, VZ_TABLE_DIMSTYLE, name);
    if (!h)
        h = vzDrwAddDimStyle(drw, name);
    vzPropPutHandle(h, VZ_PROP_DIMSTYLE_TSTYLE, textStyle);
    return h;
}

}  // namespace

HANDLE cFrameCalage::Model() const { return hDrw ? vzPropGetHandle(hDrw, VZ_PROP_DRW_BLOCK_MODEL) : nullptr; }

// Once an image record is bound its own pixel size counts; until then the size last given to
// InitCadre does.
int cFrameCalage::GetWPix() const { return Image.hTab ? Image.GetWPix() : WPhoto; }
int cFrameCalage::GetHPix() const { return Image.hTab ? Image.GetHPix() : HPhoto; }

int cFrameCalage::InitCadre(int w, int h, int coulCadre, int coulDist, int epCadre, int epDist) {
    HANDLE model = Model();
    // Without a model block nothing is stored or created, and the photo size keeps its former
    // value.
    if (!model)
        return 0;
    WPhoto = w;
    HPhoto = h;
    // The source frame takes the line widths passed in and shows the distance lines and the
    // target; the other frame gets zero widths and has both hidden at first.
    const bool source = Type == kFrameSource;
    LayerImage.Add(hDrw, QString::fromUtf16(kLayerImage), QStringLiteral("7"), nullptr, 0);
    LayerCadre.Add(hDrw, QString::fromUtf16(kLayerCadre), QStringLiteral("2"), nullptr, 0);
    LayerCadre.Clear(model);
    HANDLE layer = LayerCadre.hTab;
    // The key is what RetrouveElements searches for, so an element that skips this step would not
    // be found again when the drawing is reopened.
    auto place = [&](cEnt& e, int key) {
        e.SetKey(key);
        e.SetLayer(layer);
    };

    // The elements are laid out around the origin. A photo of 4000 by 3000 gives x4 = 1000, y4 =
    // 750, x5 = 800, y5 = 600, x6 = 666 and y6 = 500, so Cadre covers half the width and half the
    // height.
    const double x4 = w / 4, y4 = h / 4, x5 = w / 5, y5 = h / 5, x6 = w / 6, y6 = h / 6;  // integer quotients
    Cadre = NewPline(model, true, false, {{-x4, -y4}, {-x4, y4}, {x4, y4}, {x4, -y4}}, true);
    Cadre.SetColorRGB(coulCadre);
    Cadre.SetFColor(coulCadre);
    Cadre.SetWidth(source ? epCadre : 0);
    place(Cadre, kKeyCadre);

    // All five start on the same level segment through the origin, from -x6 to x6, and differ only
    // by their key, kKeyDist1 + i.
    for (int i = 0; i < 5; ++i) {
        PlDistR[i] = NewPline(model, false, false, {{-x6, 0}, {x6, 0}}, false);
        PlDistR[i].SetColorRGB(coulDist);
        PlDistR[i].SetFColor(coulDist);
        PlDistR[i].SetWidth(source ? epDist : 0);
        place(PlDistR[i], kKeyDist1 + i);
        if (!source)
            PlDistR[i].SetHidden(1);
    }
    // A second name for the first distance line, not a sixth entity.
    PlDist = PlDistR[0];

    PCible.Add(model, 0, 0, 0);
    place(PCible, kKeyCible);
    PCible.SetText(QStringLiteral("Point visé"));
    PCible.SetSize(20);
    if (!source)
        PCible.SetHidden(1);
    PCible.Update();

    // Lines 1 and 2 upright (left, right), 3 and 4 level (bottom, top): their crossings make a
    // quadrilateral with the vertex order of Cadre.
    const double far = 100000;
    // Vertices 1 and 2 fix the position and slope of each line, while 0 and 3 only carry it far
    // out on both sides. LigneInfinie depends on this four-vertex layout.
    Pl[0] = NewPline(model, false, false, {{-x5, -far}, {-x5, -y5}, {-x5, y5}, {-x5, far}}, true);
    Pl[1] = NewPline(model, false, false, {{x5, -far}, {x5, -y5}, {x5, y5}, {x5, far}}, true);
    Pl[2] = NewPline(model, false, true, {{-far, -y6}, {-x6, -y6}, {x6, -y6}, {far, -y6}}, true);
    Pl[3] = NewPline(model, false, true, {{-far, y6}, {-x6, y6}, {x6, y6}, {far, y6}}, true);
    for (int i = 0; i < 4; ++i) {
        const int colour = i < 2 ? 65535 : 255;  // yellow upright, red level
        Pl[i].SetColorRGB(colour);
        Pl[i].SetFColor(colour);
        place(Pl[i], kKeyLigne1 + i);
        Pl[i].SetWidth(source ? 3 : 0);
    }

    // Cleared first because a source frame has no such rectangle, and ElementsCalage leaves null
    // handles out.
    hRect = nullptr;
    if (!source) {
        hRect = vzBlockAddRect(model, 0, 0, w, h, 0, 1);
        cEnt r(hRect);
        r.SetColorRGB(255);
        r.SetFColor(255);
        r.SetFilled(1);
        r.SetFAlpha(75);
        place(r, kKeyOrtho);
        vzEntToTop(hRect);
        r.Update();
    }

    LayerTexte.Add(hDrw, QStringLiteral("LAYERTEXTE"), QStringLiteral("1"), nullptr, 0);
    LayerLeader.Add(hDrw, QStringLiteral("LAYERLEADER"), QStringLiteral("1"), nullptr, 0);
    LayerDim.Add(hDrw, QStringLiteral("LAYERDIM"), QStringLiteral("1"), nullptr, 0);
    hTextStyle = TextStyle(hDrw, u"STTexte");
    hDimLeader = DimStyle(hDrw, u"DimLeader", hTextStyle);
    hDimText = TextStyle(hDrw, u"STDim");
    hDimStyle = DimStyle(hDrw, u"DimStyle", hDimText);
    // Both frames are in photo pixels until a calculation gives the rectified one its scale.
    TailleCotes(h / kHauteursParPhoto);
    // Has to follow the creation of every element, since it walks the handles stored so far.
    ProtegeElements();
    return 1;
}

// Collects only the handles that are set, so it also serves a drawing in which some elements were
// not found.
std::vector<HANDLE> cFrameCalage::ElementsCalage() const {
    std::vector<HANDLE> out;
    for (HANDLE e : {Cadre.hEnt, PCible.hEnt, hRect})
        if (e != nullptr)
            out.push_back(e);
    for (const cPline& pl : Pl)
        if (pl.hEnt != nullptr)
            out.push_back(pl.hEnt);
    for (int i = 0; i < 5; ++i)
        if (PlDistR[i].hEnt != nullptr)
            out.push_back(PlDistR[i].hEnt);
    return out;
}

void cFrameCalage::ProtegeElements() {
    constexpr int kPropNonEffacable = 5032;  // entity property: erasing refused
    // Keeps the protection from becoming a step the user could undo.
    const cSansAnnulation sans(hDrw);
    // The property is read first so that an element already protected is not written to again.
    for (HANDLE e : ElementsCalage())
        if (!vzPropGetBool(e, kPropNonEffacable))
            vzPropPutBool(e, kPropNonEffacable, 1);
}

void cFrameCalage::TailleCotes(double hauteur) {
    // The negated comparison also turns away NaN, and isfinite turns away infinity, so neither can
    // reach the styles.
    if (!(hauteur > 0) || !std::isfinite(hauteur))
        return;
    // Every length of the styles grows with the text height: the arrows, the extension lines and the
    // gaps keep their proportions.
    for (HANDLE style : {hDimLeader, hDimStyle}) {
        if (!style)
            continue;
        const double th = vzPropGetFloat(style, VZ_PROP_DIMSTYLE_TH);
        if (!(th > 0))
            continue;
        // The factor is relative to the style's present height: going from 2.5 to 50 gives k = 20,
        // and an arrow of 3 becomes 60. Asking for the same height again gives k = 1 and changes
        // nothing. The test above keeps a zero height out of the division.
        const double k = hauteur / th;
        for (int prop : {VZ_PROP_DIMSTYLE_ARRSIZE, VZ_PROP_DIMSTYLE_EXTEXT, VZ_PROP_DIMSTYLE_EXTOFF,
                         VZ_PROP_DIMSTYLE_TOFF})
            vzPropPutFloat(style, prop, vzPropGetFloat(style, prop) * k);
        vzPropPutFloat(style, VZ_PROP_DIMSTYLE_TH, hauteur);
    }
}

// Starts from the distance lines hidden and the frame shown, then lets the mode change that. Modes
// 1 and 2 show all four lines, 3 and 4 one upright and one level line, 6 the five distance lines;
// any other value, 5 included, leaves only Cadre of these. The target and hRect are not touched.
void cFrameCalage::ActiveMode(int mode) {
    LayerCadre.SetLocked(0);
    LayerCadre.SetVisible(1);
    for (int i = 0; i < 5; ++i)
        PlDistR[i].SetHidden(1);
    bool cadre = true, lines[4] = {false, false, false, false};
    switch (mode) {
    case 1:
    case 2:
        cadre = false;
        lines[0] = lines[1] = lines[2] = lines[3] = true;
        break;
    case 3:
    case 4:
        cadre = false;
        lines[0] = lines[2] = true;
        break;
    case 6:
        cadre = false;
        for (int i = 0; i < 5; ++i)
            PlDistR[i].SetHidden(0);
        break;
    default:
        break;
    }
    Cadre.SetHidden(cadre ? 0 : 1);
    for (int i = 0; i < 4; ++i)
        Pl[i].SetHidden(lines[i] ? 0 : 1);
}

int cFrameCalage::RetrouveElements() {
    if (!hDrw)
        return 0;
    // Layers and the photo record by their exact names.
    LayerImage.hTab = LayerCadre.hTab = LayerTexte.hTab = LayerLeader.hTab = LayerDim.hTab = nullptr;
    struct Named {
        cLayer* layer;
        const char16_t* name;
    };
    const Named layers[] = {{&LayerImage, kLayerImage},
                            {&LayerCadre, kLayerCadre},
                            {&LayerTexte, u"LAYERTEXTE"},
                            {&LayerLeader, u"LAYERLEADER"},
                            {&LayerDim, u"LAYERDIM"}};
    for (HANDLE l = vzDrwGetFirstObject(hDrw, VZ_TABLE_LAYER); l; l = vzDrwGetNextObject(hDrw, l)) {
        const QString name = FromVzText(vzPropGetStr(l, VZ_PROP_TREC_NAME));
        for (const Named& n : layers)
            if (name == QString::fromUtf16(n.name))
                n.layer->hTab = l;
    }
    Image.hTab = nullptr;
    for (HANDLE im = vzDrwGetFirstObject(hDrw, VZ_TABLE_IMAGE); im; im = vzDrwGetNextObject(hDrw, im))
        if (FromVzText(vzPropGetStr(im, VZ_PROP_TREC_NAME)) == QString::fromUtf16(kImageSource))
            Image.hTab = im;
    // Without an image record FileImage keeps its former value.
    if (Image.hTab)
        FileImage = Image.GetFileName();
    hTextStyle = vzDrwGetObjectByName(hDrw, VZ_TABLE_TEXTSTYLE, u"STTexte");
    hDimText = vzDrwGetObjectByName(hDrw, VZ_TABLE_TEXTSTYLE, u"STDim");
    hDimLeader = vzDrwGetObjectByName(hDrw, VZ_TABLE_DIMSTYLE, u"DimLeader");
    hDimStyle = vzDrwGetObjectByName(hDrw, VZ_TABLE_DIMSTYLE, u"DimStyle");

    // Model-space entities by key.
    Cadre.hEnt = PCible.hEnt = hRect = nullptr;
    for (cPline& pl : Pl)
        pl.hEnt = nullptr;
    for (cPline& pl : PlDistR)
        pl.hEnt = nullptr;
    HANDLE model = Model();
    // One pass sorts the entities by key: kKeyLigne1 + 2, for instance, goes to Pl[2]. If two
    // entities share a key, the later one in the block wins.
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e)) {
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        if (key == kKeyCadre)
            Cadre.hEnt = e;
        else if (key >= kKeyLigne1 && key < kKeyLigne1 + 4)
            Pl[key - kKeyLigne1].hEnt = e;
        else if (key == kKeyCible)
            PCible.hEnt = e;
        else if (key >= kKeyDist1 && key < kKeyDist1 + 5)
            PlDistR[key - kKeyDist1].hEnt = e;
        else if (key == kKeyOrtho)
            hRect = e;
    }
    PlDist = PlDistR[0];
    // Drawings saved before the elements were protected get the protection as they are opened.
    ProtegeElements();
    // Success needs the frame, the target, the four lines and the five distance lines. A missing
    // layer, style, image or hRect does not make the result 0.
    bool ok = Cadre.hEnt && PCible.hEnt;
    for (cPline& pl : Pl)
        ok = ok && pl.hEnt;
    for (int i = 0; i < 5; ++i)
        ok = ok && PlDistR[i].hEnt;
    return ok ? 1 : 0;
}

// Recomputes the two outer vertices from the inner ones, for use after an inner vertex has moved.
// Returns 0 and changes nothing unless the entity is a four-vertex polyline with one of the four
// line keys.
int cFrameCalage::LigneInfinie(HANDLE hEnt) {
    cPline pl(hEnt);
    if (!hEnt || pl.GetType() != VZ_ENT_POLYLINE)
        return 0;
    const int key = pl.GetKey();
    if (key < kKeyLigne1 || key > kKeyLigne1 + 3 || pl.GetNVers() != 4)
        return 0;
    const double x1 = pl.GetX(1), y1 = pl.GetY(1), x2 = pl.GetX(2), y2 = pl.GetY(2);
    const double dx = x2 - x1, dy = y2 - y1;
    // Each end goes 100 times the inner segment beyond it: inner points (-800, -600) and (-800,
    // 600) give dy = 1200 and ends at y = -120600 and 120600. The inner vertices stay put, so
    // repeating the call gives the same line.
    pl.SetX(0, x1 - 100 * dx);
    pl.SetY(0, y1 - 100 * dy);
    pl.SetX(3, x2 + 100 * dx);
    pl.SetY(3, y2 + 100 * dy);
    pl.Update();
    return 1;
}
